// Forms of later designers: collections, inline frames and inherited
// components, child positions and design-time-only properties.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scripted_host.h"
#include "unit_check.h"

namespace lumivex::testing {
namespace {

using ::testing::ElementsAreArray;

// Each item turns into a with block around Add, so its properties are set on the new item by plain
// assignments, and nesting the collections nests the blocks. The index in "item [0]" leaves no
// trace, as Add appends in the order of the form.
TEST(Collections, ItemsBecomeAddBlocks) {
  struct Case {
    std::string what;
    Lines component;  // lines inside "object X: TCls" ... "end"
    Lines block;      // the component's block after its Name line
  };
  // The last item of a collection has no "end" of its own: "end>" closes both. In the nested case
  // the second inner item is therefore empty and still gives a block, and Width = 9 after it
  // belongs to the outer item again. An empty collection gives no statement at all.
  const Case cases[] = {
      {"status bar panels",
       {"Panels = <", "  item", "    Alignment = taCenter", "    Width = 40", "  end", "  item",
        "    Text = 'Ready'", "  end>", "SimplePanel = False"},
       {"    with Panels.Add do begin", "      Alignment := taCenter;", "      Width := 40;",
        "    end;", "    with Panels.Add do begin", "      Text := 'Ready';", "    end;",
        "    SimplePanel := False;"}},
      {"empty collection", {"Panels = <>", "Tag = 1"}, {"    Tag := 1;"}},
      {"item with a string list and an event",
       {"Columns = <", "  item", "    Caption = 'Name'", "    PickList.Strings = (", "      'a'",
        "      'b')", "    OnClick = ColClick", "  end>"},
       {"    with Columns.Add do begin", "      Caption := 'Name';", "      PickList.add('a');",
        "      PickList.add('b');", "      { OnClick := ColClick; }", "    end;"}},
      {"nested collections and indexed items",
       {"Bands = <", "  item [0]", "    Columns = <", "      item", "        Width = 5",
        "      end", "      item", "      end>", "    Width = 9", "  end>"},
       {"    with Bands.Add do begin", "      with Columns.Add do begin", "        Width := 5;",
        "      end;", "      with Columns.Add do begin", "      end;", "      Width := 9;",
        "    end;"}},
      {"a date in an item, binary data in an item",
       {"Params = <", "  item", "    Value = 39836.5d", "    Blob.Data = {",
        "      EEEEEEEEEEEEEEEEEEEEEEEE0102}", "  end>"},
       {"    with Params.Add do begin", "      Value := 39836.5;",
        "      Blob.LoadFromStream(HextoStream(BlobData1));", "      MStream.Free;", "    end;"}},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    Lines text = {"object Form1: TForm1", "  object Bar1: TStatusBar"};
    // Four blanks put the lines one level inside Bar1, so the expected indentation of a block
    // starts at four as well.
    for (const auto& l : c.component) text.push_back("    " + l);
    text.insert(text.end(), {"  end", "end"});
    const Lines unit = Convert(text, host);
    Lines body = Body(unit);
    // Starts the comparison after the Name line, which leaves out the lines every component gets
    // and compares only what the collection produced.
    const auto name = std::find(body.begin(), body.end(), "    Name:= 'Bar1';");
    ASSERT_NE(name, body.end()) << c.what;
    // The two lines cut off at the end are the "end;" of the component's block and the empty line
    // behind it. This holds only while no case sets TabOrder, since tab order lines would follow
    // that empty line.
    EXPECT_THAT(Lines(name + 1, body.end() - 2), ElementsAreArray(c.block)) << c.what;
    EXPECT_EQ(CheckCreateForm1(unit), "") << c.what;
  }
}

// A frame inside an inline frame is part of the outer frame's class: not
// created again, and reached with its components through both frames.
TEST(Frames, AFrameInsideAFrameIsReachedThroughBoth) {
  ScriptedHost host;
  // Replaces the whole list, where the next test only appends to it. Both frame classes must be
  // known here, the inner one too, although nothing creates it.
  host.lists[2] = {"TOuter", "TInner"};
  const Lines unit = Convert(
      InForm({"inline Outer: TOuter", "  inline Inner: TInner", "    inherited Btn: TButton",
              "      Caption = 'x'", "    end", "  end", "  inherited Btn: TButton",
              "    Caption = 'y'", "    TabOrder = 1", "  end", "end"}),
      host);
  // Two components called Btn stay apart by their paths, Outer.Inner.Btn and Outer.Btn. The inner
  // frame and the buttons get no Parent or Name line because the frame's class has already set
  // them; only changed properties are written. The first "end;" closes the form's own block.
  EXPECT_THAT(Body(unit), ElementsAreArray(Lines{
                              "    end;",
                              "  with Outer do begin",
                              "    Parent:= Form1;",
                              "    Name:= 'Outer';",
                              "    end;",
                              "  with Outer.Inner do begin",
                              "    end;",
                              "  with Outer.Inner.Btn do begin",
                              "    Caption := 'x';",
                              "    end;",
                              "  with Outer.Btn do begin",
                              "    Caption := 'y';",
                              "    end;",
                              "",
                              "  Outer.Btn.taborder:= 1;",
                          }));
  // A field for Inner would be a second variable next to the one in Outer, and nothing would ever
  // assign it.
  EXPECT_EQ(std::count(unit.begin(), unit.end(), "    Inner : TInner;"), 0);
}

TEST(Frames, InheritedChildrenAreReachedThroughTheFrame) {
  // With the prefix on, only names the unit declares itself change: Frame1 becomes FFrame1, but
  // Panel1 and Button1 behind the dot belong to the frame's class and must keep their names.
  for (bool field : {false, true}) {
    ScriptedHost host;
    host.options.field_prefix = field;
    host.lists[2].push_back("TFrame1");
    const std::string f = field ? "F" : "";
    const Lines unit = Convert(
        InForm({"inline Frame1: TFrame1 [1]", "  Left = 2", "  TabOrder = 3",
                "  inherited Panel1: TPanel", "    Width = 9", "    TabOrder = 0",
                "    inherited Button1: TButton", "      Left = 4", "      TabOrder = 1", "    end",
                "    object Extra: TEdit", "      TabOrder = 2", "    end", "  end", "end"}),
        host);
    // Button1 lies in Panel1 and is still reached as Frame1.Button1, since a path goes through
    // frames and not through parents. Extra is an object added here, so it is created with a field
    // of its own and takes the inherited panel as its parent. The tab orders stand after all
    // blocks, from 0 to 3, although Frame1 with the highest one opens first in the form.
    EXPECT_THAT(Body(unit), ElementsAreArray(Lines{
                                "    end;",
                                "  with " + f + "Frame1 do begin",
                                "    Parent:= " + f + "Form1;",
                                "    Name:= '" + f + "Frame1';",
                                "    Left := 2;",
                                "    end;",
                                "  with " + f + "Frame1.Panel1 do begin",
                                "    Width := 9;",
                                "    end;",
                                "  with " + f + "Frame1.Button1 do begin",
                                "    Left := 4;",
                                "    end;",
                                "  with " + f + "Extra do begin",
                                "    Parent:= " + f + "Frame1.Panel1;",
                                "    Name:= '" + f + "Extra';",
                                "    Text := '';",
                                "    end;",
                                "",
                                "  " + f + "Frame1.Panel1.taborder:= 0;",
                                "  " + f + "Frame1.Button1.taborder:= 1;",
                                "  " + f + "Extra.taborder:= 2;",
                                "  " + f + "Frame1.taborder:= 3;",
                            }));
    // Two lines are compared, right after the form's own field: the frame and the added edit.
    // Inherited children must not show up between them.
    const Lines declared = {"    " + f + "Frame1 : TFrame1;", "    " + f + "Extra : TEdit;"};
    const auto form = std::find(unit.begin(), unit.end(), "    " + f + "Form1 : TForm;");
    EXPECT_THAT(Lines(form + 1, form + 3), ElementsAreArray(declared));
    // Inherited components are expected inside an inline frame, so they are no reason for a
    // warning there.
    EXPECT_TRUE(host.warnings.empty());
  }
}

// With no frame around them there is no object that could own these components already, so the
// unit has to create them and declare their fields like any others.
TEST(Frames, InheritedOutsideAFrameIsAnObjectAndWarnsOnce) {
  ScriptedHost host;
  const Lines unit =
      Convert({"inherited Form2: TForm2", "  inherited Button1: TButton [0]", "    Caption = 'x'",
               "  end", "  inherited Edit1: TEdit", "  end", "end"},
              host);
  // Read by position: this is the eighth line of the unit, and any line added to the unit's head
  // moves it.
  EXPECT_EQ(unit[7], "  TProc_Form2 = class");
  EXPECT_NE(std::find(unit.begin(), unit.end(), "  Button1 := TButton.create(Form2);"), unit.end());
  EXPECT_NE(std::find(unit.begin(), unit.end(), "    Button1 : TButton;"), unit.end());
  // Two components are inherited here and one warning is given, so it is tied to the form and not
  // to each component.
  EXPECT_EQ(host.warnings.size(), 1u);
}

TEST(DesignTimeProperties, DroppedOrCommented) {
  ScriptedHost host;
  const Lines body = Body(Convert(
      InForm({"object Edit1: TEdit", "  ExplicitLeft = 3", "  ExplicitTop = 4",
              "  ExplicitWidth = 5", "  ExplicitHeight = 6", "  DesignSize = (", "    328",
              "    57)", "  Numbers = (", "    1", "    -2", "    clRed)", "  Width = 7", "end"}),
      host));
  // Skips five lines: the "end;" of the form's block, the with line of Edit1, its Parent and Name,
  // and the empty Text an edit gets when the form sets none. The Explicit values and DesignSize
  // must vanish without a comment, while the unknown list Numbers is joined into one commented
  // line.
  EXPECT_THAT(Lines(body.begin() + 5, body.end()),
              ElementsAreArray(
                  Lines{"    { Numbers := (1 -2 clRed); }", "    Width := 7;", "    end;", ""}));
  // Belongs to Numbers alone; the properties that are dropped give no warning.
  EXPECT_EQ(host.warnings.size(), 1u);
}

}  // namespace
}  // namespace lumivex::testing

namespace lumivex::testing {
namespace {

// Components that repeat a name under another owner, and components without
// a name: each its own field, no owner with one name twice, one warning each.
TEST(ComponentNames, RepeatedOrMissingGetFieldsOfTheirOwn) {
  // The lines in present are looked for one by one, as whole lines anywhere in the unit, so their
  // order is not checked. The prefix is last and off by default, which lets most rows leave it
  // out.
  struct Case {
    const char* shows;
    Lines form;
    std::vector<std::string> present;
    bool field_prefix = false;
  };
  // The field and the Name property follow different rules. A field must be unique in the whole
  // class, so the second B becomes B_2, or B_3 when B_2 is taken. The Name need only be unique
  // under one owner: a B created with P2 or P as its owner keeps 'B', and only a second B of the
  // form itself is renamed to 'B_2'.
  const Case cases[] = {
      {"a band of the second page",
       {"object F: TForm", "object P1: TQRPage", "object B: TQRBand", "end", "end",
        "object P2: TQRPage", "object B: TQRBand", "object L: TQRLabel", "end", "end", "end",
        "end"},
       {"    B_2 : TQRBand;", "  B_2 := TQRBand.create(P2);", "  with B_2 do begin",
        "    Name:= 'B';", "    Parent:= B_2;"}},
      {"a second one of the form: another name",
       {"object F: TForm", "object B: TButton", "end", "object B: TButton", "end", "end"},
       {"  B_2 := TButton.create(F);", "    Name:= 'B_2';"}},
      {"a second one with the prefix",
       {"object F: TForm", "object B: TButton", "end", "object B: TButton", "end", "end"},
       {"    FB_2 : TButton;", "  FB_2 := TButton.create(FF);", "    Name:= 'FB_2';"},
       true},
      {"a generated field that another component has already",
       {"object F: TForm", "object B: TButton", "end", "object B_2: TButton", "end",
        "object P: TPanel", "object B: TButton", "end", "end", "end"},
       {"  B_3 := TButton.create(P);", "    Name:= 'B';"}},
      {"no name: created without one",
       {"object F: TForm", "object TButton", "Caption = 'x'", "end", "end"},
       {"    _Unnamed1 : TButton;", "  _Unnamed1 := TButton.create(F);",
        "  with _Unnamed1 do begin", "    Caption := 'x';"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    ScriptedHost host;
    // Makes all classes of the cases known, so the one warning counted below can only come from
    // the names.
    host.lists[2] = {"TQRPage", "TQRBand", "TQRLabel", "TButton", "TPanel"};
    host.options.field_prefix = c.field_prefix;
    const Lines unit = Convert(c.form, host);
    for (const std::string& line : c.present) {
      EXPECT_NE(std::find(unit.begin(), unit.end(), line), unit.end()) << line;
    }
    EXPECT_EQ(host.warnings.size(), 1u);
    // A generated field name such as _Unnamed1 must stay in the source: a Name line with it would
    // give the component a name that the form never had. The search is for any Name line that
    // holds it, not for one exact spelling.
    EXPECT_EQ(std::count_if(unit.begin(), unit.end(),
                            [](const std::string& l) {
                              return l.starts_with("    Name:= ") &&
                                     l.find("_Unnamed") != std::string::npos;
                            }),
              0);
  }
}

}  // namespace
}  // namespace lumivex::testing
