#include "formfile/form_file.h"

#include <filesystem>
#include <fstream>

#include "formfile/form_stream.h"
#include "formfile/form_syntax.h"
#include "formfile/form_text_reader.h"
#include "formfile/form_text_writer.h"

namespace lumivex {

void ThrowInvalidStreamFormat() {
  throw EFormFileError("Invalid stream format");
}

TextLines FormTextLinesFromBytes(std::string_view bytes) {
  FormTextWriter writer;
  if (bytes.starts_with('\xFF')) {
    const std::string_view stream = FormResourceStream(bytes);
    writer.Reserve(stream.size(), true);
    ReadFormStream(stream, writer);
  } else if (bytes.starts_with("TPF0")) {
    writer.Reserve(bytes.size(), true);
    ReadFormStream(bytes, writer);
  } else if (IsTextForm(bytes)) {
    writer.Reserve(bytes.size(), false);
    ReadTextForm(bytes, writer);
  } else {
    ThrowInvalidStreamFormat();
  }
  return writer.TakeLines();
}

Lines FormTextFromBytes(std::string_view bytes) {
  return FormTextLinesFromBytes(bytes).ToVector();
}

namespace {

std::string ReadFormFileBytes(const std::string& file_name) {
  const auto cannot_open = [&] { return EFormFileError("Cannot open file " + file_name); };
  std::error_code error;
  if (std::filesystem::is_directory(file_name, error)) throw cannot_open();
  std::ifstream file(file_name, std::ios::binary);
  if (!file) throw cannot_open();
  // Read into a block of the file's size: no block grows and copies while it fills.
  std::string bytes;
  bytes.resize(static_cast<size_t>(std::filesystem::file_size(file_name, error)));
  if (error) bytes.clear();
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(file.gcount()));
  char chunk[1 << 16];
  while (file) {  // the file grew since its size was taken
    file.read(chunk, sizeof chunk);
    bytes.append(chunk, static_cast<size_t>(file.gcount()));
  }
  if (file.bad()) throw cannot_open();
  return bytes;
}

}  // namespace

void LoadFormFile(const std::string& file_name, Lines& lines) {
  lines = FormTextFromBytes(ReadFormFileBytes(file_name));
}

void LoadFormFile(const std::string& file_name, TextLines& lines) {
  lines = FormTextLinesFromBytes(ReadFormFileBytes(file_name));
}

}  // namespace lumivex
