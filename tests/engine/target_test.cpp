// Units for a target library: the table's rows, the uses clause mapped and
// completed, the properties commented or renamed, and the statement check's
// one directive.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/statement_check.h"
#include "engine/target_table.h"
#include "scripted_host.h"
#include "unit_check.h"

namespace lumivex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Follows a target table from its text to the finished unit. The first tests read rows and query
// TargetTable directly for units, properties and needed units; the later ones hand the table to
// Convert through a host and compare the uses clause, the body and the warnings. Most of them
// build on the text below, and its line numbers show up in expectations: OldCreateOrder is in row
// t.dat:15, counted with the comment and the blank line. A row inserted above it therefore changes
// a test further down.
constexpr const char* kTable =
    "# a table of a few rows\n"
    "uses Windows = LCLIntf, LCLType\r\n"
    "uses Messages = LMessages\n"
    "uses SysUtils\n"
    "uses DBTables =\n"
    "uses Samples.Spin = Spin\n"
    "scope Vcl\n"
    "scope System\n"
    "need Classes\n"
    "need Forms\n"
    "class TButton = StdCtrls\n"
    "class TPanel = ExtCtrls\n"
    "class TImageList = Controls, ImgList\n"
    "\n"
    "property TForm OldCreateOrder\n"
    "property * Ctl3D\n"
    "property * BevelInner\n"
    "property TPanel BevelInner = BevelInner\n"
    "property * Explicit*\n"
    "property * ExplicitTop = Top\n"
    "property * Padding.*\n"
    "property * AlignWithMargins\n"
    "property * Margins.* = BorderSpacing.* if AlignWithMargins\n"
    "set * AlignWithMargins = BorderSpacing.Left 3\n"
    "set * AlignWithMargins = BorderSpacing.Top 3\n"
    "set TPanel AlignWithMargins = BorderSpacing.Top -0\n";

TargetTable Table(const std::string& more = "") {
  TargetTable table;
  table.Read(kTable, "t.dat");
  if (!more.empty()) table.Read(more, "user.txt");
  return table;
}

TEST(TargetTable, MapsUnitsOfTheClause) {
  using Fate = TargetTable::UnitFate;
  struct Case {
    const char* unit;
    Fate fate;
    std::vector<std::string> units;
  };
  // Vcl.Samples.Spin has no row under its full name; Vcl is a scope, so the bare Samples.Spin is
  // looked up and gives Spin. A scoped name that matches no row, needed unit or class unit is
  // dropped, while an unscoped one such as MyUnit is kept. "uses SysUtils" without "=" keeps the
  // unit, whereas "uses DBTables =" with nothing behind it drops it.
  const Case cases[] = {
      {"Windows", Fate::Mapped, {"LCLIntf", "LCLType"}},
      {"WINDOWS", Fate::Mapped, {"LCLIntf", "LCLType"}},  // letter case does not count
      {"Winapi.Windows", Fate::Kept, {}},                 // Winapi is no scope of this table
      {"Messages", Fate::Mapped, {"LMessages"}},
      {"SysUtils", Fate::Kept, {}},
      {"System.SysUtils", Fate::Mapped, {"SysUtils"}},
      {"Vcl.Forms", Fate::Mapped, {"Forms"}},        // a needed unit: the library has it
      {"Vcl.StdCtrls", Fate::Mapped, {"StdCtrls"}},  // the unit of a class row
      {"Vcl.ImgList", Fate::Mapped, {"ImgList"}},    // the second unit of a class row
      {"Vcl.Samples.Spin", Fate::Mapped, {"Spin"}},  // the bare name has a row
      {"Vcl.Imaging.pngimage", Fate::Dropped, {}},   // a scoped unit the library lacks
      {"System.Generics.Collections", Fate::Dropped, {}},
      {"DBTables", Fate::Dropped, {}},
      {"MyUnit", Fate::Kept, {}},  // the project's own
      {"My.Unit", Fate::Kept, {}},
  };
  const TargetTable table = Table();
  for (const Case& c : cases) {
    const TargetTable::UnitMapping m = table.MapUnit(c.unit);
    EXPECT_EQ(m.fate, c.fate) << c.unit;
    EXPECT_EQ(m.units, c.units) << c.unit;
  }
}

TEST(TargetTable, FindsTheRuleOfAProperty) {
  struct Case {
    const char* class_name;
    const char* name;
    const char* rule;  // the row's class and name, "" for none
  };
  // Two preferences settle which of several matching rows counts: the class before "*", and a
  // whole name before a pattern. ExplicitTop matches both Explicit* and its own row and gets the
  // latter; ExplicitLeft is left with the pattern. The expected text has the row's spelling, so a
  // query for tpanel still answers TPanel.
  const Case cases[] = {
      {"TForm", "OldCreateOrder", "TForm OldCreateOrder"},
      {"TButton", "OldCreateOrder", ""},
      {"TPanel", "BevelInner", "TPanel BevelInner"},  // the class's row wins over "*"
      {"tpanel", "bevelinner", "TPanel BevelInner"},
      {"TButton", "BevelInner", "* BevelInner"},
      {"TButton", "ExplicitTop", "* ExplicitTop"},  // a whole name wins over a pattern
      {"TButton", "ExplicitLeft", "* Explicit*"},
      {"TButton", "Explicit", ""},  // a pattern needs more than its beginning
      {"TButton", "Padding.Left", "* Padding.*"},
      {"TButton", "PaddingLeft", ""},
      {"TButton", "Margins.Left", "* Margins.*"},
      {"TButton", "Caption", ""},
  };
  const TargetTable table = Table();
  for (const Case& c : cases) {
    const TargetTable::PropertyRule* rule = table.FindProperty(c.class_name, c.name);
    EXPECT_EQ(rule == nullptr ? "" : rule->class_name + " " + rule->name, c.rule)
        << c.class_name << "." << c.name;
  }
  // A condition is a property that other rows depend on: AlignWithMargins is the flag of the
  // Margins.* row and of the set rows. Ctl3D has just a plain row of its own.
  EXPECT_TRUE(table.IsCondition("alignwithmargins"));
  EXPECT_FALSE(table.IsCondition("Ctl3D"));
}

TEST(TargetTable, LaterRowsAmendEarlierOnes) {
  const TargetTable table = Table(
      "uses DBTables = DB\n"
      "property * Ctl3D = Ctl3D\n"
      "class TButton = MyButtons\n");
  EXPECT_EQ(table.MapUnit("DBTables").units, std::vector<std::string>{"DB"});
  const TargetTable::PropertyRule* rule = table.FindProperty("TEdit", "Ctl3D");
  // The next two checks dereference the rule, so the test has to stop here if there is none.
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->target, "Ctl3D");
  EXPECT_EQ(rule->place, "user.txt:2");
  // The class read again moves last: its unit after the other classes' units.
  EXPECT_THAT(table.NeededUnits({"TButton", "TPanel", "TLabel"}),
              ElementsAre("Classes", "Forms", "ExtCtrls", "MyButtons"));
  // The units of the need rows come first, then those of the classes in the order of the table's
  // rows, not of the argument. TImageList is asked for first, yet StdCtrls of TButton precedes
  // Controls and ImgList. Naming TButton twice adds its unit once.
  EXPECT_THAT(Table().NeededUnits({"timagelist", "TButton", "TButton"}),
              ElementsAre("Classes", "Forms", "StdCtrls", "Controls", "ImgList"));
}

TEST(TargetTable, RefusesRowsOfNoFormWithTheirPlace) {
  struct Case {
    const char* row;
    const char* message;
  };
  // Targets end up as code in the unit, so they have to be plain dotted names: calls, semicolons
  // and reserved words are refused. A set value must be a whole number, for which a sign is fine,
  // as the -0 of the base table shows, but the sum 3+1 is not.
  const Case cases[] = {
      {"units Windows", "a row begins with uses, scope, need, class, property or set"},
      {"uses Windows = LCLIntf,", "ends in ','"},
      {"uses Windows = LCLIntf LCLType", "separated by ','"},
      {"uses Windows = Begin", "none a reserved word"},
      {"uses Win;dows", "neither a name nor"},
      {"uses Windows == X", "identifiers joined by dots"},
      {"scope Vcl.Forms", "one identifier"},
      {"need", "a unit's name"},
      {"class TButton StdCtrls", "class CLASS = UNIT"},
      {"class T.Button = StdCtrls", "class CLASS = UNIT"},
      {"property TButton", "a property row is"},
      {"property TButton Caption = ", "a property row is"},
      {"property TButton Caption = Text if", "a property row is"},
      {"property TButton Cap*tion", "maybe ending in '*'"},
      {"property TButton Caption = Text(1)", "neither a name nor"},
      {"property TButton Caption = Self.Free;", "neither a name nor"},
      {"property TButton Caption = end", "none a reserved word"},
      {"property TButton Margins.* = BorderSpacing", "'*' on both sides"},
      {"property TButton Margins.* = Border*", "identifiers joined by dots"},
      {"property * Caption = Text unless Flag", "a property row is"},
      {"property * Caption = Text if Fl.ag", "the flag must be an identifier"},
      {"property T* Caption", "a property row is"},
      {"set * AlignWithMargins = BorderSpacing.Left x", "must be a whole number"},
      {"set * AlignWithMargins = BorderSpacing.Left 3+1", "must be a whole number"},
      {"set * AlignWithMargins = BorderSpacing-Left 3", "identifiers joined by dots"},
      {"set * AlignWithMargins = BorderSpacing.Left", "a set row is"},
      {"set * Align.With = BorderSpacing.Left 3", "a set row is"},
  };
  for (const Case& c : cases) {
    TargetTable table;
    try {
      // The faulty row stands third, after a good row and a blank line, so the expected place
      // t.dat:3 also proves that blank lines are counted.
      table.Read(std::string("uses SysUtils\n\n") + c.row + "\nuses Forms\n", "t.dat");
      ADD_FAILURE() << c.row << ": read";
    } catch (const ETargetTableError& e) {
      EXPECT_THAT(e.what(), HasSubstr(std::string("t.dat:3: ") + "")) << c.row;
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.row;
    }
  }
}

TEST(TargetTable, TheShippedTableReads) {
  const std::filesystem::path shipped = std::filesystem::path(LUMIVEX_BIN_DIR) / "lcl-target.dat";
  std::ifstream in(shipped, std::ios::binary);
  ASSERT_TRUE(in) << shipped;
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TargetTable table;
  table.Read(text, shipped.string());
  EXPECT_THAT(table.MapUnit("Winapi.Windows").units, ElementsAre("LCLIntf", "LCLType"));
  EXPECT_THAT(table.MapUnit("Vcl.ExtCtrls").units, ElementsAre("ExtCtrls"));
  // The list is compared in full and in order, so a change to the need rows of the shipped table
  // has to be repeated here.
  EXPECT_THAT(table.NeededUnits({"TButton"}),
              ElementsAre("Classes", "Graphics", "Controls", "Forms", "LCLType", "StdCtrls"));
  ASSERT_NE(table.FindProperty("TForm", "OldCreateOrder"), nullptr);
}

// Gives the conversion its table by overriding Target(). It keeps a plain pointer and does not own
// the table, which must therefore outlive the host.
class TargetHost : public ScriptedHost {
 public:
  explicit TargetHost(const TargetTable* table) : table_(table) {}
  const TargetTable* Target() const override { return table_; }

 private:
  const TargetTable* table_;
};

// A companion unit in a scratch folder, gone with the test.
class Companion {
 public:
  // The test's name is part of the path, so different tests get different files, but two
  // companions alive in one test would share one. current_test_info() is null outside a running
  // test, so an object of this class can be made only inside one.
  explicit Companion(const std::string& text)
      : path_(std::filesystem::temp_directory_path() /
              ("lumivex_target_" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pas")) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Convert opens the file.
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~Companion() { std::filesystem::remove(path_); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The lines of the unit from its first up to "type".
Lines Head(const Lines& unit) {
  // Without a line that is exactly "type", the whole unit is returned and the comparison fails.
  return Lines(unit.begin(), std::find(unit.begin(), unit.end(), "type"));
}

TEST(TargetUnit, MapsAndCompletesTheUsesClause) {
  struct Case {
    std::string what;
    std::string companion;  // empty: none
    Lines uses;             // the clause's lines
    std::string warning;    // a part of the one warning, or empty for none
  };
  // In the first case Windows becomes two units, and the comment, the "in" part and the spaces
  // inside Vcl . StdCtrls disappear. Classes, Forms and StdCtrls are already there, so just
  // ExtCtrls, needed for the panel, is appended. In the second case Forms is what remains, and the
  // missing Classes, StdCtrls and ExtCtrls follow it in the order of NeededUnits; one warning
  // names both dropped units.
  const Case cases[] = {
      {"mapped, kept, completed once",
       "unit U;\ninterface\nuses\n  Windows, Messages, SysUtils, {a comment} Classes,\n"
       "  Vcl.Forms in 'x.pas', MyUnit, Vcl . StdCtrls, WinTypes;\nimplementation\nend.\n",
       {"uses", "  LCLIntf, LCLType, LMessages, SysUtils, Classes, Forms, MyUnit, StdCtrls,",
        "  WinTypes, ExtCtrls;"},  // a unit of no row is the project's
       ""},
      {"units without a counterpart left out",
       "unit U;\ninterface\nuses DBTables, Vcl.Imaging.pngimage, Forms;\nimplementation\nend.\n",
       {"uses", "  Forms, Classes, StdCtrls, ExtCtrls;"},
       "units DBTables, Vcl.Imaging.pngimage have no counterpart"},
      {"no companion: the units the code needs",
       "",
       {"uses", "  Classes, Forms, StdCtrls, ExtCtrls;"},
       ""},
  };
  const TargetTable table = Table();
  const Lines form = InForm({"object Panel1: TPanel", "  object B: TButton", "  end", "end",
                             "object B2: TButton [1]", "end"});
  for (const Case& c : cases) {
    TargetHost host(&table);
    // Lives for one pass of the loop: the file exists while Convert runs and is removed before the
    // next case writes to the same path.
    std::optional<Companion> companion;
    if (!c.companion.empty()) companion.emplace(c.companion);
    const Lines unit =
        Convert(form, host, companion ? std::optional(companion->Path()) : std::nullopt);
    // With a target, the mode directive directly follows the unit line; without one it is absent,
    // as TheFormsOwnLibraryKeepsItsUnit expects.
    Lines expected = {"unit", "{$mode delphi}", "", "interface", ""};
    expected.insert(expected.end(), c.uses.begin(), c.uses.end());
    expected.push_back("");
    EXPECT_THAT(Head(unit), ElementsAreArray(expected)) << c.what;
    if (c.warning.empty()) {
      EXPECT_THAT(host.warnings, ElementsAre()) << c.what;
    } else {
      EXPECT_THAT(host.warnings, ElementsAre(HasSubstr(c.warning))) << c.what;
    }
  }
}

TEST(TargetUnit, WritesPropertiesByTheTable) {
  const TargetTable table = Table();
  TargetHost host(&table);
  // For Panel1 the flag first brings the defaults, Left 3 and Top -0, the latter from TPanel's own
  // row instead of the general 3. The stored Margins.Left = 10 comes after them and so has the
  // last word. Button1 and Panel2 store margins without a flag of their own, so theirs become
  // comments. ExplicitTop gives neither a line nor a warning.
  const Lines unit =
      Convert({"object Form1: TForm1", "  OldCreateOrder = False", "  Ctl3D = False",
               "  object Panel1: TPanel", "    AlignWithMargins = True", "    Margins.Left = 10",
               "    BevelInner = bvRaised", "    Padding.Top = 4", "    ExplicitTop = 8",
               "    object Button1: TButton", "      Margins.Right = 7",
               "      BevelInner = bvRaised", "      Ctl3D = True", "    end", "  end",
               "  object Panel2: TPanel", "    Margins.Bottom = 5", "  end", "end"},
              host);
  EXPECT_THAT(Body(unit),
              ElementsAreArray(Lines{
                  "    { OldCreateOrder := False; }",
                  "    { Ctl3D := False; }",
                  "    end;",
                  "  with Panel1 do begin",
                  "    Parent:= Form1;",
                  "    Name:= 'Panel1';",
                  "    Caption := '';",
                  "    { AlignWithMargins := True; }",
                  "    BorderSpacing.Left := 3;",  // the defaults first, a panel's own row
                  "    BorderSpacing.Top := -0;",  // winning, then what the form stores
                  "    BorderSpacing.Left := 10;",
                  "    BevelInner := bvRaised;",  // TPanel has it
                  "    { Padding.Top := 4; }",    // Explicit* of the form's designer: dropped
                  "    end;",
                  "  with Button1 do begin",
                  "    Parent:= Panel1;",
                  "    Name:= 'Button1';",
                  "    Caption := '';",
                  "    { Margins.Right := 7; }",  // its holder's flag is not its own
                  "    { BevelInner := bvRaised; }",
                  "    { Ctl3D := True; }",
                  "    end;",
                  "  with Panel2 do begin",
                  "    Parent:= Form1;",
                  "    Name:= 'Panel2';",
                  "    Caption := '';",
                  "    { Margins.Bottom := 5; }",  // a sibling's flag neither
                  "    end;",
                  "",
              }));
  // Each row is warned of once.
  EXPECT_EQ(CheckCreateForm1(unit), "");
  // Ctl3D is commented out for the form and for Button1, but both fall under one row, so just the
  // form's is reported. Likewise Margins.Bottom of Panel2 is silent after Margins.Right of
  // Button1.
  EXPECT_THAT(
      host.warnings,
      ElementsAre(HasSubstr("OldCreateOrder of TForm is not one the target library has "
                            "(row t.dat:15)"),
                  HasSubstr("Ctl3D of TForm is not one"), HasSubstr("AlignWithMargins of TPanel"),
                  HasSubstr("Padding.Top of TPanel"),
                  HasSubstr("Margins.Right of TButton counts only with AlignWithMargins"),
                  HasSubstr("BevelInner of TButton")));
}

TEST(TargetUnit, ARenamedPropertyStaysInsideItsComponent) {
  // A target is written inside the component's "with" block, where Application, Form1 or Forms at
  // its start would lead to something other than the component. Such a property becomes a comment
  // with a warning that names the row. Text = Caption stays within the button, so 'z' is written
  // to its Caption.
  const TargetTable table = Table(
      "property * Caption = Application.Title\nproperty * Hint = Form1.Caption\n"
      "property * Tag = Forms.Tag\nproperty * Text = Caption\n");
  TargetHost host(&table);
  const Lines unit = Convert(InForm({"object B: TButton", "  Caption = 'x'", "  Hint = 'y'",
                                     "  Tag = 1", "  Text = 'z'", "end"}),
                             host);
  EXPECT_THAT(Body(unit),
              ::testing::IsSupersetOf({"    { Caption := 'x'; }", "    { Hint := 'y'; }",
                                       "    { Tag := 1; }", "    Caption := 'z';"}));
  EXPECT_THAT(host.warnings, ElementsAre(HasSubstr("Application.Title that the table's row "
                                                   "user.txt:1 sets for Caption starts with a name "
                                                   "outside the component"),
                                         HasSubstr("Form1.Caption"), HasSubstr("Forms.Tag")));
}

TEST(TargetUnit, TheFormsOwnLibraryKeepsItsUnit) {
  // Without a table the uses clause keeps Windows and Vcl.Forms as they are, no needed units are
  // added, and Ctl3D is written as an ordinary statement.
  ScriptedHost host;  // no target
  const Companion companion("unit U;\ninterface\nuses\n  Windows, Vcl.Forms;\nimplementation\n");
  const Lines unit =
      Convert(InForm({"object B: TButton", "  Ctl3D = False", "end"}), host, companion.Path());
  EXPECT_THAT(Head(unit),
              ElementsAre("unit", "", "interface", "", "uses", "  Windows, Vcl.Forms;", ""));
  EXPECT_THAT(Body(unit), ::testing::Contains("    Ctl3D := False;"));
}

TEST(TargetUnit, TheStatementCheckTakesOneDirective) {
  // Puts the given first lines in front of a minimal unit and returns the fault as "reason
  // (line)", or an empty string if there is none. Lines count from 0, so a directive on the second
  // line is reported as 1.
  const auto fault = [](const Lines& head) {
    UnitText unit;
    for (const std::string& line : head) unit.Append(line);
    for (const char* line : {"", "interface", "", "implementation", "", "end."}) unit.Append(line);
    const std::optional<StatementFault> f = FindStatementFault(unit, TextLines());
    return f ? f->reason + " (" + std::to_string(f->unit_line) + ")" : std::string();
  };
  // The permitted directive must directly follow the unit line, with or without a name there, and
  // match letter for letter: another mode, capitals or a blank line in between make it a fault.
  EXPECT_EQ(fault({"unit", "{$mode delphi}"}), "");
  EXPECT_EQ(fault({"unit X;", "{$mode delphi}"}), "");
  EXPECT_EQ(fault({"unit", "{$mode objfpc}"}), "is a compiler directive (1)");
  EXPECT_EQ(fault({"unit", "{$MODE DELPHI}"}), "is a compiler directive (1)");
  EXPECT_EQ(fault({"unit", "", "{$mode delphi}"}), "is a compiler directive (2)");
  EXPECT_EQ(fault({"unit", "(*$I evil.inc*)"}), "is a compiler directive (1)");
  // The space after the brace makes this an ordinary comment, since a directive needs the $ right
  // behind the opening.
  EXPECT_EQ(fault({"unit", "{ $I is no directive }"}), "");
}

}  // namespace
}  // namespace lumivex::testing
