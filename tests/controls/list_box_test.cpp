/*
 * Drives a TvxListBox through item edits, clicks, keys, resizing and scrolling, then checks its
 * state and its painted pixels. Tests on the ListBoxTest fixture use a list in a window on screen,
 * so that scroll bars and input behave as for a user; the ListBoxDrawingTest ones render lists
 * that are never shown and compare pictures or single pixels. Toggling acts on the selected item,
 * so the order of selecting and toggling matters throughout. Where exact widths count, a measurer
 * of one pixel a byte replaces the real font, and the length of a string sets its width.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "controls/list_header.h"
#include "controls/vex_meter.h"
#include "controls/vx_list_box.h"
#include "widget_test_support.h"

namespace lumivex {
namespace {

using test::Grab;
using test::Pixel;
using test::Rgb;

QFont WizardFont() {
  QFont font("Courier New");
  // A size in pixels keeps the text widths independent of the screen's resolution.
  font.setPixelSize(11);
  return font;
}

// A list box of the wizard's size, shown in a window.
class ListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(400, 300);
    // window_ owns the list as its Qt parent and deletes it, so list_ needs no delete.
    list_ = new TvxListBox(&window_);
    list_->setGeometry(10, 10, 280, 180);
    list_->setFont(WizardFont());
    list_->SetItemHeight(14);
    window_.show();
    // The bar tests read isVisible(), which is true only while the window is shown; a window that
    // does not appear ends the test here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  void Add(std::initializer_list<const char*> items) {
    for (const char* item : items) list_->AddItem(item);
  }
  void Check(int index) {
    // Leaves the item selected as a side effect. Since this is a toggle, a second call for the
    // same item unchecks it while MultiCheck is on.
    list_->SetItemIndex(index);
    list_->ToggleCheck();
  }
  // One character an item: 1 checked, 0 not.
  std::string Checks() const {
    std::string s;
    for (int i = 0; i < list_->Count(); ++i) s += list_->IsChecked(i) ? '1' : '0';
    return s;
  }
  // x and y count from the viewport's corner, inside the frame, so y / 14 is the row while the
  // list is not scrolled.
  void Click(int x, int y) { QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, {x, y}); }

  QWidget window_;
  TvxListBox* list_ = nullptr;
};

TEST_F(ListBoxTest, Defaults) {
  TvxListBox list;
  EXPECT_TRUE(list.HorzScrollBar());
  EXPECT_TRUE(list.TabStops());
  EXPECT_TRUE(list.TabList().empty());
  EXPECT_TRUE(list.Check3D());
  EXPECT_EQ(list.CheckStyle(), TCheckStyle::csStandard);
  EXPECT_EQ(list.CheckMargin(), 20);
  EXPECT_TRUE(list.MultiCheck());
  EXPECT_FALSE(list.AutoCheck());
  EXPECT_FALSE(list.AutoClip());
  EXPECT_FALSE(list.AutosizeTabs());
  EXPECT_EQ(list.GlyphIdent(), '^');
  EXPECT_EQ(list.StyleIdent(), '~');
  EXPECT_EQ(list.VexListHeader(), nullptr);
  EXPECT_EQ(list.Color(), test::kWindow);
  EXPECT_EQ(list.BorderStyle(), TBorderStyle::bsSingle);
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_EQ(list.MaxExtent(), 0);
  EXPECT_EQ(list.LastWidth(), 0);
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(list.Glyphs().Slot(n), nullptr);
}

TEST_F(ListBoxTest, ItemsKeepTheirBytesAndShowAsWindows1252) {
  const std::string bytes = "\x80\x93x\xE9";
  list_->AddItem(bytes);
  EXPECT_EQ(
      list_->MaxExtent(),
      QFontMetrics(WizardFont()).horizontalAdvance(QString::fromUtf16(u"\u20AC\u201Cx\u00E9")));
  list_->AddItem("~BSave");
  EXPECT_EQ(list_->Item(0), bytes);
  EXPECT_EQ(list_->Item(1), "~BSave");
  EXPECT_THROW(list_->Item(2), Exception);
  // Inserting at the count itself would append; 5 lies beyond the two items and raises.
  EXPECT_THROW(list_->InsertItem(5, "x"), Exception);
}

TEST_F(ListBoxTest, SelectionFollowsInsertAndDelete) {
  Add({"a", "b", "c"});
  list_->SetItemIndex(1);
  // The selection stays with item "b", not with row 1: an insertion above moves it to 2 and the
  // deletion back to 1. Deleting "b" itself leaves nothing selected.
  list_->InsertItem(0, "z");
  EXPECT_EQ(list_->ItemIndex(), 2);
  list_->DeleteItem(0);
  EXPECT_EQ(list_->ItemIndex(), 1);
  list_->DeleteItem(1);
  EXPECT_EQ(list_->ItemIndex(), -1);
  list_->SetItemIndex(7);
  EXPECT_EQ(list_->ItemIndex(), -1);
}

TEST_F(ListBoxTest, SelectingScrollsTheItemIntoView) {
  for (int i = 0; i < 100; ++i) list_->AddItem("line " + std::to_string(i));
  list_->SetItemIndex(50);
  const int rows = list_->viewport()->height() / 14;
  // The list scrolls only as far as needed: with 12 full rows, item 50 becomes the last one and
  // item 39 the top.
  EXPECT_EQ(list_->TopIndex(), 50 - rows + 1);
  list_->SetItemIndex(3);
  EXPECT_EQ(list_->TopIndex(), 3);
}

// ---- Horizontal extent ----

struct ExtentCase {
  TCheckStyle style;
  // In pixels, and equally in bytes, since the test's measurer counts one pixel a byte.
  int text_width;
  bool shown;
  int extent;
};

std::string StyleName(TCheckStyle style) {
  return style == TCheckStyle::csStandard ? "Standard" : "Checkbox";
}

void PrintTo(const ExtentCase& c, std::ostream* out) {
  *out << StyleName(c.style) << " list, widest text " << c.text_width << " px";
}

class ExtentTest : public ListBoxTest, public ::testing::WithParamInterface<ExtentCase> {};

TEST_P(ExtentTest, BarShowsOnlyWhileTheWidestItemIsWiderThanTheControl) {
  const ExtentCase& c = GetParam();
  test::BytesMeasurer measurer;
  list_->SetTextMeasurer(&measurer);
  list_->SetCheckStyle(c.style);
  list_->AddItem("short");
  list_->AddItem(std::string(static_cast<std::size_t>(c.text_width), 'x'));
  list_->AddItem("short");
  QApplication::processEvents();
  EXPECT_EQ(list_->HorizontalExtent(), c.extent);
  EXPECT_EQ(list_->HorzScrollBarShown(), c.shown);
  EXPECT_EQ(list_->horizontalScrollBar()->isVisible(), c.shown);
  if (c.shown) {
    // The range stops when the right end of the text is in view: 281 - 276 = 5.
    EXPECT_EQ(list_->horizontalScrollBar()->maximum(), c.extent - list_->viewport()->width());
  }
}

// Either side of the limit, which is the control's full width of 280 and not the 276 inside the
// frame. The check margin of 20 counts as content: 261 + 20 = 281.
INSTANTIATE_TEST_SUITE_P(Cases, ExtentTest,
                         ::testing::Values(ExtentCase{TCheckStyle::csStandard, 281, true, 281},
                                           ExtentCase{TCheckStyle::csStandard, 280, false, 0},
                                           ExtentCase{TCheckStyle::csCheckbox, 261, true, 281},
                                           ExtentCase{TCheckStyle::csCheckbox, 260, false, 0}),
                         [](const ::testing::TestParamInfo<ExtentCase>& case_info) {
                           return StyleName(case_info.param.style) + "Text" +
                                  std::to_string(case_info.param.text_width);
                         });

TEST_F(ListBoxTest, DeletingKeepsTheRangeAndClearingResetsIt) {
  test::BytesMeasurer measurer;
  list_->SetTextMeasurer(&measurer);
  list_->AddItem(std::string(400, 'x'));
  list_->AddItem("short");
  // The remaining item is 5 pixels wide, yet the range stays at the deleted item's 400, as a
  // deletion does not measure the rest.
  list_->DeleteItem(0);
  EXPECT_EQ(list_->HorizontalExtent(), 400);
  EXPECT_TRUE(list_->HorzScrollBarShown());
  // A full pass narrows it.
  list_->SetCheckMargin(21);
  EXPECT_EQ(list_->HorizontalExtent(), 0);

  list_->AddItem(std::string(400, 'x'));
  list_->ClearItems();
  EXPECT_EQ(list_->HorizontalExtent(), 0);
  EXPECT_FALSE(list_->HorzScrollBarShown());
  EXPECT_EQ(list_->MaxExtent(), 0);
}

TEST_F(ListBoxTest, WithoutHorzScrollBarNoRangeIsSet) {
  test::BytesMeasurer measurer;
  list_->SetTextMeasurer(&measurer);
  list_->SetHorzScrollBar(false);
  list_->AddItem(std::string(400, 'x'));
  // Wider than the first item, so the 500 below also shows that turning the bar on takes the
  // widest of the items already there.
  list_->InsertItem(0, std::string(500, 'x'));
  EXPECT_EQ(list_->HorizontalExtent(), 0);
  EXPECT_FALSE(list_->HorzScrollBarShown());
  list_->SetHorzScrollBar(true);
  EXPECT_EQ(list_->HorizontalExtent(), 500);
  EXPECT_TRUE(list_->HorzScrollBarShown());
}

TEST_F(ListBoxTest, FontChangeMeasuresAgain) {
  list_->AddItem("some text");
  const int plain = list_->MaxExtent();
  QFont big = WizardFont();
  big.setPixelSize(22);
  list_->setFont(big);
  EXPECT_EQ(list_->MaxExtent(), QFontMetrics(big).horizontalAdvance("some text"));
  EXPECT_GT(list_->MaxExtent(), plain);
}

TEST_F(ListBoxTest, ManyItemsAreMeasuredOnceAndOnlyVisibleOnesDrawn) {
  QtTextMeasurer real(list_->font());
  test::CountingMeasurer counter(real);
  list_->SetTextMeasurer(&counter);
  constexpr int kItems = 100000;
  int widest = 0;
  for (int i = 0; i < kItems; ++i) {
    // 7919 has no factor in common with 100000, so each number from 0 to 99999 comes once but out
    // of order. The largest product, 7919 * 99999 = 791892081, still fits a 32-bit int.
    const std::string line = "line " + std::to_string(i * 7919 % kItems);
    list_->AddItem(line + "\tx");  // two columns: two measurements
    // Selecting on each pass must not measure again, or the count would exceed two per item.
    list_->SetItemIndex(i);
    widest = std::max(widest, real.TextWidth(line, {}));
  }
  EXPECT_EQ(counter.count, 2 * kItems);
  // The widest line decides where the tab lands: the next default stop beyond it, then the width
  // of "x".
  EXPECT_EQ(list_->MaxExtent(), NextTabStop(widest, {}) + real.TextWidth("x", {}));
  EXPECT_EQ(list_->CheckFlags().Count(), kItems);

  // Paints still pending are done first, so the count holds the one repaint alone.
  QApplication::processEvents();
  counter.count = 0;
  list_->viewport()->repaint();
  // Drawing lays out the first column of each visible item.
  const int rows = list_->viewport()->height() / 14;
  EXPECT_GE(counter.count, rows);
  EXPECT_LE(counter.count, rows + 1);
}

// ---- Scroll bars ----

// The bars as shown once the list has settled: "v18" is a vertical bar whose range ends at 18 (18
// items above the last page), "h" a horizontal bar, "-" a bar not shown.
std::string Bars(TvxListBox& list) {
  QApplication::processEvents();
  const QScrollBar* vert = list.verticalScrollBar();
  std::string shown = vert->isVisible() ? "v" + std::to_string(vert->maximum()) : "-";
  if (vert->isVisible()) {
    EXPECT_EQ(vert->pageStep(), list.viewport()->height() / list.ItemHeight()) << shown;
  }
  EXPECT_EQ(list.VertScrollBarShown(), vert->isVisible());
  EXPECT_EQ(list.HorzScrollBarShown(), list.horizontalScrollBar()->isVisible());
  return shown + " " + (list.horizontalScrollBar()->isVisible() ? "h" : "-");
}

TEST_F(ListBoxTest, BarsShowExactlyWhileNeeded) {
  // 280 x 180 with a frame of 2: 12 rows of 14, 11 above a horizontal bar; one pixel a byte.
  test::BytesMeasurer measurer;
  list_->SetTextMeasurer(&measurer);
  // Wider than the control at 280, narrower than at 320, so resizing alone decides about the
  // horizontal bar.
  const std::string wide(300, 'x');
  auto fill = [&](int n) {
    list_->ClearItems();
    for (int i = 0; i < n; ++i) list_->AddItem("item " + std::to_string(i));
  };
  struct Step {
    const char* what;
    std::function<void()> run;
    const char* bars;
  };
  // The steps build on each other and must keep their order. The bars depend on one another: 12
  // items fit in 176 pixels, but a wide line brings the horizontal bar, which takes a row, leaves
  // 11 and so brings the vertical bar too. At a width of 320 both go. With items of 20, ten need
  // 200 pixels: 196 holds nine, no frame gives exactly 200, and the flat frame's 198 again holds
  // nine.
  const Step steps[] = {
      {"first load", [&] { fill(30); }, "v18 -"},
      {"one row more than fit", [&] { fill(13); }, "v1 -"},
      {"item removed", [&] { list_->DeleteItem(0); }, "- -"},
      {"inserted", [&] { list_->InsertItem(0, "new"); }, "v1 -"},
      {"emptied", [&] { list_->ClearItems(); }, "- -"},
      {"a wide line among 12", [&] { fill(11), list_->AddItem(wide); }, "v1 h"},
      {"widened past the widest line", [&] { list_->resize(320, 180); }, "- -"},
      {"narrowed again", [&] { list_->resize(280, 180); }, "v1 h"},
      {"taller", [&] { list_->resize(280, 200); }, "- h"},
      {"higher items", [&] { list_->SetItemHeight(20); }, "v3 h"},
      {"ten rows of 20 in 196", [&] { fill(10); }, "v1 -"},
      {"no frame: 200", [&] { list_->SetBorderStyle(TBorderStyle::bsNone); }, "- -"},
      {"a flat frame: 198",
       [&] { list_->SetBorderStyle(TBorderStyle::bsSingle), list_->SetCtl3D(false); }, "v1 -"},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(Bars(*list_), step.bars) << step.what;
  }
}

TEST_F(ListBoxTest, HorizontalBarTurnedOffWhileScrolled) {
  test::BytesMeasurer measurer;
  list_->SetTextMeasurer(&measurer);
  for (int i = 0; i < 11; ++i) list_->AddItem("item " + std::to_string(i));
  list_->AddItem(std::string(600, 'x'));
  ASSERT_EQ(Bars(*list_), "v1 h");
  // Scrolled in both directions, so turning the bar off has to undo both offsets.
  list_->horizontalScrollBar()->setValue(100);
  list_->SetTopIndex(1);
  list_->SetHorzScrollBar(false);
  // The row the bar gave back fits the last item; the items stand at the left edge again.
  EXPECT_EQ(Bars(*list_), "- -");
  EXPECT_EQ(list_->TopIndex(), 0);
  EXPECT_EQ(list_->horizontalScrollBar()->value(), 0);
  // Compares with a list that was never scrolled, since a leftover offset could shift the drawing
  // even when the bar's value reads 0.
  EXPECT_EQ(Grab(*list_->viewport()), [&] {
    TvxListBox fresh;
    fresh.setFont(list_->font());
    fresh.SetItemHeight(14);
    fresh.resize(list_->size());
    fresh.SetTextMeasurer(&measurer);
    fresh.SetHorzScrollBar(false);
    for (int i = 0; i < list_->Count(); ++i) fresh.AddItem(list_->Item(i));
    return Grab(*fresh.viewport());
  }());
  list_->SetHorzScrollBar(true);
  EXPECT_EQ(Bars(*list_), "v1 h");
}

TEST_F(ListBoxTest, FontChangeDecidesTheBarsAgain) {
  for (int i = 0; i < 12; ++i) list_->AddItem("some longer text");
  EXPECT_EQ(Bars(*list_), "- -");
  QFont big = WizardFont();
  big.setPixelSize(40);
  list_->setFont(big);
  // The item height stays 14. The larger text is too wide, and only the row taken by the
  // horizontal bar makes the vertical one necessary: 12 items in 11 rows.
  EXPECT_EQ(Bars(*list_), "v1 h");
  list_->setFont(WizardFont());
  EXPECT_EQ(Bars(*list_), "- -");
}

TEST_F(ListBoxTest, BarsChangedWhileHiddenShowWithTheList) {
  // A child of a hidden window reports isVisible() as false whatever its own state, so the bars
  // are read only after the window is back.
  window_.hide();
  for (int i = 0; i < 30; ++i) list_->AddItem("item " + std::to_string(i));
  window_.show();
  EXPECT_EQ(Bars(*list_), "v18 -");
  window_.hide();
  list_->ClearItems();
  window_.show();
  EXPECT_EQ(Bars(*list_), "- -");
}

// ---- Check flags ----

TEST_F(ListBoxTest, InsertAtTheEndClearsEveryCheck) {
  for (const int index : {3, -1}) {
    list_->ClearItems();
    Add({"a", "b", "c"});
    Check(0);
    Check(2);
    ASSERT_EQ(Checks(), "101");
    // The new item has no place within the three flags, so the flags are built anew for four items
    // and the old checks are lost.
    list_->InsertItem(index, "d");
    EXPECT_EQ(Checks(), "0000") << index;
    EXPECT_EQ(list_->CheckFlags().Count(), 4);
  }
}

TEST_F(ListBoxTest, InsertAndDeleteInsideMoveTheChecks) {
  Add({"a", "b", "c"});
  Check(0);
  Check(2);
  list_->InsertItem(1, "x");
  EXPECT_EQ(Checks(), "1001");
  list_->DeleteItem(0);
  EXPECT_EQ(Checks(), "001");
  EXPECT_EQ(list_->CheckFlags().Count(), 3);
  list_->ClearItems();
  EXPECT_EQ(list_->CheckFlags().Count(), 0);
}

TEST_F(ListBoxTest, RecreatingTheWindowKeepsChecksAndLengthensTheFlags) {
  list_->SetCheckStyle(TCheckStyle::csCheckbox);
  Add({"a", "b", "c"});
  Check(0);
  Check(2);
  list_->SetItemIndex(-1);
  // This recreates the window: items and checks survive, while the flags grow from 3 to 6, three
  // more than there are items.
  list_->SetTabStops(false);
  EXPECT_FALSE(list_->TabStops());
  EXPECT_EQ(list_->Count(), 3);
  EXPECT_EQ(list_->Item(2), "c");
  EXPECT_EQ(Checks(), "101");
  EXPECT_EQ(list_->CheckFlags().Count(), 6);
  // Still shown: the cross of item 2 crosses the middle of its box.
  const QImage image = Grab(*list_->viewport());
  EXPECT_EQ(Pixel(image, 7, 2 * 14 + 7), qRgb(0, 0, 0));
  EXPECT_NE(Pixel(image, 7, 1 * 14 + 7), qRgb(0, 0, 0));
  // An insertion at the end now lies within the flags, so the checks stay.
  list_->InsertItem(3, "d");
  EXPECT_EQ(Checks(), "1010");
}

TEST_F(ListBoxTest, ItemsLoadedFromADescriptionGetFlagsAtLoaded) {
  // Between BeginLoad and Loaded, items are stored without flags or measurement.
  list_->BeginLoad();
  Add({"a", "b", "c"});
  EXPECT_EQ(list_->CheckFlags().Count(), 0);
  EXPECT_EQ(list_->MaxExtent(), 0);
  // A selected item without a flag: the toggle rebuilds the flags first.
  Check(1);
  EXPECT_EQ(Checks(), "010");
  // Loaded makes new flags, so the check set during loading is gone. It also records the control's
  // width for tab scaling and measures the items.
  list_->Loaded();
  EXPECT_EQ(Checks(), "000");
  EXPECT_EQ(list_->LastWidth(), 280);
  EXPECT_GT(list_->MaxExtent(), 0);
}

// ---- Toggles ----

TEST_F(ListBoxTest, ClickTogglesOnlyNearTheLeftEdge) {
  Add({"a", "b", "c", "d"});
  // The toggle zone ends at x = 18, inclusive; at 19 a click only selects.
  Click(18, 2 * 14 + 5);  // item height 14 + 4
  EXPECT_EQ(list_->ItemIndex(), 2);
  EXPECT_EQ(Checks(), "0010");
  Click(19, 1 * 14 + 5);
  EXPECT_EQ(list_->ItemIndex(), 1);
  EXPECT_EQ(Checks(), "0010");
  Click(0, 2 * 14 + 13);
  EXPECT_EQ(Checks(), "0000");

  list_->SetAutoCheck(true);
  Click(200, 3 * 14);
  EXPECT_EQ(list_->ItemIndex(), 3);
  EXPECT_EQ(Checks(), "0001");
}

TEST_F(ListBoxTest, SingleCheckLeavesOnlyTheSelectedItemChecked) {
  list_->SetMultiCheck(false);
  Add({"a", "b", "c", "d"});
  Check(1);
  // In single mode a toggle checks the selected item and clears the rest, so the second one
  // changes nothing.
  Check(1);
  EXPECT_EQ(Checks(), "0100");
  Check(3);
  EXPECT_EQ(Checks(), "0001");
  list_->SetMultiCheck(true);
  Check(0);
  EXPECT_EQ(Checks(), "1001");
}

TEST_F(ListBoxTest, SpaceBarTogglesTheSelectedItem) {
  Add({"a", "b", "c"});
  list_->setFocus();
  QTest::keyClick(list_, Qt::Key_Space);
  EXPECT_EQ(Checks(), "000");
  list_->SetItemIndex(1);
  QTest::keyClick(list_, Qt::Key_Space);
  EXPECT_EQ(Checks(), "010");

  // The handler runs before the toggle and may replace the key: here space becomes '\0' and is
  // dropped, while X becomes a space and unchecks item 1.
  list_->SetOnKeyPress([](char& key) { key = key == ' ' ? '\0' : ' '; });
  QTest::keyClick(list_, Qt::Key_Space);
  EXPECT_EQ(Checks(), "010");
  QTest::keyClick(list_, Qt::Key_X);
  EXPECT_EQ(Checks(), "000");
}

TEST_F(ListBoxTest, ToggleScrollsBackToTheLeftEdge) {
  test::BytesMeasurer measurer;
  list_->SetTextMeasurer(&measurer);
  list_->AddItem(std::string(600, 'x'));
  list_->horizontalScrollBar()->setValue(100);
  // setValue() clamps to the bar's range; without a range the value would be 0 from the start and
  // the test would prove nothing.
  ASSERT_EQ(list_->horizontalScrollBar()->value(), 100);
  Check(0);
  EXPECT_EQ(list_->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(Checks(), "1");
}

// ---- Tab stops ----

TEST_F(ListBoxTest, TabListBecomesStops) {
  // A stop is the entry's number times 4, so "10" gives 40; text that is no number gives 0 but
  // keeps its place.
  list_->SetTabList({"10", "abc", "30"});
  EXPECT_EQ(list_->TabCount(), 3);
  EXPECT_EQ(list_->TabPos(0), 40);
  EXPECT_EQ(list_->TabPos(1), 0);
  EXPECT_EQ(list_->TabPos(2), 120);
  std::vector<std::string> sixty(60, "1");
  list_->SetTabList(sixty);
  EXPECT_EQ(list_->TabCount(), 50);
  EXPECT_EQ(list_->TabList().size(), 60u);
}

TEST_F(ListBoxTest, TabsScaleWithTheWidthAfterLoading) {
  list_->resize(200, 180);
  list_->BeginLoad();
  // Loaded records the width of 200 as the base for scaling; the resize above must therefore come
  // first.
  list_->Loaded();
  list_->SetAutosizeTabs(true);
  list_->SetTabList({"10", "3", "5"});
  list_->resize(300, 180);
  // 300 / 200 scales by 1.5: 10 becomes 15. Halves go to the even number, so 3 gives 4.5 and then
  // 4, and 5 gives 7.5 and then 8.
  EXPECT_EQ(list_->TabList(), (std::vector<std::string>{"15", "4", "8"}));
  EXPECT_EQ(list_->TabPos(0), 60);
  EXPECT_EQ(list_->LastWidth(), 300);
}

TEST_F(ListBoxTest, ListCreatedInCodeNeverScalesItsTabs) {
  list_->SetAutosizeTabs(true);
  list_->SetTabList({"10"});
  list_->resize(100, 180);
  EXPECT_EQ(list_->TabList()[0], "10");
}

TEST_F(ListBoxTest, ScrollingShowsLaterItems) {
  for (int i = 0; i < 30; ++i) list_->AddItem("item " + std::to_string(i));
  list_->SetTopIndex(4);
  QApplication::processEvents();
  EXPECT_EQ(list_->verticalScrollBar()->value(), 4);
  const QImage scrolled = Grab(*list_->viewport());
  for (int i = 0; i < 4; ++i) list_->DeleteItem(0);
  list_->SetTopIndex(0);
  EXPECT_EQ(Grab(*list_->viewport()).copy(0, 0, 100, 140), scrolled.copy(0, 0, 100, 140));
  // The user's scrolling moves the items too.
  QApplication::processEvents();
  list_->verticalScrollBar()->setValue(2);
  EXPECT_EQ(list_->TopIndex(), 2);
  list_->SetTopIndex(100);
  // The top stops where the last page is full: 26 items less 12 rows gives 14.
  EXPECT_EQ(list_->TopIndex(), list_->Count() - list_->viewport()->height() / 14);
}

// ---- Drawing ----

// A list box rendered off screen at item height 14.
std::unique_ptr<TvxListBox> Rendered(std::initializer_list<const char*> items,
                                     const QFont& font = WizardFont()) {
  // The list has no parent and is not shown here; the caller owns it. At a height of 100, 96
  // pixels remain inside the frame.
  auto list = std::make_unique<TvxListBox>();
  list->resize(280, 100);
  list->setFont(font);
  list->SetItemHeight(14);
  for (const char* item : items) list->AddItem(item);
  return list;
}

TEST(ListBoxDrawingTest, SelectingBeforeTheFirstShowScrollsByTheControlsSize) {
  auto list = Rendered({});
  for (int i = 0; i < 20; ++i) list->AddItem("item " + std::to_string(i));
  list->SetItemIndex(5);  // 6 rows of 14 fit in 100 - 4
  EXPECT_EQ(list->TopIndex(), 0);
  list->SetItemIndex(6);
  EXPECT_EQ(list->TopIndex(), 1);
}

TEST(ListBoxDrawingTest, SystemColoursFollowThePaletteUntilSet) {
  TvxListBox list;
  TvxListHeader header;
  TVexMeter meter;
  QPalette palette = test::TestPalette();
  palette.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
  palette.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
  // No colour has been set yet, so the palette's change shows through. After the setters below, a
  // new palette no longer affects the three colours.
  for (QWidget* w : std::initializer_list<QWidget*>{&list, &header, &meter}) w->setPalette(palette);
  EXPECT_EQ(list.Color(), QColor(1, 2, 3));
  EXPECT_EQ(header.Color(), QColor(4, 5, 6));
  EXPECT_EQ(meter.BGColor(), QColor(4, 5, 6));
  list.SetColor(QColor(7, 8, 9));
  header.SetColor(QColor(7, 8, 9));
  meter.SetBGColor(QColor(7, 8, 9));
  for (QWidget* w : std::initializer_list<QWidget*>{&list, &header, &meter}) {
    w->setPalette(test::TestPalette());
  }
  EXPECT_EQ(list.Color(), QColor(7, 8, 9));
  EXPECT_EQ(header.Color(), QColor(7, 8, 9));
  EXPECT_EQ(meter.BGColor(), QColor(7, 8, 9));
  // Checks a painted pixel, as the getter alone would not prove that drawing uses the colour.
  EXPECT_EQ(Pixel(Grab(*list.viewport()), 5, 5), qRgb(7, 8, 9));
}

TEST(ListBoxDrawingTest, StyleCodesRestyleTheShownText) {
  QFont bold = WizardFont();
  bold.setBold(true);
  auto coded = Rendered({"~BSave"});
  auto reference = Rendered({"Save"}, bold);
  auto plain = Rendered({"Save"});
  EXPECT_EQ(Grab(*coded->viewport()), Grab(*reference->viewport()));
  // Guards against a font whose bold looks the same, where the comparison above would pass without
  // any restyling.
  EXPECT_NE(Grab(*coded->viewport()), Grab(*plain->viewport()));
  EXPECT_EQ(coded->Item(0), "~BSave");
}

TEST(ListBoxDrawingTest, ColourCodeWinsOverTheHighlightText) {
  for (const bool selected : {false, true}) {
    auto coded = Rendered({"~9Stop"});
    auto reference = Rendered({"Stop"});
    QPalette red = reference->palette();
    // The reference gets its red through the palette role that the item's state uses, so equal
    // pictures mean the code replaces either one.
    red.setColor(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text,
                 QColor(255, 0, 0));
    reference->setPalette(red);
    coded->SetItemIndex(selected ? 0 : -1);
    reference->SetItemIndex(selected ? 0 : -1);
    const QImage image = Grab(*coded->viewport());
    EXPECT_EQ(image, Grab(*reference->viewport())) << selected;
    EXPECT_EQ(Pixel(image, 270, 7), Rgb(selected ? test::kHighlight : test::kWindow));
    // Antialiased red ink: red well above green and blue.
    bool red_seen = false;
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 60; ++x) {
        const QRgb p = Pixel(image, x, y);
        // Proves that red text was drawn at all, as two pictures without ink would also be equal.
        red_seen = red_seen || qRed(p) - std::max(qGreen(p), qBlue(p)) >= 128;
      }
    }
    EXPECT_TRUE(red_seen) << selected;
  }
}

// 14 x 14 pixels of a checked box. W white, B the list's colour, S shadow, L button highlight,
// K black, F button face.
const char* const kChecked3D[] = {
    "WWWWWWWWWWWWWW", "WSSSSSSSSSSSLW", "WSKKKKKKKKKFLW", "WSKKLLLLLLLKLW", "WSKLKLLLLLKFLW",
    "WSKLLKLLLKLFLW", "WSKLLLKLKLLFLW", "WSKLLLLKLLLFLW", "WSKLLLKLKLLFLW", "WSKLLKLLLKLFLW",
    "WSKLKLLLLLKFLW", "WSKKFFFFFFFKLW", "WSKLLLLLLLLLLW", "WWWWWWWWWWWWWW",
};
// The cross of the checked box runs over the frame: row 3, column 11 is F here but K there.
const char* const kUnchecked3D[] = {
    "WWWWWWWWWWWWWW", "WSSSSSSSSSSSLW", "WSKKKKKKKKKFLW", "WSKLLLLLLLLFLW", "WSKLLLLLLLLFLW",
    "WSKLLLLLLLLFLW", "WSKLLLLLLLLFLW", "WSKLLLLLLLLFLW", "WSKLLLLLLLLFLW", "WSKLLLLLLLLFLW",
    "WSKLLLLLLLLFLW", "WSKFFFFFFFFFLW", "WSLLLLLLLLLLLW", "WWWWWWWWWWWWWW",
};
const char* const kCheckedFlat[] = {
    "BBBBBBBBBBBBBB", "BKKKKKKKKKKKKB", "BKKLLLLLLLLLKB", "BKLKLLLLLLLKKB", "BKLLKLLLLLKLKB",
    "BKLLLKLLLKLLKB", "BKLLLLKLKLLLKB", "BKLLLLLKLLLLKB", "BKLLLLKLKLLLKB", "BKLLLKLLLKLLKB",
    "BKLLKLLLLLKLKB", "BKLKLLLLLLLKKB", "BKKKKKKKKKKKKB", "BBBBBBBBBBBBBB",
};

QRgb MapColor(char c) {
  switch (c) {
    case 'W':
      return qRgb(255, 255, 255);
    case 'B':
      return Rgb(test::kWindow);
    case 'S':
      return Rgb(test::kBtnShadow);
    case 'L':
      return Rgb(test::kBtnHighlight);
    case 'K':
      return qRgb(0, 0, 0);
    default:
      return Rgb(test::kBtnFace);
  }
}

TEST(ListBoxDrawingTest, CheckBoxPixels) {
  struct Case {
    bool check_3d;
    bool checked;
    const char* const* map;
  };
  for (const Case& c : {Case{true, true, kChecked3D}, Case{true, false, kUnchecked3D},
                        Case{false, true, kCheckedFlat}}) {
    auto list = Rendered({"a", "b"});
    list->SetCheckStyle(TCheckStyle::csCheckbox);
    list->SetCheck3D(c.check_3d);
    list->SetItemIndex(1);
    if (c.checked) list->ToggleCheck();
    list->SetItemIndex(-1);
    const QImage image = Grab(*list->viewport());
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 14; ++x) {
        EXPECT_EQ(Pixel(image, x, 14 + y), MapColor(c.map[y][x]))
            << "3d " << c.check_3d << " checked " << c.checked << " at " << x << "," << y;
      }
    }
  }
}

TEST(ListBoxDrawingTest, FlatBoxOfASelectedItemStandsOnTheHighlight) {
  auto list = Rendered({"a"});
  list->SetCheckStyle(TCheckStyle::csCheckbox);
  list->SetCheck3D(false);
  list->SetItemIndex(0);
  const QImage image = Grab(*list->viewport());
  EXPECT_EQ(Pixel(image, 0, 0), Rgb(test::kHighlight));
  EXPECT_EQ(Pixel(image, 1, 1), qRgb(0, 0, 0));
  // Unchecked, so the inside is plain; in a checked flat box (5, 5) lies on the cross.
  EXPECT_EQ(Pixel(image, 5, 5), Rgb(test::kBtnHighlight));
}

// A 6 x 5 glyph: olive but for a black pair and one red pixel.
QImage TestGlyph() {
  QImage glyph(6, 5, QImage::Format_RGB32);
  // Olive is the colour drawn as the item's background; black and red must come through unchanged.
  glyph.fill(QColor(128, 128, 0));
  glyph.setPixel(1, 1, qRgb(0, 0, 0));
  glyph.setPixel(2, 1, qRgb(0, 0, 0));
  glyph.setPixel(4, 3, qRgb(255, 0, 0));
  return glyph;
}

TEST(ListBoxDrawingTest, GlyphsStandOverTheTextWithOliveInTheBackground) {
  struct Case {
    const char* text;
    bool checkbox;
    bool selected;
    const char* prefix;  // shown text before the glyph, or null for no glyph
  };
  // A code for a slot without a picture, 2 or 3, draws nothing, takes no room and lets the scan go
  // on to '1'; '0' is no glyph code and ends it. So "^2^1x" has the glyph at the left edge and
  // "^0^1" has none.
  const Case cases[] = {
      {"^1Go", false, false, ""},     {"Go^1", false, false, "Go"}, {"Go^1", false, true, "Go"},
      {"^1Go", true, false, ""},      {"^2^1x", false, false, ""},  {"^0^1", false, false, nullptr},
      {"ab^3^1", false, false, "ab"},
  };
  const QImage glyph = TestGlyph();
  for (const Case& c : cases) {
    auto list = Rendered({c.text});
    list->Glyphs().SetGlyph(1, glyph);
    list->Glyphs().Glyph(3);  // created empty: draws nothing
    if (c.checkbox) list->SetCheckStyle(TCheckStyle::csCheckbox);
    list->SetItemIndex(c.selected ? 0 : -1);
    const QImage image = Grab(*list->viewport());
    const QRgb background = Rgb(c.selected ? test::kHighlight : test::kWindow);
    if (c.prefix == nullptr) {
      for (int x = 0; x < 280 - 4; ++x) EXPECT_EQ(Pixel(image, x, 2), background) << x;
      continue;
    }
    // The glyph stands where the text before its code ends, after the check margin of 20 if boxes
    // are shown.
    const int x0 = (c.checkbox ? 20 : 0) + QFontMetrics(WizardFont()).horizontalAdvance(c.prefix);
    for (int y = 0; y < glyph.height(); ++y) {
      for (int x = 0; x < glyph.width(); ++x) {
        const QRgb g = glyph.pixel(x, y) | 0xFF000000u;
        EXPECT_EQ(Pixel(image, x0 + x, y), g == qRgb(128, 128, 0) ? background : g)
            << c.text << " at " << x << "," << y;
      }
    }
  }
}

TEST(ListBoxDrawingTest, TabColumnsStartAtTheirStops) {
  auto tabbed = Rendered({"a\tb"});
  // "25" is a stop at 25 * 4 = 100, set after the item was added and still applied to it.
  tabbed->SetTabList({"25"});
  auto spaced = Rendered({"b"});
  QImage with_tab = Grab(*tabbed->viewport());
  const QImage only_b = Grab(*spaced->viewport());
  // Column 1 drawn at x = 100 looks like "b" drawn at 0, moved right.
  const QImage column = with_tab.copy(100, 0, 100, 14);
  EXPECT_EQ(column, only_b.copy(0, 0, 100, 14));
}

}  // namespace
}  // namespace lumivex
