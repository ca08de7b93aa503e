// Form text becomes code nearly as it stands; this check keeps any text from
// becoming more than the value of one statement.

#include <algorithm>
#include <array>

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

// The characters that can make a line unsafe; a line without any (digits,
// names, numbers, sets, most binary data) is safe as it stands. ("=" only
// tells where a value begins, which matters only with a parenthesis.)
constexpr auto kNotable = [] {
  std::array<bool, 256> notable{};
  for (int c = 0; c < 0x20; ++c) notable[static_cast<std::size_t>(c)] = c != '\t';
  notable[0x7F] = true;
  for (const char c : std::string_view("';()*/{}")) notable[static_cast<unsigned char>(c)] = true;
  return notable;
}();

const char* UnsafeLineText(std::string_view line) {
  const std::size_t begin = static_cast<std::size_t>(Indentation(line));
  std::size_t end = line.size();
  while (end > begin && IsLineBlank(line[end - 1])) --end;
  const std::string_view text = line.substr(begin, end - begin);
  if (std::none_of(text.begin(), text.end(),
                   [](char c) { return kNotable[static_cast<unsigned char>(c)]; })) {
    return nullptr;
  }
  // Outside the strings, the text after the "=" (its first two characters and
  // its length), to find "(" and "()".
  char outside_first[2] = {0, 0};
  std::size_t outside_length = 0;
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
    if (after_eq && !IsLineBlank(c)) {
      if (outside_length < 2) outside_first[outside_length] = c;
      ++outside_length;
    }
    if (c == '=') after_eq = true;
    if (c == ')' && i + 1 == text.size()) continue;  // the end of a list
    const bool list_opens =
        outside_first[0] == '(' &&
        (outside_length == 1 || (outside_length == 2 && outside_first[1] == ')'));
    if ((c == '(' || c == ')') && !list_opens) return "holds a parenthesis outside a string";
  }
  if (quoted) return "holds a string that is not closed";
  return nullptr;
}

}  // namespace lumivex
