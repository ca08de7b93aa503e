#pragma once
// A small reader of generated units for tests: checks that the body of
// CreateForm1 is made of whole Pascal statements in balanced with blocks.

#include <string>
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

}  // namespace lumivex::testing
