/*
 * Checks the Windows-1252 conversion in both directions, by sample values, by a round trip over
 * 256 bytes and by characters that have no byte.
 */
#include "controls/cp1252.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

TEST(Windows1252Test, DecodesTheHighBlock) {
  // Bytes without an assigned character, such as 0x81 and 0x9D, decode to the same number.
  const std::pair<unsigned char, char16_t> cases[] = {
      {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC},
      {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F},
      {0x90, 0x0090}, {0x93, 0x201C}, {0x99, 0x2122}, {0x9D, 0x009D},
      {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
  };
  // The plus prints the byte as a number, not a character.
  for (const auto& [byte, code] : cases) EXPECT_EQ(Windows1252ToUnicode(byte), code) << +byte;
}

TEST(Windows1252Test, EveryByteRoundTrips) {
  std::string all;
  std::u16string text;
  for (int b = 0; b < 256; ++b) {
    all += static_cast<char>(b);
    text += Windows1252ToUnicode(static_cast<unsigned char>(b));
  }
  EXPECT_EQ(EncodeWindows1252(text), all);
}

TEST(Windows1252Test, CharactersOutsideBecomeQuestionMarks) {
  EXPECT_EQ(EncodeWindows1252(u"a\u4E2D\u20AC\u0100"), "a?\x80?");
}

}  // namespace
}  // namespace lumivex
