// Form text becomes code nearly as it stands; this check keeps any text from
// becoming more than the value of one statement.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// The bytes of `v` that are control characters, as IsControl tells them.
__m128i Controls(__m128i v) {
  const __m128i below_blank = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
  return _mm_or_si128(_mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), below_blank),
                      _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
}

__m128i Equal(__m128i v, char c) {
  return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}

// The bytes of `v` that kNotable holds: "'()*" are one range.
constexpr auto kNotableIn = [](__m128i v) {
  const __m128i from_quote = _mm_sub_epi8(v, _mm_set1_epi8('\''));
  const __m128i quote_to_star =
      _mm_cmpeq_epi8(_mm_min_epu8(from_quote, _mm_set1_epi8(3)), from_quote);
  return _mm_or_si128(_mm_or_si128(_mm_or_si128(quote_to_star, Equal(v, '/')),
                                   _mm_or_si128(Equal(v, ';'), Controls(v))),
                      _mm_or_si128(Equal(v, '{'), Equal(v, '}')));
};

// The bytes of `v` that kEndsString holds.
constexpr auto kEndsStringIn = [](__m128i v) { return _mm_or_si128(Controls(v), Equal(v, '\'')); };
#else
constexpr std::nullptr_t kNotableIn = nullptr;
constexpr std::nullptr_t kEndsStringIn = nullptr;
#endif

// The first character of `text` from `from` on that `table` holds, or the
// end of `text`; `in_table` tells sixteen bytes at a time what `table` does.
template <typename InTable>
std::size_t FindIn(std::string_view text, std::size_t from, const std::array<bool, 256>& table,
                   [[maybe_unused]] InTable in_table) {
  std::size_t i = from;
#if defined(__SSE2__)
  const auto found_at = [&](std::size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    return static_cast<unsigned>(_mm_movemask_epi8(in_table(v)));
  };
  for (; text.size() - i >= 16; i += 16) {
    if (const unsigned found = found_at(i)) {
      return i + static_cast<std::size_t>(std::countr_zero(found));
    }
  }
  // The bytes left are the last of the sixteen that end the text.
  if (i < text.size() && text.size() >= 16) {
    const std::size_t last = text.size() - 16;
    const unsigned found = found_at(last) >> (i - last);
    return found != 0 ? i + static_cast<std::size_t>(std::countr_zero(found)) : text.size();
  }
#endif
  while (i < text.size() && !table[static_cast<unsigned char>(text[i])]) ++i;
  return i;
}

std::size_t FindNotable(std::string_view text, std::size_t from) {
  return FindIn(text, from, kNotable, kNotableIn);
}

std::size_t FindStringEnd(std::string_view text, std::size_t from) {
  return FindIn(text, from, kEndsString, kEndsStringIn);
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
  for (std::size_t i = FindNotable(text, 0); i < text.size(); i = FindNotable(text, i + 1)) {
    const char c = text[i];
    if (c == '\'') {
      // Inside a string only a control character matters: on to its end.
      i = FindStringEnd(text, i + 1);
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
