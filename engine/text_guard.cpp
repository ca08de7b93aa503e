// Form text becomes code nearly as it stands; this check keeps any text from
// becoming more than the value of one statement.

#include "engine/line_text.h"

namespace lumivex {

namespace {

bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7F;
}

// Binary data: only hexadecimal digits, blanks and braces after the "=".
bool IsBinaryShape(std::string_view line) {
  const std::size_t eq = line.find('=');
  for (const char c : line.substr(eq == std::string_view::npos ? 0 : eq + 1)) {
    if (HexDigitValue(c) < 0 && c != '{' && c != '}' && !IsLineBlank(c) && c != '\t') return false;
  }
  return true;
}

}  // namespace

const char* UnsafeLineText(std::string_view line) {
  const std::size_t begin = static_cast<std::size_t>(Indentation(line));
  std::size_t end = line.size();
  while (end > begin && IsLineBlank(line[end - 1])) --end;
  const std::string_view text = line.substr(begin, end - begin);
  // Outside the strings: the text after the "=", to find "(" and "()".
  std::string outside_value;
  bool quoted = false, after_eq = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsControl(c)) return "holds a control character";
    if (c == '\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == ';') return "holds ';' outside a string";
    if ((c == '(' && next == '*') || (c == '*' && next == ')') || (c == '/' && next == '/')) {
      return "holds a comment delimiter outside a string";
    }
    if ((c == '{' || c == '}') && !IsBinaryShape(text)) {
      return "holds a brace outside binary data";
    }
    if (after_eq && !IsLineBlank(c)) outside_value += c;
    if (c == '=') after_eq = true;
    if (c == ')' && i + 1 == text.size()) continue;  // the end of a list
    if ((c == '(' || c == ')') && outside_value != "(" && outside_value != "()") {
      return "holds a parenthesis outside a string";
    }
  }
  if (quoted) return "holds a string that is not closed";
  return nullptr;
}

}  // namespace lumivex
