/*
 * Checks a progress meter by grabbing it and reading pixels: how many blocks a width and a
 * percentage give, where they stand and how the bevel surrounds them. The block counts run as a
 * parameterised suite over BlockCase rows, which carry the expected number. The drawing tests need
 * no window, since a grab renders a hidden widget too. The timing test shows one, because a hidden
 * widget gets no paint events from a property change.
 */
#include "controls/vex_meter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <ostream>
#include <string>

#include "widget_test_support.h"

namespace lumivex {
namespace {

using test::Grab;
using test::Pixel;
using test::Rgb;

// The meter's default block colour, which the defaults test confirms; the drawing tests rely on it
// and set no colour.
const QColor kBlocks(0, 0, 255);

struct BlockCase {
  int width;
  int percent;
  int blocks;
};

// GoogleTest finds this by its name and the namespace of BlockCase, so it has to stay beside the
// type; without it a failing case is printed as raw bytes.
void PrintTo(const BlockCase& c, std::ostream* out) {
  *out << c.percent << "% of width " << c.width << ": " << c.blocks << " blocks";
}

class MeterBlocksTest : public ::testing::TestWithParam<BlockCase> {};

// The count is width * percent / 100 / 12, rounded to the nearest whole number with halves going
// to the even one. For 100 and 50 that is 50 / 12 = 4.17, so 4 blocks.
TEST_P(MeterBlocksTest, DrawsTenPixelBlocksTwelveApart) {
  const BlockCase& c = GetParam();
  TVexMeter meter;
  meter.resize(c.width, 15);
  meter.SetPercent(static_cast<std::uint8_t>(c.percent));
  const QImage image = Grab(meter);
  // Block starts along the middle row.
  int starts = 0;
  for (int x = 0; x < c.width; ++x) {
    const bool on = Pixel(image, x, 7) == Rgb(kBlocks);
    // At column 0 there is no left neighbour to read, and a block there would count as a start.
    const bool before = x > 0 && Pixel(image, x - 1, 7) == Rgb(kBlocks);
    if (on && !before) {
      EXPECT_EQ((x - 2) % 12, 0) << x;
      ++starts;
    }
  }
  EXPECT_EQ(starts, c.blocks);
  for (int i = 0; i < c.blocks; ++i) {
    // Block i covers columns 12i + 2 to 12i + 11, so the first is 2 to 11 and the second 14 to 23.
    // At height 15 it fills rows 2 to 12 and leaves rows 1 and 13 clear.
    for (int x = 12 * i + 2; x < 12 * i + 12; ++x) {
      EXPECT_EQ(Pixel(image, x, 2), Rgb(kBlocks)) << x;
      EXPECT_EQ(Pixel(image, x, 12), Rgb(kBlocks)) << x;
      EXPECT_NE(Pixel(image, x, 1), Rgb(kBlocks)) << x;
      EXPECT_NE(Pixel(image, x, 13), Rgb(kBlocks)) << x;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MeterBlocksTest,
                         ::testing::Values(BlockCase{100, 50, 4},    // 4.17
                                           BlockCase{197, 100, 16},  // 16.42
                                           BlockCase{197, 3, 0},     // 0.49
                                           BlockCase{197, 4, 1},     // 0.66
                                           BlockCase{24, 75, 2},     // 1.5, to even
                                           BlockCase{24, 25, 0},     // 0.5, to even
                                           BlockCase{24, 0, 0}),
                         [](const ::testing::TestParamInfo<BlockCase>& case_info) {
                           // Test names may hold letters and digits but no blanks or percent
                           // signs, and must differ, which width and percent together ensure.
                           return "Width" + std::to_string(case_info.param.width) + "Percent" +
                                  std::to_string(case_info.param.percent);
                         });

// The sixteenth block has index 15 and starts at 12 * 15 + 2 = 182.
TEST(MeterTest, LastBlockAtFullWidth197CoversX182To191) {
  TVexMeter meter;
  meter.resize(197, 15);
  meter.SetPercent(100);
  const QImage image = Grab(meter);
  EXPECT_EQ(Pixel(image, 182, 7), Rgb(kBlocks));
  EXPECT_EQ(Pixel(image, 191, 7), Rgb(kBlocks));
  EXPECT_EQ(Pixel(image, 192, 7), Rgb(test::kBtnFace));
}

TEST(MeterTest, PercentAbove100IsCutOffAtTheRightEdge) {
  // The percentage is not limited to 100: 197 * 2.55 / 12 = 41.86 gives 42 blocks, far more than
  // fit.
  EXPECT_EQ(TVexMeter::BlockCount(197, 255), 42);
  TVexMeter meter;
  meter.resize(197, 15);
  meter.SetPercent(255);
  const QImage image = Grab(meter);
  // The seventeenth block starts at 194 and runs over the bevel to the edge.
  for (int x = 194; x < 197; ++x) EXPECT_EQ(Pixel(image, x, 7), Rgb(kBlocks)) << x;
  // Row 1 lies above the blocks, so the bevel's right edge still shows there.
  EXPECT_EQ(Pixel(image, 196, 1), Rgb(test::kBtnHighlight));
}

// The lower left corner belongs to the left edge and the upper right corner to the right edge, so
// column 48 is the last of the top line.
TEST(MeterTest, BevelEdges) {
  struct Case {
    TPanelBevel style;
    QColor top_left;
    QColor bottom_right;
  };
  const Case cases[] = {
      {TPanelBevel::bvLowered, test::kBtnShadow, test::kBtnHighlight},
      {TPanelBevel::bvRaised, test::kBtnHighlight, test::kBtnShadow},
      {TPanelBevel::bvNone, test::kBtnFace, test::kBtnFace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    TVexMeter meter;
    meter.resize(50, 17);
    meter.SetStyle(c.style);
    const QImage image = Grab(meter);
    EXPECT_EQ(Pixel(image, 0, 16), Rgb(c.top_left));
    EXPECT_EQ(Pixel(image, 0, 0), Rgb(c.top_left));
    EXPECT_EQ(Pixel(image, 48, 0), Rgb(c.top_left));
    EXPECT_EQ(Pixel(image, 49, 0), Rgb(c.bottom_right));
    EXPECT_EQ(Pixel(image, 49, 16), Rgb(c.bottom_right));
    EXPECT_EQ(Pixel(image, 1, 16), Rgb(c.bottom_right));
    EXPECT_EQ(Pixel(image, 1, 1), Rgb(test::kBtnFace));
  }
}

TEST(MeterTest, DefaultsFromTheConstructor) {
  TVexMeter meter;
  EXPECT_EQ(meter.size(), QSize(100, 17));
  EXPECT_EQ(meter.Style(), TPanelBevel::bvLowered);
  EXPECT_EQ(meter.Percent(), 0);
  EXPECT_EQ(meter.Color(), kBlocks);
  EXPECT_EQ(meter.BGColor(), test::kBtnFace);
}

TEST(MeterTest, PercentPaintsAtOnceAndOtherPropertiesLater) {
  QWidget window;
  window.resize(300, 100);
  auto* meter = new TVexMeter(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Uses up the paints caused by showing the window, so that the counter starts from a quiet
  // state.
  QApplication::processEvents();
  test::PaintCounter paints(meter);

  meter->SetPercent(40);
  EXPECT_EQ(paints.count, 1);  // no event loop in between
  meter->SetPercent(40);
  // Setting the value it already has must not paint again.
  EXPECT_EQ(paints.count, 1);

  meter->SetStyle(TPanelBevel::bvRaised);
  meter->SetBGColor(QColor(1, 2, 3));
  EXPECT_EQ(paints.count, 1);
  QApplication::processEvents();
  // The two changes are merged into a single paint when the event loop runs.
  EXPECT_EQ(paints.count, 2);
}

}  // namespace
}  // namespace lumivex
