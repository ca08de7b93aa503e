#pragma once
// Reading a form file (binary form resource, bare stream, or text form) into
// its text form, one line per item.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"
#include "base/text_lines.h"

namespace lumivex {

using Lines = std::vector<std::string>;

// "Cannot open file " + name, "Invalid stream format", ... The message is
// only that; a malformed form also says what is wrong (Detail) and where: the
// byte offset in a binary file, or the line (from 1) in a text form.
class EFormFileError : public Exception {
 public:
  using Exception::Exception;
  EFormFileError(const std::string& message, std::string detail,
                 std::optional<std::uint64_t> offset, int line)
      : Exception(message), detail_(std::move(detail)), offset_(offset), line_(line) {}

  const std::string& Detail() const { return detail_; }
  std::optional<std::uint64_t> Offset() const { return offset_; }
  int Line() const { return line_; }  // 0 when none

 private:
  std::string detail_;
  std::optional<std::uint64_t> offset_;
  int line_ = 0;
};

// Reads `file_name` (opened for reading only) and replaces `lines` with its
// text form. On failure raises EFormFileError and leaves `lines` untouched.
void LoadFormFile(const std::string& file_name, Lines& lines);
// The same into one buffer (what the converter uses: one copy of the text).
void LoadFormFile(const std::string& file_name, TextLines& lines);

// The text form of a form file's bytes: a binary form resource (16-bit
// resource header and "TPF0" stream), a bare "TPF0" stream, or a text form,
// which is normalised to the same layout. Anything else, and any stream that
// is not well-formed throughout, raises "Invalid stream format".
Lines FormTextFromBytes(std::string_view bytes);
TextLines FormTextLinesFromBytes(std::string_view bytes);

// The text form of a form file's bytes, checked whole when made and written
// later in pieces, so that nothing is written for a malformed form and the
// text of a binary form is never held at once: its stream is read twice, once
// to check it and once to write it. `bytes` must outlive the FormText and stay
// as they were.
class FormText {
 public:
  // Raises "Invalid stream format" as FormTextFromBytes does.
  explicit FormText(std::string_view bytes);

  // Hands the text, every line followed by CR LF, to `sink` in order, in
  // pieces of some hundred kilobytes.
  void Write(const std::function<void(std::string_view)>& sink) const;

 private:
  std::string_view stream_;  // of a binary form
  std::uint64_t stream_offset_ = 0;
  std::string text_;  // of a text form, made at once
};

}  // namespace lumivex
