/*
 * Forms written as lines of text are parsed into a FormModel, laid out with made-up text metrics
 * and class lists, and compared with rectangles worked out by hand. Most layout rules sit in one
 * table that a parameterised test runs through, while visibility, class kinds and deep nesting
 * have tests of their own. A second table holds broken forms and the line the parser must blame.
 * The last tests read values straight from the model and the value functions, without any layout.
 * Each form's text stays in a named local for as long as its model is used.
 */
#include "layout/layout.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "layout/form_model.h"
#include "layout/form_values.h"

namespace lumivex::testing {
namespace {

// Every character 6 pixels wide, a line 13 high (a bold one 7 wide).
class FixedMetrics : public TextMetrics {
 public:
  // Width goes by bytes, so captions in the cases should stay ASCII. 'abcd' gives 4 * 6 = 24, and
  // a bold 'abc' gives 3 * 7 = 21.
  TextExtent Measure(const FontSpec& font, std::string_view utf8) const override {
    return {static_cast<int>(utf8.size()) * (font.bold ? 7 : 6), LineHeight(font)};
  }
  // A font without a positive height gets the default line of 13. Label L4 sets Font.Height = -20
  // and is expected 22 high, so the height arrives here as 20 and 2 is added.
  int LineHeight(const FontSpec& font) const override {
    return font.height > 0 ? font.height + 2 : 13;
  }
};

// A short fixed list in place of the shipped ones, so the expected rectangles do not move when
// those change. TNewThing is left out on purpose: a test below needs a class that no list knows.
class SmallLists : public ControlClasses {
 public:
  std::optional<ControlKind> KindOf(std::string_view class_name) const override {
    for (const char* graphic : {"TLabel", "TBevel", "TSpeedButton", "TImage"}) {
      if (class_name == graphic) return ControlKind::Graphic;
    }
    for (const char* windowed :
         {"TPanel", "TGroupBox", "TEdit", "TButton", "TPageControl", "TTabSheet", "TScrollBox",
          "TCheckBox", "TComboBox", "TStatusBar", "TNotebook", "TPage", "TUpDown"}) {
      if (class_name == windowed) return ControlKind::Windowed;
    }
    for (const char* component : {"TTimer", "TMainMenu", "TMenuItem"}) {
      if (class_name == component) return ControlKind::Component;
    }
    return std::nullopt;
  }
};

struct LayoutCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold nothing but
  // letters and digits.
  const char* name;
  std::vector<std::string> lines;
  // "NAME LEFT TOP WIDTH HEIGHT" of the controls that matter.
  std::vector<std::string> expected;
};

// Writes a rectangle the way the tables do, so that a failure shows both in the same form.
// FindByName gives a negative index for an unknown name; that turns into "no NAME" and fails the
// comparison instead of indexing the layout with it.
std::string Bounds(const FormModel& model, const FormLayout& layout, std::string_view name) {
  const std::int64_t c = model.FindByName(name);
  if (c < 0) return "no " + std::string(name);
  const Rect& r = layout.items[static_cast<std::size_t>(c)].bounds;
  std::ostringstream out;
  out << name << ' ' << r.left << ' ' << r.top << ' ' << r.width << ' ' << r.height;
  return out.str();
}

// Positions are relative to the client area of the parent, not to the form. The group box shows
// it: its aligned child is expected at 0 0 with 146 x 85, although the box is 150 x 100 and its
// frame and caption line take 4 and 15 pixels.
class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Only the controls listed in expected are checked, so a case may hold helpers such as Menu1 whose
// rectangles are of no interest.
TEST_P(LayoutTest, GivesEachControlItsRectangle) {
  const TextLines text(GetParam().lines);
  const FormModel model(text);
  const FormLayout layout = LayOut(model, SmallLists(), FixedMetrics());
  for (const std::string& want : GetParam().expected) {
    // The first word of the expected text is also the key for the lookup, so the name has to come
    // first, followed by a space.
    const std::string name = want.substr(0, want.find(' '));
    EXPECT_EQ(Bounds(model, layout, name), want);
  }
}

// Aligned controls take their share in the order top, bottom, left, right, client. In the first
// case 12 + 10 go at the top and 8 at the bottom, leaving 70 of 100; 20 on the left and 30 on the
// right leave 150 of 200. Panel P insets its child by 3 + 2 + 2 = 7 on each side: border, inner
// bevel and the outer bevel it has by default. In the anchors case the form is 20 larger each way
// than its stored client size, so Corner moves from 150 70 to 170 90 and Wide grows from 100 to
// 120.
const LayoutCase kLayoutCases[] = {
    {"AlignedInOrderOfPlaceThenCreation",
     {"object F: TForm",
      "  Width = 200",
      "  Height = 100",
      "  object Low: TPanel",
      "    Top = 50",
      "    Height = 10",
      "    Align = alTop",
      "  end",
      "  object High: TPanel",
      "    Top = 5",
      "    Height = 12",
      "    Align = alTop",
      "  end",
      "  object Foot: TPanel",
      "    Height = 8",
      "    Align = alBottom",
      "  end",
      "  object West: TPanel",
      "    Width = 20",
      "    Align = alLeft",
      "  end",
      "  object East: TPanel",
      "    Width = 30",
      "    Align = alRight",
      "  end",
      "  object Hidden: TPanel",
      "    Left = 3",
      "    Top = 4",
      "    Width = 30",
      "    Height = 6",
      "    Align = alLeft",
      "    Visible = False",
      "  end",
      "  object Rest: TPanel",
      "    Width = 1",
      "    Height = 1",
      "    Align = alClient",
      "  end",
      "end"},
     {"High 0 0 200 12", "Low 0 12 200 10", "Foot 0 92 200 8", "West 0 22 20 70",
      "East 170 22 30 70", "Hidden 3 4 30 6", "Rest 20 22 150 70"}},
    {"TiesKeepCreationOrder",
     {"object F: TForm", "  Width = 100",       "  Height = 100", "  object A: TPanel",
      "    Height = 10", "    Align = alTop",   "  end",          "  object B: TPanel",
      "    Height = 20", "    Align = alTop",   "  end",          "  object C: TPanel",
      "    Width = 5",   "    Align = alRight", "  end",          "  object D: TPanel",
      "    Width = 5",   "    Align = alRight", "  end",          "end"},
     {"A 0 0 100 10", "B 0 10 100 20", "C 95 30 5 70", "D 90 30 5 70"}},
    {"PanelBevelsAndBorderInsetAlignedChildren",
     {"object F: TForm",
      "  Width = 300",
      "  Height = 200",
      "  object P: TPanel",
      "    Left = 10",
      "    Top = 10",
      "    Width = 100",
      "    Height = 80",
      "    BorderWidth = 3",
      "    BevelInner = bvLowered",
      "    BevelWidth = 2",
      "    object Fill: TPanel",
      "      Align = alClient",
      "    end",
      "  end",
      "  object Flat: TPanel",
      "    Left = 120",
      "    Width = 50",
      "    Height = 50",
      "    BevelOuter = bvNone",
      "    object Top1: TPanel",
      "      Height = 5",
      "      Align = alTop",
      "    end",
      "  end",
      "end"},
     {"P 10 10 100 80", "Fill 7 7 86 66", "Top1 0 0 50 5"}},
    {"GroupBoxAndScrollBoxClientAreas",
     {"object F: TForm",
      "  Width = 300",
      "  Height = 200",
      "  object G: TGroupBox",
      "    Width = 150",
      "    Height = 100",
      "    object InG: TPanel",
      "      Left = 3",
      "      Top = 3",
      "      Align = alClient",
      "    end",
      "  end",
      "  object S: TScrollBox",
      "    Left = 160",
      "    Width = 100",
      "    Height = 100",
      "    VertScrollBar.Range = 300",
      "    object InS: TPanel",
      "      Height = 10",
      "      Align = alClient",
      "    end",
      "  end",
      "end"},
     {"InG 0 0 146 85", "InS 0 0 96 300"}},
    {"PagesFillTheirControlAndOnlyTheActiveOneShows",
     {"object F: TForm", "  Width = 300", "  Height = 200", "  object PC: TPageControl",
      "    Width = 200", "    Height = 150", "    ActivePage = Two", "    object One: TTabSheet",
      "      Caption = 'One'", "      object OnOne: TPanel", "        Align = alClient",
      "      end", "    end", "    object Two: TTabSheet", "      Caption = 'Two'", "    end",
      "  end", "end"},
     {"One 0 0 196 123", "Two 0 0 196 123", "OnOne 0 0 196 123"}},
    {"LabelsAndEditsFollowTheirText",
     {"object F: TForm",
      "  Width = 300",
      "  Height = 200",
      "  object L1: TLabel",
      "    Left = 4",
      "    Top = 4",
      "    Width = 1",
      "    Height = 1",
      "    Caption = '&Name:'",
      "  end",
      "  object L2: TLabel",
      "    Top = 30",
      "    Caption = 'ab'#13#10'abcd'",
      "  end",
      "  object L3: TLabel",
      "    Top = 60",
      "    Width = 9",
      "    Height = 9",
      "    AutoSize = False",
      "    Caption = 'long caption'",
      "  end",
      "  object L4: TLabel",
      "    Top = 80",
      "    Caption = 'abc'",
      "    Font.Height = -20",
      "    Font.Style = [fsBold]",
      "  end",
      "  object E: TEdit",
      "    Top = 120",
      "    Width = 50",
      "    Height = 5",
      "  end",
      "  object Box: TCheckBox",
      "    Top = 150",
      "    Width = 5",
      "    Height = 5",
      "    Caption = 'On'",
      "  end",
      "end"},
     {"L1 4 4 30 13", "L2 0 30 24 26", "L3 0 60 9 9", "L4 0 80 21 22", "E 0 120 50 21",
      "Box 0 150 35 21"}},
    {"AnchorsFollowAGrownParent",
     {"object F: TForm",
      "  Width = 220",
      "  Height = 120",
      "  ClientWidth = 200",
      "  ClientHeight = 100",
      "  object Corner: TButton",
      "    Left = 150",
      "    Top = 70",
      "    Width = 40",
      "    Height = 20",
      "    Anchors = [akRight, akBottom]",
      "  end",
      "  object Wide: TEdit",
      "    Left = 10",
      "    Width = 100",
      "    Height = 21",
      "    Anchors = [akLeft, akTop, akRight]",
      "  end",
      "  object Still: TButton",
      "    Left = 10",
      "    Top = 50",
      "    Width = 40",
      "    Height = 20",
      "  end",
      "end"},
     {"Corner 170 90 40 20", "Wide 10 0 120 21", "Still 10 50 40 20"}},
    {"AMainMenuTakesItsBarFromTheClientArea",
     {"object F: TForm", "  Width = 200", "  Height = 100", "  Menu = Menu1",
      "  object Menu1: TMainMenu", "    object File1: TMenuItem", "      Caption = 'File'",
      "    end", "  end", "  object Bottom: TStatusBar", "    Height = 19", "  end", "end"},
     {"Bottom 0 56 200 21"}},
    {"NonVisualComponentsKeepTheirDesignPlaces",
     {"object F: TForm", "  Width = 200", "  Height = 100", "  object T: TTimer", "    Left = 30",
      "    Top = 40", "  end", "end"},
     {"T 30 40 0 0"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// No ActivePage is given here, so the first sheet counts as the active one. Hiding passes down:
// InGone is visible by its own properties but does not show, because its parent is hidden.
TEST(LayoutTest, ControlsOffTheActivePageDoNotShow) {
  const TextLines text({"object F: TForm", "  object PC: TPageControl", "    Width = 100",
                        "    Height = 100", "    object A: TTabSheet", "      object OnA: TEdit",
                        "      end", "    end", "    object B: TTabSheet", "    end", "  end",
                        "  object Gone: TPanel", "    Visible = False", "    object InGone: TPanel",
                        "    end", "  end", "end"});
  const FormModel model(text);
  const FormLayout layout = LayOut(model, SmallLists(), FixedMetrics());
  // The index is not checked, so the name must be one of those in the text above.
  auto showing = [&](std::string_view name) {
    return layout.items[static_cast<std::size_t>(model.FindByName(name))].showing;
  };
  EXPECT_TRUE(showing("A"));
  EXPECT_TRUE(showing("OnA"));
  EXPECT_FALSE(showing("B"));
  EXPECT_FALSE(showing("Gone"));
  EXPECT_FALSE(showing("InGone"));
}

// Lists come first: TTimer stays a component although it has a Width. For a class in no list, a
// size or a child makes it windowed, as with Sized and Holder, while a Left alone does not, since
// components have design places too.
TEST(LayoutTest, AClassInNoListIsAControlWhenItHasASizeOrChildren) {
  const TextLines text({"object F: TForm", "  object Sized: TNewThing", "    Width = 10", "  end",
                        "  object Holder: TNewThing", "    object In: TLabel", "    end", "  end",
                        "  object Bare: TNewThing", "    Left = 4", "  end",
                        "  object Listed: TTimer", "    Width = 10", "  end", "end"});
  const FormModel model(text);
  const FormLayout layout = LayOut(model, SmallLists(), FixedMetrics());
  auto kind = [&](std::string_view name) {
    return layout.items[static_cast<std::size_t>(model.FindByName(name))].kind;
  };
  EXPECT_EQ(kind("Sized"), ControlKind::Windowed);
  EXPECT_EQ(kind("Holder"), ControlKind::Windowed);
  EXPECT_EQ(kind("Bare"), ControlKind::Component);
  EXPECT_EQ(kind("Listed"), ControlKind::Component);
}

// A hundred thousand nested panels would exhaust the call stack if parsing or layout called itself
// once per level.
TEST(LayoutTest, DeepNestingLaysOutWithoutRecursion) {
  std::vector<std::string> lines{"object F: TForm", "  Width = 500", "  Height = 500"};
  constexpr int kDepth = 100000;
  for (int i = 0; i < kDepth; ++i) {
    lines.push_back("object P" + std::to_string(i) + ": TPanel");
    lines.push_back("Align = alClient");
    // With its default bevel each panel would give its child a smaller client area, and the
    // innermost one could not keep the form's 500 x 500.
    lines.push_back("BevelOuter = bvNone");
  }
  // One more "end" than there are panels, because the form needs its own.
  for (int i = 0; i <= kDepth; ++i) lines.push_back("end");
  const TextLines text(lines);
  const FormModel model(text);
  const FormLayout layout = LayOut(model, SmallLists(), FixedMetrics());
  EXPECT_EQ(Bounds(model, layout, "P99999"), "P99999 0 0 500 500");
}

struct FaultCase {
  const char* name;
  std::vector<std::string> lines;
  // Counted from 1. For a list that is never closed it is the line where the list opens, not the
  // one where the text runs out: 2 in ListWithoutItsEnd. A missing "end" is reported at the last
  // line: 3 in NoEnd.
  std::size_t line;
};

class FormModelFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Parsing alone must throw, as no layout follows. FAIL leaves the test at once without throwing,
// so the handler sees only errors from the model; an exception of another type escapes and
// GoogleTest reports it.
TEST_P(FormModelFaultTest, SaysWhere) {
  const TextLines text(GetParam().lines);
  try {
    const FormModel model(text);
    FAIL() << "no error";
  } catch (const ELayoutError& e) {
    EXPECT_EQ(e.Line(), GetParam().line) << e.what();
  }
}

const FaultCase kFaultCases[] = {
    {"NoObject", {"Width = 3"}, 1},
    {"NoEnd", {"object F: TForm", "  object P: TPanel", "  end"}, 3},
    {"EndTooMany", {"object F: TForm", "end", "end"}, 3},
    {"ListWithoutItsEnd", {"object F: TForm", "  Items.Strings = (", "    'a'", "end"}, 2},
    {"Garbage", {"object F: TForm", "  what is this", "end"}, 2},
    {"SecondRoot", {"object F: TForm", "end", "object G: TForm", "end"}, 3},
};

INSTANTIATE_TEST_SUITE_P(Cases, FormModelFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(FormModelTest, ReadsMultiLineValuesAndCollections) {
  const TextLines text({"object F: TForm", "  Lines.Strings = (", "    'one'", "    'it''s )'",
                        "    'three')", "  Glyph.Data = {", "    0A0B", "    0C}", "  Panels = <",
                        "    item", "      Text = 'a'", "      Width = 50", "    end", "    item",
                        "      Text = 'b'", "    end>", "  Caption = 'after'", "end"});
  const FormModel model(text);
  // The name is written in lower case here and in mixed case in the form, so the lookup must
  // ignore case.
  const std::vector<std::string_view> items = model.ListItems(*model.Find(0, "lines.strings"));
  // ASSERT rather than EXPECT, since the next check indexes the result.
  ASSERT_EQ(items.size(), 3u);
  // The quoted bracket must not close the list, and the doubled quote stands for one. A list ended
  // at that bracket would have two items instead of three.
  EXPECT_EQ(StringValue(items[1]), "it's )");
  // The digits span two lines, and the closing brace follows the last pair directly; both lines
  // join into three bytes.
  EXPECT_EQ(model.BinaryBytes(*model.Find(0, "Glyph.Data")), std::string("\x0A\x0B\x0C"));
  const auto panels = model.CollectionItems(*model.Find(0, "Panels"));
  ASSERT_EQ(panels.size(), 2u);
  // The first item has two properties, Text and Width.
  EXPECT_EQ(panels[0].size(), 2u);
  // Caption follows the closing "end>", so finding it shows that the parser went back to the
  // form's own properties after the collection.
  EXPECT_EQ(StringValue(model.Find(0, "Caption")->value), "after");
}

// Values that do not fit the asked shape give nullopt rather than a partial result: "12x" is not
// read as 12, and an unclosed quote is not read up to the end.
TEST(FormValuesTest, ReadsTheValueShapes) {
  EXPECT_EQ(IntegerValue("-12"), -12);
  // The dollar sign marks hexadecimal: 1 * 16 + 15 = 31.
  EXPECT_EQ(IntegerValue("$1F"), 31);
  EXPECT_EQ(IntegerValue("12x"), std::nullopt);
  EXPECT_EQ(StringValue("'a'#13#10'b'"), "a\r\nb");
  // A number above 127 becomes a character and is then encoded: 233 is U+00E9, two bytes in UTF-8.
  EXPECT_EQ(StringValue("'caf'#233"), "caf\xC3\xA9");
  EXPECT_EQ(StringValue("'\x80'"), "\xE2\x82\xAC");  // the euro sign of Windows-1252
  EXPECT_EQ(StringValue("'open"), std::nullopt);
  EXPECT_EQ(StringValue("clRed"), std::nullopt);
  // Red is in the lowest byte, the reverse of the usual RRGGBB notation.
  EXPECT_EQ(ColorValue("clRed"), 0x0000FFu);
  EXPECT_EQ(ColorValue("$00FF8000"), 0xFF8000u);
  EXPECT_EQ(ColorValue("clBtnFace"), kSystemColorFlag | 15);
  // As 32 bits, -16777201 is 0xFF00000F. Its low byte, 15, is the system colour index, so the
  // result equals that of clBtnFace.
  EXPECT_EQ(ColorValue("-16777201"), kSystemColorFlag | 15);
  // Members of a set are matched without regard to case.
  EXPECT_TRUE(SetHas("[akLeft, akRight]", "akright"));
  EXPECT_FALSE(SetHas("[]", "akLeft"));
}

}  // namespace
}  // namespace lumivex::testing
