#include "formfile/form_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/large_blocks.h"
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

namespace {

TextLines ReadFormText(std::string_view bytes, TextLines lines) {
  FormTextWriter writer(std::move(lines));
  if (bytes.starts_with('\xFF')) {
    const std::string_view stream = FormResourceStream(bytes);
    writer.Reserve(stream.size(), true);
    ReadFormStream(stream, writer, static_cast<std::uint64_t>(stream.data() - bytes.data()));
  } else if (bytes.starts_with("TPF0")) {
    writer.Reserve(bytes.size(), true);
    ReadFormStream(bytes, writer);
  } else if (IsTextForm(bytes)) {
    writer.Reserve(bytes.size(), false);
    ReadTextForm(bytes, writer);
  } else {
    ThrowInvalidStreamAt(0, "neither a binary form nor a text form");
  }
  return writer.TakeLines();
}

}  // namespace

TextLines FormTextLinesFromBytes(std::string_view bytes) {
  return ReadFormText(bytes, TextLines());
}

Lines FormTextFromBytes(std::string_view bytes) {
  return FormTextLinesFromBytes(bytes).ToVector();
}

namespace {

// The file's bytes, read into a block of its size (not filled first, and not
// grown and copied while it fills).
struct FileBytes {
  std::unique_ptr<char[]> data;
  size_t size = 0;
  std::string_view View() const { return {data.get(), size}; }
};

FileBytes ReadFormFileBytes(const std::string& file_name) {
  const auto cannot_open = [&] { return EFormFileError("Cannot open file " + file_name); };
  std::error_code error;
  if (std::filesystem::is_directory(file_name, error)) throw cannot_open();
  std::ifstream file(file_name, std::ios::binary);
  if (!file) throw cannot_open();
  size_t capacity = static_cast<size_t>(std::filesystem::file_size(file_name, error));
  if (error) capacity = 0;
  capacity += 1;  // a file that grew since its size was taken shows at once
  FileBytes bytes{std::make_unique_for_overwrite<char[]>(capacity), 0};
  AdviseLargeBlock(bytes.data.get(), capacity);
  for (;;) {
    file.read(bytes.data.get() + bytes.size, static_cast<std::streamsize>(capacity - bytes.size));
    bytes.size += static_cast<size_t>(file.gcount());
    if (!file) break;
    capacity *= 2;
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(larger.get(), bytes.data.get(), bytes.size);
    bytes.data = std::move(larger);
  }
  if (file.bad()) throw cannot_open();
  return bytes;
}

}  // namespace

void LoadFormFile(const std::string& file_name, Lines& lines) {
  lines = FormTextFromBytes(ReadFormFileBytes(file_name).View());
}

void LoadFormFile(const std::string& file_name, TextLines& lines) {
  lines = FormTextLinesFromBytes(ReadFormFileBytes(file_name).View());
}

namespace {
// Small enough to stay in the processor's cache while it is filled and
// written, large enough that writing it costs little.
constexpr std::size_t kTextPiece = std::size_t{256} << 10;
}  // namespace

FormText::FormText(std::string_view bytes) {
  if (bytes.starts_with('\xFF')) {
    stream_ = FormResourceStream(bytes);
    stream_offset_ = static_cast<std::uint64_t>(stream_.data() - bytes.data());
  } else if (bytes.starts_with("TPF0")) {
    stream_ = bytes;
  } else {
    text_ = ReadFormText(bytes, TextLines::TextOnly()).TakeText();
    return;
  }
  CheckFormStream(stream_, stream_offset_);
}

void FormText::Write(const std::function<void(std::string_view)>& sink) const {
  if (stream_.data() == nullptr) {
    sink(text_);
    return;
  }
  FormTextWriter writer(TextLines::TextOnly());
  writer.StreamTo(sink, kTextPiece);
  ReadFormStream(stream_, writer, stream_offset_);
  writer.Flush();
}

}  // namespace lumivex
