// Today's forms: classes in no list decided from their objects, components
// nested in non-visual ones attached by their owner's property, and binary
// values that are not pictures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scripted_host.h"
#include "unit_check.h"

namespace lumivex::testing {
namespace {

using ::testing::ElementsAreArray;

// The lines of the with block of `name`, after its "with" line and before
// the "end;" that closes it.
Lines Block(const Lines& unit, const std::string& name) {
  // Matches the with line at two blanks only, so a block of a collection item, which is indented
  // further, cannot be taken for a component's.
  auto line = std::find(unit.begin(), unit.end(), "  with " + name + " do begin");
  // The marker makes a missing block differ from an empty one, and it shows up in the output of
  // the failed comparison.
  if (line == unit.end()) return {"(no block)"};
  Lines block;
  // Runs up to the next component's with line or the empty line before the tab orders. Nested with
  // lines start with four blanks or more and stay part of the block.
  for (++line; line != unit.end() && !line->empty() && !line->starts_with("  with "); ++line) {
    block.push_back(*line);
  }
  // An empty block has no last line to take off, and pop_back on an empty vector is undefined.
  if (!block.empty()) block.pop_back();  // its end
  return block;
}

// Gives the tests a host that decides unlisted classes from the form, with three more classes
// known from the start. Those go into the first list, whose components get no Parent line.
ScriptedHost AutoHost() {
  ScriptedHost host;
  host.options.unlisted_from_form = true;
  host.lists[0].insert(host.lists[0].end(), {"TQuery", "TPopupMenu", "TImageList"});
  return host;
}

// A class in no list counts as a control when its own properties or its children show it: a size,
// an alignment, a tab order, a child that is a control, or a place while it lies inside another
// control. Left and Top directly on the form prove nothing, since designers store them for
// non-visual components too, and they are dropped once the component is taken as one.
TEST(UnlistedFromForm, ControlsAndNonVisualComponents) {
  struct Case {
    // Printed with each failed check, as the rows have no test names of their own.
    std::string what;
    Lines form;        // inside the form
    std::string name;  // the component whose block is checked
    Lines block;
  };
  // Whether a property counts depends on whose it is: Width inside a collection item and Size of a
  // child say nothing about the component around them. The row with TabOrder shows no such line in
  // its block, because tab orders are written after all the blocks.
  const Case cases[] = {
      {"a size makes a control",
       {"object Gauge1: TGauge2", "  Left = 3", "  Top = 4", "  Width = 50", "end"},
       "Gauge1",
       {"    Parent:= Form1;", "    Name:= 'Gauge1';", "    Left := 3;", "    Top := 4;",
        "    Width := 50;"}},
      {"a height after other properties",
       {"object Gauge1: TGauge2", "  Left = 3", "  Kind = gkPie", "  Height = 9", "end"},
       "Gauge1",
       {"    Parent:= Form1;", "    Name:= 'Gauge1';", "    Left := 3;", "    Kind := gkPie;",
        "    Height := 9;"}},
      {"an alignment",
       {"object Bar1: TBar2", "  Left = 3", "  Align = alTop", "end"},
       "Bar1",
       {"    Parent:= Form1;", "    Name:= 'Bar1';", "    Left := 3;", "    Align := alTop;"}},
      {"a tab order",
       {"object Custom1: TCustomThing", "  Left = 3", "  TabOrder = 1", "end"},
       "Custom1",
       {"    Parent:= Form1;", "    Name:= 'Custom1';", "    Left := 3;"}},
      {"no size, no children: non-visual, its place dropped",
       {"object Watch1: TWatcher", "  Left = 3", "  Top = 4", "  Interval = 9", "end"},
       "Watch1",
       {"    Name:= 'Watch1';", "    Interval := 9;"}},
      {"a child control makes a control",
       {"object Box1: TBox", "  Left = 3", "  object Button1: TButton", "  end", "end"},
       "Box1",
       {"    Parent:= Form1;", "    Name:= 'Box1';", "    Left := 3;"}},
      {"the child control gets the box as parent",
       {"object Box1: TBox", "  Left = 3", "  object Button1: TButton", "  end", "end"},
       "Button1",
       {"    Parent:= Box1;", "    Name:= 'Button1';", "    Caption := '';"}},
      {"a size of a collection item is not the component's",
       {"object View1: TGridView", "  Left = 3", "  Columns = <", "    item", "      Width = 40",
        "    end>", "end"},
       "View1",
       {"    Name:= 'View1';", "    with Columns.Add do begin", "      Width := 40;", "    end;"}},
      {"a size of a child is not the holder's; fields make no control",
       {"object Data1: TStubDataSet", "  Left = 3", "  object Data1Name: TStringField",
        "    Size = 30", "  end", "end"},
       "Data1",
       {"    Name:= 'Data1';"}},
      {"items make no control",
       {"object Bar1: TItemBar", "  Left = 3", "  object Item1: TBarItem", "  end", "end"},
       "Bar1",
       {"    Name:= 'Bar1';"}},
      {"a place below the form's components makes a control",
       {"object Panel1: TPanel", "  object Tool1: TToolButton", "    Left = 1", "    Top = 2",
        "  end", "end"},
       "Tool1",
       {"    Parent:= Panel1;", "    Name:= 'Tool1';", "    Left := 1;", "    Top := 2;"}},
      {"an inline frame",
       {"inline Frame1: TFrame1", "  Left = 2", "  Width = 90", "  inherited Label1: TLabel",
        "  end", "end"},
       "Frame1",
       {"    Parent:= Form1;", "    Name:= 'Frame1';", "    Left := 2;", "    Width := 90;"}},
      {"an action list, though its actions are no fields or items",
       {"object Actions1: TActionList", "  Left = 3", "  object Save1: TFileSaveAs", "  end",
        "end"},
       "Actions1",
       {"    Name:= 'Actions1';"}},
  };
  for (const Case& c : cases) {
    // A fresh host for each row, since a conversion may add classes to the lists and a later row
    // would then find its class listed.
    ScriptedHost host = AutoHost();
    const Lines unit = Convert(InForm(c.form), host);
    EXPECT_THAT(Block(unit, c.name), ElementsAreArray(c.block)) << c.what;
    EXPECT_EQ(CheckCreateForm1(unit), "") << c.what;
    // Deciding a class from the form is expected work and must stay silent, for controls and
    // non-visual components alike.
    EXPECT_TRUE(host.warnings.empty()) << c.what;
  }
}

TEST(UnlistedFromForm, OnlyWhenAskedAndAfterTheDialog) {
  // The component has a place but no size, so the two ways of deciding differ: taken as non-visual
  // it would lose both its Parent line and Left.
  const Lines form = InForm({"object Watch1: TWatcher", "  Left = 3", "end"});
  {  // the wizard's way: the check box decides
    ScriptedHost host;
    EXPECT_THAT(
        Block(Convert(form, host), "Watch1"),
        ElementsAreArray(Lines{"    Parent:= Form1;", "    Name:= 'Watch1';", "    Left := 3;"}));
  }
  {  // an answer of the dialog still wins
    ScriptedHost host = AutoHost();
    // Answers that this class is a control. The form alone would make it non-visual, so the Parent
    // line below can only come from the answer.
    host.add_answers["TWatcher"] = ClassList::Controls;
    EXPECT_THAT(
        Block(Convert(form, host), "Watch1"),
        ElementsAreArray(Lines{"    Parent:= Form1;", "    Name:= 'Watch1';", "    Left := 3;"}));
    // The answer is also kept, in the list for controls, where later components of the class will
    // find it.
    EXPECT_EQ(host.lists[1].back(), "TWatcher");
  }
}

TEST(UnlistedFromForm, UnclosedValueFailsAsBefore) {
  // The list is never closed, so deciding the class from the form meets the end of the text while
  // it looks ahead at the component's lines. That look must not bring up an error of its own.
  const Lines form = InForm({"object Watch1: TWatcher", "  Items.Strings = (", "    'a'"});
  // Both stay empty when nothing is thrown, which the check on the first one below needs.
  std::string without, with;
  try {
    ScriptedHost host;
    Convert(form, host);
  } catch (const EConversionError& e) {
    without = e.what();
  }
  try {
    ScriptedHost host = AutoHost();
    Convert(form, host);
  } catch (const EConversionError& e) {
    with = e.what();
  }
  // Without this line the test would also pass if neither conversion failed, since two empty
  // messages are equal.
  EXPECT_FALSE(without.empty());
  EXPECT_EQ(with, without);
}

// Where a child lies in something that cannot be a parent, the line that would set Parent is
// replaced by one that sets the owner's property: DataSet for fields, ActionList for actions. A
// child with no such property gets no line, and a warning only if it is a control, which would
// stay invisible without a parent.
TEST(Owners, NestedInNonVisualComponents) {
  struct Case {
    std::string what;
    bool field_prefix;
    Lines form;
    std::string name;
    Lines block;
    // The full list of warnings in their order; an empty list demands that there are none.
    Lines warnings;
  };
  // The owner is written as Self.Query1, because inside the with block a bare name could mean a
  // member of the component itself. An owner with a very long name, here 47 characters, is reached
  // through the local variable _Ref1 instead. The prefix shows in both places, as Self.FQuery1 and
  // in the Name of the field.
  const Case cases[] = {
      {"a field in a query",
       false,
       {"object Query1: TQuery", "  object Query1Name: TStringField", "    FieldName = 'NAME'",
        "  end", "end"},
       "Query1Name",
       {"    DataSet := Self.Query1;", "    Name:= 'Query1Name';", "    FieldName := 'NAME';"},
       {}},
      {"a field in a query reached through a local variable",
       false,
       {"object QueryOfTheCustomersAndTheirOrdersByDateAndTime1: TQuery",
        "  object Name1: TStringField", "  end", "end"},
       "Name1",
       {"    DataSet := _Ref1;", "    Name:= 'Name1';"},
       {}},
      {"a field with the prefix",
       true,
       {"object Query1: TQuery", "  object Query1Id: TIntegerField", "  end", "end"},
       "FQuery1Id",
       {"    DataSet := Self.FQuery1;", "    Name:= 'FQuery1Id';"},
       {}},
      {"a field in a dataset of no list",
       false,
       {"object Data1: TStubDataSet", "  Left = 8", "  object Data1Price: TFloatField", "  end",
        "end"},
       "Data1Price",
       {"    DataSet := Self.Data1;", "    Name:= 'Data1Price';"},
       {}},
      {"an action in a list",
       false,
       {"object ActionList1: TActionList", "  object Save1: TAction", "    Caption = 'Save'",
        "  end", "end"},
       "Save1",
       {"    ActionList := Self.ActionList1;", "    Name:= 'Save1';", "    Caption := 'Save';"},
       {}},
      {"an action in a manager listed as a control",
       false,
       {"object Manager1: TActionManager", "  object Copy1: TEditCopy", "  end", "end"},
       "Copy1",
       {"    ActionList := Self.Manager1;", "    Name:= 'Copy1';"},
       {}},
      {"a control in a non-visual component",
       false,
       {"object Timer1: TTimer", "  object Button1: TButton", "  end", "end"},
       "Button1",
       {"    Name:= 'Button1';", "    Caption := '';"},
       {"Button1 is nested in the non-visual Timer1; it has no parent"}},
      {"a non-visual component in a non-visual one",
       false,
       {"object Timer1: TTimer", "  object Dialog1: TOpenDialog", "  end", "end"},
       "Dialog1",
       {"    Name:= 'Dialog1';"},
       {}},
      {"menu items keep their rule",
       false,
       {"object Popup1: TPopupMenu", "  object Item1: TMenuItem", "    object Item2: TMenuItem",
        "    end", "  end", "end"},
       "Item2",
       {"    Item1.Add(Item2);", "    Name:= 'Item2';"},
       {}},
  };
  for (const Case& c : cases) {
    ScriptedHost host = AutoHost();
    // Listed as a control on purpose: the action in it must still be attached by ActionList and
    // not get the manager as its Parent.
    host.lists[1].push_back("TActionManager");
    host.options.field_prefix = c.field_prefix;
    const Lines unit = Convert(InForm(c.form), host);
    EXPECT_THAT(Block(unit, c.name), ElementsAreArray(c.block)) << c.what;
    EXPECT_THAT(host.warnings, ElementsAreArray(c.warnings)) << c.what;
    EXPECT_EQ(CheckCreateForm1(unit), "") << c.what;
  }
}

// The rule for fields and actions goes by the child, so it has to hold with the option off as
// well, when the action list around the action is treated like a control.
TEST(Owners, AlsoWithoutDecidingFromTheForm) {
  ScriptedHost host;  // the wizard's options
  host.lists[0].push_back("TQuery");
  const Lines unit = Convert(
      InForm({"object Query1: TQuery", "  object Query1Name: TStringField", "  end", "end",
              "object ActionList1: TActionList", "  object Save1: TAction", "  end", "end"}),
      host);
  EXPECT_THAT(Block(unit, "Query1Name"),
              ElementsAreArray(Lines{"    DataSet := Self.Query1;", "    Name:= 'Query1Name';"}));
  // The action list itself is in no list and gets a Parent; its action does not.
  EXPECT_EQ(Block(unit, "ActionList1").front(), "    Parent:= Form1;");
  // Uses Self.ActionList1 although that component got a Parent line itself; the owner's kind does
  // not change how an action is attached.
  EXPECT_THAT(Block(unit, "Save1"), ElementsAreArray(Lines{"    ActionList := Self.ActionList1;",
                                                           "    Name:= 'Save1';"}));
}

// A binary value of 16 bytes (12 framing, 4 kept) in `component`.
Lines WithBinary(const std::string& component, const std::string& property) {
  // The brace that closes the value stands at the end of the data line, so the value takes two
  // lines of the form and the component four.
  return InForm({"object " + component, "  " + property + " = {",
                 "    EEEEEEEEEEEEEEEEEEEEEEEE01020304}", "end"});
}

// A form's icon is stored as its file: no framing is left out of it.
TEST(BinaryValues, AnIconStoredAsItsFileKeepsAllOfIt) {
  ScriptedHost host = AutoHost();
  const Lines unit =
      Convert(InForm({"Icon.Data = {", "  0000010001001010100001000400280100001600}"}), host);
  // The 40 hex digits are 20 bytes, hence 0..19. Leaving out 12 bytes as framing would give 0..7
  // and a stream that starts in the middle of the icon.
  EXPECT_EQ(std::count(unit.begin(), unit.end(), "  TIconData1 = array[0..19] of THex;"), 1);
  EXPECT_EQ(
      std::count(unit.begin(), unit.end(), "    Icon.LoadFromStream(HextoStream(IconData1));"), 1);
}

// How a binary value is written depends on what it belongs to: a picture's Data is loaded by the
// picture from a stream, the bitmap of an image list by the image list's own reader, and other
// data is left as a comment because no method to load it is known.
TEST(BinaryValues, OnlyDataIsLoadedFromAStream) {
  struct Case {
    std::string what, component, property;
    ValueChoice choice;
    Lines block;
    // False also for values left out or commented: the helper code must not appear in a unit that
    // never uses it.
    bool support;  // THex and HexToStream written
    std::size_t warnings, questions;
  };
  // The array's name is the property path without its dots and with a number, so Images.Icon.Data
  // gives ImagesIconData1. The comment for Data.Blob uses (* and *) because the braces in the text
  // would end a brace comment too early. A value that was declined or switched off leaves no
  // comment and no warning.
  const Case cases[] = {
      {"a glyph",
       "Button1: TBitBtn",
       "Glyph.Data",
       ValueChoice::AlwaysAdd,
       {"    Parent:= Form1;", "    Name:= 'Button1';", "    Caption := '';",
        "    Glyph.LoadFromStream(HextoStream(GlyphData1));", "    MStream.Free;"},
       true,
       0,
       0},
      {"an icon of an item path",
       "Button1: TBitBtn",
       "Images.Icon.Data",
       ValueChoice::AlwaysAdd,
       {"    Parent:= Form1;", "    Name:= 'Button1';", "    Caption := '';",
        "    Images.Icon.LoadFromStream(HextoStream(ImagesIconData1));", "    MStream.Free;"},
       true,
       0,
       0},
      {"an image list's bitmap, read by the image list itself, framing and all",
       "ImageList1: TImageList",
       "Bitmap",
       ValueChoice::AlwaysAdd,
       {"    Name:= 'ImageList1';",
        "    TImageListReader(Self.ImageList1).ReadData(HextoStream(Bitmap1));",
        "    MStream.Free;"},
       true,
       0,
       0},
      {"an image list's bitmap asked about, and declined",
       "ImageList1: TImageList",
       "Bitmap",
       ValueChoice::PromptMe,
       {"    Name:= 'ImageList1';"},
       false,
       0,
       1},
      {"a bitmap left out",
       "ImageList1: TImageList",
       "Bitmap",
       ValueChoice::NeverAdd,
       {"    Name:= 'ImageList1';"},
       false,
       0,
       0},
      {"stream data of another kind",
       "Grid1: TStringGrid",
       "Data.Blob",
       ValueChoice::AlwaysAdd,
       {"    Parent:= Form1;", "    Name:= 'Grid1';", "    (* Data.Blob := {...}; *)"},
       false,
       1,
       0},
  };
  for (const Case& c : cases) {
    ScriptedHost host = AutoHost();
    // Makes the class of the last row known, so that no question about it adds to the count below.
    host.lists[2].push_back("TStringGrid");
    host.options.binaries = c.choice;
    const Lines unit = Convert(WithBinary(c.component, c.property), host);
    // Takes the name in front of the colon: "Button1: TBitBtn" gives Button1.
    EXPECT_THAT(Block(unit, c.component.substr(0, c.component.find(':'))),
                ElementsAreArray(c.block))
        << c.what;
    // Looks for the type's name anywhere in a line, which finds its declaration as well as the
    // arrays made of it.
    const bool support = std::find_if(unit.begin(), unit.end(), [](const std::string& l) {
                           return l.find("THex") != std::string::npos;
                         }) != unit.end();
    EXPECT_EQ(support, c.support) << c.what;
    EXPECT_EQ(host.warnings.size(), c.warnings) << c.what;
    // Only the PromptMe row adds a question of its own, so the setting decides whether one is
    // asked, and the other rows must not ask about the value at all.
    EXPECT_EQ(host.asked.size(), 1 + c.questions) << c.what;  // the class name first
    EXPECT_EQ(CheckCreateForm1(unit), "") << c.what;
  }
  // A host outside the loop, used for two conversions in a row. The warnings are read before the
  // second one starts, so the first entry is sure to belong to Data.Blob.
  ScriptedHost host = AutoHost();
  host.lists[2].push_back("TStringGrid");
  const Lines unit = Convert(WithBinary("Grid1: TStringGrid", "Data.Blob"), host);
  EXPECT_EQ(host.warnings.at(0),
            "The binary value Data.Blob of Grid1 is no picture to load; it was left as a "
            "comment.");
  EXPECT_EQ(host.warning_lines.at(0), 2);
  // All 16 bytes of an image list's value, and its reader declared once.
  const Lines images = Convert(WithBinary("ImageList1: TImageList", "Bitmap"), host);
  // Sixteen bytes give 0..15: nothing is left out of an image list's value, where a picture's
  // value would lose its 12 bytes of framing and give 0..3.
  EXPECT_EQ(std::count(images.begin(), images.end(), "  TBitmap1 = array[0..15] of THex;"), 1);
  // The derived class adds nothing; in Pascal a unit can call a class's protected methods through
  // a descendant it declares itself, which is what the cast to TImageListReader relies on.
  EXPECT_EQ(std::count(images.begin(), images.end(), "  TImageListReader = class(TImageList);"), 1);
}

}  // namespace
}  // namespace lumivex::testing
