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

#include "base/bounded_read.h"
#include "base/exception.h"
#include "base/text_lines.h"

namespace lumivex {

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

// The most bytes a form file may hold: more than the largest form converted
// (144 MB of text), less than a pipe or a device that never ends would fill.
inline constexpr std::uint64_t kMaxFormFileBytes = std::uint64_t{256} << 20;

// Raises EFormFileError("Cannot read file NAME: larger than 256 MB, the most
// a form file may hold").
[[noreturn]] void ThrowFormFileTooLarge(const std::string& file_name);

// Whether the first bytes of a file are enough to read it on as a form file:
// true once they begin a binary form resource, a bare "TPF0" stream or a text
// form, false while more are needed to tell. `file_size` is the whole file's
// size where it is known (a regular file), which a resource header must
// agree with. Raises "Invalid stream format" for a file that no bytes to come
// can make a form file, as FormTextFromBytes would.
bool CheckFormFileHeader(std::string_view first, std::optional<std::uint64_t> file_size);

// How a form file is read: at most kMaxFormFileBytes, its header checked
// before the rest is read.
ReadBounds FormFileBounds(const std::string& file_name);

// Reads `file_name` (opened for reading only; a pipe or a device too, within
// FormFileBounds) and replaces `lines` with its text form. On failure raises
// EFormFileError and leaves `lines` untouched.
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
  TextLines text_;  // of a text form, made at once
};

}  // namespace lumivex
