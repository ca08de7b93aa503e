// The conversion run: skeleton, property rules, components, classification,
// tab orders and malformed form text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "containers/dyn_array.h"
#include "engine/unit_name.h"
#include "scripted_host.h"
#include "unit_check.h"

namespace lumivex::testing {
namespace {

using ::testing::ElementsAreArray;

// The properties meet different rules: the form's Left and Top are dropped, Width becomes a
// statement and TextHeight a commented one.
const Lines kEmptyForm = {"object Form1: TForm1", "  Left = 10",       "  Top = 20",
                          "  Width = 300",        "  TextHeight = 13", "end"};

// Pins the unit line by line, with its empty lines and the trailing blank of the banner's title,
// so a change of layout shows here first. The form is declared and created as TForm although its
// text says TForm1. CreateNew makes it without reading a form resource, so the statements after it
// have to set it up.
TEST(Skeleton, FormWithoutComponentsGivesTheWholeUnit) {
  ScriptedHost host;
  const Lines expected = {
      "unit",
      "",
      "interface",
      "",
      "",
      "type",
      "",
      "  TProc_Form1 = class",
      "  private",
      "    procedure CreateForm1;",
      "  public",
      "    Form1 : TForm;",
      "    constructor Create;",
      "    destructor Destroy; override;",
      "  end;",
      "",
      "implementation",
      "",
      "constructor TProc_Form1.Create;",
      "begin",
      "  inherited Create;",
      "  CreateForm1;",
      "end;",
      "",
      "destructor TProc_Form1.Destroy;",
      "begin",
      "  Form1.free;",
      "  inherited Destroy;",
      "end;",
      "{************************************}",
      "{  Runtime Form Creation Procedure   } ",
      "{  Parsed From: C:\\FORMS\\UNIT1.DFM  }",
      "{************************************}",
      "",
      "Procedure TProc_Form1.CreateForm1;",
      "",
      "Begin",
      "  Form1 := TForm.CreateNew(Application);",
      "  with Form1 do begin",
      "    Width := 300;",
      "    { TextHeight := 13; }",
      "    end;",
      "",
      "end;",
      "",
      "end.",
  };
  EXPECT_THAT(Convert(kEmptyForm, host), ElementsAreArray(expected));
  // One question in all, with the proposed name in it. The form's own class TForm1 leads to no
  // question about the component lists.
  EXPECT_EQ(host.asked, Lines{"class name TProc_Form1"});
}

// No answer and an empty answer both keep the proposed name, which is TProc_ and the form's name,
// the field prefix included. A real answer such as TMine replaces the proposal whole, with no
// TProc_ before it.
TEST(Skeleton, ClassNameAnswers) {
  struct Case {
    std::optional<std::string> answer;
    bool field;
    std::string declared;
  };
  for (const Case& c : {Case{std::nullopt, false, "  TProc_Form1 = class"},
                        Case{std::string(), false, "  TProc_Form1 = class"},
                        Case{std::nullopt, true, "  TProc_FForm1 = class"},
                        Case{std::string("TMine"), false, "  TMine = class"}}) {
    SCOPED_TRACE(c.declared);
    ScriptedHost host;
    host.class_answer = c.answer;
    host.options.field_prefix = c.field;
    const Lines unit = Convert(kEmptyForm, host);
    // Index 7 is the class declaration in the layout that the skeleton test fixes; a line added
    // above it moves this index.
    EXPECT_EQ(unit[7], c.declared);
    // The host has to be told the name that the unit declares, also when the proposal was kept.
    EXPECT_EQ("  " + host.class_chosen + " = class", c.declared);
  }
}

// The prefix has to reach the declaration, the destructor, the creation and the with block
// together; a place that misses it would use an undeclared identifier.
TEST(Skeleton, FieldPrefixNamesTheFormEverywhere) {
  ScriptedHost host;
  host.options.field_prefix = true;
  const Lines unit = Convert(kEmptyForm, host);
  for (const char* line : {"    FForm1 : TForm;", "  FForm1.free;",
                           "  FForm1 := TForm.CreateNew(Application);", "  with FForm1 do begin"}) {
    EXPECT_NE(std::find(unit.begin(), unit.end(), line), unit.end()) << line;
  }
}

// Both runs share one host, so a component or line kept from the first conversion would show up in
// the second unit. The reference comes from a host that has seen no other form.
TEST(Skeleton, TwoRunsInARowLeaveOnlyTheSecondUnit) {
  ScriptedHost host;
  Convert({"object Other: TForm", "  Caption = 'x'", "end"}, host);
  const Lines second = Convert(kEmptyForm, host);
  const Lines fresh = [] {
    ScriptedHost h;
    return Convert(kEmptyForm, h);
  }();
  EXPECT_EQ(second, fresh);
}

// Each row is converted as the single property of a form. The body is then its statement, or
// nothing, followed by the end of the with block and an empty line.
TEST(PropertyRules, Table) {
  struct Case {
    std::string line;
    bool events, text_height;
    Lines expected;
  };
  // Names are compared whole: TopMargin, LeftAligned, TextHeightX and TabOrders merely begin like
  // a special property and stay plain statements. The first equals sign splits the line, so 'a=b'
  // keeps its own. A number loses its type letter, 1.5s giving 1.5, while the same text in quotes
  // and the identifier bks stay as they are. Binary data goes into (* *), because its own closing
  // brace would end a brace comment early.
  const Case cases[] = {
      {"Caption = 'a=b'", true, true, {"    Caption := 'a=b';"}},
      {"Font.Style = []", true, true, {"    Font.Style := [];"}},
      {"TextHeight = 13", true, true, {"    { TextHeight := 13; }"}},
      {"TextHeight = 13", true, false, {}},
      {"OnClick = Button1Click", true, true, {"    { OnClick := Button1Click; }"}},
      {"OnClick = Button1Click", false, true, {"    OnClick := Button1Click;"}},
      {"TopMargin = 3", true, true, {"    TopMargin := 3;"}},
      {"LeftAligned = True", true, true, {"    LeftAligned := True;"}},
      {"TextHeightX = 1", true, true, {"    TextHeightX := 1;"}},
      {"Left = 5", true, true, {}},
      {"Top = 5", true, true, {}},
      {"TabOrders = 3", true, true, {"    TabOrders := 3;"}},
      {"Caption = 'a'#0'\xff\x80'", true, true, {"    Caption := 'a'#0'\xff\x80';"}},
      // Values that would not compile as they stand.
      {"Items.Strings = ()", true, true, {}},
      {"Data = {0102}", true, true, {"    (* Data := {0102}; *)"}},
      {"Value = 1.5s", true, true, {"    Value := 1.5;"}},
      {"Value = 2.5c", true, true, {"    Value := 2.5;"}},
      {"When = 39836.6614283102d", true, true, {"    When := 39836.6614283102;"}},
      {"Tiny = -1.0E-20s", true, true, {"    Tiny := -1.0E-20;"}},
      {"Caption = '1.5s'", true, true, {"    Caption := '1.5s';"}},
      {"Kind = bks", true, true, {"    Kind := bks;"}},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    host.options.events_commented = c.events;
    host.options.text_height_commented = c.text_height;
    Lines expected = c.expected;
    expected.insert(expected.end(), {"    end;", ""});
    EXPECT_THAT(Body(Convert({"object Form1: TForm1", "  " + c.line, "end"}, host)),
                ElementsAreArray(expected))
        << c.line;
  }
}

// Short binary data stands on its property line, where its braces would open
// a comment: each value is a comment and a remark with its component and line.
TEST(PropertyRules, ShortBinaryValuesAreNamedWhereTheyStand) {
  // The lines in the warnings count from zero: the object line is 0, Tag stands on 1 and the two
  // values of Panel1 on 3 and 4. Empty braces give a warning too, and a nested property is named
  // with its whole path.
  ScriptedHost host;
  Convert({"object Form1: TForm1", "  Tag = {01}", "  object Panel1: TPanel", "    Data = {0102}",
           "    Extra.Data = {}", "  end", "end"},
          host);
  EXPECT_THAT(host.warnings,
              ElementsAreArray<std::string>(
                  {"The binary value Tag of Form1 is short enough to stand on its property line; "
                   "it was left as a comment.",
                   "The binary value Data of Panel1 is short enough to stand on its property "
                   "line; it was left as a comment.",
                   "The binary value Extra.Data of Panel1 is short enough to stand on its "
                   "property line; it was left as a comment."}));
  EXPECT_THAT(host.warning_lines, ElementsAreArray({1, 3, 4}));
}

// A form that inherits from another is told once, by the first inherited
// component or the form itself, with its line.
TEST(PropertyRules, AnInheritedFormIsToldByItsFirstInheritedComponent) {
  struct Case {
    Lines form;
    std::string warning;
    int line;
  };
  const std::string rest =
      " is inherited: this form inherits from another form, and components of the ancestor form "
      "that it does not mention are not created.";
  const Case cases[] = {
      {{"inherited Form1: TForm1", "  inherited Panel1: TPanel", "  end", "end"},
       "The form Form1" + rest,
       0},
      {{"object Form1: TForm1", "  object Label1: TLabel", "  end", "  inherited Panel1: TPanel",
        "  end", "  inherited Panel2: TPanel", "  end", "end"},
       "Panel1" + rest,
       3},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    Convert(c.form, host);
    EXPECT_THAT(host.warnings, ElementsAreArray({c.warning})) << c.form[0];
    EXPECT_THAT(host.warning_lines, ElementsAreArray({c.line})) << c.form[0];
  }
}

TEST(PropertyRules, LongLinesAreNotCut) {
  ScriptedHost host;
  // 400 characters are well past the 255 that a length byte can express, so a buffer of that kind
  // would cut the caption.
  const std::string caption = "Caption = '" + std::string(400, 'x') + "'";
  const Lines body = Body(Convert({"object Form1: TForm1", "  " + caption, "end"}, host));
  EXPECT_EQ(body[0], "    Caption := '" + std::string(400, 'x') + "';");
}

// Events are told by the property's last part and by the value: a handler,
// not a Boolean, string or number.
TEST(PropertyRules, EventsByNameAndValue) {
  struct Case {
    const char* shows;
    std::string line;
    bool event;
  };
  // On, Before or After counts when a capital letter follows it in the last part of the name, and
  // the value has to be an identifier, dotted or not. So Onion fails by its small letter, OnTop =
  // TRUE by its value, and OnPanel.Caption because its last part is Caption.
  const Case cases[] = {
      {"an On event", "OnClick = Button1Click", true},
      {"a Before event", "BeforeOpen = Query1BeforeOpen", true},
      {"an After event", "AfterScroll = Table1AfterScroll", true},
      {"the last part of a nested property", "Properties.OnChange = Edit1Change", true},
      {"a handler of another module", "OnClick = DataModule1.Button1Click", true},
      {"a handler with underscores and digits", "OnKeyDown = _Key2_Down", true},
      {"On before a small letter", "Onion = 3", false},
      {"On before a small letter, set to True", "OnlyDigits = True", false},
      {"On before a small letter, set to False", "Online = False", false},
      {"a string after On and a capital", "OnCaption = 'x'", false},
      {"True in any case after On and a capital", "OnTop = TRUE", false},
      {"false in any case after Before and a capital", "BeforeAll = false", false},
      {"a number after After and a capital", "AfterDelay = 20", false},
      {"a set after On and a capital", "OnKeys = [ssShift]", false},
      {"a value that begins with a digit (no value at all)", "OnX = 2Click", false},
      {"On alone", "On = Button1Click", false},
      {"After before a small letter", "Afterwards = Button1Click", false},
      {"On in a part that is not the last", "OnPanel.Caption = Label1", false},
  };
  for (const Case& c : cases) {
    // Each row runs with events commented and with events as code: an event has to change between
    // the two, anything else has to come out the same.
    for (const bool commented : {true, false}) {
      ScriptedHost host;
      host.options.events_commented = commented;
      std::string statement = c.line;
      // Makes the Pascal statement from the form line by putting a colon before the first equals
      // sign: "OnClick = Button1Click" becomes "OnClick := Button1Click".
      statement.insert(statement.find('='), ":");
      statement += ";";
      // A value that is no value of a form file is a comment too.
      const bool comment = (c.event && commented) || c.line.find("2Click") != std::string::npos;
      const std::string expected = "    " + (comment ? "{ " + statement + " }" : statement);
      EXPECT_EQ(Body(Convert({"object Form1: TForm1", "  " + c.line, "end"}, host))[0], expected)
          << c.shows << (commented ? ", events commented" : ", events as code");
    }
  }
}

// Covers two levels of nesting, a component without a Parent, and tab orders that differ from the
// order of the text: Panel1 has 1, Button1 inside it has 0 and the later Edit1 has 0. The Left and
// Top of Timer1 are merely its place in the designer, as it is not visible at run time.
const Lines kNested = {"object Form1: TForm1",
                       "  Left = 1",
                       "  object Panel1: TPanel",
                       "    Left = 8",
                       "    Top = 9",
                       "    TabOrder = 1",
                       "    object Label1: TLabel",
                       "      Caption = 'Hi'",
                       "    end",
                       "    object Button1: TButton",
                       "      TabOrder = 0",
                       "    end",
                       "  end",
                       "  object Timer1: TTimer",
                       "    Left = 4",
                       "    Top = 4",
                       "  end",
                       "  object Edit1: TEdit",
                       "    TabOrder = 0",
                       "  end",
                       "end"};

// Follows the components through the places where they appear in the unit: field declaration,
// create statement, with block and, for some, the tab orders at the end.
TEST(Components, DeclarationsCreationAndBlocks) {
  ScriptedHost host;
  const Lines unit = Convert(kNested, host);
  const auto at = [&unit](const std::string& line) {
    return static_cast<std::size_t>(std::find(unit.begin(), unit.end(), line) - unit.begin());
  };
  // Declarations and create statements in form-text order, after the form's.
  const auto decl = at("    Form1 : TForm;");
  EXPECT_EQ(unit[decl + 1], "    Panel1 : TPanel;");
  EXPECT_EQ(unit[decl + 2], "    Label1 : TLabel;");
  EXPECT_EQ(unit[decl + 3], "    Button1 : TButton;");
  EXPECT_EQ(unit[decl + 4], "    Timer1 : TTimer;");
  EXPECT_EQ(unit[decl + 5], "    Edit1 : TEdit;");
  // Form1 is the owner in these statements, even for Label1 inside Panel1; the nesting is
  // expressed later by Parent. The offsets also require that no other line stands between the
  // create statements.
  const auto create = at("  Form1 := TForm.CreateNew(Application);");
  EXPECT_EQ(unit[create + 1], "  Panel1 := TPanel.create(Form1);");
  EXPECT_EQ(unit[create + 2], "  Label1 := TLabel.create(Form1);");
  EXPECT_EQ(unit[create + 5], "  Edit1 := TEdit.create(Form1);");
  // Within a block Parent comes first, then Name, then the stored properties. An empty Caption or
  // Text after Name removes the copied name where the form stores none, while Label1 simply sets
  // 'Hi'. Timer1 gets no Parent, Left or Top. The tab orders wait until the blocks have given the
  // controls their parents. Equal values keep the order of the text, so Button1 stands before
  // Edit1, and Panel1 with 1 comes last.
  EXPECT_THAT(Body(unit), ElementsAreArray(Lines{
                              "    end;",
                              "  with Panel1 do begin",
                              "    Parent:= Form1;",
                              "    Name:= 'Panel1';",
                              "    Caption := '';",  // Name copied it: the form has none
                              "    Left := 8;",
                              "    Top := 9;",
                              "    end;",
                              "  with Label1 do begin",
                              "    Parent:= Panel1;",
                              "    Name:= 'Label1';",
                              "    Caption := 'Hi';",
                              "    end;",
                              "  with Button1 do begin",
                              "    Parent:= Panel1;",
                              "    Name:= 'Button1';",
                              "    Caption := '';",
                              "    end;",
                              "  with Timer1 do begin",
                              "    Name:= 'Timer1';",
                              "    end;",
                              "  with Edit1 do begin",
                              "    Parent:= Form1;",
                              "    Name:= 'Edit1';",
                              "    Text := '';",
                              "    end;",
                              "",
                              "  Button1.taborder:= 0;",
                              "  Edit1.taborder:= 0;",
                              "  Panel1.taborder:= 1;",
                          }));
}

TEST(Components, FieldPrefixAndLongNames) {
  ScriptedHost host;
  host.options.field_prefix = true;
  // With the prefix the name has 71 characters. It must appear whole in each statement and in the
  // string given to Name, since a shortened one would not match its declaration.
  const std::string long_name(70, 'N');
  const Lines unit = Convert({"object Form1: TForm1", "  object " + long_name + ": TButton",
                              "    TabOrder = 2", "  end", "end"},
                             host);
  const std::string name = "F" + long_name;
  for (const std::string& line :
       Lines{"    " + name + " : TButton;", "  " + name + " := TButton.create(FForm1);",
             "  with " + name + " do begin", "    Parent:= FForm1;", "    Name:= '" + name + "';",
             "  " + name + ".taborder:= 2;"}) {
    EXPECT_NE(std::find(unit.begin(), unit.end(), line), unit.end()) << line;
  }
}

// The object line of Edit1 already closes the block of Panel1, because with blocks stand one after
// another and are not nested. The end line of Panel1 that comes later must then write nothing, or
// the Pascal would have one end too many.
TEST(Components, TwoObjectLinesInARowWriteOneEnd) {
  ScriptedHost host;
  const Lines body = Body(Convert({"object Form1: TForm1", "  object Panel1: TPanel",
                                   "    object Edit1: TEdit", "    end", "  end", "end"},
                                  host));
  EXPECT_THAT(body,
              ElementsAreArray(Lines{"    end;", "  with Panel1 do begin", "    Parent:= Form1;",
                                     "    Name:= 'Panel1';", "    Caption := '';", "    end;",
                                     "  with Edit1 do begin", "    Parent:= Panel1;",
                                     "    Name:= 'Edit1';", "    Text := '';", "    end;", ""}));
}

TEST(Classification, ListsDialogAndOptions) {
  // The columns after parent_left_top are the expected results; list_grown is the index of the
  // list that takes in the class.
  struct Case {
    std::string class_name;
    std::optional<ClassList> answer;  // the Add Component dialog, if asked
    bool parent_left_top;
    bool asked, parent, left_top;
    int list_grown;  // -1: none
  };
  // Known classes are settled by their list without a question. The match minds letter case, so
  // tbutton is asked about. For an unknown class without an answer the option parent_left_top
  // decides. An answer overrules the option both ways: Components drops Parent and Left although
  // the option is on, and Controls writes them although it is off.
  const Case cases[] = {
      {"TButton", std::nullopt, true, false, true, true, -1},
      {"TLabel", std::nullopt, true, false, true, true, -1},
      {"TTimer", std::nullopt, true, false, false, false, -1},
      {"tbutton", std::nullopt, true, true, true, true, -1},
      {"TFoo", std::nullopt, true, true, true, true, -1},
      {"TFoo", std::nullopt, false, true, false, false, -1},
      {"TFoo", ClassList::Components, true, true, false, false, 0},
      {"TFoo", ClassList::Controls, false, true, true, true, 1},
      {"TFoo", ClassList::WinControls, false, true, true, true, 2},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    host.options.parent_left_top = c.parent_left_top;
    if (c.answer) host.add_answers[c.class_name] = *c.answer;
    // The lists already hold classes before the run, so growth has to be measured against the
    // sizes taken here.
    const auto sizes = std::array{host.lists[0].size(), host.lists[1].size(), host.lists[2].size()};
    const Lines body = Body(Convert(
        {"object Form1: TForm1", "  object X: " + c.class_name, "    Left = 3", "  end", "end"},
        host));
    SCOPED_TRACE(c.class_name + " answer " +
                 std::to_string(c.answer ? static_cast<int>(*c.answer) : -1));
    // The first question is the one for the class name, so a second one means that the dialog was
    // shown.
    const bool asked = host.asked.size() == 2;
    EXPECT_EQ(asked, c.asked);
    if (asked) {
      EXPECT_EQ(host.asked[1], "Do you want to add " + c.class_name + " to the default list?");
    }
    EXPECT_EQ(body[2] == "    Parent:= Form1;", c.parent);
    EXPECT_EQ(std::find(body.begin(), body.end(), "    Left := 3;") != body.end(), c.left_top);
    for (std::size_t l = 0; l < 3; ++l) {
      // An answered class joins the chosen list once and leaves the other two as they were;
      // without an answer no list grows.
      EXPECT_EQ(host.lists[l].size(), sizes[l] + (static_cast<int>(l) == c.list_grown ? 1 : 0));
    }
  }
}

// TBoth stands in the first and the last list. The first one wins, so A counts as a component and
// its block goes straight to Name, without a Parent. TNew is asked about for B, added to the
// second list and found there for C.
TEST(Classification, FirstListWinsAndAddedClassIsNotAskedAgain) {
  ScriptedHost host;
  host.lists[0].push_back("TBoth");
  host.lists[2].push_back("TBoth");
  host.add_answers["TNew"] = ClassList::Controls;
  const Lines body = Body(Convert({"object Form1: TForm1", "  object A: TBoth", "  end",
                                   "  object B: TNew", "  end", "  object C: TNew", "  end", "end"},
                                  host));
  EXPECT_EQ(host.asked.size(), 2u);  // the class name, then TNew once
  EXPECT_EQ(body[1], "  with A do begin");
  EXPECT_EQ(body[2], "    Name:= 'A';");
  EXPECT_EQ(host.lists[1].back(), "TNew");
}

// The tab orders are sorted as one list over all parents. From P1 with 1, X, P2 and Y with 0 and A
// with -1 comes A first, then X, P2 and Y in the order of the text, then P1. An unstable sort
// could exchange the three equal ones.
TEST(TabOrders, SortedAscendingAndStableAcrossParents) {
  ScriptedHost host;
  const Lines unit = Convert(
      {"object Form1: TForm1", "  object P1: TPanel", "    TabOrder = 1", "    object X: TEdit",
       "      TabOrder = 0", "    end", "  end", "  object P2: TPanel", "    TabOrder = 0",
       "    object Y: TEdit", "      TabOrder = 0", "    end", "  end", "  object A: TEdit",
       "    TabOrder = -1", "  end", "end"},
      host);
  // The unit closes with three lines: the end of the procedure, an empty line and the end of the
  // unit. The five statements stand directly before them.
  const Lines tail(unit.end() - 8, unit.end() - 3);
  EXPECT_THAT(
      tail, ElementsAreArray(Lines{"  A.taborder:= -1;", "  X.taborder:= 0;", "  P2.taborder:= 0;",
                                   "  Y.taborder:= 0;", "  P1.taborder:= 1;"}));
}

// A tab-order statement names its component whole, however long its name or
// frame path; the order stays stable.
TEST(TabOrders, NameTheWholeComponent) {
  // The lengths lie on both sides of the step from 63 to 64, and at 255. The frame path has 40 + 1
  // + 40 = 81 characters, so it is longer than either name in it.
  const std::string n63(63, 'A'), n64(64, 'B'), n255(255, 'C'), frame(40, 'F'), child(40, 'K');
  struct Case {
    const char* shows;
    bool field;
    Lines form;
    Lines statements;
  };
  const Case cases[] = {
      {"a name of 63 characters",
       false,
       {"object " + n63 + ": TEdit", "  TabOrder = 0", "end"},
       {"  " + n63 + ".taborder:= 0;"}},
      {"a name of 64 characters",
       false,
       {"object " + n64 + ": TEdit", "  TabOrder = 0", "end"},
       {"  " + n64 + ".taborder:= 0;"}},
      {"a name of 255 characters, the longest a form file holds",
       false,
       {"object " + n255 + ": TEdit", "  TabOrder = 0", "end"},
       {"  " + n255 + ".taborder:= 0;"}},
      {"a long name with the field prefix",
       true,
       {"object " + n64 + ": TEdit", "  TabOrder = 0", "end"},
       {"  F" + n64 + ".taborder:= 0;"}},
      {"a path of 81 characters through an inline frame",
       false,
       {"inline " + frame + ": TFrame1", "  inherited " + child + ": TEdit", "    TabOrder = 0",
        "  end", "end"},
       {"  " + frame + "." + child + ".taborder:= 0;"}},
      {"long names sorted ascending and stable",
       false,
       {"object " + n255 + ": TEdit", "  TabOrder = 1", "end", "object " + n64 + ": TEdit",
        "  TabOrder = 0", "end", "object " + n63 + ": TEdit", "  TabOrder = 0", "end"},
       {"  " + n64 + ".taborder:= 0;", "  " + n63 + ".taborder:= 0;",
        "  " + n255 + ".taborder:= 1;"}},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    host.options.field_prefix = c.field;
    // Makes the frame's class a known windowed control, so that it brings no question.
    host.lists[2].push_back("TFrame1");
    Lines statements;
    // Picks the tab-order statements out of the whole unit, so a case checks their text and order
    // but not the lines around them.
    for (const std::string& line : Convert(InForm(c.form), host)) {
      if (line.find(".taborder:= ") != std::string::npos) statements.push_back(line);
    }
    EXPECT_THAT(statements, ElementsAreArray(c.statements)) << c.shows;
  }
}

// Broken text has to end in an EConversionError. A part of the message is compared, which leaves
// the rest of its wording free. An exception of another type is not caught here and fails the
// test.
TEST(MalformedText, EndsWithAClearMessage) {
  struct Case {
    Lines text;
    std::string message;
  };
  // 99999999999 is made of digits but exceeds 32 bits, so it fails like x1. A list or data block
  // left open is reported as never closed, even though an end line follows it.
  const Case cases[] = {
      {{}, "The form text is empty."},
      {{"  Caption = 'x'", "end"}, "does not begin with the form's object line"},
      {{"object Form1", "end"}, "does not begin with the form's object line"},
      {{"object Form1: TForm1", "  object B: TButton", "    TabOrder = x1", "  end", "end"},
       "'x1' is not a valid integer value"},
      {{"object Form1: TForm1", "  object B: TButton", "    TabOrder = 99999999999", "  end",
        "end"},
       "is not a valid integer value"},
      {{"object Form1: TForm1", "  object B: TButton", "  end"}, "an \"end\" is missing"},
      {{"object Form1: TForm1", "end", "end"}, "stands after the end of the form"},
      {{"object Form1: TForm1", "  Items.Strings = (", "    'a'", "end"}, "is never closed"},
      {{"object Form1: TForm1", "  Data = {", "    0102", "end"}, "is never closed"},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    try {
      Convert(c.text, host);
      // Reached when Convert returns normally. It records the failure without throwing, so the
      // remaining cases still run.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EConversionError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// A quoted string or a row of hexadecimal digits has a meaning inside an open list or data block.
// Here no value is open, so both lines are passed over and the Caption between them comes out as
// usual.
TEST(MalformedText, StrayLinesOutsideValuesWriteNothing) {
  ScriptedHost host;
  const Lines body = Body(
      Convert({"object Form1: TForm1", "  'stray'", "  Caption = 'x'", "    0A0B", "end"}, host));
  EXPECT_THAT(body, ElementsAreArray(Lines{"    Caption := 'x';", "    end;", ""}));
}

}  // namespace
}  // namespace lumivex::testing

namespace lumivex::testing {
namespace {

// Puts the values that need mending into one form: binary data with and without content, an empty
// list, and numbers with the type letters s, c and d. CheckCreateForm1 returns its findings as
// text, so an empty string means that it found nothing.
TEST(PascalMends, EveryStatementOfTheFixtureIsPascal) {
  ScriptedHost host;
  const Lines unit =
      Convert({"object Form1: TForm1", "  object Image1: TImage", "    Picture.Data = {0A0B}",
               "    Glyph.Data = {}", "  end", "  object ListBox1: TListBox",
               "    Items.Strings = ()", "    Tag = 3", "  end", "  object T: TTimer",
               "    Ratio = 0.25s", "    Cost = 12.5c", "    Stamp = 45000.5d", "  end", "end"},
              host);
  EXPECT_EQ(CheckCreateForm1(unit), "");
  EXPECT_EQ(host.warnings.size(), 2u);  // one for each short binary value
}

// No brace inside the text of a comment the unit writes can end it early or
// open a nested one.
TEST(BraceComments, BracesInsideBecomeParentheses) {
  struct Case {
    const char* shows;
    Lines form;
    std::string source, expected;
  };
  // The usual path, for the cases whose braces come from the form text; the last case puts the
  // braces into the path instead.
  const std::string source = "C:\\FORMS\\UNIT1.DFM";
  // A list of several lines is joined with blanks into one comment. A single item that is not a
  // string, such as 12, turns the whole list into a comment, and so does a name like Names, which
  // has no object before a dot. As the text is not executed there, 'a}b' can become 'a)b' without
  // changing what the program does.
  const Case cases[] = {
      {"a list with an item that is not a string",
       {"  Mixed = (", "    12", "    'a}b')"},
       source,
       "    { Mixed := (12 'a)b'); }"},
      {"a list with no object to add to",
       {"  Names = (", "    'x}y'", "    '{z')"},
       source,
       "    { Names := ('x)y' '(z'); }"},
      {"a form file path in the banner",
       {"  Tag = 1"},
       "C:\\{x}\\UNIT1.DFM",
       "{  Parsed From: C:\\(x)\\UNIT1.DFM  }"},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    Lines text = {"object Form1: TForm1"};
    text.insert(text.end(), c.form.begin(), c.form.end());
    text.push_back("end");
    const Lines unit = Convert(text, host, std::nullopt, c.source);
    EXPECT_NE(std::find(unit.begin(), unit.end(), c.expected), unit.end()) << c.shows;
    EXPECT_EQ(CheckCreateForm1(unit), "") << c.shows;
  }
}

// The name of the unit comes from the file it is saved to, cut at the last
// full stop, and must be identifiers that are no reserved words, joined by
// full stops.
TEST(UnitNames, FromTheFileNameAndChecked) {
  // name is what remains after the extension is cut, even when it cannot serve as a unit name;
  // valid tells whether it can.
  struct Case {
    const char* shows;
    std::string file, name;
    bool valid;
  };
  // Form.Main.pas loses its last part alone, .pas leaves an empty name, and Unit1 has nothing to
  // cut. The parts between full stops are then judged one by one: Form.End fails by its reserved
  // second part and Form..Main by its empty one.
  const Case cases[] = {
      {"a three-letter extension", "MyUnit.pas", "MyUnit", true},
      {"a two-letter extension", "MyUnit.pp", "MyUnit", true},
      {"a short name and extension", "a.pa", "a", true},
      {"no extension", "Unit1", "Unit1", true},
      {"underscores and digits", "_unit_2.pas", "_unit_2", true},
      {"a blank and a leading digit", "1-my form.pas", "1-my form", false},
      {"only the last extension goes: a dotted name", "Form.Main.pas", "Form.Main", true},
      {"a dotted name with a reserved part", "Form.End.pas", "Form.End", false},
      {"a dotted name with an empty part", "Form..Main.pas", "Form..Main", false},
      {"nothing before the extension", ".pas", "", false},
      {"a reserved word", "begin.pas", "begin", false},
      {"a reserved word in another letter case", "Interface.pas", "Interface", false},
      {"a letter outside ASCII", "\xc4nderung.pas", "\xc4nderung", false},
  };
  for (const Case& c : cases) {
    // Cutting and judging are separate calls, so an unusable name is returned as it stands and not
    // repaired.
    EXPECT_EQ(UnitNameFromFileName(c.file), c.name) << c.shows;
    EXPECT_EQ(IsPascalUnitName(c.name), c.valid) << c.shows;
  }
}

// Every reserved word in any letter case, from two letters to fourteen, and
// the words that are nearly one.
TEST(UnitNames, ReservedWordsInAnyCaseAndNothingElse) {
  // The test keeps its own copy of the words, so one that is dropped from the tested code fails
  // here.
  const std::string_view reserved[] = {"and",
                                       "array",
                                       "as",
                                       "asm",
                                       "begin",
                                       "case",
                                       "class",
                                       "const",
                                       "constructor",
                                       "destructor",
                                       "dispinterface",
                                       "div",
                                       "do",
                                       "downto",
                                       "else",
                                       "end",
                                       "except",
                                       "exports",
                                       "file",
                                       "finalization",
                                       "finally",
                                       "for",
                                       "function",
                                       "goto",
                                       "if",
                                       "implementation",
                                       "in",
                                       "inherited",
                                       "initialization",
                                       "inline",
                                       "interface",
                                       "is",
                                       "label",
                                       "library",
                                       "mod",
                                       "nil",
                                       "not",
                                       "object",
                                       "of",
                                       "or",
                                       "packed",
                                       "procedure",
                                       "program",
                                       "property",
                                       "raise",
                                       "record",
                                       "repeat",
                                       "resourcestring",
                                       "self",
                                       "set",
                                       "shl",
                                       "shr",
                                       "string",
                                       "then",
                                       "threadvar",
                                       "to",
                                       "try",
                                       "type",
                                       "unit",
                                       "until",
                                       "uses",
                                       "var",
                                       "while",
                                       "with",
                                       "xor"};
  for (const std::string_view word : reserved) {
    std::string upper(word), mixed(word);
    // toupper is undefined for a negative char, hence the way through unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Gives the form with a capital first letter, as in Begin.
    mixed[0] = upper[0];
    for (const std::string& spelled : {std::string(word), upper, mixed}) {
      EXPECT_TRUE(IsReservedWord(spelled)) << spelled;
      // A reserved word consists of letters like any name, so a check of the characters alone
      // would let it pass as an identifier.
      EXPECT_FALSE(IsPascalIdentifier(spelled)) << spelled;
    }
    // One letter more or less, a digit or an underscore: a name.
    for (const std::string& near :
         {std::string(word) + "s", std::string(word.substr(1)), std::string(word) + "1",
          "_" + std::string(word), std::string(word.substr(0, word.size() - 1))}) {
      // A changed word can be another reserved one: asm without its last letter is as, and for
      // without its first is or. Such a word proves nothing about near misses.
      if (std::find(std::begin(reserved), std::end(reserved), near) != std::end(reserved)) {
        continue;  // "in" and "inline", "do" and "downto" are both reserved
      }
      EXPECT_FALSE(IsReservedWord(near)) << near;
    }
  }
  // These include names shorter than the shortest reserved word, names longer than the longest,
  // such as implementations with fifteen letters, and "end" with a blank or a full stop in it.
  for (const char* name : {"", "a", "x", "en", "ends", "Create", "Items", "TabOrder", "_4C",
                           "implementations", "resourcestrings", "Button1", "e nd", "end."}) {
    EXPECT_FALSE(IsReservedWord(name)) << name;
  }
}

// A menu item belongs to its menu and not to a Parent, so its block opens with an Add statement
// instead. An item directly under a menu goes through Items, as in MainMenu1.Items.Add(File1),
// while an item under another item is added to that one, as in File1.Add(Open1).
TEST(Menus, ItemsAreAddedToTheirMenuAndHaveNoParent) {
  // With the field prefix both names in an Add statement have to change, that of the menu or upper
  // item and that of the added item.
  for (bool field : {false, true}) {
    ScriptedHost host;
    host.options.field_prefix = field;
    // The menu classes are known components here, so they bring no question, and the menus
    // themselves get no Parent either.
    host.lists[0].insert(host.lists[0].end(), {"TMainMenu", "TPopupMenu", "TMenuItem"});
    host.lists[1].push_back("TMenuItem");  // listed as a control too: still no Parent
    const std::string f = field ? "F" : "";
    const Lines unit = Convert(
        {"object Form1: TForm1", "  object MainMenu1: TMainMenu", "    object File1: TMenuItem",
         "      Caption = '&File'", "      object Open1: TMenuItem", "        Caption = '&Open'",
         "        OnClick = Open1Click", "      end", "    end", "  end",
         "  object Popup1: TPopupMenu", "    object Cut1: TMenuItem", "      Caption = 'Cu&t'",
         "    end", "  end", "end"},
        host);
    // Blocks follow the order of the text, so File1 is added to the menu before Open1 is added to
    // File1. The Name of a menu is not followed by an empty Caption, unlike that of a panel or
    // button.
    EXPECT_THAT(Body(unit),
                ElementsAreArray(Lines{"    end;",
                                       "  with " + f + "MainMenu1 do begin",
                                       "    Name:= '" + f + "MainMenu1';",
                                       "    end;",
                                       "  with " + f + "File1 do begin",
                                       "    " + f + "MainMenu1.Items.Add(" + f + "File1);",
                                       "    Name:= '" + f + "File1';",
                                       "    Caption := '&File';",
                                       "    end;",
                                       "  with " + f + "Open1 do begin",
                                       "    " + f + "File1.Add(" + f + "Open1);",
                                       "    Name:= '" + f + "Open1';",
                                       "    Caption := '&Open';",
                                       "    { OnClick := Open1Click; }",
                                       "    end;",
                                       "  with " + f + "Popup1 do begin",
                                       "    Name:= '" + f + "Popup1';",
                                       "    end;",
                                       "  with " + f + "Cut1 do begin",
                                       "    " + f + "Popup1.Items.Add(" + f + "Cut1);",
                                       "    Name:= '" + f + "Cut1';",
                                       "    Caption := 'Cu&t';",
                                       "    end;",
                                       ""}));
    // The form owns the items, even one nested in another item. Owner and place in the menu are
    // separate, and the owner is what frees them.
    EXPECT_TRUE(std::find(unit.begin(), unit.end(),
                          "  " + f + "Open1 := TMenuItem.create(" + f + "Form1);") != unit.end());
  }
}

}  // namespace
}  // namespace lumivex::testing
