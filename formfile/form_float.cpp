#include "formfile/form_float.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "base/little_endian.h"

namespace lumivex {
namespace {

// Unsigned integer of any size, just enough for exact digit generation.
class BigUint {
 public:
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
      borrow = t >> 63;
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  int BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<int>(32 * limbs_.size()) - std::countl_zero(limbs_.back());
  }

  // Bits pos .. pos + 31; bits below 0 and above the top are zero.
  uint32_t Bits32(int pos) const {
    const int index = pos >= 0 ? pos / 32 : -((-pos + 31) / 32);
    const auto limb = [this](int i) -> uint64_t {
      return i >= 0 && i < static_cast<int>(limbs_.size()) ? limbs_[static_cast<size_t>(i)] : 0;
    };
    return static_cast<uint32_t>((limb(index) | limb(index + 1) << 32) >> (pos - 32 * index));
  }

  friend int Compare(const BigUint& a, const BigUint& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::vector<uint32_t> limbs_;  // least significant first, no leading zeros
};

std::string FormatFinite(bool negative, uint64_t mantissa, int exponent, int precision,
                         int min_exponent) {
  if (mantissa == 0) return "0.0";
  return FormatDecimal(negative, ShortestDigits(mantissa, exponent, precision, min_exponent));
}

std::string FormatNonFinite(bool negative, bool nan) {
  if (nan) return "NAN";
  return negative ? "-INF" : "INF";
}

// ---- Fast path: a search over digit counts with 128-bit powers of ten whose
// error is bounded, for values far from 1, where no bound of the rounding
// interval is ever a decimal of few digits. Whenever the bounds cannot
// decide, the exact method takes over.

constexpr int kFastMinExponent = 200;  // |binary exponent| from which the fast path applies

struct U128 {
  uint64_t hi = 0;
  uint64_t lo = 0;
  auto operator<=>(const U128&) const = default;
  U128 operator+(uint64_t n) const {
    U128 r{hi, lo + n};
    if (r.lo < lo) ++r.hi;
    return r;
  }
  U128 Times2() const { return {hi << 1 | lo >> 63, lo << 1}; }
};

// 10^j = m * 2^exponent with m in [2^127, 2^128), m <= 10^j / 2^exponent < m + 2.
struct Pow10 {
  std::array<uint32_t, 4> m;  // least significant first
  int exponent;
};

constexpr int kPow10Min = -5000;
constexpr int kPow10Max = 5000;

const std::vector<Pow10>& Pow10Table() {
  static const std::vector<Pow10> table = [] {
    std::vector<Pow10> t(static_cast<size_t>(kPow10Max - kPow10Min + 1));
    const auto at = [&t](int j) -> Pow10& { return t[static_cast<size_t>(j - kPow10Min)]; };
    // Non-negative powers are exact integers, truncated to their top 128 bits.
    BigUint power(1);
    for (int j = 0; j <= kPow10Max; ++j) {
      const int low = power.BitLength() - 128;
      at(j) = {{power.Bits32(low), power.Bits32(low + 32), power.Bits32(low + 64),
                power.Bits32(low + 96)},
               low};
      power.MulSmall(10);
    }
    // Negative powers by dividing a 192-bit mantissa by ten again and again:
    // each step loses less than 2^-187 of the value, so after 5000 steps the
    // top 128 bits are low by less than two units.
    std::array<uint32_t, 6> w{0, 0, 0, 0, 0, 0x80000000u};
    int exponent = -191;
    for (int j = -1; j >= kPow10Min; --j) {
      uint64_t remainder = 0;
      for (size_t i = w.size(); i-- > 0;) {
        const uint64_t current = remainder << 32 | w[i];
        w[i] = static_cast<uint32_t>(current / 10);
        remainder = current % 10;
      }
      while ((w[5] & 0x80000000u) == 0) {
        for (size_t i = w.size(); i-- > 1;) w[i] = w[i] << 1 | w[i - 1] >> 31;
        w[0] <<= 1;
        --exponent;
      }
      at(j) = {{w[2], w[3], w[4], w[5]}, exponent + 64};
    }
    return t;
  }();
  return table;
}

// floor(x * 2^exponent * 10^-q) for x < 2^96, when the bounds of the power of
// ten decide it. No such product is ever an integer on the fast path, so the
// floor of the lower bound is the answer when the upper bound has the same.
std::optional<U128> ScaledFloor(U128 x, int exponent, int q) {
  if (-q < kPow10Min || -q > kPow10Max || (x.hi >> 32) != 0) return std::nullopt;
  const Pow10& power = Pow10Table()[static_cast<size_t>(-q - kPow10Min)];
  const uint32_t xs[3] = {static_cast<uint32_t>(x.lo), static_cast<uint32_t>(x.lo >> 32),
                          static_cast<uint32_t>(x.hi)};
  std::array<uint32_t, 8> low{}, high{};
  for (size_t i = 0; i < 3; ++i) {
    uint64_t carry = 0;
    for (size_t k = 0; k < 4; ++k) {
      const uint64_t t = uint64_t{xs[i]} * power.m[k] + low[i + k] + carry;
      low[i + k] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    low[i + 4] = static_cast<uint32_t>(carry);
  }
  // high = low + 2x, the product with m + 2.
  uint64_t carry = 0;
  for (size_t i = 0; i < high.size(); ++i) {
    const uint64_t twice_x = i < 3 ? uint64_t{xs[i]} * 2 : 0;
    const uint64_t t = uint64_t{low[i]} + twice_x + carry;
    high[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  const int shift = -(power.exponent + exponent);
  if (shift < 0) return std::nullopt;
  const auto bits32 = [](const std::array<uint32_t, 8>& p, int pos) -> uint64_t {
    const auto limb = [&p](int i) -> uint64_t {
      return i < static_cast<int>(p.size()) ? p[static_cast<size_t>(i)] : 0;
    };
    const int index = pos / 32;
    return static_cast<uint32_t>((limb(index) | limb(index + 1) << 32) >> (pos % 32));
  };
  const auto floor_of = [&](const std::array<uint32_t, 8>& p) -> std::optional<U128> {
    for (int pos = shift + 128; pos < 256; pos += 32) {
      if (bits32(p, pos) != 0) return std::nullopt;  // more than 128 bits
    }
    return U128{bits32(p, shift + 64) | bits32(p, shift + 96) << 32,
                bits32(p, shift) | bits32(p, shift + 32) << 32};
  };
  const std::optional<U128> result = floor_of(low);
  if (!result || floor_of(high) != result) return std::nullopt;
  return result;
}

std::string DecimalOf(U128 value) {
  std::string digits;
  uint32_t limbs[4] = {static_cast<uint32_t>(value.lo), static_cast<uint32_t>(value.lo >> 32),
                       static_cast<uint32_t>(value.hi), static_cast<uint32_t>(value.hi >> 32)};
  do {
    uint64_t remainder = 0;
    bool zero = true;
    for (int i = 3; i >= 0; --i) {
      const uint64_t current = remainder << 32 | limbs[i];
      limbs[i] = static_cast<uint32_t>(current / 10);
      remainder = current % 10;
      zero = zero && limbs[i] == 0;
    }
    digits.insert(digits.begin(), static_cast<char>('0' + remainder));
    if (zero) break;
  } while (true);
  return digits;
}

// The value is mantissa * 2^exponent (normalised where it can be); its
// rounding interval reaches halfway to each neighbour.
std::optional<DecimalDigits> FastShortestDigits(uint64_t mantissa, int exponent,
                                                bool lower_closer) {
  if (exponent > -kFastMinExponent && exponent < kFastMinExponent) return std::nullopt;
  // The value and the bounds of its interval, times 4, over 2^(exponent - 2).
  const U128 value = U128{0, mantissa}.Times2().Times2();
  const U128 upper = value + 2;
  U128 lower = value;
  lower.lo -= lower_closer ? 1 : 2;
  if (lower.lo > value.lo) --lower.hi;
  const int scale = exponent - 2;

  // A decimal D * 10^q lies in the interval when floor(upper) > floor(lower).
  U128 floor_lower, floor_upper;
  const auto fits = [&](int q) -> std::optional<bool> {
    const std::optional<U128> fl = ScaledFloor(lower, scale, q);
    const std::optional<U128> fu = ScaledFloor(upper, scale, q);
    if (!fl || !fu) return std::nullopt;
    floor_lower = *fl;
    floor_upper = *fu;
    return *fu > *fl;
  };
  const int bits = 64 - std::countl_zero(mantissa);
  const int k = static_cast<int>(std::floor((exponent + bits - 1) * 0.30102999566398119)) + 1;
  // 10^k is above the value; 25 digits always fit between the bounds.
  int none = k + 1, some = k - 24;
  const std::optional<bool> at_none = fits(none), at_some = fits(some);
  if (!at_none || !at_some || *at_none || !*at_some) return std::nullopt;
  while (none - some > 1) {
    const int mid = some + (none - some) / 2;
    const std::optional<bool> at_mid = fits(mid);
    if (!at_mid) return std::nullopt;
    (*at_mid ? some : none) = mid;
  }
  if (fits(some) != true) return std::nullopt;
  const std::optional<U128> fv = ScaledFloor(value, scale, some);
  const std::optional<U128> fw = ScaledFloor(value.Times2(), scale, some);
  if (!fv || !fw) return std::nullopt;
  // The nearer of floor and ceiling (twice the value is never an integer here).
  const bool round_up = *fw != fv->Times2();
  const U128 nearer = round_up ? *fv + 1 : *fv;
  const U128 other = round_up ? *fv : *fv + 1;
  const auto inside = [&](const U128& d) { return floor_lower < d && d <= floor_upper; };
  const U128 chosen = inside(nearer) ? nearer : other;
  if (!inside(chosen)) return std::nullopt;

  DecimalDigits result;
  result.digits = DecimalOf(chosen);
  result.point = static_cast<int>(result.digits.size()) + some;
  while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
  return result;
}

}  // namespace

DecimalDigits ShortestDigits(uint64_t mantissa, int exponent, int precision, int min_exponent) {
  const uint64_t hidden = uint64_t{1} << (precision - 1);
  uint64_t normal = mantissa;
  int normal_exponent = exponent;
  while (normal < hidden && normal_exponent > min_exponent) {
    normal <<= 1;
    --normal_exponent;
  }
  const bool lower_closer = normal == hidden && normal_exponent > min_exponent;
  if (std::optional<DecimalDigits> fast =
          FastShortestDigits(normal, normal_exponent, lower_closer)) {
    return *fast;
  }
  return ExactShortestDigits(mantissa, exponent, precision, min_exponent);
}

// Free-format digit generation (Steele & White, Burger & Dybvig) with exact
// integers: r/s is the value, mp/s and mm/s the distances to the midpoints
// between it and its neighbours, which read back as the value itself when the
// mantissa is even (round half to even).
DecimalDigits ExactShortestDigits(uint64_t mantissa, int exponent, int precision,
                                  int min_exponent) {
  const uint64_t hidden = uint64_t{1} << (precision - 1);
  while (mantissa < hidden && exponent > min_exponent) {
    mantissa <<= 1;
    --exponent;
  }
  const bool inclusive = mantissa % 2 == 0;
  // Just above a power of two the lower neighbour is twice as close.
  const bool lower_closer = mantissa == hidden && exponent > min_exponent;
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
  for (;;) {
    const int c = high_vs_s(false);
    if (!(inclusive ? c >= 0 : c > 0)) break;
    s.MulSmall(10);
    ++k;
  }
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
    while (Compare(r, s) >= 0) {
      r.Sub(s);
      ++digit;
    }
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

std::string FormatExtended(const unsigned char* bytes) {
  const uint64_t mantissa = LoadLittleEndian(bytes, 8);
  const unsigned sign_exponent = static_cast<unsigned>(LoadLittleEndian(bytes + 8, 2));
  const bool negative = (sign_exponent & 0x8000) != 0;
  const int biased = static_cast<int>(sign_exponent & 0x7FFF);
  // The integer bit is explicit; denormals (and pseudo-denormals) share the
  // scale of the smallest normal exponent.
  constexpr int kMinExponent = 1 - 16383 - 63;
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
  if (biased == 0) return FormatFinite(negative, fraction, kMinExponent, 53, kMinExponent);
  return FormatFinite(negative, fraction | (uint64_t{1} << 52), biased - 1023 - 52, 53,
                      kMinExponent);
}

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

std::string FormatCurrency(int64_t scaled) {
  if (scaled == 0) return "0.0";
  const bool negative = scaled < 0;
  const uint64_t magnitude =
      negative ? uint64_t{0} - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  DecimalDigits value;
  value.digits = std::to_string(magnitude);
  value.point = static_cast<int>(value.digits.size()) - 4;
  while (value.digits.back() == '0') value.digits.pop_back();
  return FormatDecimal(negative, value);
}

}  // namespace lumivex
