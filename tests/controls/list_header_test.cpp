/*
 * Checks how a list header draws, alone and with a list box linked to it, and how the link between
 * the two behaves. Many tests build a Linked pair, change a property of the list or the header,
 * grab the header into an image and compare single pixels or whole areas. This works because the
 * colours of the test palette tell edge, separator and background apart. The last tests cover the
 * link itself: what may be linked, what remains when either object is destroyed, and when the
 * header repaints.
 */
#include "controls/list_header.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "widget_test_support.h"

namespace lumivex {
namespace {

using test::Grab;
using test::Pixel;
using test::Rgb;

// The size is set in pixels, so text positions do not depend on the screen's resolution and can be
// worked out again from the metrics of the same font.
QFont ListFont(bool bold = false) {
  QFont font("MS Sans Serif");
  font.setPixelSize(12);
  font.setBold(bold);
  return font;
}

// The header is declared after the list and so is destroyed first, while the list it is linked to
// still exists.
struct Linked {
  explicit Linked(const char* caption, bool bold = false) {
    list.setFont(ListFont(bold));
    header.resize(300, 19);
    header.SetCaption(caption);
    list.SetVexListHeader(&header);
  }
  TvxListBox list;
  TvxListHeader header;
};

TEST(ListHeaderTest, Defaults) {
  TvxListHeader header;
  EXPECT_EQ(header.size(), QSize(121, 19));
  EXPECT_EQ(header.Color(), test::kBtnFace);
  EXPECT_TRUE(header.Ctl3D());
  EXPECT_EQ(header.BorderStyle(), TBorderStyle::bsNone);
  EXPECT_TRUE(header.Separators());
  EXPECT_EQ(header.ListBox(), nullptr);
}

// A line of the tab list gives a stop at four times its number: 25 gives 100 and 50 gives 200. The
// shadow column stands two pixels before the stop and the highlight column one, hence 98 and 99,
// 198 and 199. Both check styles run because the check margin moves the caption but must not move
// the separators.
TEST(ListHeaderTest, SeparatorPairsStandAtTheTabStops) {
  for (const TCheckStyle style : {TCheckStyle::csStandard, TCheckStyle::csCheckbox}) {
    Linked h("");
    h.list.SetCheckStyle(style);
    h.list.SetTabList({"25", "0", "x", "50"});
    const QImage image = Grab(h.header);
    for (int y = 1; y < 18; ++y) {
      EXPECT_EQ(Pixel(image, 98, y), Rgb(test::kBtnShadow)) << y;
      EXPECT_EQ(Pixel(image, 99, y), Rgb(test::kBtnHighlight)) << y;
      EXPECT_EQ(Pixel(image, 198, y), Rgb(test::kBtnShadow)) << y;
      EXPECT_EQ(Pixel(image, 199, y), Rgb(test::kBtnHighlight)) << y;
    }
    // Nothing for the lines '0' and 'x'; the edge rows are left to the raised edge.
    for (const int x : {97, 100, 197, 200, 1, 2, 3}) {
      EXPECT_EQ(Pixel(image, x, 9), Rgb(test::kBtnFace)) << x;
    }
    EXPECT_EQ(Pixel(image, 98, 18), Rgb(test::kBtnShadow));
    EXPECT_EQ(Pixel(image, 99, 0), Rgb(test::kBtnHighlight));
  }
}

TEST(ListHeaderTest, EveryTabListLineGetsASeparator) {
  Linked h("");
  std::vector<std::string> lines(50, "0");
  lines.push_back("60");
  h.list.SetTabList(lines);
  EXPECT_EQ(h.list.TabCount(), 50);
  const QImage image = Grab(h.header);
  EXPECT_EQ(Pixel(image, 238, 9), Rgb(test::kBtnShadow));
  EXPECT_EQ(Pixel(image, 239, 9), Rgb(test::kBtnHighlight));
}

TEST(ListHeaderTest, UnlinkedCaptionIsDrawnAsItStands) {
  TvxListHeader header;
  header.resize(300, 19);
  header.setFont(ListFont());
  header.SetCaption("~BName");
  const QImage image = Grab(header);

  // Uses the format that Grab returns, because images of different formats do not compare equal.
  QImage expected(image.size(), QImage::Format_RGB32);
  expected.fill(test::kBtnFace);
  {
    QPainter painter(&expected);
    painter.setFont(ListFont());
    painter.setPen(test::kText);
    painter.drawText(QPoint(2, 2 + QFontMetrics(ListFont()).ascent()), "~BName");
  }
  // Leaves out the outermost ring of pixels, where the header draws its raised edge and the
  // expected image has none.
  EXPECT_EQ(image.copy(1, 1, 298, 17), expected.copy(1, 1, 298, 17));
}

// In a linked header ~B is a code that makes the text after it bold, so it has to match the plain
// caption under a bold list.
TEST(ListHeaderTest, LinkedCaptionTakesTheListsFontAndCodes) {
  Linked coded("~BName");
  Linked bold_list("Name", true);
  Linked plain("Name");
  coded.header.setFont(QFont("DejaVu Serif", 20));  // the header's own font is not used
  EXPECT_EQ(Grab(coded.header), Grab(bold_list.header));
  EXPECT_NE(Grab(coded.header), Grab(plain.header));
}

TEST(ListHeaderTest, CaptionStartsAfterTheCheckMargin) {
  Linked standard("Name");
  Linked checkbox("Name");
  checkbox.list.SetCheckStyle(TCheckStyle::csCheckbox);
  const QImage a = Grab(standard.header);
  const QImage b = Grab(checkbox.header);
  // The check box style moves the caption 20 pixels to the right, so the area from column 1 equals
  // the one from column 21.
  EXPECT_EQ(a.copy(1, 1, 100, 17), b.copy(21, 1, 100, 17));
  EXPECT_NE(a, b);
}

// The black frame takes the outer ring and pushes the raised edge one pixel inwards, to columns 1
// and 298 and rows 1 and 17. The caption moves with it by one pixel in both directions. In the
// corners the highlight wins at the lower left and the shadow at the upper right.
TEST(ListHeaderTest, FrameAndRaisedEdgeInsetTheCaption) {
  Linked edged("Name");
  Linked framed("Name");
  framed.header.SetBorderStyle(TBorderStyle::bsSingle);
  const QImage a = Grab(edged.header);
  const QImage b = Grab(framed.header);
  const QRgb black = qRgb(0, 0, 0);
  EXPECT_EQ(Pixel(b, 0, 0), black);
  EXPECT_EQ(Pixel(b, 299, 18), black);
  EXPECT_EQ(Pixel(b, 1, 1), Rgb(test::kBtnHighlight));
  EXPECT_EQ(Pixel(b, 1, 17), Rgb(test::kBtnHighlight));
  EXPECT_EQ(Pixel(b, 298, 1), Rgb(test::kBtnShadow));
  EXPECT_EQ(Pixel(b, 298, 17), Rgb(test::kBtnShadow));
  EXPECT_EQ(Pixel(b, 2, 17), Rgb(test::kBtnShadow));
  EXPECT_EQ(a.copy(2, 2, 100, 14), b.copy(3, 3, 100, 14));
}

TEST(ListHeaderTest, CaptionGlyphsComeFromTheList) {
  Linked h("Go^1");
  QImage glyph(4, 4, QImage::Format_RGB32);
  // This colour acts as transparent: the glyph's corners have to show the header's background.
  glyph.fill(QColor(128, 128, 0));
  glyph.setPixel(1, 1, qRgb(255, 0, 0));
  h.list.Glyphs().SetGlyph(1, glyph);
  const QImage image = Grab(h.header);
  // A linked caption starts at column 1, so the glyph called by ^1 follows the width of "Go". Its
  // own pixel (1, 1) then lands on (x + 1, 2).
  const int x = 1 + QFontMetrics(ListFont()).horizontalAdvance("Go");
  EXPECT_EQ(Pixel(image, x + 1, 2), qRgb(255, 0, 0));
  EXPECT_EQ(Pixel(image, x, 1), Rgb(test::kBtnFace));
  EXPECT_EQ(Pixel(image, x + 3, 4), Rgb(test::kBtnFace));
}

TEST(ListHeaderTest, OnlyAListHeaderCanBeLinked) {
  TvxListBox list;
  TvxCustomHeader custom;
  try {
    list.SetVexListHeader(&custom);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid class typecast");
  }
  // The call throws, yet the list holds the header it was given until null is set.
  EXPECT_EQ(list.VexListHeader(), &custom);
  list.SetVexListHeader(nullptr);
  EXPECT_EQ(list.VexListHeader(), nullptr);
}

TEST(ListHeaderTest, LinksEndWithTheirObjects) {
  TvxListBox list;
  {
    TvxListHeader header;
    list.SetVexListHeader(&header);
    EXPECT_EQ(header.ListBox(), &list);
  }
  EXPECT_EQ(list.VexListHeader(), nullptr);

  TvxListHeader header;
  header.resize(200, 19);
  header.SetCaption("~BName");
  const QImage unlinked = Grab(header);
  {
    TvxListBox gone;
    gone.SetVexListHeader(&header);
    // The linked drawing must differ first, or the equality after the list is gone would prove
    // nothing.
    EXPECT_NE(Grab(header), unlinked);
  }
  EXPECT_EQ(header.ListBox(), nullptr);
  EXPECT_EQ(Grab(header), unlinked);
}

TEST(ListHeaderTest, RepaintsOfTheListRepaintTheHeader) {
  QWidget window;
  window.resize(400, 300);
  auto* list = new TvxListBox(&window);
  auto* header = new TvxListHeader(&window);
  list->setGeometry(0, 20, 300, 200);
  list->SetVexListHeader(header);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Lets the first paints of the window pass before the counter is attached; otherwise they would
  // be counted too.
  QApplication::processEvents();
  test::PaintCounter paints(header);
  list->SetTabList({"25"});
  QApplication::processEvents();
  EXPECT_EQ(paints.count, 1);
  list->SetCheckStyle(TCheckStyle::csCheckbox);
  QApplication::processEvents();
  EXPECT_EQ(paints.count, 2);
}

}  // namespace
}  // namespace lumivex
