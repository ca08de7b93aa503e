#pragma once
// Runs of bytes of one class, eight bytes at a time: what the readers and the
// writer scan most (hexadecimal digits, blanks, plain string characters).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/ascii.h"

namespace lumivex {
namespace form_bytes {

inline constexpr std::uint64_t kOnes = 0x0101010101010101U;
inline constexpr std::uint64_t kHighs = kOnes * 0x80;

inline std::uint64_t Load8(const char* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return word;
}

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
