#pragma once
// Runs of bytes of one class, eight bytes at a time: what the readers and the
// writer scan most (hexadecimal digits, blanks, plain string characters).

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/ascii.h"
#include "base/text_lines.h"

namespace lumivex {
namespace form_bytes {

// Classes of characters, by byte: the first character of an identifier, the
// characters of an identifier, and those of a word (identifier characters
// and dots), as IsIdentifierStart and IsIdentifierChar say; blanks.
enum : std::uint8_t { kStart = 1, kIdentChar = 2, kWordChar = 4, kBlank = 8 };
struct CharClasses {
  std::uint8_t of[256];
  constexpr CharClasses() : of() {
    for (char c = 'A'; c <= 'Z'; ++c) Add(c, kStart | kIdentChar | kWordChar);
    for (char c = 'a'; c <= 'z'; ++c) Add(c, kStart | kIdentChar | kWordChar);
    for (char c = '0'; c <= '9'; ++c) Add(c, kIdentChar | kWordChar);
    Add('_', kStart | kIdentChar | kWordChar);
    Add('.', kWordChar);
    for (const char c : std::string_view(" \t\n\v\f\r")) Add(c, kBlank);  // as IsSpace says
  }
  constexpr void Add(char c, int classes) {
    of[static_cast<unsigned char>(c)] |= static_cast<std::uint8_t>(classes);
  }
};
inline constexpr CharClasses kCharClasses;

inline bool Is(char c, std::uint8_t classes) {
  return (kCharClasses.of[static_cast<unsigned char>(c)] & classes) != 0;
}

#if defined(__SSE2__)
// Of the sixteen bytes at `p`: the identifier characters, the digits and the
// dots, a bit each.
struct NameBytes {
  unsigned ident, digits, dots;
};
inline NameBytes NameBytesAt(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Bytes below a range wrap around to large ones.
  const __m128i letter = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
  const __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
  const __m128i is_start =
      _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(25)), letter),
                   _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
  return {static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(is_start, is_digit))),
          static_cast<unsigned>(_mm_movemask_epi8(is_digit)),
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))))};
}
#endif

// The length of the run of identifier characters at `p`, before `end`.
inline std::size_t IdentRun(const char* p, const char* end) {
  const char* q = p;
#if defined(__SSE2__)
  for (; end - q >= 16; q += 16) {
    if (const unsigned others = ~NameBytesAt(q).ident & 0xFFFF) {
      return static_cast<std::size_t>(q - p) + static_cast<std::size_t>(std::countr_zero(others));
    }
  }
#endif
  while (q < end && Is(*q, kIdentChar)) ++q;
  return static_cast<std::size_t>(q - p);
}

// IsIdentifier and IsDottedIdentifier by the table.
inline bool IsName(std::string_view text) {
  if (text.empty() || !Is(text[0], kStart)) return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!Is(text[i], kIdentChar)) return false;
  }
  return true;
}
inline bool IsDottedName(std::string_view text) {
  bool at_start = true;  // of an identifier
  for (const char c : text) {
    if (at_start) {
      if (!Is(c, kStart)) return false;
      at_start = false;
    } else if (c == '.') {
      at_start = true;
    } else if (!Is(c, kIdentChar)) {
      return false;
    }
  }
  return !at_start;
}

// The same for `text` whose bytes may be read on up to `readable` (at or
// after its end), sixteen at once.
inline bool IsName(std::string_view text, const char* readable) {
#if defined(__SSE2__)
  const char* p = text.data();
  std::size_t left = text.size();
  if (left != 0 && readable - p >= 16) {
    NameBytes bytes = NameBytesAt(p);
    if ((bytes.digits & 1) != 0) return false;
    for (; left > 16; left -= 16) {
      if (bytes.ident != 0xFFFF) return false;
      p += 16;
      if (readable - p < 16) {
        return std::all_of(p, p + left - 16, [](char c) { return Is(c, kIdentChar); });
      }
      bytes = NameBytesAt(p);
    }
    const unsigned all = (1U << left) - 1;
    return (bytes.ident & all) == all;
  }
#else
  (void)readable;
#endif
  return IsName(text);
}
inline bool IsDottedName(std::string_view text, const char* readable) {
#if defined(__SSE2__)
  if (text.size() - 1 < 16 && readable - text.data() >= 16) {
    const NameBytes bytes = NameBytesAt(text.data());
    const unsigned all = (1U << text.size()) - 1;
    const unsigned dots = bytes.dots & all;
    // Each identifier begins the text or follows a dot, with neither a digit
    // nor a dot; the last byte is no dot.
    const unsigned starts = (1U | dots << 1) & all;
    return ((bytes.ident | dots) & all) == all && (starts & (bytes.digits | dots)) == 0 &&
           (dots >> (text.size() - 1)) == 0;
  }
#else
  (void)readable;
#endif
  return IsDottedName(text);
}

inline constexpr std::uint64_t kOnes = 0x0101010101010101U;
inline constexpr std::uint64_t kHighs = kOnes * 0x80;

inline std::uint64_t Load8(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return word;
}

using ::lumivex::CopyShort;

// The high bit of every byte of `word` in [lo, hi], for bytes below 0x80
// (the high bits of other bytes are left to the caller); lo <= 0x80, hi < 0x80.
inline std::uint64_t InRange(std::uint64_t word, unsigned lo, unsigned hi) {
  const std::uint64_t at_least = (word | kHighs) - kOnes * lo;
  const std::uint64_t at_most = kOnes * (0x80 + hi) - (word & ~kHighs);
  return at_least & at_most & kHighs;
}

// Whether a byte of `word` is below `n` (n <= 0x80).
inline bool HasBelow(std::uint64_t word, unsigned n) {
  return ((word - kOnes * n) & ~word & kHighs) != 0;
}

// Whether a byte of `word` is zero.
inline bool HasZero(std::uint64_t word) {
  return ((word - kOnes) & ~word & kHighs) != 0;
}

// The high bit of the bytes of `word` below 32 or that are the quote: what a
// string does not hold as it is between quotes. Exact for the lowest such
// byte; above it the bits may be set for other bytes too.
inline std::uint64_t NotPlainBytes(std::uint64_t word) {
  const std::uint64_t quotes = word ^ (kOnes * '\'');
  return (((word - kOnes * 32) & ~word) | ((quotes - kOnes) & ~quotes)) & kHighs;
}

// Where the lowest high bit of `bits` is, in bytes, in a word loaded by Load8.
inline std::size_t FirstByte(std::uint64_t bits) {
  return static_cast<std::size_t>(std::countr_zero(bits)) / 8;
}

// The length of the run at `p`, before `end`, of the bytes a string holds as
// they are between quotes: 32 and above, the quote excepted.
inline std::size_t PlainRun(const char* p, const char* end) {
  const char* q = p;
#if defined(__SSE2__)
  // Sixteen at a time first: a byte ends the run when it is at most 31 or the quote.
  const __m128i most = _mm_set1_epi8(31), quote = _mm_set1_epi8('\'');
  for (; end - q >= 16; q += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const __m128i bad =
        _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, most), v), _mm_cmpeq_epi8(v, quote));
    if (const auto ends = static_cast<unsigned>(_mm_movemask_epi8(bad))) {
      return static_cast<std::size_t>(q - p) + static_cast<std::size_t>(std::countr_zero(ends));
    }
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    if (end - p >= 8) {
      for (; end - q >= 8; q += 8) {
        if (const std::uint64_t bad = NotPlainBytes(Load8(q))) {
          return static_cast<std::size_t>(q - p) + FirstByte(bad);
        }
      }
      // The last bytes in a word that ends with them; those before are plain.
      const char* const last = end - 8;
      const std::uint64_t bad = NotPlainBytes(Load8(last));
      return static_cast<std::size_t>((bad != 0 ? last + FirstByte(bad) : end) - p);
    }
  }
  while (q < end && static_cast<unsigned char>(*q) >= 32 && *q != '\'') ++q;
  return static_cast<std::size_t>(q - p);
}

// The first byte at or after `p`, before `end`, that is not a blank (as
// IsSpace says). Most blanks before a token are none, one space, or a line
// end and an indentation, whose spaces are skipped eight at a time.
inline const char* SkipBlanks(const char* p, const char* end) {
#if defined(__SSE2__)
  if (p == end || !Is(*p, kBlank)) return p;
  // Sixteen at a time: a blank is the space or at most 4 above the tab.
  const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), four = _mm_set1_epi8(4);
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i control = _mm_sub_epi8(v, tab);
    const __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(v, space),
                                       _mm_cmpeq_epi8(_mm_min_epu8(control, four), control));
    const auto blanks = static_cast<unsigned>(_mm_movemask_epi8(blank));
    if (blanks != 0xFFFF) return p + std::countr_zero(~blanks);
  }
#endif
  while (p != end) {
    if (*p != ' ') {
      if (!Is(*p, kBlank)) return p;
      ++p;
      continue;
    }
    ++p;
    if constexpr (std::endian::native == std::endian::little) {
      while (end - p >= 8) {
        const std::uint64_t others = Load8(p) ^ (kOnes * ' ');
        if (others != 0) {
          p += std::countr_zero(others) / 8;
          break;
        }
        p += 8;
      }
    }
  }
  return p;
}

// Whether the `count` bytes at `p` are all spaces: in words of eight, four
// or two, the last overlapping those before.
inline bool AllSpaces(const char* p, std::size_t count) {
  const auto spaces = [](const char* at, auto word) {
    std::memcpy(&word, at, sizeof word);
    return word == static_cast<decltype(word)>(kOnes * ' ');
  };
  if (count >= 8) {
    const char* const last = p + count - 8;
    for (; p < last; p += 8) {
      if (!spaces(p, std::uint64_t{})) return false;
    }
    return spaces(last, std::uint64_t{});
  }
  if (count >= 4) return spaces(p, std::uint32_t{}) && spaces(p + count - 4, std::uint32_t{});
  if (count >= 2) return spaces(p, std::uint16_t{}) && spaces(p + count - 2, std::uint16_t{});
  return count == 0 || *p == ' ';
}

#if defined(__SSE2__)
// The bytes of `v` that are digits or upper-case letters A to F: a digit is
// at most 9 above '0', a letter at most 5 above 'A' (bytes below wrap
// around to large ones).
inline __m128i UpperHexBytes(__m128i v) {
  const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
  const __m128i letter = _mm_sub_epi8(v, _mm_set1_epi8('A'));
  return _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit),
                      _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter));
}
#endif

inline bool IsUpperHex(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F');
}

// The length of the run of digits and upper-case letters A to F at `p`,
// before `end`.
inline std::size_t UpperHexRun(const char* p, const char* end) {
  const char* q = p;
#if defined(__SSE2__)
  for (; end - q >= 16; q += 16) {
    const auto hex = static_cast<unsigned>(
        _mm_movemask_epi8(UpperHexBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)))));
    if (hex != 0xFFFF) {
      return static_cast<std::size_t>(q - p) + static_cast<std::size_t>(std::countr_zero(~hex));
    }
  }
#endif
  while (q < end && IsUpperHex(*q)) ++q;
  return static_cast<std::size_t>(q - p);
}

// Whether the `count` bytes at `p`, a multiple of sixteen, are all digits
// and upper-case letters A to F; sixteen at a time, without stopping early.
inline bool AllUpperHex(const char* p, std::size_t count) {
#if defined(__SSE2__)
  __m128i all = _mm_set1_epi8(-1);
  for (std::size_t i = 0; i < count; i += 16) {
    all =
        _mm_and_si128(all, UpperHexBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))));
  }
  return _mm_movemask_epi8(all) == 0xFFFF;
#else
  return std::all_of(p, p + count, IsUpperHex);
#endif
}

// The high bit of every byte of `word` that is a hexadecimal digit; the same
// in `lower` for the lower-case ones.
inline std::uint64_t HexBytes(std::uint64_t word, std::uint64_t& lower) {
  const std::uint64_t ascii = ~word & kHighs;
  const std::uint64_t letters = InRange(word | (kOnes * 0x20), 'a', 'f') & ascii;
  lower = letters & (word << 2);  // bit 5, the lower-case bit, moved to the high bit
  return (InRange(word, '0', '9') | letters) & ascii;
}

// The length of the run of hexadecimal digits at `p`, before `end`; `lower`
// is set when one of them is a lower-case letter.
inline std::size_t HexRun(const char* p, const char* end, bool& lower) {
  const char* q = p;
  std::uint64_t lower_bits = 0;
#if defined(__SSE2__)
  // Sixteen at a time: a digit is at most 9 above '0', a letter folded to
  // lower case at most 5 above 'a' (bytes below wrap around to large ones).
  const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
  const __m128i a = _mm_set1_epi8('a'), five = _mm_set1_epi8(5), case_bit = _mm_set1_epi8(0x20);
  for (; end - q >= 16; q += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const __m128i digit = _mm_sub_epi8(v, zero);
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(v, case_bit), a);
    const __m128i is_letter = _mm_cmpeq_epi8(_mm_min_epu8(letter, five), letter);
    const __m128i is_hex =
        _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(digit, nine), digit), is_letter);
    const auto hex = static_cast<unsigned>(_mm_movemask_epi8(is_hex));
    auto lowers = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(is_letter, _mm_cmpeq_epi8(_mm_and_si128(v, case_bit), case_bit))));
    if (hex != 0xFFFF) {
      const int run = std::countr_zero(~hex);
      lowers &= (1U << run) - 1;
      if ((lower_bits | lowers) != 0) lower = true;
      return static_cast<std::size_t>(q - p) + static_cast<std::size_t>(run);
    }
    lower_bits |= lowers;
  }
#endif
  while (end - q >= 8) {
    std::uint64_t word_lower = 0;
    if (HexBytes(Load8(q), word_lower) != kHighs) break;
    lower_bits |= word_lower;
    q += 8;
  }
  while (q < end && HexDigitValue(*q) >= 0) {
    if (*q >= 'a') lower_bits = 1;
    ++q;
  }
  if (lower_bits != 0) lower = true;
  return static_cast<std::size_t>(q - p);
}

}  // namespace form_bytes
}  // namespace lumivex
