#include "engine/line_text.h"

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
  std::size_t b = 0, e = s.size();
  while (b < e && IsLineBlank(s[b])) ++b;
  while (e > b && IsLineBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string TrimBlanks(std::string_view s) {
  return std::string(Trimmed(s));
}

int Indentation(std::string_view line) {
  int n = 0;  // counts up from 0: never negative
  while (static_cast<std::size_t>(n) < line.size() &&
         IsLineBlank(line[static_cast<std::size_t>(n)])) {
    ++n;
  }
  return n;
}

}  // namespace lumivex
