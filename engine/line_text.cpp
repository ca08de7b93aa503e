#include "engine/line_text.h"

#include <cstring>

namespace lumivex {

std::string BraceCommentText(std::string_view text) {
  std::string safe(text);
  for (char& c : safe) {
    if (c == '}') c = ')';
    if (c == '{') c = '(';
    // A line break (or any control character) would let the rest become code.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return safe;
}

std::string_view Trimmed(std::string_view s) {
  std::size_t b = static_cast<std::size_t>(Indentation(s)), e = s.size();
  while (e > b && IsLineBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string TrimBlanks(std::string_view s) {
  return std::string(Trimmed(s));
}

int Indentation(std::string_view line) {
  std::size_t n = 0;
  // Eight blanks at a time first: nested components indent deeply.
  while (n + 8 <= line.size() && std::memcmp(line.data() + n, "        ", 8) == 0) n += 8;
  while (n < line.size() && IsLineBlank(line[n])) ++n;
  return static_cast<int>(n);
}

}  // namespace lumivex
