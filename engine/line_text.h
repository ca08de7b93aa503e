#pragma once
// Text tests and trimming of form text lines.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/ascii.h"

namespace lumivex {

// What pads a form text line: spaces and carriage returns.
inline bool IsLineBlank(char c) {
  return c == ' ' || c == '\r';
}

inline bool ContainsText(std::string_view s, std::string_view what) {
  return s.find(what) != std::string_view::npos;
}

inline bool StartsWith(std::string_view s, std::string_view prefix) {
  // Spelled out: the prefixes are short literals, compared in place.
  return s.size() >= prefix.size() && std::memcmp(s.data(), prefix.data(), prefix.size()) == 0;
}

// `text` made safe inside a brace comment: a "}" would end the comment early
// and a "{" opens a nested one where nesting is on, so they become ")" and "(";
// control characters, line breaks among them, become "?".
std::string BraceCommentText(std::string_view text);

// The number of blanks that begin the line.
inline int Indentation(std::string_view line) {
  std::size_t n = 0;
  // Eight bytes at a time first (nested components indent deeply): the
  // lowest byte that is no space ends the spaces.
  while (n + 8 <= line.size()) {
    std::uint64_t word;
    std::memcpy(&word, line.data() + n, 8);
    word ^= 0x2020202020202020u;
    if (word != 0) {
      n += static_cast<std::size_t>(std::endian::native == std::endian::little
                                        ? std::countr_zero(word)
                                        : std::countl_zero(word)) /
           8;
      break;
    }
    n += 8;
  }
  while (n < line.size() && IsLineBlank(line[n])) ++n;
  return static_cast<int>(n);
}

// Without the blanks that begin and end it.
inline std::string_view Trimmed(std::string_view s) {
  const auto b = static_cast<std::size_t>(Indentation(s));
  std::size_t e = s.size();
  while (e > b && IsLineBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}
std::string TrimBlanks(std::string_view s);

// Why `line` could become more than the value of one statement if copied
// into the unit, or nullptr when it cannot: a control character (tabs and
// padding carriage returns aside), or outside its strings a ';', a comment
// delimiter, a brace outside binary data, a parenthesis other than a list's,
// or a string that does not close on the line.
const char* UnsafeText(std::string_view trimmed_line);  // Trimmed(line)
inline const char* UnsafeLineText(std::string_view line) {
  return UnsafeText(Trimmed(line));
}

}  // namespace lumivex
