/*
 * Lower-cases a copy of a text, and searches by testing each start position in turn with
 * EqualsNoCase.
 */
#include "base/ascii.h"

namespace lumivex {

std::string AsciiLowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(AsciiLower(c));
  return lowered;
}

std::size_t FindNoCase(std::string_view s, std::string_view what) {
  if (what.size() > s.size()) return std::string_view::npos;
  // An empty `what` matches at 0, even in an empty `s`.
  for (std::size_t i = 0; i + what.size() <= s.size(); ++i) {
    if (EqualsNoCase(s.substr(i, what.size()), what)) return i;
  }
  return std::string_view::npos;
}

}  // namespace lumivex
