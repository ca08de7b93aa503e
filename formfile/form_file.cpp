/*
 * Turns the bytes of a form file into lines of form text, telling the format by how they begin:
 * 0xFF for a stream inside a resource, "TPF0" for a bare stream, otherwise text. Loading from disk
 * goes through ReadWithin with bounds that carry a size limit and a header check, and the block
 * read is then converted in one go. FormText instead keeps a binary stream unconverted and
 * produces its text anew for each Write.
 */
#include "formfile/form_file.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "base/system_reason.h"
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
    // The stream has to be a view into `bytes`, since the pointer difference gives its start
    // there.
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

void ThrowFormFileTooLarge(const std::string& file_name) {
  throw EFormFileError("Cannot read file " + file_name + ": larger than " +
                       std::to_string(kMaxFormFileBytes >> 20) +
                       " MB, the most a form file may hold");
}

// Returns true when the beginning is acceptable, false when more bytes are needed to decide, and
// throws when it can be no form file.
bool CheckFormFileHeader(std::string_view first, std::optional<std::uint64_t> file_size) {
  // With an unknown size the bytes never count as whole, so a short beginning stays undecided.
  const bool whole = file_size && first.size() >= *file_size;
  if (first.starts_with('\xFF')) {
    const std::optional<ResourceHeader> header = ReadResourceHeader(first, whole);
    if (!header) return false;
    if (file_size) {
      CheckResourceSize(*header, *file_size);
    } else if (header->stream_size > kMaxFormFileBytes - header->length) {
      ThrowInvalidStreamAt(header->length - 4, "the resource size " +
                                                   std::to_string(header->stream_size) +
                                                   " is more than a form file may hold");
    }
    return true;
  }
  if (first.starts_with("TPF0")) return true;
  // "TP", or nothing at all, may still grow into "TPF0"; if the file ends there, the text check
  // decides.
  if (!whole && std::string_view("TPF0").starts_with(first)) return false;
  const std::optional<bool> text = BeginsTextForm(first, whole);
  if (!text) return false;
  if (!*text) ThrowInvalidStreamAt(0, "neither a binary form nor a text form");
  return true;
}

ReadBounds FormFileBounds(const std::string& file_name) {
  ReadBounds bounds;
  bounds.max_bytes = kMaxFormFileBytes;
  // The name is captured by copy because the bounds may outlive the argument.
  bounds.too_long = [file_name] { ThrowFormFileTooLarge(file_name); };
  bounds.header = CheckFormFileHeader;
  return bounds;
}

namespace {

// The file's bytes, read into a block of its size (not filled first, and not
// grown and copied while it fills) when it is a regular file.
ByteBlock ReadFormFileBytes(const std::string& file_name) {
  const auto cannot_open = [&] {
    return EFormFileError("Cannot open file " + file_name + ": " + WhyCannotOpen(file_name));
  };
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file_name, error);
  // Tested before opening, since on some platforms a directory opens as a stream and only fails
  // when read.
  if (std::filesystem::is_directory(status)) throw cannot_open();
  std::ifstream file(file_name, std::ios::binary);
  if (!file) throw cannot_open();
  // Stays empty for anything but a regular file, such as a pipe, and when the size cannot be had.
  std::optional<std::uint64_t> size;
  if (std::filesystem::is_regular_file(status)) {
    size = std::filesystem::file_size(file_name, error);
    if (error) size.reset();
  }
  const auto read = [&file](char* to, std::size_t count) -> std::ptrdiff_t {
    file.read(to, static_cast<std::streamsize>(count));
    // Reaching the end sets eofbit and failbit but not badbit, so a short last read still returns
    // its count, and 0 follows once nothing is left.
    if (file.bad()) return -1;
    return static_cast<std::ptrdiff_t>(file.gcount());
  };
  std::optional<ByteBlock> bytes = ReadWithin(read, size, FormFileBounds(file_name));
  if (!bytes) throw cannot_open();
  return std::move(*bytes);
}

}  // namespace

void LoadFormFile(const std::string& file_name, Lines& lines) {
  // The temporary block lives until the end of this statement, so its view holds during the
  // conversion. If reading or converting throws, `lines` keeps its former content.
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

// Binary input is held as a view, so `bytes` must outlive this object; text input is converted
// here and stored. The stream goes through CheckFormStream now, before any Write hands out text.
FormText::FormText(std::string_view bytes) {
  if (bytes.starts_with('\xFF')) {
    stream_ = FormResourceStream(bytes);
    stream_offset_ = static_cast<std::uint64_t>(stream_.data() - bytes.data());
  } else if (bytes.starts_with("TPF0")) {
    stream_ = bytes;
  } else {
    text_ = ReadFormText(bytes, TextLines::TextOnly());
    return;
  }
  CheckFormStream(stream_, stream_offset_);
}

void FormText::Write(const std::function<void(std::string_view)>& sink) const {
  // A null data pointer marks the text case, as the constructor sets stream_ only for binary
  // input.
  if (stream_.data() == nullptr) {
    sink(text_.Text());
    return;
  }
  FormTextWriter writer(TextLines::TextOnly());
  writer.StreamTo(sink, kTextPiece);
  ReadFormStream(stream_, writer, stream_offset_);
  // Hands over what remains after the last full piece; without it the end of the text would not
  // reach the sink.
  writer.Flush();
}

}  // namespace lumivex
