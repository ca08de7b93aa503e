// lumivex-convert end to end: golden units, flags, settings and errors.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "cli_support.h"

namespace lumivex::testing {
namespace {

// Runs the converter in the fixtures folder; its outputs go to dir_.
class Cli : public CliFolder {
 protected:
  // The base class has to go first, as it creates dir_. With work_dir_ set, a bare name such as
  // plain.dfm is found among the fixtures, while anything the tests write needs the full path of
  // dir_ to stay out of them.
  void SetUp() override {
    CliFolder::SetUp();
    work_dir_ = LUMIVEX_FIXTURES_DIR;
  }
};

TEST_F(Cli, GoldenUnits) {
  struct Case {
    std::string args, golden;
  };
  // The golden file is compared as a whole, so any change in the converter's output, even in
  // blanks or line ends, has to be made in the .unit file as well. The second case covers several
  // options in one run.
  for (const Case& c : {Case{"plain.dfm", "plain.unit"},
                        Case{"plain.dfm --field-prefix --events code --text-height drop "
                             "--unlisted none --class TMine --no-companion",
                             "plain_options.unit"},
                        Case{"full.dfm", "full.unit"}}) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, 0) << c.args << r.err;
    EXPECT_EQ(r.out, Fixture(c.golden)) << c.args;
  }
}

TEST_F(Cli, OutputFileNamesTheUnitAndEndsLinesWithCrLf) {
  const fs::path target = dir_ / "MyForm.pas";
  const Result r = Run("plain.dfm -o '" + target.string() + "'");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  std::string expected = Fixture("plain.unit");
  // A unit printed to standard output starts with a bare "unit"; written to a file, it is named
  // after the file. Replacing those four letters turns the golden unit into the expected file, and
  // the remaining bytes must match as they are.
  expected.replace(0, 4, "unit MyForm;");
  EXPECT_EQ(ReadFile(target), expected);
  // The target is the only entry, so no temporary file stays behind. The files in which Run
  // catches the output are in dir_ as well, but Run removes them before it returns.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(Cli, UnlistedClassesFollowTheAddAnswer) {
  const Result skip = Run("plain.dfm --no-companion");
  const Result added = Run("plain.dfm --no-companion --add-unlisted component");
  // By default the class that is in no list is treated as a control and gets a Parent line before
  // its name. Added as a component it has none, and Name directly follows the "with" line.
  EXPECT_NE(skip.out.find("    Parent:= GroupBox1;\r\n    Name:= 'Custom1';"), std::string::npos);
  EXPECT_NE(added.out.find("  with Custom1 do begin\r\n    Name:= 'Custom1';\r\n    TopMargin"),
            std::string::npos);
  // Each answer adds the class to its own list, which the saved settings show.
  struct Case {
    const char* answer;
    const char* list;  // the heading of the list it joins; "" for none
  };
  for (const Case& c : {Case{"skip", ""}, Case{"component", "(*TComponents*)"},
                        Case{"control", "(*TControls*)"}, Case{"wincontrol", "(*TWinControls*)"}}) {
    SCOPED_TRACE(c.answer);
    const std::string file = (dir_ / (std::string(c.answer) + ".dat")).string();
    // Starting from the builtin lists and saving the settings makes the answer visible: the class
    // can be in the saved file only if the answer put it there.
    ASSERT_EQ(Run(std::string("plain.dfm --no-companion --lists builtin --add-unlisted ") +
                  c.answer + " --save-settings '" + file + "'")
                  .code,
              0);
    const std::string shown = Run("--show-settings '" + file + "'").out;
    // The newlines on both sides make this match a whole line, not a part of a longer class name.
    const std::size_t at = shown.find("\nTCustomThing\n");
    // After "skip" the class must be in no list, so there is no heading to look for.
    if (*c.list == '\0') {
      EXPECT_EQ(at, std::string::npos);
      continue;
    }
    // Must be fatal, because rfind from npos would start at the end of the text and find the last
    // heading, whatever the class.
    ASSERT_NE(at, std::string::npos) << shown;
    // The nearest heading before the class is the one of its list; the next line cuts it out up to
    // its newline.
    const std::size_t heading = shown.rfind("(*T", at);
    EXPECT_EQ(shown.substr(heading, shown.find('\n', heading) - heading), c.list);
  }
}

TEST_F(Cli, MissingCompanionWarnsAndGoesOn) {
  const Result r = Run("plain.dfm --companion nowhere.pas");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("File not found: nowhere.pas"), std::string::npos) << r.err;
  // Only blank lines stand between "interface" and "type": without a companion unit the result has
  // no uses clause there.
  EXPECT_NE(r.out.find("interface\r\n\r\n\r\ntype\r\n"), std::string::npos);
  EXPECT_EQ(Run("plain.dfm --no-companion").err, "");
}

// Ends the messages of wrong usage, those with exit code 2. Failures with code 1 come without it.
const std::string kUsageHint = "\nRun 'lumivex-convert --help' for more information.\n";

TEST_F(Cli, FailuresPrintOneMessageAndNothingElse) {
  const fs::path bad = dir_ / "bad.dfm";
  std::ofstream(bad) << "object F: TF\n  object B: TButton\n    TabOrder = one\n  end\nend\n";
  const fs::path target = dir_ / "Out.pas";
  struct Case {
    std::string args;
    int code;
    std::string message;
  };
  // The prompt case fails because Run connects standard input to /dev/null, which is no terminal.
  // For the same reason the empty command line reads an empty form from standard input and stops
  // at offset 0.
  for (const Case& c : {
           Case{"missing.dfm", 1,
                "lumivex-convert: Cannot open file missing.dfm: No such file or directory\n"},
           Case{"'" + bad.string() + "' --no-companion -o '" + target.string() + "'", 1,
                bad.string() + ":3: error: 'one' is not a valid integer value.\n"},
           Case{"plain.dfm -o /nonexistent-dir/x.pas", 1,
                "lumivex-convert: Cannot create file /nonexistent-dir/x.pas: No such file or "
                "directory\n"},
           Case{"plain.dfm --events loud", 2,
                "lumivex-convert: --events must be comment or code, not 'loud'" + kUsageHint},
           Case{"plain.dfm --strings prompt", 2,
                "lumivex-convert: --strings prompt and --binary prompt need a terminal on "
                "standard input" +
                    kUsageHint},
           Case{"", 1,
                "<stdin>: offset 0: error: Invalid stream format: neither a binary form nor a text "
                "form\n"},
       }) {
    SCOPED_TRACE(c.args);
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message);
  }
  // The case with bad.dfm names this file as its output; the form fails during conversion, and no
  // partly written unit may remain.
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(Cli, TargetLclWritesByTheShippedTableAndTheUsers) {
  const fs::path form = dir_ / "f.dfm", table = dir_ / "mine.txt", bad = dir_ / "bad.txt";
  std::ofstream(form) << "object F: TF\n  OldCreateOrder = False\n  object B: TBitBtn\n"
                         "    Ctl3D = False\n  end\nend\n";
  std::ofstream(table) << "# mine\nproperty * Ctl3D = Ctl3D\nclass TBitBtn = MyButtons\n";
  // The ';' in the second row is the character that is refused, hence ":2:" in the expected
  // message.
  std::ofstream(bad) << "uses Forms\nproperty TButton Caption = Caption;Halt\n";
  // Starts with a blank so that it can be put after other words, and quotes the path for the
  // shell.
  const std::string f = " '" + form.string() + "' --no-companion";
  const Result vcl = Run(f);
  const Result explicit_vcl = Run(f + " --target vcl");
  // Vcl is the default, so naming it must not change a byte.
  EXPECT_EQ(explicit_vcl.out, vcl.out);
  EXPECT_EQ(vcl.out.find("{$mode delphi}"), std::string::npos);

  const Result lcl = Run(f + " --target lcl");
  EXPECT_EQ(lcl.code, 0) << lcl.err;
  // Compares everything before "type", so a unit too many or too few in the uses clause fails.
  // Buttons is there for the TBitBtn.
  EXPECT_EQ(lcl.out.substr(0, lcl.out.find("type\r\n")),
            "unit\r\n{$mode delphi}\r\n\r\ninterface\r\n\r\nuses\r\n"
            "  Classes, Graphics, Controls, Forms, LCLType, Buttons;\r\n\r\n");
  // Properties that the target does not have are kept as comments instead of being dropped; the
  // warning for OldCreateOrder goes to standard error and the run still succeeds.
  EXPECT_NE(lcl.out.find("    { OldCreateOrder := False; }\r\n"), std::string::npos);
  EXPECT_NE(lcl.out.find("    { Ctl3D := False; }\r\n"), std::string::npos);
  EXPECT_NE(lcl.err.find(":2: warning: The property OldCreateOrder of TForm is not one"),
            std::string::npos)
      << lcl.err;

  // The user's table is added to the shipped one and wins where both speak: LCLType is still
  // listed, MyButtons takes the place of Buttons, and Ctl3D is code again instead of a comment.
  const Result mine = Run(f + " --target lcl --target-table '" + table.string() + "'");
  EXPECT_EQ(mine.code, 0) << mine.err;
  EXPECT_NE(mine.out.find("LCLType, MyButtons;\r\n"), std::string::npos) << mine.out;
  EXPECT_NE(mine.out.find("    Ctl3D := False;\r\n"), std::string::npos);

  struct Case {
    std::string args;
    int code;
    std::string message;
  };
  // A table that is unreadable, missing or also the output is a failure with code 1.
  // --target-table without --target lcl and an unknown target are usage errors with code 2.
  for (const Case& c : {
           Case{f + " --target lcl --target-table '" + bad.string() + "'", 1,
                "lumivex-convert: " + bad.string() +
                    ":2: the row holds a character that is neither a name nor '=' or ','\n"},
           Case{f + " --target lcl --target-table nowhere.txt", 1,
                "lumivex-convert: Cannot open the table nowhere.txt: No such file or directory\n"},
           Case{f + " --target-table '" + table.string() + "'", 2,
                "lumivex-convert: --target-table needs --target lcl\n"
                "Run 'lumivex-convert --help' for more information.\n"},
           Case{f + " --target lcl --target-table '" + table.string() + "' -o '" + table.string() +
                    "'",
                1, "lumivex-convert: the output " + table.string() + " is a target table\n"},
           Case{f + " --target fpc", 2,
                "lumivex-convert: --target must be vcl or lcl, not 'fpc'\n"
                "Run 'lumivex-convert --help' for more information.\n"},
       }) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err, c.message) << c.args;
  }
  // One case above names the table as its output; the content must be what was written at the
  // start.
  EXPECT_EQ(ReadFile(table), "# mine\nproperty * Ctl3D = Ctl3D\nclass TBitBtn = MyButtons\n");
}

TEST_F(Cli, SettingsFilesCarryOptionsAndLists) {
  const std::string file = (dir_ / "formswap.dat").string();
  // Saving settings needs no form on the command line.
  ASSERT_EQ(Run("--save-settings '" + file + "' --unlisted none --strings never").code, 0);
  const Result shown = Run("--show-settings '" + file + "'");
  // The saved text starts with six options of one letter each, one per line, followed by the class
  // lists: 12 characters for the options and 16 for the first heading make 28. A new option in the
  // file would move the heading.
  EXPECT_EQ(shown.out.substr(0, 28), "f\nn\na\nf\nt\nt\n(*TComponents*)\n");
  // The file's options apply; a flag given on the command line wins.
  const Result from_file = Run("plain.dfm --no-companion --settings '" + file + "'");
  EXPECT_NE(from_file.out.find("  with Custom1 do begin\r\n    Name:= 'Custom1';"),
            std::string::npos);
  // The same file says "none" for unlisted classes, but the flag says "parent", so the Parent line
  // is back.
  const Result flag_wins =
      Run("plain.dfm --no-companion --settings '" + file + "' --unlisted parent");
  EXPECT_NE(flag_wins.out.find("    Parent:= GroupBox1;\r\n    Name:= 'Custom1';"),
            std::string::npos);
}

// Today's lists are the default; classes in no list are decided from the form.
TEST_F(Cli, UnlistedClassesAreDecidedFromTheFormByDefault) {
  const fs::path form = dir_ / "today.dfm";
  // The form has both kinds of unlisted class: a data set with a field inside it, which has no
  // parent on screen, and a tool button that needs its tool bar as parent.
  std::ofstream(form) << "object F: TF\n"
                         "  object Data1: TClientDataSet\n    Left = 1\n"
                         "    object Data1Id: TIntegerField\n    end\n  end\n"
                         "  object Bar1: TToolBar\n    Height = 20\n"
                         "    object Tool1: TToolButton\n      Left = 2\n    end\n  end\n"
                         "end\n";
  const std::string args = "'" + form.string() + "' --no-companion";
  struct Case {
    std::string flags;
    std::vector<std::string> present, absent;
  };
  // With no flags and with "auto", the data set loses its Left and its field gets a DataSet line,
  // while the button keeps its parent. With "parent" even the data set is given one, and with
  // "none" even the button has none. The modern lists name the classes, so there the result for
  // Data1 and Tool1 comes from the lists.
  const Case cases[] = {
      {"",
       {"  with Data1 do begin\r\n    Name:= 'Data1';\r\n    end;",
        "    DataSet := Self.Data1;\r\n", "    Parent:= Bar1;\r\n    Name:= 'Tool1';"},
       {"Left := 1;"}},
      {"--unlisted auto", {"    DataSet := Self.Data1;\r\n"}, {"Left := 1;"}},
      {"--lists builtin --unlisted parent",
       {"    Parent:= F;\r\n    Name:= 'Data1';\r\n    Left := 1;",
        "    Parent:= Data1;\r\n    Name:= 'Data1Id';"},
       {}},
      {"--lists builtin --unlisted none",
       {"  with Tool1 do begin\r\n    Name:= 'Tool1';\r\n    end;"},
       {"Parent:= Bar1"}},
      {"--lists modern",
       {"  with Data1 do begin\r\n    Name:= 'Data1';\r\n    end;",
        "    Parent:= Bar1;\r\n    Name:= 'Tool1';"},
       {}},
  };
  for (const Case& c : cases) {
    const Result r = Run(args + " " + c.flags);
    EXPECT_EQ(r.code, 0) << c.flags << r.err;
    for (const auto& text : c.present) EXPECT_NE(r.out.find(text), std::string::npos) << c.flags;
    for (const auto& text : c.absent) EXPECT_EQ(r.out.find(text), std::string::npos) << c.flags;
  }
  // A settings file decides through its own option unless --unlisted is given.
  const std::string file = (dir_ / "formswap.dat").string();
  // Saved without --unlisted, yet the file carries a value for it: the run that loads the file
  // gives the data set a parent, unlike the default run above. An explicit "auto" then overrides
  // that value.
  ASSERT_EQ(Run("--lists builtin --save-settings '" + file + "'").code, 0);
  const Result from_file = Run(args + " --settings '" + file + "'");
  EXPECT_NE(from_file.out.find("    Parent:= F;\r\n    Name:= 'Data1';"), std::string::npos);
  const Result auto_wins = Run(args + " --settings '" + file + "' --unlisted auto");
  EXPECT_EQ(auto_wins.out.find("    Parent:= F;\r\n    Name:= 'Data1';"), std::string::npos);
}

TEST_F(Cli, ModernListsComeFromBesideTheProgram) {
  // With a settings file, the lists are still the modern ones.
  const std::string file = (dir_ / "formswap.dat").string();
  ASSERT_EQ(Run("--save-settings '" + file + "' --lists modern").code, 0);
  EXPECT_NE(Run("--show-settings '" + file + "'").out.find("\nTClientDataSet\n"),
            std::string::npos);
  // A converter with no lists beside it says so.
  const fs::path lonely = dir_ / "lumivex-convert";
  // Only the program is copied, not the class lists that belong beside it. It keeps its file name,
  // and it still runs in the fixtures folder, so plain.dfm can be found and the lists are the one
  // thing it lacks.
  fs::copy_file(fs::path(LUMIVEX_BIN_DIR) / "lumivex-convert", lonely);
  const Result r = RunProgram(lonely.string(), "--lists modern plain.dfm");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "lumivex-convert: Cannot find the class lists modern-lists.dat beside "
            "lumivex-convert or in its share/lumivex folder\n");
}

TEST_F(Cli, BinaryFormGivesTheSameUnitAsItsText) {
#ifndef LUMIVEX_FORM_ENCODER
  GTEST_SKIP() << "Free Pascal encoder not built (fpc absent)";
#else
  const fs::path binary = dir_ / "full.dfm";
  const std::string encode = std::string("'") + LUMIVEX_FORM_ENCODER + "' res '" +
                             LUMIVEX_FIXTURES_DIR + "/full.dfm' '" + binary.string() + "'";
  // The encoder turns the text fixture into a binary form in dir_. If it fails there is nothing to
  // compare, so the test stops here.
  ASSERT_EQ(std::system(encode.c_str()), 0);
  // These two bytes open a form stored as a resource. Seeing them proves that the input is binary;
  // with a text file the comparison below would pass without testing anything.
  ASSERT_EQ(ReadFile(binary).substr(0, 2), "\xFF\x0A");
  // The binary form is in dir_, away from full.pas, so the companion has to be named to get the
  // unit that the golden file holds.
  const Result r = Run("'" + binary.string() + "' --companion full.pas");
  ASSERT_EQ(r.code, 0) << r.err;
  std::string expected = Fixture("full.unit");
  const std::string banner = "{  Parsed From: full.dfm  }";
  // The banner repeats the form's path as given on the command line. It is the one place where the
  // two units may differ, so it is replaced before the comparison.
  expected.replace(expected.find(banner), banner.size(),
                   "{  Parsed From: " + binary.string() + "  }");
  EXPECT_EQ(r.out, expected);
#endif
}

TEST_F(Cli, TextPrintsTheFormText) {
  const Result r = Run("--text plain.dfm");
  EXPECT_EQ(r.code, 0);
  // The 31 characters are the first line with its "\r\n" and the start of the second, which shows
  // that the text has the same line ends as the units.
  EXPECT_EQ(r.out.substr(0, 31), "object MainForm: TMainForm\r\n  L");
}

// A unit name that is no identifier is refused before anything is written (a
// failure); so is such a class name (a usage error).
TEST_F(Cli, UnitAndClassNamesMustBeIdentifiers) {
  struct Case {
    const char* shows;
    std::string args;
    int code;
    std::string message;
  };
  const std::string dir = dir_.string();
  // The unit name comes from the output file's stem, so a bad one is a failure with code 1, while
  // --class is checked as an option and gives code 2. The paths are quoted because one of the
  // names holds a blank.
  const Case cases[] = {
      {"a blank and a leading digit", "plain.dfm -o '" + dir + "/1-my form.pas'", 1,
       "lumivex-convert: \"1-my form\" is not a valid unit name\n"},
      {"a dotted name with a reserved part", "plain.dfm -o '" + dir + "/My.Unit.pas'", 1,
       "lumivex-convert: \"My.Unit\" is not a valid unit name\n"},
      {"a reserved word", "plain.dfm -o '" + dir + "/Type.pas'", 1,
       "lumivex-convert: \"Type\" is not a valid unit name\n"},
      {"a class name with a leading digit", "plain.dfm --class 1x", 2,
       "lumivex-convert: --class must be a Pascal identifier (the class's name), not '1x'" +
           kUsageHint},
      {"a class name with a blank", "plain.dfm --class 'T x' -o '" + dir + "/Unit1.pas'", 2,
       "lumivex-convert: --class must be a Pascal identifier (the class's name), not 'T x'" +
           kUsageHint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.message);
    // Holds for each case because nothing is put into dir_ before the loop and Run removes the
    // files it used to catch the output.
    EXPECT_TRUE(fs::is_empty(dir_));
  }
  const Result pp = Run("plain.dfm --class TMine -o '" + dir + "/MyUnit.pp'");
  ASSERT_EQ(pp.code, 0) << pp.err;
  // The extension .pp works like .pas: the stem alone names the unit. 14 is the length of the
  // first line with its "\r\n".
  EXPECT_EQ(ReadFile(dir_ / "MyUnit.pp").substr(0, 14), "unit MyUnit;\r\n");
}

// examples/about-unit.pas is what the README's first command prints.
TEST_F(Cli, TheSampleUnitIsCurrent) {
  // Run from the source folder so that the form can be given by the same relative path as in the
  // README; the unit's banner repeats that path, and another one would break the comparison.
  work_dir_ = LUMIVEX_SOURCE_DIR;
  const Result r = Run("examples/about.dfm");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, ReadFile(fs::path(LUMIVEX_SOURCE_DIR) / "examples/about-unit.pas"));
}

}  // namespace
}  // namespace lumivex::testing
