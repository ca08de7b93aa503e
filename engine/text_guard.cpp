// Form text becomes code nearly as it stands; this check keeps any text from
// becoming more than the value of one statement.

#include <algorithm>
#include <array>

#include "engine/line_text.h"

namespace lumivex {

namespace {

constexpr bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7F;
}

// A byte table of 256 entries, true for the characters `pick` takes.
template <typename Pick>
constexpr std::array<bool, 256> CharTable(Pick pick) {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = pick(static_cast<char>(c));
  return table;
}

// Outside strings, the characters that can make a line unsafe; the text
// between them (names, digits, numbers, sets, most binary data) is safe as it
// stands.
constexpr auto kNotable = CharTable([](char c) {
  return IsControl(c) || std::string_view("';()*/{}").find(c) != std::string_view::npos;
});

// What ends the inside of a string: its closing quote, or a control character.
constexpr auto kEndsString = CharTable([](char c) { return IsControl(c) || c == '\''; });

// The first character of `text` from `from` on that `table` holds, or the
// end of `text`.
std::size_t FindIn(std::string_view text, std::size_t from, const std::array<bool, 256>& table) {
  const auto at = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                               [&table](char c) { return table[static_cast<unsigned char>(c)]; });
  return static_cast<std::size_t>(at - text.begin());
}

// Binary data: only hexadecimal digits, blanks and braces after the "=".
bool IsBinaryShape(std::string_view line) {
  const std::size_t eq = line.find('=');
  for (const char c : line.substr(eq == std::string_view::npos ? 0 : eq + 1)) {
    if (HexDigitValue(c) < 0 && c != '{' && c != '}' && !IsLineBlank(c) && c != '\t') return false;
  }
  return true;
}

// Whether the parenthesis at text[at] belongs to a list: outside the strings,
// the text after the first "=" up to it is "(" or "()", blanks aside.
bool OpensList(std::string_view text, std::size_t at) {
  char first[2] = {0, 0};
  std::size_t length = 0;
  bool quoted = false, after_eq = false;
  for (std::size_t i = 0; i <= at; ++i) {
    const char c = text[i];
    if (c == '\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (after_eq && !IsLineBlank(c)) {
      if (length < 2) first[length] = c;
      ++length;
    }
    if (c == '=') after_eq = true;
  }
  return first[0] == '(' && (length == 1 || (length == 2 && first[1] == ')'));
}

}  // namespace

const char* UnsafeText(std::string_view text) {
  // A line of binary data, digits only, at once.
  if (!text.empty() && HexDigitValue(text[0]) >= 0 && HexDigitsEnd(text, 0) == text.size()) {
    return nullptr;
  }
  for (std::size_t i = FindIn(text, 0, kNotable); i < text.size();
       i = FindIn(text, i + 1, kNotable)) {
    const char c = text[i];
    if (c == '\'') {
      // Inside a string only a control character matters: on to its end.
      i = FindIn(text, i + 1, kEndsString);
      if (i == text.size()) return "holds a string that is not closed";
      if (text[i] != '\'') return "holds a control character";
      continue;
    }
    if (IsControl(c)) return "holds a control character";
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == ';') return "holds ';' outside a string";
    if ((c == '(' && next == '*') || (c == '*' && next == ')') || (c == '/' && next == '/')) {
      return "holds a comment delimiter outside a string";
    }
    if ((c == '{' || c == '}') && !IsBinaryShape(text)) {
      return "holds a brace outside binary data";
    }
    if (c == ')' && i + 1 == text.size()) continue;  // the end of a list
    if ((c == '(' || c == ')') && !OpensList(text, i)) {
      return "holds a parenthesis outside a string";
    }
  }
  return nullptr;
}

}  // namespace lumivex
