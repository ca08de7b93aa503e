#pragma once
// A small reader of generated units for tests: checks that the body of
// CreateForm1 is made of whole Pascal statements in balanced with blocks.

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace lumivex::testing {

// Returns "" when every line of CreateForm1's body is blank, a comment, a
// "with ... do begin", an "end;" closing one, or a statement that ends with
// ";" with its quotes, parentheses and brackets balanced and no brace outside
// quotes; otherwise a description of the first offending line.
inline std::string CheckCreateForm1(const std::vector<std::string>& unit) {
  std::size_t i = 0;
  while (i < unit.size() && unit[i] != "Begin") ++i;
  if (i == unit.size()) return "no Begin line";
  int depth = 0;
  for (++i; i < unit.size(); ++i) {
    const std::string& line = unit[i];
    const std::string where = "line " + std::to_string(i + 1) + ": " + line;
    const std::size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) continue;
    const std::string t = line.substr(b);
    if (t == "end;" && b == 0) return depth == 0 ? "" : "unclosed with block before the end";
    if (t.starts_with("with ") && t.ends_with(" do begin")) {
      ++depth;
      continue;
    }
    if (t == "end;") {
      if (--depth < 0) return "end without with, " + where;
      continue;
    }
    if ((t.starts_with("{ ") && t.ends_with(" }") && t.find('}') == t.size() - 1) ||
        (t.starts_with("(* ") && t.ends_with(" *)") && t.find("*)") == t.size() - 2)) {
      continue;
    }
    if (!t.ends_with(";")) return "statement without ';', " + where;
    bool quoted = false;
    int parens = 0, brackets = 0;
    for (char c : t) {
      if (c == '\'') quoted = !quoted;
      if (quoted) continue;
      if (c == '{' || c == '}') return "brace outside quotes, " + where;
      parens += c == '(' ? 1 : c == ')' ? -1 : 0;
      brackets += c == '[' ? 1 : c == ']' ? -1 : 0;
      if (parens < 0 || brackets < 0) return "unbalanced, " + where;
    }
    if (quoted || parens != 0 || brackets != 0) return "unbalanced, " + where;
  }
  return "no end of CreateForm1";
}

// Returns "" when every line of `unit` is whole Pascal text on its own: no
// control character, every string and every comment closed on its line, and
// `marker` (any letter case) nowhere as a word outside strings and comments;
// otherwise a description of the first offending line.
inline std::string CheckUnitText(const std::vector<std::string>& unit, std::string_view marker) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
  };
  const std::string word_sought = lower(std::string(marker));
  for (std::size_t n = 0; n < unit.size(); ++n) {
    const std::string& line = unit[n];
    const std::string where = "line " + std::to_string(n + 1) + ": " + line.substr(0, 200);
    for (std::size_t i = 0; i < line.size();) {
      const char c = line[i];
      const auto u = static_cast<unsigned char>(c);
      if ((u < 0x20 && c != '\t') || u == 0x7F) return "control character, " + where;
      if (c == '\'') {
        const std::size_t close = line.find('\'', i + 1);
        if (close == std::string::npos) return "string not closed, " + where;
        i = close + 1;
      } else if (c == '{') {
        const std::size_t close = line.find('}', i + 1);
        if (close == std::string::npos) return "comment not closed, " + where;
        i = close + 1;
      } else if (line.compare(i, 2, "(*") == 0) {
        const std::size_t close = line.find("*)", i + 2);
        if (close == std::string::npos) return "comment not closed, " + where;
        i = close + 2;
      } else if (line.compare(i, 2, "//") == 0) {
        break;
      } else if (c == '}' || line.compare(i, 2, "*)") == 0) {
        return "comment closed that was not open, " + where;
      } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
        std::size_t e = i;
        while (e < line.size() &&
               (std::isalnum(static_cast<unsigned char>(line[e])) || line[e] == '_'))
          ++e;
        if (lower(line.substr(i, e - i)) == word_sought)
          return "'" + std::string(marker) + "' became code, " + where;
        i = e;
      } else {
        ++i;
      }
    }
  }
  return "";
}

}  // namespace lumivex::testing
