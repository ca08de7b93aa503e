// lumivex-convert and the files it is given: inputs never written, outputs
// replaced as people expect, the conventions of the shell, diagnostics with
// their places, settings files checked. Each case runs in a folder of its own
// holding plain.dfm and its companion unit plain.pas.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "cli_support.h"

namespace lumivex::testing {
namespace {

// Swaps the first four bytes of the fixture for the given heading and keeps the rest, so one
// fixture serves every unit name: Unit("unit") is what standard output shows when no name is
// given, Unit("unit Main;") what -o Main.pas writes.
std::string Unit(const std::string& first_line) {
  std::string unit = Fixture("plain.unit");
  return unit.replace(0, 4, first_line);
}

// No real mode equals this value, since RunCase masks a file's mode to its permission bits before
// comparing, so it can stand for "do not check".
constexpr fs::perms kAnyMode = fs::perms::unknown;

// A file as it must be after the run: its bytes, its permission bits, and
// for a symbolic link where it points (the bytes are then the target's).
struct FileAfter {
  // Relative to the case's folder, and may lead into a subfolder, as real/Target.pas does.
  std::string path;
  // Compared exactly. Refused runs list their output with empty bytes, to show that nothing was
  // written there.
  std::string bytes;
  // For a symbolic link these are the target's bits, because the check follows the link.
  fs::perms mode = kAnyMode;
  // Compared with the stored text of the link, not with a resolved path. Empty means that no link
  // is checked.
  std::string link = {};
};

// One run of the converter and all it must leave behind. The cases are written as brace lists, so
// the order of the fields matters, and those with defaults stand last so that a case can leave
// them out.
struct Case {
  std::string name;
  // May be null. Runs once plain.dfm and plain.pas are in place, so it can link to them.
  std::function<void()> setup;
  std::string args;
  int code;
  std::string out;
  // The whole of standard error, not a part of it: an unexpected extra warning fails the case.
  std::string err;
  // RunCase adds the two plain inputs itself, so only other files are listed here.
  std::vector<FileAfter> after = {};
  std::string before = {};  // shell text before the converter's name
};

// Adds to the folder and the runner of CliFolder a way to run tables of cases, each starting from
// the same two files.
class CliFiles : public CliFolder {
 protected:
  // Sets the mode explicitly after writing, so the result does not depend on the umask and a
  // read-only file can still be given its bytes first. The default is 0644.
  void Put(const std::string& name, const std::string& bytes,
           fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read) const {
    WriteFile(dir_ / name, bytes);
    fs::permissions(dir_ / name, mode);
  }
  // The target is stored as given and so is read relative to the link's own folder. It need not
  // exist, which the cases with New.pas rely on.
  void Link(const std::string& name, const std::string& target) const {
    fs::create_symlink(target, dir_ / name);
  }
  // The bytes of a settings file with the default options and lists.
  std::string SettingsBytes() const {
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(Run("--save-settings .settings").code, 0);
    const std::string bytes = ReadFile(dir_ / ".settings");
    // The bytes live on in the string only. RunCase empties the folder anyway, so cases that need
    // a settings file write it again in their setup.
    fs::remove(dir_ / ".settings");
    return bytes;
  }

  // Rebuilds the folder, runs the converter once, then compares the exit code, both streams and
  // the files. Since nothing survives from the case before, cases can stand in any order, but
  // whatever a test put in the folder before its first RunCase is gone.
  void RunCase(const Case& c) {
    // Shows the case and its full command line with each failure, as all cases of a table fail at
    // the same source lines.
    SCOPED_TRACE(c.name + ": " + c.before + "lumivex-convert " + c.args);
    // For a symbolic link remove_all deletes the link and leaves its target alone.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    Put("plain.dfm", Fixture("plain.dfm"));
    Put("plain.pas", Fixture("plain.pas"));
    if (c.setup) c.setup();
    const Result r = Run(c.args, c.before);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    // A copy, because the case is const and the two inputs are appended to the list.
    std::vector<FileAfter> after = c.after;
    // The inputs are untouched whatever the case.
    after.push_back({"plain.dfm", Fixture("plain.dfm")});
    after.push_back({"plain.pas", Fixture("plain.pas")});
    for (const FileAfter& file : after) {
      const fs::path path = dir_ / file.path;
      // Reading follows a symbolic link, so this compares the target's bytes.
      EXPECT_EQ(ReadFile(path), file.bytes) << file.path;
      if (file.mode != kAnyMode) {
        // status() follows links, unlike symlink_status() below, which has to see the link itself.
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask, file.mode) << file.path;
      }
      if (!file.link.empty()) {
        // Fatal because read_symlink throws on anything that is not a link. It leaves only this
        // RunCase; the loop in the test goes on with the next case.
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(path))) << file.path;
        EXPECT_EQ(fs::read_symlink(path).string(), file.link) << file.path;
      }
    }
    // No temporary file stays behind.
    for (const auto& entry : fs::directory_iterator(dir_)) {
      // Looks for .tmp anywhere in the name, so a temporary name with further characters after it
      // is found too.
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
  }
};

// 0600, which differs from the 0644 expected of a new file: an output that lost its old bits on
// replacement would show.
constexpr auto kReadWrite = fs::perms::owner_read | fs::perms::owner_write;
// 0444. With owner_write added it gives 0644, the mode expected of a newly made output.
constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// Each case names an input as an output by another route: the same name, ./, a hard link, a
// symbolic link. Comparing names as text would catch only the first. The message repeats the
// output as it was typed, so ./plain.dfm keeps its ./ there.
TEST_F(CliFiles, InputsAreNeverWritten) {
  const std::string settings = SettingsBytes();
  // The hard link case lists no file of its own: hard.pas and plain.dfm are one file, and RunCase
  // checks plain.dfm each time. The last case is the one allowed overlap: settings may be saved
  // over the file they were read from, while -o over that same file is refused.
  const std::vector<Case> cases = {
      {"the form itself", nullptr, "plain.dfm -o plain.dfm", 1, "",
       "lumivex-convert: the output plain.dfm is the form file\n"},
      {"the form by another path", nullptr, "plain.dfm -o ./plain.dfm", 1, "",
       "lumivex-convert: the output ./plain.dfm is the form file\n"},
      {"the form through a hard link",
       [&] { fs::create_hard_link(dir_ / "plain.dfm", dir_ / "hard.pas"); },
       "plain.dfm -o hard.pas", 1, "", "lumivex-convert: the output hard.pas is the form file\n"},
      {"the form through a symbolic link",
       [&] { Link("soft.pas", "plain.dfm"); },
       "plain.dfm -o soft.pas",
       1,
       "",
       "lumivex-convert: the output soft.pas is the form file\n",
       {{"soft.pas", Fixture("plain.dfm"), kAnyMode, "plain.dfm"}}},
      {"the companion unit", nullptr, "plain.dfm -o plain.pas", 1, "",
       "lumivex-convert: the output plain.pas is the companion unit\n"},
      {"a companion named with --companion",
       [&] { Put("other.pas", "unit other;"); },
       "plain.dfm --companion other.pas -o ./other.pas",
       1,
       "",
       "lumivex-convert: the output ./other.pas is the companion unit\n",
       {{"other.pas", "unit other;"}}},
      {"the text form over the form", nullptr, "--text plain.dfm -o plain.dfm", 1, "",
       "lumivex-convert: the output plain.dfm is the form file\n"},
      {"settings saved over the form", nullptr, "plain.dfm --save-settings plain.dfm", 1, "",
       "lumivex-convert: the output plain.dfm is the form file\n"},
      {"settings saved over the companion", nullptr, "--save-settings plain.pas plain.dfm -o u.pas",
       1, "", "lumivex-convert: the output plain.pas is the companion unit\n"},
      {"the unit over the settings file read",
       [&] { Put("s.dat", settings); },
       "plain.dfm --settings s.dat -o s.dat",
       1,
       "",
       "lumivex-convert: the output s.dat is the settings file\n",
       {{"s.dat", settings}}},
      {"settings read, then replaced",
       [&] { Put("s.dat", settings, kReadWrite); },
       "plain.dfm --settings s.dat --save-settings s.dat -o Main.pas",
       0,
       "",
       "",
       {{"s.dat", settings, kReadWrite}, {"Main.pas", Unit("unit Main;")}}},
  };
  for (const Case& c : cases) RunCase(c);
}

// When -o and --save-settings lead to one file, the run must stop before either is written: a file
// that was there keeps its bytes, and one that was not stays without content.
TEST_F(CliFiles, NoFileIsWrittenTwice) {
  // The message names the -o file and not the spelling given to --save-settings, so one text
  // serves all refusals with -o Main.pas. The batch case needs its own, as its unit's path is put
  // together from the folder and the form's name.
  const std::string refused =
      "lumivex-convert: the output Main.pas is the file --save-settings writes\n";
  // Where Main.pas links to a missing New.pas there is no file to compare by identity, so the link
  // itself must be followed to see the clash. The last case is the counterpart: two different
  // files, and the run succeeds.
  const std::vector<Case> cases = {
      {"by the same name",
       nullptr,
       "plain.dfm -o Main.pas --save-settings Main.pas",
       1,
       "",
       refused,
       {{"Main.pas", ""}}},
      {"by another spelling",
       nullptr,
       "plain.dfm -o Main.pas --save-settings ./Main.pas",
       1,
       "",
       refused,
       {{"Main.pas", ""}}},
      {"through a folder and back",
       [&] { fs::create_directory(dir_ / "sub"); },
       "plain.dfm -o Main.pas --save-settings sub/../Main.pas",
       1,
       "",
       refused,
       {{"Main.pas", ""}}},
      {"a file that is there",
       [&] { Put("Main.pas", "old"); },
       "plain.dfm -o Main.pas --save-settings ./Main.pas",
       1,
       "",
       refused,
       {{"Main.pas", "old"}}},
      {"through a hard link",
       [&] {
         // The file has to exist before a hard link to it can be made.
         Put("Main.pas", "old");
         // Neither name leads to the other here, so no tidying of paths can reveal the clash; only
         // the identity of the file can.
         fs::create_hard_link(dir_ / "Main.pas", dir_ / "hard.dat");
       },
       "plain.dfm -o Main.pas --save-settings hard.dat",
       1,
       "",
       refused,
       {{"Main.pas", "old"}, {"hard.dat", "old"}}},
      {"through a symbolic link to a file not there yet",
       [&] { Link("Main.pas", "New.pas"); },
       "plain.dfm -o Main.pas --save-settings New.pas",
       1,
       "",
       refused,
       {{"New.pas", ""}}},
      {"the text form",
       nullptr,
       "--text plain.dfm -o Main.pas --save-settings Main.pas",
       1,
       "",
       refused,
       {{"Main.pas", ""}}},
      {"a unit of a batch",
       [&] { fs::create_directory(dir_ / "out"); },
       "plain.dfm -o out --save-settings out/./plain.pas",
       1,
       "",
       "lumivex-convert: the output out/plain.pas is the file --save-settings writes\n",
       {{"out/plain.pas", ""}}},
      {"other files are written",
       nullptr,
       "plain.dfm -o Main.pas --save-settings Main.dat",
       0,
       "",
       "",
       {{"Main.pas", Unit("unit Main;")}}},
  };
  for (const Case& c : cases) RunCase(c);
}

// Forms are read within the limit of a form file and refused as soon as their
// first bytes show no form: a regular file by its size, a pipe or a device
// (which may never end) as it is read. Each run is bounded in time, and so is
// each pipe's writer (which waits for a reader).
TEST_F(CliFiles, FormsAreReadWithinBounds) {
  // Made anew in the setup of each case, as RunCase removes the pipe along with everything else.
  const auto fifo = [&] { ASSERT_EQ(::mkfifo((dir_ / "f.dfm").c_str(), 0600), 0); };
  // Builds the text before the converter's name. The writer goes to the background, where exec
  // waits until the converter opens the pipe; the last timeout applies to the converter. The
  // writer's own complaints, such as a broken pipe once the converter stops reading, are thrown
  // away, as standard error is compared exactly. The writer text stands within single quotes and
  // must hold none itself.
  const auto feeding = [](const std::string& writer) {
    return "{ timeout 60 sh -c 'exec >f.dfm; " + writer + "' 2>/dev/null & } ; timeout 60 ";
  };
  // What follows the file's name in the message. Offset 0 says that the very first bytes decided.
  const std::string neither =
      ": offset 0: error: Invalid stream format: neither a binary form nor a text form\n";
  const std::string too_large =
      "lumivex-convert: Cannot read file f.dfm: larger than 256 MB, the most a form file may "
      "hold\n";
  // The fixture names its form, plain.dfm, once the same bytes come through the pipe the expected
  // name is f.dfm.
  std::string piped_unit = Unit("unit");
  // Nine is the length of "plain.dfm". Were the name not in the fixture, replace would throw
  // rather than let a wrong expectation through.
  piped_unit.replace(piped_unit.find("plain.dfm"), 9, "f.dfm");
  // A proper start of a text form, then one valid property line for ever: the first bytes give no
  // reason to refuse it, so only the size limit can end the reading.
  const std::string endless = "printf \"object F: TForm\\n\"; yes \"  Tag = 1\"";
  // A run that hangs is ended by timeout with code 124, which fails the check for 1. In the
  // resource case the size is the four bytes at offset 7, low byte first: 0, 0, 0 and octal 100
  // (hex 40) give 0x40000000, or 1073741824, four times the limit of 256 MB. It must be refused
  // from that field, without waiting for the data.
  const std::vector<Case> cases = {
      {"a device of zeros", nullptr, "/dev/zero", 1, "", "/dev/zero" + neither, {}, "timeout 60 "},
      {"its text form",
       nullptr,
       "--text /dev/zero",
       1,
       "",
       "/dev/zero" + neither,
       {},
       "timeout 60 "},
      {"an empty device", nullptr, "/dev/null", 1, "", "/dev/null" + neither, {}, "timeout 60 "},
      {"a pipe of zeros", fifo, "f.dfm", 1, "", "f.dfm" + neither, {}, feeding("cat /dev/zero")},
      {"a pipe that never ends",
       fifo,
       "f.dfm --no-companion",
       1,
       "",
       too_large,
       {},
       feeding(endless)},
      {"its text form", fifo, "--text f.dfm", 1, "", too_large, {}, feeding(endless)},
      {"a resource on a pipe larger than a form file",
       fifo,
       "f.dfm",
       1,
       "",
       "f.dfm: offset 7: error: Invalid stream format: the resource size 1073741824 is more than a "
       "form "
       "file may hold\n",
       {},
       feeding("printf \"\\377\\012\\000F\\000\\060\\020\\000\\000\\000\\100\"; cat /dev/zero")},
      {"a regular file over the limit",
       [&] {
         // A complete form, so that its size is the only ground for refusing it.
         Put("large.dfm", "object F: TF\nend\n");
         // One byte over: 256 << 20 is 268435456, and the file becomes 268435457 bytes long.
         // Resizing fills the rest with zeros, without writing them out here.
         fs::resize_file(dir_ / "large.dfm", (std::uintmax_t{256} << 20) + 1);
       },
       "large.dfm --no-companion", 1, "",
       "lumivex-convert: Cannot read file large.dfm: larger than 256 MB, the most a form file may "
       "hold\n"},
      {"its text form, mapped",
       [&] {
         Put("large.dfm", "object F: TF\nend\n");
         // The same size as in the case before, now for --text, which must apply the limit as
         // well.
         fs::resize_file(dir_ / "large.dfm", (std::uintmax_t{256} << 20) + 1);
       },
       "--text large.dfm", 1, "",
       "lumivex-convert: Cannot read file large.dfm: larger than 256 MB, the most a form file may "
       "hold\n"},
      {"blanks past the first block of a mapped file",
       [&] { Put("blank.dfm", std::string(200000, ' ') + "object F: TF\nend\n"); },
       "--text blank.dfm", 0, "object F: TF\r\nend\r\n", ""},
      {"a form on a pipe",
       fifo,
       "f.dfm --companion plain.pas",
       0,
       piped_unit,
       "",
       {},
       feeding("cat plain.dfm")},
  };
  for (const Case& c : cases) RunCase(c);
}

TEST_F(CliFiles, TheFileSizeLimitIsAFailure) {
  // 512 bytes (ulimit -f counts blocks of 512 in sh); the unit and the
  // settings are larger.
  const std::string limit = "ulimit -f 1; ";
  // By default the signal for passing this limit kills a process, so exit code 1 with a message
  // shows that the converter handles it. Main.pas must still hold "old", which means it may not be
  // emptied before the new unit is complete. Standard output cannot be taken back: its first 512
  // bytes have already gone out.
  const std::vector<Case> cases = {
      {"a unit to a file",
       nullptr,
       "plain.dfm -o Main.pas",
       1,
       "",
       "lumivex-convert: Cannot create file Main.pas: the file size limit was reached\n",
       {{"Main.pas", ""}},
       limit},
      {"over a file that is there",
       [&] { Put("Main.pas", "old"); },
       "plain.dfm -o Main.pas",
       1,
       "",
       "lumivex-convert: Cannot create file Main.pas: the file size limit was reached\n",
       {{"Main.pas", "old"}},
       limit},
      {"settings",
       nullptr,
       "--save-settings s.dat",
       1,
       "",
       "lumivex-convert: Cannot create file s.dat: the file size limit was reached\n",
       {{"s.dat", ""}},
       limit},
      {"standard output, as far as the limit",
       nullptr,
       "plain.dfm",
       1,
       Unit("unit").substr(0, 512),
       "lumivex-convert: Cannot write to standard output: the file size limit was reached\n",
       {},
       limit},
  };
  for (const Case& c : cases) RunCase(c);
}

// Done without RunCase, as three runs share one large form and the folders themselves are checked
// for leftovers.
TEST_F(CliFiles, ALargeUnitWaitsBesideItsOutputAndLeavesNothing) {
  // About 12 MB of unit, most of which waits in a file of no name until the
  // unit is written.
  std::string form = "object Form1: TForm1\r\n  object List1: TListBox\r\n    Items.Strings = (";
  // Each item becomes a line of up to 31 bytes, such as "    Items.add('item 399999');" with CR
  // LF, so 400,000 of them make about 12 MB.
  for (int i = 0; i < 400000; ++i) form += "\r\n      'item " + std::to_string(i) + "'";
  form += ")\r\n  end\r\nend\r\n";
  Put("big.dfm", form);
  Put("big.pas", Fixture("plain.pas"));
  fs::create_directories(dir_ / "out");
  fs::create_directories(dir_ / "tmp");
  // Points temporary files to a folder of the test's own, where anything left behind can be seen.
  // It stands directly before the converter's name and so holds for that one run.
  const std::string tmp = "TMPDIR='" + (dir_ / "tmp").string() + "' ";
  ASSERT_EQ(Run("big.dfm -o out/Big.pas", tmp).code, 0);
  const std::string unit = ReadFile(dir_ / "out" / "Big.pas");
  // 10 << 20 is 10485760 bytes. A smaller unit would no longer test the waiting file.
  EXPECT_GT(unit.size(), std::size_t{10} << 20);
  EXPECT_TRUE(
      unit.ends_with("    Items.add('item 399999');\r\n    end;\r\n\r\nend;\r\n\r\nend.\r\n"));
  // On standard output the lines wait in the folder for temporary files.
  const Result out = Run("--unit Big big.dfm", tmp);
  EXPECT_EQ(out.code, 0);
  // --unit Big gives the heading that -o out/Big.pas implies, so both texts must agree.
  // EXPECT_TRUE keeps a mismatch from printing 12 MB twice.
  EXPECT_TRUE(out.out == unit);
  // Big.pas alone: the file that waited beside it is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
  // Past the file size limit (4 MB in blocks of 512) that file fails first.
  const Result limited = Run("big.dfm -o out/Cut.pas", "ulimit -f 8000; ");
  EXPECT_EQ(limited.code, 1);
  EXPECT_EQ(limited.err,
            "big.dfm:3: error: Cannot write a temporary file in out: the file size limit was "
            "reached\n");
  EXPECT_FALSE(fs::exists(dir_ / "out" / "Cut.pas"));
}

TEST_F(CliFiles, OutputsAreReplacedAsPeopleExpect) {
  const std::string settings = SettingsBytes();
  // With a symbolic link, Main.pas stays a link while its target takes the new bytes and keeps its
  // own mode. The heading is "unit Main;" even in Target.pas and New.pas, so the name comes from
  // the path given to -o and not from where it leads. A missing folder is an error and is not
  // created.
  const std::vector<Case> cases = {
      {"a new file",
       nullptr,
       "plain.dfm -o Main.pas",
       0,
       "",
       "",
       {{"Main.pas", Unit("unit Main;"), kReadOnly | fs::perms::owner_write}}},
      {"the permission bits stay",
       [&] { Put("Main.pas", "old", kReadWrite); },
       "plain.dfm -o Main.pas",
       0,
       "",
       "",
       {{"Main.pas", Unit("unit Main;"), kReadWrite}}},
      {"through a symbolic link",
       [&] {
         // The folder must be there before the file is put into it.
         fs::create_directory(dir_ / "real");
         Put("real/Target.pas", "old", kReadWrite);
         Link("Main.pas", "real/Target.pas");
       },
       "plain.dfm -o Main.pas",
       0,
       "",
       "",
       {{"Main.pas", Unit("unit Main;"), kReadWrite, "real/Target.pas"},
        {"real/Target.pas", Unit("unit Main;"), kReadWrite}}},
      {"a link to a file not there yet",
       [&] { Link("Main.pas", "New.pas"); },
       "plain.dfm -o Main.pas",
       0,
       "",
       "",
       {{"Main.pas", Unit("unit Main;"), kAnyMode, "New.pas"}, {"New.pas", Unit("unit Main;")}}},
      {"settings keep their bits too",
       [&] { Put("s.dat", "x", kReadWrite); },
       "--save-settings s.dat",
       0,
       "",
       "",
       {{"s.dat", settings, kReadWrite}}},
      {"a folder that is not there", nullptr, "plain.dfm -o missing/Main.pas", 1, "",
       "lumivex-convert: Cannot create file missing/Main.pas: No such file or directory\n"},
  };
  for (const Case& c : cases) RunCase(c);
}

// Root may write any file: these run as an unprivileged user (scripts/test).
class CliPermissions : public CliFiles {};

TEST_F(CliPermissions, ReadOnlyTargetsAreRefused) {
  // A trial file, removed by the first RunCase.
  Put("probe", "", kReadOnly);
  // Root passes this check despite mode 0444. The refusals below could not happen then, so the
  // test is skipped instead of failing.
  if (::access((dir_ / "probe").c_str(), W_OK) == 0) {
    GTEST_SKIP() << "permission bits do not apply to this user";
  }
  // The folder is writable, so a new file could be renamed over a read-only one without any error.
  // The refusal therefore has to come from the permission bits of the file itself, or of the
  // link's target.
  const std::vector<Case> cases = {
      {"a read-only file",
       [&] { Put("Main.pas", "old", kReadOnly); },
       "plain.dfm -o Main.pas",
       1,
       "",
       "lumivex-convert: Cannot create file Main.pas: Permission denied\n",
       {{"Main.pas", "old", kReadOnly}}},
      {"a link to a read-only file",
       [&] {
         Put("Target.pas", "old", kReadOnly);
         Link("Main.pas", "Target.pas");
       },
       "plain.dfm -o Main.pas",
       1,
       "",
       "lumivex-convert: Cannot create file Main.pas: Permission denied\n",
       {{"Main.pas", "old", kReadOnly, "Target.pas"}, {"Target.pas", "old", kReadOnly}}},
      {"a read-only settings file",
       [&] { Put("s.dat", "old", kReadOnly); },
       "--save-settings s.dat",
       1,
       "",
       "lumivex-convert: Cannot create file s.dat: Permission denied\n",
       {{"s.dat", "old", kReadOnly}}},
  };
  for (const Case& c : cases) RunCase(c);
}

TEST_F(CliFiles, ShellConventions) {
  // Written by hand, since no RunCase has set up the folder yet.
  WriteFile(dir_ / "plain.dfm", Fixture("plain.dfm"));
  // The converter's own standard output becomes the expected content of form.txt, so --text must
  // give the same bytes by both ways.
  const std::string text = Run("--text plain.dfm").out;
  // Stops the test if that run gave nothing useful; otherwise two equally empty results would
  // agree. The line is 26 characters and CR LF, 28 in all.
  ASSERT_EQ(text.substr(0, 28), "object MainForm: TMainForm\r\n");
  // In the case with Other.pas the file name would give "unit Other;", so "unit Main;" shows that
  // --unit comes first.
  const std::vector<Case> cases = {
      {"-o - is standard output", nullptr, "plain.dfm -o -", 0, Unit("unit"), ""},
      {"--unit names the unit on standard output", nullptr, "--unit Main plain.dfm", 0,
       Unit("unit Main;"), ""},
      {"--unit wins over the file's name",
       nullptr,
       "--unit Main plain.dfm -o Other.pas",
       0,
       "",
       "",
       {{"Other.pas", Unit("unit Main;")}}},
      {"--text -o FILE", nullptr, "--text plain.dfm -o form.txt", 0, "", "", {{"form.txt", text}}},
      {"--version with the licence", nullptr, "--version", 0,
       std::string("lumivex-convert ") + LUMIVEX_PROJECT_VERSION +
           "\nCopyright 2026 Lumivex developers\nLicense MIT: free to use, copy, change and "
           "share; there is NO WARRANTY.\n",
       ""},
  };
  for (const Case& c : cases) RunCase(c);
}

// The lines of a form with `count` components whose lists are not strings:
// one warning each, on the line of the list.
std::string FormWithListsOfNumbers(int count) {
  std::string text = "object F: TForm\n";
  for (int i = 1; i <= count; ++i) {
    text += "  object M" + std::to_string(i) + ": TMemo\n    Lines.Strings = (\n      1)\n  end\n";
  }
  return text + "end\n";
}

TEST_F(CliFiles, DiagnosticsNameTheirPlace) {
  std::string many;
  for (int i = 1; i <= 11; ++i) {
    many += "many.dfm:" + std::to_string(3 + 4 * (i - 1)) +
            ": warning: The list Lines.Strings of M" + std::to_string(i) +
            " holds values that are not strings; it was left as a comment.\n";
  }
  const std::string five = many.substr(0, many.find("many.dfm:23:"));
  std::string five_of_ten = five;
  for (std::size_t at = five_of_ten.find("many"); at != std::string::npos;
       at = five_of_ten.find("many", at)) {
    // "ten" does not contain "many", so searching on from the same place always moves forward and
    // the loop ends.
    five_of_ten.replace(at, 4, "ten");
  }
  std::string nested = "object F: TForm\n";
  for (int i = 0; i < 128; ++i) nested += "object A" + std::to_string(i) + ": TPanel\n";
  // The byte 0x25 is 37, the unknown type, and stands at offset 22: 4 bytes of TPF0, 7 for the
  // class, 6 for the name, 5 for the property. The literal is split before "Form1" because F is a
  // hexadecimal digit and would be taken into the escape \x05.
  const std::string binary = std::string("TPF0\x06TForm1\x05") + "Form1\x04Left\x25";
  // 200,000 bytes of data (far more text than one piece written) before the fault.
  const std::string late = std::string("TPF0\x06TForm1\x05") + "Form1\x04" + "Data\x0A" +
                           std::string("\x40\x0D\x03\x00", 4) + std::string(200000, 'x') +
                           "\x04Left\x25";
  // 65,600 digits: over the limit on data line 1026 (the 65,529th digit).
  std::string large = "object F: TForm\n  object Image1: TImage\n    Picture.Data = {\n";
  for (int i = 0; i < 1025; ++i) large += "      " + std::string(64, 'A') + "\n";
  large += "      " + std::string(64, 'A') + "}\n  end\nend\n";
  // Of eleven like warnings five are printed, six summed up and the total added; ten give "5 more"
  // and no total. In late.dfm the data starts at offset 27 and ends at 200026, then a length byte
  // and "Left" bring the bad type to 200032. Its empty standard output means the whole form is
  // checked before any text is written.
  const std::vector<Case> cases = {
      {"warnings of one kind past five are summed up, all of them counted past ten",
       [&] { Put("many.dfm", FormWithListsOfNumbers(11)); }, "many.dfm --no-companion -o Many.pas",
       0, "",
       five + "many.dfm: note: and 6 more like this (--all-warnings prints them)\n" +
           "many.dfm: 11 warnings\n"},
      {"--all-warnings prints every one", [&] { Put("many.dfm", FormWithListsOfNumbers(11)); },
       "many.dfm --all-warnings --no-companion -o Many.pas", 0, "",
       many + "many.dfm: 11 warnings\n"},
      {"ten warnings are not counted", [&] { Put("ten.dfm", FormWithListsOfNumbers(10)); },
       "ten.dfm --no-companion -o Ten.pas", 0, "",
       five_of_ten + "ten.dfm: note: and 5 more like this (--all-warnings prints them)\n"},
      {"a text form cut short", [&] { Put("cut.dfm", "object F: TForm\n  Caption = 'x'\n"); },
       "cut.dfm", 1, "", "cut.dfm:3: error: Invalid stream format: expected \"end\"\n"},
      {"a value that is none", [&] { Put("bad.dfm", "object F: TForm\n  Caption = ?\nend\n"); },
       "bad.dfm", 1, "", "bad.dfm:2: error: Invalid stream format: expected a value\n"},
      {"nesting past the limit", [&] { Put("deep.dfm", nested); }, "deep.dfm", 1, "",
       "deep.dfm:129: error: Invalid stream format: nested deeper than 128 levels\n"},
      {"a binary form with an unknown value type", [&] { Put("bin.dfm", binary); }, "bin.dfm", 1,
       "", "bin.dfm: offset 22: error: Invalid stream format: value type 37 unknown\n"},
      {"its text form is not begun when the fault is far in", [&] { Put("late.dfm", late); },
       "--text late.dfm", 1, "",
       "late.dfm: offset 200032: error: Invalid stream format: value type 37 unknown\n"},
      {"a value too large names property and component", [&] { Put("large.dfm", large); },
       "large.dfm --no-companion -o Large.pas", 0, "",
       "large.dfm:1027: warning: Object too large: the property Picture.Data of Image1 holds more "
       "than 65528 hexadecimal digits; the whole value was kept\n"},
      {"a conversion error at its line",
       [&] {
         // The word "one" is accepted as a value when the form is read; it fails only when the
         // conversion needs a number, so the message speaks of the integer and not of the stream
         // format.
         Put("order.dfm", "object F: TForm\n  object B: TButton\n    TabOrder = one\n  end\nend\n");
       },
       "order.dfm --no-companion", 1, "",
       "order.dfm:3: error: 'one' is not a valid integer value.\n"},
  };
  for (const Case& c : cases) RunCase(c);
}

TEST_F(CliFiles, SettingsFilesAreCheckedWhenNamed) {
  const std::string settings = SettingsBytes();
  // notes.txt holds the same option lines that --show-settings prints for a real file, yet it is
  // refused: the shown text is not the form in which settings are stored.
  const std::vector<Case> cases = {
      {"--settings with a form file", nullptr, "plain.dfm --settings plain.dfm -o Main.pas", 1, "",
       "lumivex-convert: plain.dfm is not a settings file\n"},
      {"--show-settings with text",
       [&] { Put("notes.txt", "t\na\na\nf\nt\nt\n"); },
       "--show-settings notes.txt",
       1,
       "",
       "lumivex-convert: notes.txt is not a settings file\n",
       {{"notes.txt", "t\na\na\nf\nt\nt\n"}}},
      {"--settings missing", nullptr, "plain.dfm --settings none.dat", 1, "",
       "lumivex-convert: Cannot open file none.dat: No such file or directory\n"},
  };
  for (const Case& c : cases) RunCase(c);
  // A settings file shows its lines, unscrambled.
  WriteFile(dir_ / "s.dat", settings);
  // The file is written only now because the cases above emptied the folder.
  const Result shown = Run("--show-settings s.dat");
  EXPECT_EQ(shown.code, 0);
  // Twelve bytes of option lines, then the first list entry with its line end, 28 in all.
  EXPECT_EQ(shown.out.substr(0, 28), "t\na\na\nf\nt\nt\n(*TComponents*)\n");

  // Cut short, a settings file loses its last line, which has no line end
  // (every line written has one), with a warning naming the file and line.
  const auto lines = static_cast<int>(std::count(shown.out.begin(), shown.out.end(), '\n'));
  const std::string cut = settings.substr(0, settings.size() - 3);  // CR LF and a letter
  // Searching back from the last byte but one skips the final line end and finds the one before
  // it, which is kept. For "a\nbc\n" that leaves "a\n".
  const std::string but_last = shown.out.substr(0, shown.out.rfind('\n', shown.out.size() - 2) + 1);
  // The dropped line is the last, so its number equals the count of lines shown for the whole
  // file.
  const std::string warning = "s.dat:" + std::to_string(lines) +
                              ": warning: cut short: the last line has no line end and was "
                              "dropped\n";
  // A lost last line is only a warning: the run ends with 0, the unit is written and s.dat is not
  // repaired. With just the LF gone the last line still counts as complete, so there is no
  // warning. Five bytes do not reach past the option lines, and without those the file is refused.
  const std::vector<Case> cut_cases = {
      {"--settings cut in its last line",
       [&] { Put("s.dat", cut); },
       "plain.dfm --settings s.dat -o Main.pas",
       0,
       "",
       warning,
       {{"Main.pas", Unit("unit Main;")}, {"s.dat", cut}}},
      {"--show-settings of it",
       [&] { Put("s.dat", cut); },
       "--show-settings s.dat",
       0,
       but_last,
       warning,
       {{"s.dat", cut}}},
      {"cut between CR and LF: no line is lost",
       [&] { Put("s.dat", settings.substr(0, settings.size() - 1)); }, "--show-settings s.dat", 0,
       shown.out, ""},
      {"cut among the option lines: no settings file", [&] { Put("s.dat", settings.substr(0, 5)); },
       "plain.dfm --settings s.dat -o Main.pas", 1, "",
       "lumivex-convert: s.dat is not a settings file\n"},
  };
  for (const Case& c : cut_cases) RunCase(c);
}

}  // namespace
}  // namespace lumivex::testing
