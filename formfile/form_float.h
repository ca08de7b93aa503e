#pragma once
// Decimal text of the floating-point values of a form stream: the shortest
// decimal that reads back to the same value in the value's own precision.

#include <cstdint>
#include <string>

namespace lumivex {

// Significant digits and position of a finite, non-zero binary value:
// value = 0.DIGITS * 10^point.
struct DecimalDigits {
  std::string digits;
  int point = 0;
};

// Shortest digits for mantissa * 2^exponent in a format with `precision`
// mantissa bits whose smallest exponent (of the denormals) is `min_exponent`.
// `mantissa` must be non-zero and exponent >= min_exponent.
DecimalDigits ShortestDigits(uint64_t mantissa, int exponent, int precision, int min_exponent);

// The same by exact integer arithmetic alone: slower for values far from 1,
// and the reference that ShortestDigits is checked against.
DecimalDigits ExactShortestDigits(uint64_t mantissa, int exponent, int precision, int min_exponent);

// Plain notation when -4 <= point <= 19 ("1.5", "0.0001", "100.0"),
// otherwise "1.2345E-7"; `digits` must not be empty.
std::string FormatDecimal(bool negative, const DecimalDigits& value);

// Each takes the value's bytes as they stand in the stream (little-endian).
std::string FormatExtended(const unsigned char* bytes);  // 10 bytes, 80-bit
std::string FormatDouble(uint64_t bits);
std::string FormatSingle(uint32_t bits);
std::string FormatCurrency(int64_t scaled);  // value * 10000

}  // namespace lumivex
