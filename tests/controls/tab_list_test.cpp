/*
 * Checks the arithmetic of tab lists: lines of text are read as integers, turned into pixel stops,
 * stored in text settings with a limited number of places, and rescaled when a width changes.
 */
#include "controls/tab_list.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

// A line counts when it is an optional sign and decimal digits within 32 bits. Anything else reads
// as 0, even a number with one blank, and so does 2147483648, one past the largest value.
TEST(TabListTest, LinesReadAsDecimalIntegers) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"10", 10},
      {"-5", -5},
      {"+7", 7},
      {"0", 0},
      {"abc", 0},
      {"", 0},
      {" 5", 0},
      {"5 ", 0},
      {"+-5", 0},
      {"12x", 0},
      {"$10", 0},
      {"-", 0},
      {"2147483647", 2147483647},
      {"2147483648", 0},
  };
  for (const auto& [line, value] : cases) EXPECT_EQ(TabListValue(line), value) << line;
}

// 4 * 10000 = 40000 does not fit into a signed 16-bit number and wraps to 40000 - 65536 = -25536;
// 4 * 16384 = 65536 wraps to 0.
TEST(TabListTest, StopsAreFourTimesTheLineKeptToSixteenBits) {
  EXPECT_EQ(TabStopPixels("25"), 100);
  EXPECT_EQ(TabStopPixels("-3"), -12);
  EXPECT_EQ(TabStopPixels("10000"), -25536);
  EXPECT_EQ(TabStopPixels("16384"), 0);
}

TEST(TabListTest, ApplyTakesAtMostFiftyLines) {
  ItemTextSettings settings;
  ApplyTabList({"10", "abc", "30"}, settings);
  EXPECT_EQ(settings.tab_count, 3);
  EXPECT_EQ(settings.tab_pos[0], 40);
  EXPECT_EQ(settings.tab_pos[1], 0);
  EXPECT_EQ(settings.tab_pos[2], 120);

  std::vector<std::string> sixty;
  for (int i = 1; i <= 60; ++i) sixty.push_back(std::to_string(i));
  ApplyTabList(sixty, settings);
  EXPECT_EQ(settings.tab_count, 50);
  EXPECT_EQ(settings.tab_pos[49], 200);

  // The settings still hold fifty stops here, so an empty list has to reset the count.
  ApplyTabList({}, settings);
  EXPECT_EQ(settings.tab_count, 0);
}

TEST(TabListTest, ScalingRoundsHalvesToEven) {
  std::vector<std::string> lines = {"10", "3", "5", "x", "-3"};
  ScaleTabList(lines, 5, 200, 300);
  EXPECT_EQ(lines, (std::vector<std::string>{"15", "4", "8", "0", "-4"}));
}

TEST(TabListTest, ScalingTouchesOnlyTheCountedLines) {
  std::vector<std::string> lines = {"10", "10", "10"};
  ScaleTabList(lines, 2, 100, 150);
  EXPECT_EQ(lines, (std::vector<std::string>{"15", "15", "10"}));
  // Rounding adds up over repeated resizes.
  lines = {"1"};
  ScaleTabList(lines, 1, 200, 300);  // 1.5 -> 2
  ScaleTabList(lines, 1, 300, 200);  // 1.33 -> 1
  ScaleTabList(lines, 1, 200, 100);  // 0.5 -> 0
  EXPECT_EQ(lines[0], "0");
}

}  // namespace
}  // namespace lumivex
