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

std::string TrimBlanks(std::string_view s) {
  return std::string(Trimmed(s));
}

}  // namespace lumivex
