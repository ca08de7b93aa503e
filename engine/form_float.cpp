/*
 * Turns binary floating-point and scaled integer values into decimal text that is short yet keeps
 * the value. The Extended, Double and Single formatters split the bits into sign, mantissa and
 * exponent, so that the magnitude is mantissa * 2^exponent; ShortestDigits then works out the
 * digits with exact BigUint arithmetic, and FormatDecimal lays them out. Currency values are exact
 * decimals already and go straight to the layout.
 */
#include "engine/form_float.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace lumivex {
namespace {

// Unsigned integer of any size, just enough for exact digit generation.
class BigUint {
 public:
  // Zero is stored as no limbs at all, which the size comparison in Compare relies on.
  explicit BigUint(uint64_t value = 0) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<uint32_t>(value));
  }

  void MulSmall(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      const uint64_t t = uint64_t{limb} * factor + carry;
      limb = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  void MulPow10(int n) {
    static constexpr uint32_t kPow10[] = {1,      10,      100,      1000,     10000,
                                          100000, 1000000, 10000000, 100000000};
    for (; n >= 9; n -= 9) MulSmall(1000000000);
    if (n > 0) MulSmall(kPow10[n]);
  }

  void ShiftLeft(int bits) {
    if (limbs_.empty() || bits == 0) return;
    const int rest = bits % 32;
    // A shift by a multiple of 32 skips this part, since shifting a 32-bit limb by 32 is
    // undefined.
    if (rest != 0) {
      uint32_t carry = 0;
      for (uint32_t& limb : limbs_) {
        const uint32_t next = limb >> (32 - rest);
        limb = (limb << rest) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), static_cast<size_t>(bits / 32), 0);
  }

  void Add(const BigUint& other) {
    if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
    uint64_t carry = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      if (i >= other.limbs_.size() && carry == 0) return;
      const uint64_t t =
          uint64_t{limbs_[i]} + (i < other.limbs_.size() ? other.limbs_[i] : 0) + carry;
      limbs_[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  // Requires *this >= other.
  void Sub(const BigUint& other) {
    uint64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      if (i >= other.limbs_.size() && borrow == 0) break;
      const uint64_t t =
          uint64_t{limbs_[i]} - (i < other.limbs_.size() ? other.limbs_[i] : 0) - borrow;
      limbs_[i] = static_cast<uint32_t>(t);
      // A negative difference wraps around in 64 bits and sets the top bit, which is the next
      // borrow.
      borrow = t >> 63;
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  friend int Compare(const BigUint& a, const BigUint& b) {
    // With no leading zeros, more limbs means a larger number; equal lengths are decided from the
    // most significant limb down.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::vector<uint32_t> limbs_;  // least significant first, no leading zeros
};

uint64_t LoadLittleEndian(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  for (int i = count; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

std::string FormatFinite(bool negative, uint64_t mantissa, int exponent, int precision,
                         int min_exponent) {
  // Zero has no first digit to look for, so it is answered here; negative zero loses its sign.
  if (mantissa == 0) return "0.0";
  return FormatDecimal(negative, ShortestDigits(mantissa, exponent, precision, min_exponent));
}

std::string FormatNonFinite(bool negative, bool nan) {
  if (nan) return "NAN";
  return negative ? "-INF" : "INF";
}

}  // namespace

// Free-format digit generation (Steele & White, Burger & Dybvig) with exact
// integers: r/s is the value, mp/s and mm/s the distances to the midpoints
// between it and its neighbours, which read back as the value itself when the
// mantissa is even (round half to even).
DecimalDigits ShortestDigits(uint64_t mantissa, int exponent, int precision, int min_exponent) {
  const uint64_t hidden = uint64_t{1} << (precision - 1);
  // Brings the mantissa to full width so that the neighbour distances below are right; denormals
  // stop at min_exponent.
  while (mantissa < hidden && exponent > min_exponent) {
    mantissa <<= 1;
    --exponent;
  }
  const bool inclusive = mantissa % 2 == 0;
  // Just above a power of two the lower neighbour is twice as close.
  const bool lower_closer = mantissa == hidden && exponent > min_exponent;
  // One more factor of two in r, s and mp keeps mm an integer when the lower gap is half the upper
  // one.
  const int extra = lower_closer ? 1 : 0;

  BigUint r(mantissa), s(1), mp(1), mm(1);
  if (exponent >= 0) {
    r.ShiftLeft(exponent + 1 + extra);
    s.ShiftLeft(1 + extra);
    mp.ShiftLeft(exponent + extra);
    mm.ShiftLeft(exponent);
  } else {
    r.ShiftLeft(1 + extra);
    s.ShiftLeft(-exponent + 1 + extra);
    mp.ShiftLeft(extra);
  }

  const int bits = 64 - std::countl_zero(mantissa);
  // Estimates k from the value's top bit, using log10(2). It can come out low, and the loops below
  // correct it: 1.0 as a double has its top bit at 2^0, gives k = 0, and is raised to 1.
  int k = static_cast<int>(std::ceil((exponent + bits - 1) * 0.30102999566398119 - 1e-9));
  if (k >= 0) {
    s.MulPow10(k);
  } else {
    r.MulPow10(-k);
    mp.MulPow10(-k);
    mm.MulPow10(-k);
  }

  // Make k the smallest power of ten above the upper midpoint.
  BigUint high;
  auto high_vs_s = [&](bool times_ten) {
    high = r;
    high.Add(mp);
    if (times_ten) high.MulSmall(10);
    return Compare(high, s);
  };
  // Afterwards the value is below 10^k, so no generated digit exceeds 9.
  for (;;) {
    const int c = high_vs_s(false);
    if (!(inclusive ? c >= 0 : c > 0)) break;
    s.MulSmall(10);
    ++k;
  }
  // Lowers k while ten times the upper midpoint still fits, so the first digit is not a zero.
  for (;;) {
    const int c = high_vs_s(true);
    if (!(inclusive ? c < 0 : c <= 0)) break;
    r.MulSmall(10);
    mp.MulSmall(10);
    mm.MulSmall(10);
    --k;
  }

  DecimalDigits result;
  result.point = k;
  // A 64-bit mantissa never needs more than 21 digits; the cap only guards the loop.
  for (int count = 0; count < 40; ++count) {
    r.MulSmall(10);
    mp.MulSmall(10);
    mm.MulSmall(10);
    int digit = 0;
    // r was below s before the scaling by ten, so at most nine subtractions are needed.
    while (Compare(r, s) >= 0) {
      r.Sub(s);
      ++digit;
    }
    // low says that the digits so far already read back as the value; up says that they do with
    // the last digit raised by one. With neither, another digit is needed.
    const int low_cmp = Compare(r, mm);
    const bool low = inclusive ? low_cmp <= 0 : low_cmp < 0;
    const int high_cmp = high_vs_s(false);
    const bool up = inclusive ? high_cmp >= 0 : high_cmp > 0;
    if (!low && !up) {
      result.digits += static_cast<char>('0' + digit);
      continue;
    }
    if (low && up) {
      // Both neighbours read back: take the nearer, the even one on a tie.
      BigUint twice = r;
      // Example: the smallest denormal double, about 4.94E-324, gets digit 4 with 0.94 left; both
      // ends read back, and 1.88 exceeds 1, so the digit becomes 5.
      twice.ShiftLeft(1);
      const int c = Compare(twice, s);
      if (c > 0 || (c == 0 && digit % 2 != 0)) ++digit;
    } else if (up) {
      ++digit;
    }
    result.digits += static_cast<char>('0' + digit);
    break;
  }
  // Rounding up never carries past the last digit in this algorithm, but keep
  // the digits well-formed whatever happens.
  while (!result.digits.empty() && result.digits.back() > '9') {
    result.digits.pop_back();
    if (result.digits.empty()) {
      result.digits.assign(1, '1');
      ++result.point;
    } else {
      ++result.digits.back();
    }
  }
  while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
  return result;
}

std::string FormatDecimal(bool negative, const DecimalDigits& value) {
  const std::string& digits = value.digits;
  const int n = static_cast<int>(digits.size());
  const int point = value.point;
  std::string out = negative ? "-" : "";
  // point counts the digits before the decimal point. With digits 123, point -2 gives 0.00123, 2
  // gives 12.3, 5 gives 12300.0, and 21, outside the range, gives 1.23E+20.
  if (point >= -4 && point <= 19) {
    if (point <= 0) {
      out += "0.";
      out.append(static_cast<size_t>(-point), '0');
      out += digits;
    } else if (point < n) {
      out.append(digits, 0, static_cast<size_t>(point));
      out += '.';
      out.append(digits, static_cast<size_t>(point));
    } else {
      out += digits;
      out.append(static_cast<size_t>(point - n), '0');
      out += ".0";
    }
  } else {
    out += digits[0];
    out += '.';
    out += n > 1 ? digits.substr(1) : "0";
    const int exp10 = point - 1;
    out += exp10 < 0 ? "E-" : "E+";
    out += std::to_string(std::abs(exp10));
  }
  return out;
}

// Needs ten readable bytes, little-endian: eight of mantissa, then two holding the sign and
// exponent.
std::string FormatExtended(const unsigned char* bytes) {
  const uint64_t mantissa = LoadLittleEndian(bytes, 8);
  const unsigned sign_exponent = static_cast<unsigned>(LoadLittleEndian(bytes + 8, 2));
  const bool negative = (sign_exponent & 0x8000) != 0;
  const int biased = static_cast<int>(sign_exponent & 0x7FFF);
  // The integer bit is explicit; denormals (and pseudo-denormals) share the
  // scale of the smallest normal exponent.
  constexpr int kMinExponent = 1 - 16383 - 63;
  // The shift drops the explicit integer bit, which infinity has set too.
  if (biased == 0x7FFF) return FormatNonFinite(negative, (mantissa << 1) != 0);
  const int exponent = biased == 0 ? kMinExponent : biased - 16383 - 63;
  return FormatFinite(negative, mantissa, exponent, 64, kMinExponent);
}

std::string FormatDouble(uint64_t bits) {
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  constexpr int kMinExponent = 1 - 1023 - 52;
  if (biased == 0x7FF) return FormatNonFinite(negative, fraction != 0);
  // Denormals have no implicit leading bit and use the scale of biased exponent 1.
  if (biased == 0) return FormatFinite(negative, fraction, kMinExponent, 53, kMinExponent);
  return FormatFinite(negative, fraction | (uint64_t{1} << 52), biased - 1023 - 52, 53,
                      kMinExponent);
}

// Passing 24 bits of precision gives the shortest text for a single: the one nearest 0.1 prints as
// 0.1, not with the digits it would need as a double.
std::string FormatSingle(uint32_t bits) {
  const bool negative = (bits >> 31) != 0;
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const uint64_t fraction = bits & ((uint32_t{1} << 23) - 1);
  constexpr int kMinExponent = 1 - 127 - 23;
  if (biased == 0xFF) return FormatNonFinite(negative, fraction != 0);
  if (biased == 0) return FormatFinite(negative, fraction, kMinExponent, 24, kMinExponent);
  return FormatFinite(negative, fraction | (uint64_t{1} << 23), biased - 127 - 23, 24,
                      kMinExponent);
}

// The integer counts ten-thousandths: 12345 gives digits 12345 and point 1, so 1.2345, and 5 gives
// point -3, so 0.0005.
std::string FormatCurrency(int64_t scaled) {
  if (scaled == 0) return "0.0";
  const bool negative = scaled < 0;
  // Negating as unsigned also works for the smallest int64_t, whose magnitude has no signed form.
  const uint64_t magnitude =
      negative ? uint64_t{0} - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  DecimalDigits value;
  value.digits = std::to_string(magnitude);
  value.point = static_cast<int>(value.digits.size()) - 4;
  while (value.digits.back() == '0') value.digits.pop_back();
  return FormatDecimal(negative, value);
}

}  // namespace lumivex
