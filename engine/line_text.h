#pragma once
// Text tests and trimming of form text lines. Blanks of a line are spaces and
// carriage returns.

#include <string>
#include <string_view>

namespace lumivex {

inline bool ContainsText(std::string_view s, std::string_view what) {
  return s.find(what) != std::string_view::npos;
}

inline bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.starts_with(prefix);
}

// Position of `keyword` in `s` ignoring letter case, or npos.
std::size_t FindNoCase(std::string_view s, std::string_view keyword);

std::string TrimBlanks(std::string_view s);

// The number of blanks that begin the line.
int Indentation(std::string_view line);

}  // namespace lumivex
