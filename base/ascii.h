#pragma once
// Character classes and letter case of the ASCII range, independent of the
// locale. Bytes outside the range are no letters, digits or spaces.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumivex {

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Space, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The value of a hexadecimal digit (either letter case), or -1.
inline int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The end of the run of hexadecimal digits in `text` from `from` (`from`
// itself when there is none). Binary data is most of a large form's text:
// thirty-two bytes are tested at a time where the processor can, then eight,
// each byte by two range tests whose sums stay inside it (every byte below
// 0x80), the results in its high bit.
inline std::size_t HexDigitsEnd(std::string_view text, std::size_t from) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x80 * kOnes;
  std::size_t i = from;
#if defined(__SSE2__)
  // The digits of sixteen bytes, a bit each: a byte is a digit when v - '0'
  // is below 10 and a letter when (v | 0x20) - 'a' is below 6, both ranges
  // moved to the bottom of the signed bytes, so that one compare tells each.
  const auto digits_at = [&text](std::size_t at) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i digit = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - '0')));
    const __m128i letter = _mm_add_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)),
                                        _mm_set1_epi8(static_cast<char>(0x80 - 'a')));
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmplt_epi8(digit, _mm_set1_epi8(static_cast<char>(-128 + 10))),
                     _mm_cmplt_epi8(letter, _mm_set1_epi8(static_cast<char>(-128 + 6))))));
  };
  for (; i + 32 <= text.size(); i += 32) {
    const unsigned digits = digits_at(i) | digits_at(i + 16) << 16;
    if (digits != 0xFFFFFFFFu) return i + static_cast<std::size_t>(std::countr_zero(~digits));
  }
#endif
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if ((word & kHigh) != 0) break;
    // '0'..'9': at least 0x30 and not above 0x39.
    const std::uint64_t digit = (word + 0x50 * kOnes) & ~(word + 0x46 * kOnes);
    // 'a'..'f' once bit 5 is set, which also makes 'A'..'F' of them.
    const std::uint64_t lower = word | 0x20 * kOnes;
    const std::uint64_t letter = (lower + 0x1F * kOnes) & ~(lower + 0x19 * kOnes);
    if (((digit | letter) & kHigh) != kHigh) break;
  }
  while (i < text.size() && HexDigitValue(text[i]) >= 0) ++i;
  return i;
}

inline unsigned char AsciiLower(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

inline unsigned char AsciiUpper(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - ('a' - 'A')) : u;
}

// Identifiers: a letter or underscore, then letters, digits and underscores.
// The names of every line are tested: one table look-up a byte.
inline constexpr std::uint8_t kIdentifierStart = 1, kIdentifierChar = 2;
inline constexpr auto kIdentifierClass = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    table[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
        (start ? kIdentifierStart : 0) | (start || digit ? kIdentifierChar : 0));
  }
  return table;
}();

inline bool IsIdentifierStart(char c) {
  return (kIdentifierClass[static_cast<unsigned char>(c)] & kIdentifierStart) != 0;
}

inline bool IsIdentifierChar(char c) {
  return (kIdentifierClass[static_cast<unsigned char>(c)] & kIdentifierChar) != 0;
}

// Long names (components are named after their purpose and place) are
// tested sixteen bytes at a time where the processor can: a letter when
// (v | 0x20) - 'a' is below 26, a digit when v - '0' is below 10, each range
// moved to the bottom of the signed bytes for one compare.
inline bool IsIdentifier(std::string_view text) {
  if (text.empty() || !IsIdentifierStart(text[0])) return false;
  std::size_t i = 1;
#if defined(__SSE2__)
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i letter = _mm_add_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)),
                                        _mm_set1_epi8(static_cast<char>(0x80 - 'a')));
    const __m128i digit = _mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(0x80 - '0')));
    const __m128i chars = _mm_or_si128(
        _mm_or_si128(_mm_cmplt_epi8(letter, _mm_set1_epi8(static_cast<char>(-128 + 26))),
                     _mm_cmplt_epi8(digit, _mm_set1_epi8(static_cast<char>(-128 + 10)))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
    if (_mm_movemask_epi8(chars) != 0xFFFF) return false;
  }
#endif
  for (; i < text.size(); ++i) {
    if (!IsIdentifierChar(text[i])) return false;
  }
  return true;
}

// "Font.Name", "DataModule1.Table1": identifiers joined by single dots.
inline bool IsDottedIdentifier(std::string_view text) {
  bool at_start = true;  // of an identifier
  for (const char c : text) {
    if (at_start) {
      if (!IsIdentifierStart(c)) return false;
      at_start = false;
    } else if (!IsIdentifierChar(c)) {
      if (c != '.') return false;
      at_start = true;
    }
  }
  return !at_start;
}

// `text` with its ASCII letters in lower case.
std::string AsciiLowered(std::string_view text);

// Equality ignoring the letter case of ASCII letters.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Most bytes compared are equal as they stand: eight at a time while they
  // are (the last word, or a short text's two halves, may overlap bytes
  // compared before), then byte by byte from the first word that differs.
  const std::size_t n = a.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) break;
  }
  if (i + 8 > n && n >= 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + n - 8, 8);
    std::memcpy(&y, b.data() + n - 8, 8);
    if (x == y) return true;
  } else if (n >= 4 && n < 8) {
    std::uint32_t x0, y0, x1, y1;
    std::memcpy(&x0, a.data(), 4);
    std::memcpy(&y0, b.data(), 4);
    std::memcpy(&x1, a.data() + n - 4, 4);
    std::memcpy(&y1, b.data() + n - 4, 4);
    if (x0 == y0 && x1 == y1) return true;
  }
  for (; i < n; ++i) {
    if (a[i] != b[i] && AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Position of the first occurrence of `what` in `s` ignoring letter case, or npos.
std::size_t FindNoCase(std::string_view s, std::string_view what);

}  // namespace lumivex
