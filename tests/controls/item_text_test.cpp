/*
 * Checks how an item's raw text becomes shown text, a font and a width in pixels. The marker tests
 * cover the codes behind '~' (style) and '^' (glyph), the tab tests cover stops, layout and
 * clipping of columns, and the last tests run the steps together through ItemTextWidth. Widths
 * come from a fake measurer with fixed character widths, so the expected numbers can be worked out
 * by hand.
 */
#include "controls/item_text.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace lumivex {
namespace {

// 10 pixels a character, "X" 8, one more per character in bold.
class FakeMeasurer : public TextMeasurer {
 public:
  int TextWidth(std::string_view text, const TextFont& font) override {
    ++calls;
    int w = 0;
    // Widths simply add up: plain "Save" is 40, bold 44, and a bold X is 9.
    for (const char c : text) w += (c == 'X' ? 8 : 10) + (font.bold ? 1 : 0);
    return w;
  }
  int calls = 0;
};

constexpr Rgb kRed{255, 0, 0};

struct CodeCase {
  const char* text;
  const char* shown;
  TextFont font;
};

// gtest finds this overload by argument type and prints the item text in place of the raw bytes of
// the struct.
void PrintTo(const CodeCase& c, std::ostream* out) {
  *out << '"' << c.text << '"';
}

// "~BSave" becomes "TildeBSave": test names take letters and digits only.
std::string CaseName(const ::testing::TestParamInfo<CodeCase>& case_info) {
  std::string name;
  for (const char* p = case_info.param.text; *p != '\0'; ++p) {
    if (*p == '~') {
      name += "Tilde";
    } else if (*p == '^') {
      name += "Caret";
    } else if ((*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) {
      name += *p;
    } else {
      name += '_';
    }
  }
  return name;
}

class ShownTextTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ShownTextTest, MarkersVanishAndCodesRestyleTheWholeText) {
  const CodeCase& c = GetParam();
  FakeMeasurer measurer;
  TextFont font;
  // PrepareItemText returns the text and writes the styles into font, so it must run before font
  // is compared.
  EXPECT_EQ(PrepareItemText(c.text, ItemTextSettings{}, font, measurer), c.shown);
  EXPECT_EQ(font, c.font);
}

TextFont Styled(bool bold, bool italic = false, bool underline = false, bool strikeout = false,
                Rgb color = {}) {
  return {bold, italic, underline, strikeout, color};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownTextTest,
    ::testing::Values(
        CodeCase{"~BSave", "Save", Styled(true)}, CodeCase{"a~Bb", "ab", Styled(true)},
        // The scan stops at x, which is not a code.
        CodeCase{"~B~x~I", "", Styled(true)}, CodeCase{"~Bx~I", "x", Styled(true, true)},
        CodeCase{"50~", "50~", Styled(false)},
        // '~~' vanishes; its second '~' is the first code found.
        CodeCase{"~~B", "B", Styled(false)}, CodeCase{"^0^1", "", Styled(false)},
        CodeCase{"^x", "", Styled(false)},
        // Removing '^~' leaves 'B' shown, while the scan still finds '~B'.
        CodeCase{"^~B", "B", Styled(true)}, CodeCase{"~U~S~I", "", Styled(false, true, true, true)},
        CodeCase{"~9Stop", "Stop", Styled(false, false, false, false, kRed)},
        // Codes are case-sensitive: 'b' is yellow, 'i' no code at all.
        CodeCase{"~bx", "x", Styled(false, false, false, false, {255, 255, 0})},
        CodeCase{"~i~B", "", Styled(false)}),
    CaseName);

TEST(CodeColorTest, SixteenFixedColours) {
  const std::map<char, Rgb> expected = {
      {'0', {0, 0, 0}},       {'1', {128, 0, 0}},   {'2', {0, 128, 0}},   {'3', {128, 128, 0}},
      {'4', {0, 0, 128}},     {'5', {128, 0, 128}}, {'6', {0, 128, 128}}, {'7', {128, 128, 128}},
      {'8', {192, 192, 192}}, {'9', {255, 0, 0}},   {'a', {0, 255, 0}},   {'b', {255, 255, 0}},
      {'c', {0, 0, 255}},     {'d', {255, 0, 255}}, {'e', {0, 255, 255}}, {'f', {255, 255, 255}},
  };
  for (int c = 0; c < 256; ++c) {
    // This start colour is none of the sixteen, so a hit that fails to write the colour is
    // noticed.
    Rgb color{1, 2, 3};
    const auto it = expected.find(static_cast<char>(c));
    EXPECT_EQ(CodeColor(static_cast<char>(c), &color), it != expected.end()) << c;
    if (it != expected.end()) {
      EXPECT_EQ(color, it->second) << c;
    }
  }
}

TEST(CodeColorTest, LaterColourCodeWins) {
  TextFont font;
  // Red from '9' is replaced by blue from 'c', while 'B' adds bold without touching the colour.
  ApplyStyleCodes("~9~c~B", '~', font);
  EXPECT_EQ(font, Styled(true, false, false, false, {0, 0, 255}));
}

TEST(NextCodeTest, WalksTheMarkersLeftToRight) {
  const std::string_view text = "ab^1c^2";
  std::size_t pos = 0;
  EXPECT_EQ(NextCode('^', text, pos), '1');
  // pos now points at the code character, index 3, so pos - 1 is the marker's index and the length
  // of the text before it. The next call goes on from here.
  EXPECT_EQ(pos, 3u);
  EXPECT_EQ(text.substr(0, pos - 1), "ab");
  EXPECT_EQ(NextCode('^', text, pos), '2');
  EXPECT_EQ(pos, 6u);
  EXPECT_EQ(NextCode('^', text, pos), '\0');
}

TEST(NextCodeTest, MarkerInLastPositionIsNoHit) {
  std::size_t pos = 0;
  EXPECT_EQ(NextCode('^', "ab^", pos), '\0');
  pos = 0;
  EXPECT_EQ(NextCode('^', "", pos), '\0');
}

TEST(StripMarkersTest, UsesTheGivenMarkers) {
  EXPECT_EQ(StripMarkers("#1a~Bb", '#', '@'), "a~Bb");
  // Both codes go, but the last '@' has no character behind it and stays.
  EXPECT_EQ(StripMarkers("#1a@Bb@", '#', '@'), "ab@");
}

TEST(TabStopTest, NextStopCountsFromZero) {
  const std::int16_t stops[] = {40, 120};
  const std::int16_t unordered[] = {120, 0, 40};
  EXPECT_EQ(NextTabStop(0, stops), 40);
  EXPECT_EQ(NextTabStop(39, stops), 40);
  EXPECT_EQ(NextTabStop(40, stops), 120);   // a stop must lie beyond x
  EXPECT_EQ(NextTabStop(120, stops), 160);  // past the last stop: multiples of the default
  // The nearest stop beyond x counts, not the first in the array: 40 is chosen although 120 comes
  // earlier.
  EXPECT_EQ(NextTabStop(10, unordered), 40);
  EXPECT_EQ(NextTabStop(0, {}), kDefaultTabDistance);
}

TEST(TabStopTest, LayoutKeepsColumnsAtTheStopsWhateverTheStart) {
  FakeMeasurer m;
  const std::int16_t stops[] = {40, 80};
  const auto at0 = LayoutTabbedText("a\tbb\tc", 0, stops, {}, m);
  ASSERT_EQ(at0.size(), 3u);
  EXPECT_EQ(at0[1].x, 40);
  EXPECT_EQ(at0[2].x, 80);
  // "a" now ends at 30, still short of the stop at 40, so the columns stay where they were: stops
  // are positions in the line, not distances from the start.
  const auto at20 = LayoutTabbedText("a\tbb\tc", 20, stops, {}, m);
  ASSERT_EQ(at20.size(), 3u);
  EXPECT_EQ(at20[0].x, 20);
  EXPECT_EQ(at20[1].x, 40);
  EXPECT_EQ(at20[2].text, "c");
  EXPECT_EQ(at20[2].x, 80);
  // Empty columns produce no piece, so two tabs alone give an empty layout.
  EXPECT_EQ(LayoutTabbedText("\t\t", 0, stops, {}, m).size(), 0u);
}

TEST(TabStopTest, WidthRunsToTheStopOfATrailingTab) {
  FakeMeasurer m;
  const std::int16_t stops[] = {40};
  // "ab" ends at 20, the tab moves to 40 and "c" adds 10.
  EXPECT_EQ(TabbedTextWidth("ab\tc", stops, {}, m), 50);
  EXPECT_EQ(TabbedTextWidth("ab\t", stops, {}, m), 40);
  EXPECT_EQ(TabbedTextWidth("abcde\tc", stops, {}, m), 90);  // past the stop: the default
  EXPECT_EQ(TabbedTextWidth("", stops, {}, m), 0);
}

TEST(ClipColumnTest, CutsInWidthsOfX) {
  FakeMeasurer m;
  const std::int16_t stops[] = {40, 80};
  // The second stop equals the first, so column 1 has no width.
  const std::int16_t no_room[] = {40, 40};
  // 50 pixels in 40: e = 10, n = 10 div 8 + 1 + 1 = 3.
  EXPECT_EQ(ClipColumn("abcde", 0, stops, {}, m), "ab");
  // Exactly as wide as its room: one character goes.
  EXPECT_EQ(ClipColumn("abcd", 0, stops, {}, m), "abc");
  EXPECT_EQ(ClipColumn("abc", 0, stops, {}, m), "abc");
  EXPECT_EQ(ClipColumn("abcde", 1, stops, {}, m), "ab");
  // 30 pixels in room 0: n = 5, more than the column holds.
  EXPECT_EQ(ClipColumn("abc", 1, no_room, {}, m), "");
  // A column with no stop of its own is left whole.
  EXPECT_EQ(ClipColumn("abcdefghij", 2, stops, {}, m), "abcdefghij");
}

TEST(ClipColumnsTest, LastColumnIsNeverClipped) {
  FakeMeasurer m;
  const std::int16_t stops[] = {40, 80};
  // Columns 0 and 1 are 50 pixels in room for 40 and lose three characters each; the last has no
  // room to exceed.
  EXPECT_EQ(ClipColumns("abcde\tfghij\tklmnopqrstuvwxyz", stops, {}, m),
            "ab\tfg\tklmnopqrstuvwxyz");
  EXPECT_EQ(ClipColumns("abcde\tz", stops, {}, m), "ab\tz");
  EXPECT_EQ(ClipColumns("abcdefghij", stops, {}, m), "abcdefghij");
  // The text after the tab is an empty last column, so the first one is still clipped.
  EXPECT_EQ(ClipColumns("abcde\t", stops, {}, m), "ab\t");
}

TEST(ClipColumnsTest, MeasuresInTheGivenFont) {
  FakeMeasurer m;
  const std::int16_t stops[] = {40};
  TextFont bold;
  bold.bold = true;
  // 4 bold characters are 44 pixels: e = 4, n = 2.
  EXPECT_EQ(ClipColumns("abcd\tz", stops, bold, m), "ab\tz");
}

TEST(ItemTextWidthTest, TakesTheStepsOfDrawing) {
  FakeMeasurer m;
  ItemTextSettings settings;
  settings.tab_count = 2;
  settings.tab_pos[0] = 40;
  settings.tab_pos[1] = 80;
  TextFont font;
  EXPECT_EQ(ItemTextWidth("~BSave", settings, font, m), 44);
  EXPECT_TRUE(font.bold);  // the codes stay applied

  // Drops the bold that the call above left in font, which would widen the next text too.
  font = {};
  // "abcde" ends at 50, the tab moves to 80 and "bb" adds 20.
  EXPECT_EQ(ItemTextWidth("abcde\tbb", settings, font, m), 100);
  settings.auto_clip = true;
  // Clipping first shortens "abcde" to "ab", so the tab stops at 40 already.
  EXPECT_EQ(ItemTextWidth("abcde\tbb", settings, font, m), 60);
}

TEST(ItemTextWidthTest, PlainTextIsOneMeasurement) {
  FakeMeasurer m;
  TextFont font;
  EXPECT_EQ(ItemTextWidth("^1~9plain text", ItemTextSettings{}, font, m), 100);
  EXPECT_EQ(m.calls, 1);
}

}  // namespace
}  // namespace lumivex
