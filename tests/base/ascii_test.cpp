#include "base/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace lumivex {
namespace {

// Every byte at every place of a run that spans the blocks and words tested
// at once and the bytes after them, from several starts: the run ends at the
// first byte that is no hexadecimal digit.
TEST(HexDigitsEnd, StopsAtTheFirstByteThatIsNoDigit) {
  const std::string digits = "0123456789abcdefABCDEF0a1B2c3D4e5F6789ABCDEFabcdef0123456789fA";
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool digit = HexDigitValue(c) >= 0;
    for (std::size_t at = 0; at < digits.size(); ++at) {
      std::string text = digits;
      text[at] = c;
      for (const std::size_t from : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
        if (from > at) continue;
        EXPECT_EQ(HexDigitsEnd(text, from), digit ? text.size() : at)
            << "byte " << byte << " at " << at << " from " << from;
      }
    }
  }
  EXPECT_EQ(HexDigitsEnd("", 0), 0u);
  EXPECT_EQ(HexDigitsEnd("ab", 2), 2u);
  EXPECT_EQ(HexDigitsEnd("xab", 0), 0u);
}

}  // namespace
}  // namespace lumivex
