#include "engine/line_text.h"

#include <cctype>

namespace lumivex {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\r';
}

}  // namespace

std::size_t FindNoCase(std::string_view s, std::string_view keyword) {
  if (keyword.size() > s.size()) return std::string_view::npos;
  for (std::size_t i = 0; i + keyword.size() <= s.size(); ++i) {
    bool same = true;
    for (std::size_t j = 0; j < keyword.size() && same; ++j) {
      same = std::tolower(static_cast<unsigned char>(s[i + j])) ==
             std::tolower(static_cast<unsigned char>(keyword[j]));
    }
    if (same) return i;
  }
  return std::string_view::npos;
}

std::string TrimBlanks(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

int Indentation(std::string_view line) {
  int n = 0;
  while (static_cast<std::size_t>(n) < line.size() && IsBlank(line[n])) ++n;
  return n;
}

}  // namespace lumivex
