// The command line as people use it, one table per concern: the wizard
// without a display, standard input, help and usage errors, messages with
// their reason, quiet and strict runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_support.h"

namespace lumivex::testing {
namespace {

// One row of a table: how to run the program and what must come out. The rows are filled by
// position, so a row that sets `before` or `output` has to spell out the fields in front of it
// too.
struct Case {
  const char* name;
  std::string args;
  int code;
  // Ignored when out_begins is set; otherwise the whole output must be equal to it, so "" means
  // that nothing may be printed.
  std::string out;  // exact, or "" with out_begins
  std::string err;  // exact
  // Shell text put after the arguments, such as "<plain.dfm". The default gives an empty input
  // that is not a terminal.
  std::string input = "</dev/null";
  std::string out_begins = "";
  std::string before = "";
  std::string output = "";  // where standard output goes; empty: checked as `out`
};

class CliCommandLine : public CliFolder {
 protected:
  // The programs run in dir_ itself, as work_dir_ stays empty, so the forms written here are found
  // by their bare names.
  void SetUp() override {
    CliFolder::SetUp();
    WriteFile(dir_ / "plain.dfm", Fixture("plain.dfm"));
    // Eleven warnings of one kind, one of another.
    std::string lists = "object F: TForm\n";
    for (int i = 1; i <= 11; ++i) {
      lists +=
          "  object M" + std::to_string(i) + ": TMemo\n    Lines.Strings = (\n      1)\n  end\n";
    }
    WriteFile(dir_ / "lists.dfm", lists + "end\n");
  }
  // Runs each row with `program` and compares exit code, output and error text. The expectations
  // are not fatal, so one run reports all rows that fail, each under its name. Standard error is
  // always compared in full.
  void Check(const std::string& program, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const Result r = RunProgram(program, c.args, c.before, c.input, c.output);
      EXPECT_EQ(r.code, c.code) << r.err;
      if (c.out_begins.empty()) {
        EXPECT_EQ(r.out, c.out);
      } else {
        EXPECT_EQ(r.out.substr(0, c.out_begins.size()), c.out_begins);
      }
      EXPECT_EQ(r.err, c.err);
    }
  }
  // The unit of plain.dfm with no companion, read from standard input.
  std::string Unit(const std::string& first_line) const {
    std::string unit = Run("plain.dfm --no-companion").out;
    const std::string from = "Parsed From: plain.dfm";
    unit.replace(unit.find(from), from.size(), "Parsed From: <stdin>");
    return unit.replace(0, 4, first_line);
  }
};

// Begins with the blank before the version, so that each program's name can be put in front; the
// wizard and the converter share the rest.
const std::string kVersionLines = std::string(" ") + LUMIVEX_PROJECT_VERSION +
                                  "\nCopyright 2026 Lumivex developers\nLicense MIT: free to use, "
                                  "copy, change and share; there is NO WARRANTY.\n";
const std::string kMoreHelp = "\nRun 'lumivex-convert --help' for more information.\n";

TEST_F(CliCommandLine, TheWizardAnswersWithoutADisplay) {
  const std::string wizard = std::string(LUMIVEX_BIN_DIR) + "/lumivex";
  if (!fs::exists(wizard)) GTEST_SKIP() << "the wizard is not built";
  // Put before the program's name, hence the blank at the end. Taking the variables out of the
  // environment gives the same result on a desktop as on a machine without a display.
  const std::string headless = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
  // --version and --help must work before any display is needed, while a run that would open a
  // window ends with code 1 and points to lumivex-convert. Writes to /dev/full fail with "No space
  // left on device", which stands for output that cannot be written.
  Check(
      wizard,
      {
          {"--version", "--version", 0, "lumivex" + kVersionLines, "", "</dev/null", "", headless},
          {"-v", "-v", 0, "lumivex" + kVersionLines, "", "</dev/null", "", headless},
          {"--help", "--help", 0, "", "", "</dev/null", "Usage: lumivex [OPTION]... [FORM]\n",
           headless},
          {"no display and no form", "", 1, "",
           "lumivex: no display to show the wizard on (DISPLAY and WAYLAND_DISPLAY are unset); "
           "lumivex-convert converts forms without one\n",
           "</dev/null", "", headless},
          {"no display with a form", "plain.dfm", 1, "",
           "lumivex: no display to show the wizard on (DISPLAY and WAYLAND_DISPLAY are unset); "
           "lumivex-convert converts forms without one\n",
           "</dev/null", "", headless},
          {"--help that cannot be written", "--help", 2, "",
           "lumivex: cannot write to standard output: No space left on device\n", "</dev/null", "",
           headless, "/dev/full"},
      });
}

TEST_F(CliCommandLine, FormsComeOnStandardInput) {
  // The length is given because the data holds zero bytes, at which a plain C string would end: 4
  // + 1 + 6 + 1 + 5 + 2 = 19. The literal is split after \x05 because the F of Form1 is a hex
  // digit and would be read as part of the escape.
  const std::string binary = std::string(
      "TPF0\x06TForm1\x05"
      "Form1\x00\x00",
      19);
  WriteFile(dir_ / "binary.dfm", binary);
  const std::string text = Run("--text plain.dfm").out;
  // The input field feeds the form by redirection. A lone "-" and no FORM at all give the same
  // unit, and without an output file only --unit puts a name on its first line. "-" beside another
  // form is a usage error.
  Check(Converter(),
        {
            {"- reads standard input, with no companion", "-", 0, Unit("unit"), "", "<plain.dfm"},
            {"no FORM and standard input not a terminal", "", 0, Unit("unit"), "", "<plain.dfm"},
            {"--unit names its unit", "--unit Main -", 0, Unit("unit Main;"), "", "<plain.dfm"},
            {"a binary form", "- --class TMine", 0, "", "", "<binary.dfm", "unit\r\n"},
            {"--text of standard input", "--text -", 0, text, "", "<plain.dfm"},
            {"an empty input", "-", 1, "",
             "<stdin>: offset 0: error: Invalid stream format: neither a binary form nor a text "
             "form\n"},
            {"- with another form", "- plain.dfm -o out", 2, "",
             "lumivex-convert: standard input (-) takes a single form" + kMoreHelp, "<plain.dfm"},
        });
  Run("--unit Main -o Main.pas -", "cat plain.dfm | ");  // from a pipe, as a file is too
  // With no FORM and no --unit, the name comes from the output file, so the first line must be
  // "unit Named;".
  const Result piped = RunProgram(Converter(), "-o Named.pas", "", "<plain.dfm");
  EXPECT_EQ(piped.code, 0) << piped.err;
  EXPECT_EQ(ReadFile(dir_ / "Named.pas"), Unit("unit Named;"));
}

TEST_F(CliCommandLine, HelpAndUsageErrorsReadAsProse) {
  const Result help = Run("--help");
  ASSERT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: lumivex-convert [OPTION]... [FORM]\n")) << help.out;
  // None of these words may reach the reader: they are markers of the kind an option parser puts
  // into generated help, not prose.
  for (const char* internal :
       {"TEXT", "{", "Needs:", "Excludes:", "POSITIVE", "IDENTIFIER", "=comment"}) {
    EXPECT_EQ(help.out.find(internal), std::string::npos) << internal;
  }
  // Goes through the help line by line; each line is measured without its newline and may have at
  // most 80 characters.
  for (std::size_t at = 0, end; at < help.out.size(); at = end + 1) {
    end = help.out.find('\n', at);
    EXPECT_LE(end - at, 80u) << help.out.substr(at, end - at);
  }
  EXPECT_NE(help.out.find("--events HOW          write event properties as comments (comment, "
                          "the\n                            default) or as code (code)"),
            std::string::npos);
  // Wrapped to the terminal when it is one (COLUMNS alone is not a terminal).
  const Result wide = Run("--help", "COLUMNS=200 ");
  EXPECT_EQ(wide.out, help.out);

  // Usage errors exit with 2, print nothing to standard output and name the option by its long
  // form, even where -j or -o was typed. The 309 nines are beyond the range of a double as well,
  // so no numeric type can hold them, and the message shortens them. A suggestion appears only
  // when a known option is close to the one typed.
  Check(Converter(),
        {
            {"-j 0", "-j 0 plain.dfm", 2, "",
             "lumivex-convert: --jobs must be a whole number from 1 to 1024, not '0'" + kMoreHelp},
            {"a number past any integer", "--jobs=" + std::string(309, '9') + " plain.dfm", 2, "",
             "lumivex-convert: --jobs must be a whole number from 1 to 1024, not "
             "'99999999999999999999...'" +
                 kMoreHelp},
            {"not a number", "--max-warnings few plain.dfm", 2, "",
             "lumivex-convert: --max-warnings must be a whole number from 0 to 1000000, not 'few'" +
                 kMoreHelp},
            {"a choice", "--events loud plain.dfm", 2, "",
             "lumivex-convert: --events must be comment or code, not 'loud'" + kMoreHelp},
            {"a name", "--class 1x plain.dfm", 2, "",
             "lumivex-convert: --class must be a Pascal identifier (the class's name), not '1x'" +
                 kMoreHelp},
            {"a misspelt option", "--jbos 2 plain.dfm", 2, "",
             "lumivex-convert: unknown option --jbos (did you mean --jobs?)" + kMoreHelp},
            {"a misspelt option with its value", "--field-prefx=1 plain.dfm", 2, "",
             "lumivex-convert: unknown option --field-prefx (did you mean --field-prefix?)" +
                 kMoreHelp},
            {"nothing like it", "--zzzzzzzz plain.dfm", 2, "",
             "lumivex-convert: unknown option --zzzzzzzz" + kMoreHelp},
            {"a value missing", "plain.dfm -o", 2, "",
             "lumivex-convert: --output needs a value (FILE|DIR)" + kMoreHelp},
            {"options that exclude each other", "--companion a.pas --no-companion plain.dfm", 2, "",
             "lumivex-convert: --companion and --no-companion exclude each other" + kMoreHelp},
            {"--help that cannot be written", "--help", 2, "",
             "lumivex-convert: cannot write the help to standard output: No space left on "
             "device\n",
             "</dev/null", "", "", "/dev/full"},
            {"--version that cannot be written", "--version", 2, "",
             "lumivex-convert: cannot write the version to standard output: No space left on "
             "device\n",
             "</dev/null", "", "", "/dev/full"},
            {"--version", "--version", 0, "lumivex-convert" + kVersionLines, ""},
        });
}

TEST_F(CliCommandLine, MessagesSayWhereAndWhy) {
  fs::create_directories(dir_ / "forms");
  WriteFile(dir_ / "forms/good.dfm", Fixture("plain.dfm"));
  WriteFile(dir_ / "forms/bad.dfm",
            "object F: TForm\n  object B: TButton\n    TabOrder = one\n  end\nend\n");
  fs::create_directories(dir_ / "empty");
  // Paths appear in the messages as they were typed. The single failing form prints its error and
  // nothing more; the batch adds a summary line, and its good form is converted although the other
  // one fails.
  Check(Converter(),
        {
            {"a missing form", "missing.dfm", 1, "",
             "lumivex-convert: Cannot open file missing.dfm: No such file or directory\n"},
            {"a folder without forms", "empty -o out", 1, "",
             "lumivex-convert: no form files in empty\n"},
            {"an output in a missing folder", "plain.dfm --no-companion -o nowhere/x.pas", 1, "",
             "lumivex-convert: Cannot create file nowhere/x.pas: No such file or directory\n"},
            {"a conversion error names its line once", "forms/bad.dfm --no-companion", 1, "",
             "forms/bad.dfm:3: error: 'one' is not a valid integer value.\n"},
            {"/? names a file here, as on Windows only the help", "'/?'", 1, "",
             "lumivex-convert: Cannot open file /?: No such file or directory\n"},
            {"a missing settings file", "plain.dfm --settings none.dat", 1, "",
             "lumivex-convert: Cannot open file none.dat: No such file or directory\n"},
            {"batch messages name their form",
             "-j 1 --no-companion -o out forms/good.dfm forms/bad.dfm", 1, "",
             "forms/bad.dfm:3: error: 'one' is not a valid integer value.\n"
             "lumivex-convert: 1 converted, 1 failed, 0 warnings\n"},
        });
}

TEST_F(CliCommandLine, QuietAndStrictRuns) {
  // Run without -q and with --all-warnings to get the complete list; the counts and the wording at
  // the end of the test are taken from it.
  const Result all = Run("lists.dfm --no-companion --all-warnings");
  ASSERT_EQ(all.code, 0);
  const std::string first = all.err.substr(0, all.err.find('\n') + 1);
  // -q hides the warnings but they are still counted: 11 are more than the 10 allowed and fail the
  // run, while a limit of 11 is just met. --fail-on-warnings is the limit of none, which explains
  // why it cannot be combined with --max-warnings.
  Check(
      Converter(),
      {
          {"-q prints no warnings", "-q lists.dfm --no-companion -o L.pas", 0, "", ""},
          {"-q keeps errors", "-q missing.dfm", 1, "",
           "lumivex-convert: Cannot open file missing.dfm: No such file or directory\n"},
          {"--max-warnings N past its count",
           "--max-warnings 10 -q lists.dfm --no-companion -o L.pas", 1, "",
           "lumivex-convert: 11 warnings, more than --max-warnings 10 allows\n"},
          {"--max-warnings N at its count",
           "--max-warnings 11 -q lists.dfm --no-companion -o L.pas", 0, "", ""},
          {"--fail-on-warnings with one", "--fail-on-warnings -q lists.dfm --no-companion -o L.pas",
           1, "", "lumivex-convert: 11 warnings, and --fail-on-warnings allows none\n"},
          {"--fail-on-warnings with none", "--fail-on-warnings plain.dfm --no-companion -o P.pas",
           0, "", ""},
          {"both", "--fail-on-warnings --max-warnings 1 plain.dfm", 2, "",
           "lumivex-convert: --fail-on-warnings and --max-warnings exclude each other" + kMoreHelp},
      });
  // Past five of one kind, the rest are one line; every one with --all-warnings.
  const Result summed = Run("lists.dfm --no-companion -o L.pas");
  // Five warnings are printed, the other 11 - 5 = 6 become one note, and one more line comes from
  // outside this kind: 5 + 1 + 1 = 7.
  EXPECT_EQ(std::count(summed.err.begin(), summed.err.end(), '\n'), 7) << summed.err;
  EXPECT_NE(summed.err.find("lists.dfm: note: and 6 more like this (--all-warnings prints them)\n"),
            std::string::npos)
      << summed.err;
  // The same run without summing up: the 11 warnings about lists and the one other line.
  EXPECT_EQ(std::count(all.err.begin(), all.err.end(), '\n'), 12) << all.err;
  EXPECT_EQ(first,
            "lists.dfm:3: warning: The list Lines.Strings of M1 holds values that are not strings; "
            "it was left as a comment.\n");
}

}  // namespace
}  // namespace lumivex::testing
