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

// Names of every length around the bytes tested at once, one byte replaced
// at every place by every byte: an identifier only while every byte after
// the first is a letter, a digit or "_".
TEST(IsIdentifier, EveryByteAtEveryPlace) {
  const std::string base = "Button_Name9OfTheMainPanelLeft2Z";
  for (std::size_t n = 1; n <= base.size(); n += 7) {
    for (std::size_t at = 0; at < n; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string name = base.substr(0, n);
        name[at] = static_cast<char>(byte);
        const bool expected = at == 0 ? IsIdentifierStart(name[0]) : IsIdentifierChar(name[at]);
        EXPECT_EQ(IsIdentifier(name), expected) << n << " " << at << " " << byte;
      }
    }
  }
  EXPECT_FALSE(IsIdentifier(""));
}

// Texts of every length around the words compared at once, equal but for
// one byte at every place: only the two cases of a letter count as one.
TEST(EqualsNoCase, OneDifferingByteAtEveryPlace) {
  const std::string base = "aB3_xY.z0Q9-kLmNoPqRsT";
  for (std::size_t n = 0; n <= base.size(); ++n) {
    const std::string a = base.substr(0, n);
    EXPECT_TRUE(EqualsNoCase(a, a)) << n;
    EXPECT_FALSE(EqualsNoCase(a, a + "x")) << n;
    for (std::size_t at = 0; at < n; ++at) {
      const struct {
        char with;
        bool equal;
      } cases[] = {
          {static_cast<char>(AsciiUpper(a[at])), true},
          {static_cast<char>(AsciiLower(a[at])), true},
          {'!', a[at] == '!'},
          // Bytes 0x20 apart that are no letters: '@' and '`', '[' and '{'.
          {static_cast<char>(a[at] ^ 0x20), IsIdentifierStart(a[at]) && a[at] != '_'},
      };
      for (const auto& c : cases) {
        std::string b = a;
        b[at] = c.with;
        EXPECT_EQ(EqualsNoCase(a, b), c.equal) << n << " " << at << " " << b;
        EXPECT_EQ(EqualsNoCase(b, a), c.equal) << n << " " << at << " " << b;
      }
    }
  }
}

}  // namespace
}  // namespace lumivex
