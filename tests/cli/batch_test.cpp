// lumivex-convert on whole projects: every unit as a single run gives it,
// whatever the number of workers; failures stay with their form; the
// progress bar only on a terminal.

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "cli_support.h"

namespace lumivex::testing {
namespace {

// Every file under `folder` by its path relative to it.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // A missing folder gives an empty map instead of the exception that recursive_directory_iterator
  // throws, so a run that wrote nothing shows up as a failed comparison.
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      // The key keeps subfolders: a unit in the folder itself is "other.pas", one written below a
      // subfolder is "sub/other.pas".
      files[entry.path().lexically_relative(folder).string()] = ReadFile(entry.path());
    }
  }
  return files;
}

constexpr const char* kBroken =
    "object F: TForm\n  object B: TButton\n    Caption = 'x\n  end\nend\n";

class CliBatch : public CliFolder {
 protected:
  // forms/ with two forms and their companion units, a damaged form, and a
  // text form in a subfolder.
  void PutForms() const {
    fs::create_directories(dir_ / "forms" / "sub");
    for (const char* name : {"plain.dfm", "plain.pas", "full.dfm", "full.pas"}) {
      WriteFile(dir_ / "forms" / name, Fixture(name));
    }
    // The extension is in capitals and still counts as a form: the runs with -r expect 3 converted
    // and 1 failed, four forms in all. notes.txt beside it must not be counted.
    WriteFile(dir_ / "forms" / "broken.DFM", kBroken);
    WriteFile(dir_ / "forms" / "sub" / "other.lfm", Fixture("plain.dfm"));
    WriteFile(dir_ / "forms" / "notes.txt", "not a form");
  }
  // The unit a single run writes for `form` as out/NAME.pas.
  std::string SingleRun(const std::string& form, const std::string& extra = "") const {
    // The output takes the form's stem because the first line of a unit written with -o names the
    // unit after its file. With the same file name, a single run and a batch can agree on that
    // line too.
    const std::string name = fs::path(form).stem().string();
    fs::create_directories(dir_ / "single");
    const Result r = Run(extra + " '" + form + "' -o single/" + name + ".pas");
    // EXPECT rather than ASSERT, since the fatal macros return without a value and cannot be used
    // in a function that returns a string.
    EXPECT_EQ(r.code, 0) << form << r.err;
    return ReadFile(dir_ / "single" / (name + ".pas"));
  }
  // Returns the last line without its newline. For "a\nb\n" `end` is 2 and the newline before it
  // is at 1, so substr(2, 1) gives "b". With a single line rfind gives npos; the unsigned
  // arithmetic wraps, so the start becomes 0 and the length end + 1. An empty text gives "".
  static std::string LastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    return text.substr(text.rfind('\n', end) + 1, end - text.rfind('\n', end));
  }
};

TEST_F(CliBatch, UnitsAreThoseOfSingleRunsWhateverTheWorkers) {
  PutForms();
  // The keys are plain file names, also for the form in sub/: without --tree its unit lands
  // directly in the output folder. Both worker counts are compared with this one map.
  const std::map<std::string, std::string> expected = {
      {"plain.pas", SingleRun("forms/plain.dfm")},
      {"full.pas", SingleRun("forms/full.dfm")},
      {"other.pas", SingleRun("forms/sub/other.lfm")}};
  // Filled by the first round and compared in the second, so the complete last line, warnings
  // included, has to be the same for one worker and for eight.
  std::string summary;
  for (const char* jobs : {"1", "8"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    const std::string out = std::string("out") + jobs;
    const Result r = Run(std::string("-r -j ") + jobs + " -o " + out + " forms");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(
        r.err.find("forms/broken.DFM:3: error: Invalid stream format: the string has no closing "
                   "quote\n"),
        std::string::npos)
        << r.err;
    // 39 is the length of the expected text, up to the comma after "failed". What follows depends
    // on the fixtures and is compared through `summary` instead.
    EXPECT_EQ(LastLine(r.err).substr(0, 39), "lumivex-convert: 3 converted, 1 failed,") << r.err;
    if (summary.empty()) summary = LastLine(r.err);
    EXPECT_EQ(LastLine(r.err), summary);
    // Comparing whole maps covers names and contents at once, and also shows that the broken form
    // left no unit behind.
    EXPECT_EQ(FilesUnder(dir_ / out), expected);
  }
  // Without -r the subfolder is left out; --tree keeps it.
  EXPECT_EQ(Run("-o flat forms").code, 1);
  // Two units, plain.pas and full.pas: broken.DFM is in the same folder but fails, which is also
  // why the exit code is 1.
  EXPECT_EQ(FilesUnder(dir_ / "flat").size(), 2u);
  EXPECT_EQ(Run("-r --tree -o tree forms").code, 1);
  EXPECT_EQ(FilesUnder(dir_ / "tree").count("sub/other.pas"), 1u);
}

TEST_F(CliBatch, ClashesAndInputsAreRefusedBeforeAnythingIsWritten) {
  PutForms();
  fs::create_directories(dir_ / "more");
  // The name differs from forms/plain.dfm only in the case of one letter, and that is enough for
  // the two outputs to count as the same file.
  WriteFile(dir_ / "more" / "Plain.dfm", Fixture("plain.dfm"));
  struct Case {
    std::string args;
    int code;
    std::string err;
  };
  // Code 1 goes with refusals that depend on the files named, code 2 with wrong usage, whose
  // message ends in the hint about --help. The whole error text is compared, so a second message
  // would fail the test.
  for (const Case& c : {
           Case{"-o out forms more", 1,
                "lumivex-convert: forms/plain.dfm and more/Plain.dfm would both be written to "
                "out/Plain.pas\n"},
           Case{"-o forms forms/full.dfm more/Plain.dfm", 1,
                "lumivex-convert: the output forms/full.pas is the companion unit\n"},
           Case{"-o out forms/plain.dfm --settings forms/plain.dfm more", 1,
                "lumivex-convert: forms/plain.dfm is not a settings file\n"},
           Case{"-o out forms --save-settings forms/plain.dfm", 1,
                "lumivex-convert: the output forms/plain.dfm is the form file\n"},
           Case{"-o out forms --save-settings out/full.pas", 1,
                "lumivex-convert: the output out/full.pas is the file --save-settings writes\n"},
           Case{"forms more", 2,
                "lumivex-convert: more than one form needs --output DIR\nRun 'lumivex-convert "
                "--help' "
                "for more information.\n"},
           Case{"-o out --unit X forms", 2,
                "lumivex-convert: --unit names the unit of a single form\nRun 'lumivex-convert "
                "--help' "
                "for more information.\n"},
       }) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
    // Not even the output folder may have been created. This also keeps the cases independent, as
    // several of them name the same folder.
    EXPECT_FALSE(fs::exists(dir_ / "out")) << c.args;
  }
  // The case with "-o forms" would have written over this companion unit, so its content is
  // compared with the fixture it was copied from.
  EXPECT_EQ(ReadFile(dir_ / "forms" / "full.pas"), Fixture("full.pas"));
  // A single form and an existing folder: the unit goes into the folder.
  fs::create_directories(dir_ / "units");
  EXPECT_EQ(Run("forms/plain.dfm -o units").code, 0);
  EXPECT_EQ(ReadFile(dir_ / "units" / "plain.pas"), SingleRun("forms/plain.dfm"));
}

TEST_F(CliBatch, CorpusUnitsAreThoseOfSingleRuns) {
  const fs::path corpus = LUMIVEX_CORPUS_DIR;
  // The corpus is optional: without it the test is skipped, not failed.
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  // The first 300 bytes of a good form, which the batch must report as a failure while it converts
  // the rest.
  WriteFile(dir_ / "damaged.dfm", Fixture("plain.dfm").substr(0, 300));
  std::map<std::string, std::string> expected;
  int failing = 1;  // the damaged form
  // Does not descend into subfolders, just as the batch runs below are given no -r, so both sides
  // see the same forms.
  for (const auto& entry : fs::directory_iterator(corpus)) {
    const fs::path& form = entry.path();
    if (form.extension() != ".dfm" && form.extension() != ".lfm") continue;
    const std::string name = form.stem().string() + ".pas";
    // Each form writes to the same single.pas, so the first line of the result is "unit single;"
    // whatever the form. The comparison below treats that line on its own for this reason.
    const Result r = Run("'" + form.string() + "' -o single.pas");
    // The exit code decides before the file is read, because after a failure single.pas may still
    // hold the unit of an earlier form.
    if (r.code == 0) {
      expected[name] = ReadFile(dir_ / "single.pas");
    } else {
      ++failing;
    }
  }
  // With no expected unit the loop over them would compare nothing and the test would pass without
  // proving anything.
  ASSERT_FALSE(expected.empty());
  std::map<std::string, std::string> first;
  for (const char* jobs : {"1", "8"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    const std::string out = std::string("out") + jobs;
    const Result r =
        Run(std::string("-j ") + jobs + " -o " + out + " '" + corpus.string() + "' damaged.dfm");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("damaged.dfm:"), std::string::npos) << r.err;
    const std::string summary = "lumivex-convert: " + std::to_string(expected.size()) +
                                " converted, " + std::to_string(failing) + " failed, ";
    EXPECT_EQ(LastLine(r.err).substr(0, summary.size()), summary) << r.err;
    const auto units = FilesUnder(dir_ / out);
    // An equal count together with finding each expected name below means that the batch wrote
    // these units and no others.
    EXPECT_EQ(units.size(), expected.size());
    for (const auto& [name, unit] : expected) {
      // A single run writes "unit single;": the rest is byte for byte the same.
      const auto found = units.find(name);
      // Must be fatal: the next line dereferences the iterator.
      ASSERT_NE(found, units.end()) << name;
      const std::string& got = found->second;
      EXPECT_EQ(got.substr(got.find('\n')), unit.substr(unit.find('\n'))) << name;
      // The line is cut before its '\n', so the '\r' of the line end is still there. Taking 4
      // characters off the name drops ".pas": for "a.pas" the line is "unit a;\r".
      EXPECT_EQ(got.substr(0, got.find('\n')), "unit " + name.substr(0, name.size() - 4) + ";\r")
          << name;
    }
    // The units of the run with one worker are kept and compared byte for byte, first lines
    // included, with those of the run with eight.
    if (first.empty()) first = units;
    EXPECT_EQ(units, first);
  }
}

// Runs the converter with standard output and standard error on a new
// pseudo-terminal; returns all it wrote there.
std::string RunOnTerminal(const fs::path& dir, const std::vector<std::string>& args,
                          const char* term = "xterm") {
  int master = -1;
  // The child gets the terminal as its standard input, output and error; the parent reads what is
  // written there through `master`.
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    // _exit, not exit: the child is a copy of the test process and must not run its exit handlers
    // or flush its buffers a second time.
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::setenv("TERM", term, 1);
    // Standard output is a file: the bar goes to standard error alone.
    const int out = ::open("tty.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Takes standard output off the terminal again and puts it into tty.out in `dir`, the current
    // folder since the chdir above. What the parent reads is then standard error.
    if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) ::_exit(127);
    std::vector<char*> argv;
    std::string program = Converter();
    argv.push_back(program.data());
    // execv wants writable char pointers and a null pointer at the end. The copies own the
    // characters and must live until the call. No shell is involved, so the arguments need no
    // quoting.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  std::string output;
  char buffer[4096];
  for (;;) {
    // Read until the terminal closes and only then wait for the child: a child blocked on a full
    // terminal buffer would never exit if the wait came first.
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n > 0) {
      output.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the converter has closed the terminal
    }
  }
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return output;
}

TEST_F(CliBatch, ProgressBarOnlyOnATerminalThatTakesEscapes) {
  PutForms();
  const std::string shown = RunOnTerminal(dir_, {"-r", "-j", "2", "-o", "out", "forms"});
  // Drawn in place: forms done of the total, elapsed time, then cleared.
  EXPECT_NE(shown.find("\r\033[K[........................] 0/4 0:00"), std::string::npos) << shown;
  // The last digit of the seconds is left open, so the run may take up to nine seconds. The failed
  // form counts as done, hence 4/4 with 3 converted.
  EXPECT_NE(shown.find("[########################] 4/4 0:0"), std::string::npos) << shown;
  EXPECT_NE(shown.find("forms/broken.DFM:3: error: Invalid stream format"), std::string::npos);
  // The erase sequence comes directly before the summary, so the summary starts on a cleared line
  // and not behind the bar.
  EXPECT_NE(shown.find("\r\033[Klumivex-convert: 3 converted, 1 failed, "), std::string::npos)
      << shown;
  EXPECT_EQ(ReadFile(dir_ / "tty.out"), "");

  struct Case {
    const char* name;
    const char* term;  // nullptr: not on a terminal
    std::vector<std::string> args;
    // Whether the closing summary line is expected; --quiet takes it away but keeps the error of
    // the broken form.
    bool summary;
  };
  const std::vector<Case> cases = {
      {"TERM=dumb", "dumb", {"-r", "-o", "out2", "forms"}, true},
      {"not a terminal", nullptr, {"-r", "-o", "out3", "forms"}, true},
      {"--quiet on a terminal", "xterm", {"-q", "-r", "-o", "out4", "forms"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string err;
    if (c.term != nullptr) {
      err = RunOnTerminal(dir_, c.args, c.term);
    } else {
      std::string args;
      // Joined with blanks for the shell that Run uses, which works because none of these
      // arguments holds a blank or a special character.
      for (const std::string& arg : c.args) args += arg + " ";
      err = Run(args).err;
    }
    // The terminal turns each "\n" into "\r\n". Those '\r' are removed first, so that any '\r'
    // still found below must come from a bar drawn in place.
    for (std::size_t at = 0; (at = err.find("\r\n", at)) != std::string::npos;) err.erase(at, 1);
    EXPECT_EQ(err.find('\033'), std::string::npos) << err;
    EXPECT_EQ(err.find('\r'), std::string::npos) << err;
    EXPECT_EQ(err.find("4/4"), std::string::npos) << err;
    EXPECT_NE(err.find("forms/broken.DFM:3: error: Invalid stream format"), std::string::npos)
        << err;
    // Compares two truth values, so a summary that is there under --quiet fails just as one that
    // is missing without it.
    EXPECT_EQ(err.find("lumivex-convert: 3 converted, 1 failed, ") != std::string::npos, c.summary)
        << err;
  }
}

}  // namespace
}  // namespace lumivex::testing
