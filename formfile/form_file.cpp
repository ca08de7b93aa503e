#include "formfile/form_file.h"

#include <filesystem>
#include <fstream>

#include "formfile/form_stream.h"
#include "formfile/form_syntax.h"
#include "formfile/form_text_reader.h"
#include "formfile/form_text_writer.h"

namespace lumivex {

namespace {
constexpr const char* kInvalidStreamFormat = "Invalid stream format";
}  // namespace

void ThrowInvalidStreamAt(std::uint64_t offset, const std::string& detail) {
  throw EFormFileError(kInvalidStreamFormat, detail, offset, 0);
}

void ThrowInvalidTextAt(int line, const std::string& detail) {
  throw EFormFileError(kInvalidStreamFormat, detail, std::nullopt, line);
}

Lines FormTextFromBytes(std::string_view bytes) {
  FormTextWriter writer;
  if (bytes.starts_with('\xFF')) {
    const std::string_view stream = FormResourceStream(bytes);
    ReadFormStream(stream, writer, static_cast<std::uint64_t>(stream.data() - bytes.data()));
  } else if (bytes.starts_with("TPF0")) {
    ReadFormStream(bytes, writer);
  } else if (IsTextForm(bytes)) {
    ReadTextForm(bytes, writer);
  } else {
    ThrowInvalidStreamAt(0, "neither a binary form nor a text form");
  }
  return writer.TakeLines();
}

void LoadFormFile(const std::string& file_name, Lines& lines) {
  const auto cannot_open = [&] { return EFormFileError("Cannot open file " + file_name); };
  std::error_code error;
  if (std::filesystem::is_directory(file_name, error)) throw cannot_open();
  std::ifstream file(file_name, std::ios::binary);
  if (!file) throw cannot_open();
  std::string bytes;
  bytes.reserve(static_cast<size_t>(std::filesystem::file_size(file_name, error)) + 1);
  constexpr size_t kChunk = size_t{1} << 20;
  for (;;) {
    const size_t old_size = bytes.size();
    bytes.resize(old_size + kChunk);
    file.read(bytes.data() + old_size, static_cast<std::streamsize>(kChunk));
    bytes.resize(old_size + static_cast<size_t>(file.gcount()));
    if (!file) break;
  }
  if (file.bad()) throw cannot_open();
  lines = FormTextFromBytes(bytes);
}

}  // namespace lumivex
