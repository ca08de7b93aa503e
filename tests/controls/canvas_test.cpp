/*
 * Compares drawn or measured results with a known answer: text widths with those Qt computes for
 * the same styled font, and line pixels with a hand-drawn map. Both go through real Qt fonts and
 * painting, so the results include Qt's own layout.
 */
#include "controls/canvas.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "controls/qt_text_measurer.h"
#include "controls/qt_windows1252.h"
#include "widget_test_support.h"

namespace lumivex {
namespace {

TEST(QtTextMeasurerTest, WidthsAgreeWithQtsOwnLayoutOfTheFont) {
  std::string all;
  // An int counter reaches 0x100 and ends the loop; an unsigned char would wrap to 0 first.
  for (int b = 0x20; b < 0x100; ++b) all += static_cast<char>(b);
  const std::string texts[] = {
      "AVAWAY To Ta fi fl ffi",
      "    Label1.Caption := 'Hello, world';",
      "object Form1: TForm1",
      all,
      "\x80\x93\x94\x99 caf\xE9 na\xEFve",
  };
  for (const char* family : {"Courier New", "MS Sans Serif", "DejaVu Serif"}) {
    for (const int size : {11, 13, 17}) {
      QFont base(family);
      base.setPixelSize(size);
      QtTextMeasurer measurer(base);
      // Each bit is one style: 1 bold, 2 italic, 4 underline, 8 strikeout, so 3 is bold italic and
      // 15 all four.
      for (const int styles : {0, 1, 2, 3, 15}) {
        TextFont font;
        font.bold = (styles & 1) != 0;
        font.italic = (styles & 2) != 0;
        font.underline = (styles & 4) != 0;
        font.strikeout = (styles & 8) != 0;
        const QFontMetrics metrics(measurer.StyledFont(font));
        for (const std::string& text : texts) {
          EXPECT_EQ(measurer.TextWidth(text, font),
                    metrics.horizontalAdvance(FromWindows1252(text)))
              << family << " " << size << " styles " << styles << ": " << text;
        }
      }
    }
  }
}

TEST(CanvasTest, LinesLeaveOutTheirEndPoint) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The painter must end before the image is read, which this block's closing brace ensures.
    QPainter painter(&image);
    Canvas canvas(painter);
    canvas.MoveTo(1, 1);
    canvas.LineTo(5, 1, Qt::black);  // x 1..4
    canvas.MoveTo(6, 6);
    canvas.LineTo(2, 2, Qt::black);  // (6,6) .. (3,3)
    canvas.MoveTo(0, 7);
    canvas.LineTo(0, 3, Qt::black);  // y 7..4
  }
  // (5,1), (2,2) and (0,3) are the end points and stay white.
  const char* const expected[] = {
      "........", ".####...", "........", "...#....",
      "#...#...", "#....#..", "#.....#.", "#.......",
  };
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(test::Pixel(image, x, y) == qRgb(0, 0, 0), expected[y][x] == '#') << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace lumivex
