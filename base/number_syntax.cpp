/*
 * Parses whole 32-bit integers with from_chars, and measures decimal prefixes without computing
 * their value.
 */
#include "base/number_syntax.h"

#include <charconv>

#include "base/ascii.h"

namespace lumivex {

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;  // from_chars would take it
  }
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Stopping short of the end refuses trailing characters, as in "12 "; a value out of range, such
  // as 2147483648, gives an error instead of wrapping.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

DecimalPrefix ScanDecimal(std::string_view text) {
  std::size_t p = text.starts_with('-') ? 1 : 0;
  auto digits_at = [&text](std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end])) ++end;
    return end - at;
  };
  const std::size_t whole = digits_at(p);
  if (whole == 0) return {};
  p += whole;
  // `number` holds the longest prefix accepted so far, and a later part extends it only when it
  // has digits: "1.5E+" stays at length 3, while "-2e3" gives length 4 and is_float.
  DecimalPrefix number{p, false};
  if (p < text.size() && text[p] == '.') {
    if (const std::size_t fraction = digits_at(p + 1)) {
      p += 1 + fraction;
      number = {p, true};
    }
  }
  if (p < text.size() && (text[p] == 'E' || text[p] == 'e')) {
    std::size_t q = p + 1;
    if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
    if (const std::size_t exponent = digits_at(q)) number = {q + exponent, true};
  }
  return number;
}

}  // namespace lumivex
