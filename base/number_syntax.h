#pragma once
// The decimal number grammar shared by the readers of form text, settings and
// tab lists.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lumivex {

// The whole text as a decimal integer within 32 bits: an optional "+" or
// "-", then digits only. nullopt for anything else (blanks included).
std::optional<std::int32_t> ParseInt32(std::string_view text);

// The longest decimal number at the start of `text`: an optional "-", digits,
// an optional fraction ("." and digits) and an optional exponent ("E" or "e",
// an optional sign and digits). A "." or exponent marker without digits after
// it is not part of the number.
struct DecimalPrefix {
  std::size_t length = 0;  // 0: `text` does not begin with a number
  bool is_float = false;   // it has a fraction or an exponent
};
DecimalPrefix ScanDecimal(std::string_view text);

}  // namespace lumivex
