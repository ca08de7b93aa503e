/*
 * Checks the settings store from the inside out: the scrambler, then text to lines and lines to
 * options and lists, then the same steps through files, and last the place where the file is kept.
 * The file tests take the file-free functions as their yardstick: what ReadSettings returns is
 * compared with ApplySettingsLines over SplitSettingsLines of the same text. Test files are
 * therefore mostly built by scrambling a known text with kSettingsKey. File tests work in a
 * scratch folder, and environment variables, limits and permissions are put back afterwards,
 * because later tests may share the process.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <set>

#include "platform/program_folder.h"
#include "support/files.h"

#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
// Defined where the header with setrlimit exists; elsewhere the test of a write cut short is left
// out of the build.
#define LUMIVEX_HAVE_RLIMIT 1
#endif

namespace lumivex {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

// The values in the order of the file's lines: parent_left_top, strings, binaries, field_prefix,
// events_commented, text_height_commented.
const ConversionOptions kDesign{true, ValueChoice::AlwaysAdd, ValueChoice::AlwaysAdd, false, true,
                                true};
// Differs from kDesign in all six fields, so a field that was not read, or not reset, shows up in
// a comparison.
const ConversionOptions kOther{false, ValueChoice::NeverAdd, ValueChoice::PromptMe, true, false,
                               false};

// Seeded with the size, so a given size yields the same bytes in each run and a failure can be
// repeated. The bytes cover the full range, NUL and line ends included.
std::string RandomBytes(std::size_t size) {
  std::mt19937 random(static_cast<unsigned>(size));
  std::string bytes(size, '\0');
  for (char& ch : bytes) ch = static_cast<char>(random() & 0xFF);
  return bytes;
}

// The awkward contents a round trip must keep: repeated and empty items, a list without items, and
// a marker as an item. That marker does no harm in the last list, because the reader has already
// passed all three real ones by then.
ClassLists SomeLists() {
  ClassLists lists;
  lists[ClassList::Components] = {"TMine", "TMine", ""};
  lists[ClassList::Controls] = {};
  lists[ClassList::WinControls] = {"TOwnEdit", "(*TComponents*)", "tedit"};
  return lists;
}

// ---------------------------------------------------------------- scrambler

TEST(ScrambleStream, SecondPassRestoresTextsOfAnyLength) {
  // 6, 7 and 8 lie around the edge of a seven-byte block. 5000 bytes make 714 full blocks and two
  // bytes more, enough for the 8-bit counter to wrap.
  for (const std::size_t size : std::initializer_list<std::size_t>{0, 1, 6, 7, 8, 5000}) {
    SCOPED_TRACE(size);
    const std::string plain = RandomBytes(size);
    const std::string stored = ScrambleStream(kSettingsKey, plain);
    ASSERT_EQ(stored.size(), plain.size());
    EXPECT_EQ(ScrambleStream(kSettingsKey, stored), plain);
    // Scrambling may touch the first byte of each seven-byte block, at offsets 0, 7, 14 and so on;
    // the other six are stored as they are.
    for (std::size_t i = 0; i < size; ++i) {
      if (i % 7 != 0) {
        ASSERT_EQ(stored[i], plain[i]) << "offset " << i;
      }
    }
  }
}

TEST(ScrambleStream, KeystreamOfTheSettingsKeyStaysFixed) {
  // Files written by earlier builds must stay readable. Block b uses the
  // 8-bit counter b + 1: block 26 uses the key length, block 255 counter 0,
  // block 256 counter 1 again.
  const std::string stored = ScrambleStream(kSettingsKey, std::string(7 * 256 + 1, '\0'));
  // Pairs of block number and stored byte. The text is all zeros, so the byte at a block's start
  // shows what the keystream contributes. Its 7 * 256 + 1 = 1793 bytes just reach the start of
  // block 256, at offset 1792.
  const std::pair<std::size_t, unsigned> expected[] = {{0, 0xE0},  {1, 0x6D},   {2, 0xDF},
                                                       {26, 0x89}, {255, 0x4C}, {256, 0xE0}};
  for (auto [block, k] : expected) {
    EXPECT_EQ(static_cast<unsigned char>(stored[7 * block]), k) << "block " << block;
  }
}

TEST(ScrambleStream, EmptyKeyPassesBytesUnchanged) {
  const std::string plain = RandomBytes(50);
  EXPECT_EQ(ScrambleStream(ScrambleKey{"", 173, 3}, plain), plain);
}

// ---------------------------------------------------------------- plain text

TEST(SplitSettingsLines, SplitsAtEveryLineEndAndStopsAtNulOrCtrlZ) {
  // A line keeps at most 255 characters. The last row has 257 before its line end: "yz" is dropped
  // and does not become a line of its own.
  const std::string longest(255, 'x');
  // CR LF is one line end, and so is a CR or an LF alone; "\n\r" is therefore two, with an empty
  // line between them. A line end closes a line without opening another, so "a\r\n" is one line.
  // NUL or Ctrl-Z stops the reading, but the characters before it on that line still count. The
  // row with a NUL passes its length, as the literal would otherwise be cut there.
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"\r\n", {""}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},
      {std::string("a\r\nb\0c\r\n", 8), {"a", "b"}},
      {"a\r\nb\x1a\r\nc", {"a", "b"}},
      {longest + "yz\r\nw", {longest, "w"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitSettingsLines(c.text), c.lines) << ::testing::PrintToString(c.text);
  }
}

// A check box is written as t or f, a group as a, n or p. The markers of empty lists are written
// too, because the reader finds each list by its marker.
TEST(SettingsText, WritesOptionLinesThenEachListAfterItsMarker) {
  EXPECT_EQ(SettingsText(kDesign, ClassLists{}),
            "t\r\na\r\na\r\nf\r\nt\r\nt\r\n"
            "(*TComponents*)\r\n(*TControls*)\r\n(*TWinControls*)\r\n");

  ClassLists lists;
  lists[ClassList::Components] = {"TA"};
  lists[ClassList::WinControls] = {"TB", "TB"};
  EXPECT_EQ(SettingsText(kOther, lists),
            "f\r\nn\r\np\r\nt\r\nf\r\nf\r\n"
            "(*TComponents*)\r\nTA\r\n(*TControls*)\r\n(*TWinControls*)\r\nTB\r\nTB\r\n");

  // A group with nothing selected is written as f. That is no group letter, so reading it back
  // gives AlwaysAdd, as the table of ApplySettingsLines cases below shows.
  ConversionOptions none = kDesign;
  none.strings = ValueChoice::None;
  none.binaries = ValueChoice::None;
  // Nine characters are the first three lines, each a letter with CR LF.
  EXPECT_EQ(SettingsText(none, ClassLists{}).substr(0, 9), "t\r\nf\r\nf\r\n");
}

// ---------------------------------------------------------------- reading lines

std::vector<std::string> WithOptionLines(std::vector<std::string> tail) {
  // Six valid option lines, so the tail starts at index 6 and a case can deal with the lists
  // alone.
  std::vector<std::string> lines = {"t", "a", "a", "f", "t", "t"};
  lines.insert(lines.end(), tail.begin(), tail.end());
  return lines;
}

TEST(ApplySettingsLines, CheckBoxesNeedExactlyTAndGroupsLookAtTheFirstLetter) {
  // A check box is on for the whole line "t" and nothing else: "T", "true" and "t " leave it off.
  // A group goes by its first character, in lower case: "never" selects NeverAdd, but "Prompt" is
  // not recognised and falls back to AlwaysAdd.
  const struct {
    const char* check;
    bool checked;
    const char* group;
    ValueChoice choice;
  } cases[] = {
      {"t", true, "a", ValueChoice::AlwaysAdd},
      {"T", false, "n", ValueChoice::NeverAdd},
      {"t ", false, "never", ValueChoice::NeverAdd},
      {"", false, "p", ValueChoice::PromptMe},
      {"true", false, "Prompt", ValueChoice::AlwaysAdd},
      {"f", false, "prompt", ValueChoice::PromptMe},
      {"x", false, "", ValueChoice::AlwaysAdd},
      {" t", false, "f", ValueChoice::AlwaysAdd},
      {"t", true, "x", ValueChoice::AlwaysAdd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.check) + " / " + c.group);
    ConversionOptions options;
    ClassLists lists;
    ApplySettingsLines({c.check, c.group, c.group, c.check, c.check, c.check}, options, lists);
    EXPECT_EQ(options.parent_left_top, c.checked);
    EXPECT_EQ(options.strings, c.choice);
    EXPECT_EQ(options.binaries, c.choice);
    EXPECT_EQ(options.field_prefix, c.checked);
    EXPECT_EQ(options.events_commented, c.checked);
    EXPECT_EQ(options.text_height_commented, c.checked);
  }
}

TEST(ApplySettingsLines, MarkersDivideTheLinesIntoTheThreeLists) {
  using L = std::vector<std::string>;
  // The markers are looked for in the order TComponents, TControls, TWinControls, each behind the
  // one before, and the first match counts. A marker out of turn is an ordinary item: with no
  // TControls marker, "(*TWinControls*)" and what follows go to the components. The search starts
  // at the first line of the file, not after the options, so a marker in the sixth line is an
  // option (unchecked) and a marker at once.
  const struct {
    const char* name;
    L lines;
    L comp, controls, win;
  } cases[] = {
      {"markers in any case",
       WithOptionLines({"(*tcomponents*)", "a", "(*TCONTROLS*)", "b", "(*twinControls*)", "c"}),
       {"a"},
       {"b"},
       {"c"}},
      {"lines before the first marker are ignored",
       WithOptionLines({"junk", "(*TComponents*)", "a", "(*TControls*)", "(*TWinControls*)"}),
       {"a"},
       {},
       {}},
      {"no TComponents marker", WithOptionLines({"a", "(*TControls*)", "b"}), {}, {}, {}},
      {"markers are not trimmed", WithOptionLines({"(*TComponents*) ", "a"}), {}, {}, {}},
      {"no TControls marker",
       WithOptionLines({"(*TComponents*)", "a", "(*TWinControls*)", "b"}),
       {"a", "(*TWinControls*)", "b"},
       {},
       {}},
      {"no TWinControls marker",
       WithOptionLines({"(*TComponents*)", "a", "(*TControls*)", "b", "c"}),
       {"a"},
       {"b", "c"},
       {}},
      {"empty and repeated lines are items",
       WithOptionLines({"(*TComponents*)", "", "x", "x", "(*TComponents*)", "(*TControls*)",
                        "(*TWinControls*)", "(*TControls*)"}),
       {"", "x", "x", "(*TComponents*)"},
       {},
       {"(*TControls*)"}},
      {"a marker among the option lines counts",
       {"t", "a", "a", "f", "t", "(*TComponents*)", "x"},
       {"x"},
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConversionOptions options;
    ClassLists lists;
    ApplySettingsLines(c.lines, options, lists);
    EXPECT_EQ(lists[ClassList::Components], c.comp);
    EXPECT_EQ(lists[ClassList::Controls], c.controls);
    EXPECT_EQ(lists[ClassList::WinControls], c.win);
  }
}

TEST(ApplySettingsLines, FewerThanSixLinesKeepTheOptionsReadAndRaise) {
  // Each value is the opposite of, or at least different from, the design state, so expected[n]
  // tells exactly how many lines were taken.
  const std::vector<std::string> lines = {"f", "p", "n", "t", "f", "f"};
  // After n lines: the first n options read, the rest in their design state.
  constexpr ValueChoice always = ValueChoice::AlwaysAdd, never = ValueChoice::NeverAdd,
                        prompt = ValueChoice::PromptMe;
  const ConversionOptions expected[] = {
      {true, always, always, false, true, true},  {false, always, always, false, true, true},
      {false, prompt, always, false, true, true}, {false, prompt, never, false, true, true},
      {false, prompt, never, true, true, true},   {false, prompt, never, true, false, true},
  };
  for (std::size_t n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    // Starting from kOther and filled lists shows that both are reset before the first line is
    // read: with n = 0 the options come out in their design state and the lists empty.
    ConversionOptions options = kOther;
    ClassLists lists = SomeLists();
    try {
      ApplySettingsLines({lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(n)}, options,
                         lists);
      // Records the failure and goes on, so the state of options and lists is still compared
      // below.
      ADD_FAILURE() << "no error";
    } catch (const ESettingsError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds");
    }
    EXPECT_EQ(options, expected[n]);
    EXPECT_EQ(lists, ClassLists{});
  }
}

// ---------------------------------------------------------------- files

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random suffix keeps test processes that run at the same time out of each other's folder.
    std::random_device seed;
    dir_ = fs::temp_directory_path() / ("lumivex_settings_" + std::to_string(seed()));
    fs::create_directories(dir_);
  }
  // Some tests take permission bits away. The owner gets them back first, because entries cannot
  // be removed from a folder that is not writable. Errors from changing permissions and from
  // removing land in ec and are ignored.
  void TearDown() override {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ec)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // Gives a path in the scratch folder without creating anything; the name may stand for a file or
  // a folder.
  std::string Path(const std::string& name = "formswap.dat") const {
    return (dir_ / name).string();
  }

  static void Put(const std::string& path, const std::string& bytes) {
    // Binary mode keeps line ends and control characters as given. The temporary stream is closed
    // at the end of the statement, so the file is complete when Put returns.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The full paths of all that lies in the scratch folder, at any depth. Comparing two such sets
  // reveals a temporary file left behind or an entry lost, but not changed contents.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) names.insert(entry.path());
    return names;
  }

  // Whether this process can still create a file in `folder` (root can,
  // whatever the permission bits say).
  static bool CanCreateIn(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    // Opening creates the file, and the temporary stream is closed again before the removal below.
    // The probe must go, or it would turn up in Entries.
    const bool created = std::ofstream(probe).is_open();
    std::error_code ec;
    fs::remove(probe, ec);
    return created;
  }

  fs::path dir_;
};

// A file far longer than the blocks it is read in, with every kind of line
// end (CR LF split between blocks included), lines longer than 255 and
// markers, reads as its unscrambled lines applied at once.
TEST_F(SettingsFile, ReadInBlocksAsItsLinesAppliedAtOnce) {
  // Six option lines with mixed line ends: t, p, n, t, an empty one and f. The empty fifth line
  // reads as an unchecked box.
  std::string text = "t\r\np\nn\rt\r\n\r\nf\r\n(*TComponents*)\r\n";
  // A fixed start value makes the same file in each run; the multiplication below wraps around,
  // which is well defined for an unsigned type.
  std::uint64_t seed = 12345;
  const std::string_view ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\r"};
  for (int i = 0; text.size() < 300'000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    if (i == 4000) text += "(*TControls*)\r\n";
    if (i == 8000) text += "(*twincontrols*)\n";
    // The top five bits give a length from 0 to 31. Each 97th line is 40 times as long, up to 1240
    // characters, which takes some of them past the limit of 255.
    text += std::string(static_cast<std::size_t>(seed >> 59) * (i % 97 == 0 ? 40 : 1), 'K');
    text += ends[(seed >> 40) % 5];
  }
  {
    // The block around the stream closes it, so the bytes are in the file before the reading
    // starts. The text is scrambled in one pass, so a reader working in blocks has to carry its
    // place in the keystream from one block to the next.
    std::ofstream out(Path(), std::ios::binary);
    out << ScrambleStream(kSettingsKey, text);
  }
  ConversionOptions read = kOther, applied = kOther;
  ClassLists read_lists, applied_lists;
  ReadSettings(Path(), read, read_lists);
  ApplySettingsLines(SplitSettingsLines(text), applied, applied_lists);
  EXPECT_EQ(read, applied);
  EXPECT_EQ(read_lists, applied_lists);
  // Guards the comparison above: two empty lists would be equal as well. Items here prove that the
  // reading got past the marker put in at i = 8000.
  EXPECT_GT(read_lists[ClassList::WinControls].size(), 1000u);
  EXPECT_EQ(ReadSettingsLines(Path()), SplitSettingsLines(text));
}

// Checking while applying accepts exactly what IsSettingsText accepts and
// applies what ApplySettingsLines applies.
TEST_F(SettingsFile, CheckedReadAgreesWithTheCheckOfAllLines) {
  const std::string lists = "(*TComponents*)\nA\n(*TControls*)\nB\n(*TWinControls*)\nC\n";
  for (const std::string& text : {
           "t\na\nn\nf\nt\nt\n" + lists,
           "t\na\nn\nf\nt\nt\n\n\n\n" + lists + "\n\nD\n",
           "t\nx\nn\nf\nt\nt\n" + lists,                                       // no group letter
           "t\na\nn\nf\nt\n" + lists,                                          // five option lines
           "t\na\nn\nf\nt\ntt\n" + lists,                                      // two letters
           std::string("t\na\nn\nf\nt\nt\n(*TComponents*)\n(*TControls*)\n"),  // a list missing
           std::string("t\na\n"),
       }) {
    {
      std::ofstream out(Path(), std::ios::binary);
      out << ScrambleStream(kSettingsKey, text);
    }
    const std::vector<std::string> lines = SplitSettingsLines(text);
    ConversionOptions checked = kOther, applied = kOther;
    // The checked read starts with filled lists and the yardstick with empty ones, so items left
    // over from before the read would show.
    ClassLists checked_lists = SomeLists(), applied_lists;
    const bool valid = ReadCheckedSettings(Path(), checked, checked_lists);
    // The two answers are compared with each other; which rows are valid is not fixed here. A
    // change that moves both functions the same way passes this test.
    EXPECT_EQ(valid, IsSettingsText(lines)) << text;
    // What a refused read leaves in the options and lists is not compared, so callers cannot count
    // on it.
    if (!valid) continue;
    ApplySettingsLines(lines, applied, applied_lists);
    EXPECT_EQ(checked, applied) << text;
    EXPECT_EQ(checked_lists, applied_lists) << text;
  }
}

// Every line written has its line end: a last line without one is what is
// left of a file cut short, dropped with a remark, by every reader of files.
TEST_F(SettingsFile, ALastLineWithoutALineEndIsDroppedWithARemark) {
  const std::string whole =
      "t\r\na\r\nn\r\nf\r\nt\r\nt\r\n(*TComponents*)\r\nTA\r\n"
      "(*TControls*)\r\n(*TWinControls*)\r\nTB\r\n";
  const struct {
    const char* what;
    std::string tail;
    bool dropped;
  } cases[] = {
      {"no line end", "TLast", true},
      {"the end at a Ctrl-Z", "TLast\x1a\r\n", true},
      {"zeros where the rest was", std::string("TLa\0\0\0", 6), true},
      {"a lone CR ends a line", "TLast\r", false},
      {"zeros after the line end", std::string("TLast\r\n\0\0", 9), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = whole + c.tail;
    Put(Path(), ScrambleStream(kSettingsKey, text));
    std::vector<std::string> expected = SplitSettingsLines(text);
    // SplitSettingsLines works on text and still returns the part line; leaving it out is up to
    // the readers of files, so it is taken off the expected lines here.
    if (c.dropped) expected.pop_back();
    const std::vector<SettingsRemark> remarks_expected =
        c.dropped ? std::vector<SettingsRemark>{{12, std::string(kCutLineRemark)}}
                  : std::vector<SettingsRemark>{};
    ConversionOptions applied;
    ClassLists applied_lists;
    ApplySettingsLines(expected, applied, applied_lists);

    std::vector<SettingsRemark> remarks;
    const SettingsRemarks note = [&remarks](const SettingsRemark& r) { remarks.push_back(r); };
    const auto expect_remarks = [&] {
      // An assertion, as the loop indexes both vectors by the size of one.
      ASSERT_EQ(remarks.size(), remarks_expected.size());
      for (std::size_t i = 0; i < remarks.size(); ++i) {
        EXPECT_EQ(remarks[i].line, remarks_expected[i].line);
        EXPECT_EQ(remarks[i].message, remarks_expected[i].message);
      }
      // Emptied for the next reader, which has to report the cut line itself.
      remarks.clear();
    };
    EXPECT_EQ(ReadSettingsLines(Path(), note), expected);
    expect_remarks();
    ConversionOptions options;
    ClassLists lists;
    ReadSettings(Path(), options, lists, note);
    EXPECT_EQ(options, applied);
    EXPECT_EQ(lists, applied_lists);
    expect_remarks();
    // A cut last line is no reason to refuse a file: the checked read leaves it out, remarks on it
    // and still returns true.
    EXPECT_TRUE(ReadCheckedSettings(Path(), options, lists, note));
    EXPECT_EQ(lists, applied_lists);
    expect_remarks();
  }
  // A file that is no settings file from its first line on gets no remark.
  Put(Path(), ScrambleStream(kSettingsKey, "object F: TF\nend"));
  ConversionOptions options;
  ClassLists lists;
  bool remarked = false;
  // The last line "end" has no line end either, so in a settings file it would have earned a
  // remark.
  EXPECT_FALSE(ReadCheckedSettings(Path(), options, lists,
                                   [&remarked](const SettingsRemark&) { remarked = true; }));
  EXPECT_FALSE(remarked);
}

TEST_F(SettingsFile, WithoutAFileReadingGivesTheDefaultsAndWritingKeepsThem) {
  ConversionOptions options = kOther;
  ClassLists lists = SomeLists();
  ReadSettings(Path(), options, lists);
  EXPECT_EQ(options, kDesign);
  // A missing file is no error and brings the built-in lists, whereas a file that exists but
  // cannot be read leaves the lists empty, as a later test checks.
  for (const ClassList list : kClassLists) EXPECT_EQ(lists[list], DefaultClassList(list));
  // Reading must not create the file; that is left to WriteSettings.
  EXPECT_FALSE(fs::exists(Path()));

  WriteSettings(Path(), options, lists);
  ConversionOptions again = kOther;
  ClassLists lists_again;
  ReadSettings(Path(), again, lists_again);
  EXPECT_EQ(again, options);
  EXPECT_EQ(lists_again, lists);
}

TEST_F(SettingsFile, RoundTripKeepsEverythingButAnUnselectedGroup) {
  ConversionOptions written = kOther;
  written.strings = ValueChoice::None;
  WriteSettings(Path(), written, SomeLists());

  ConversionOptions options;
  ClassLists lists;
  ReadSettings(Path(), options, lists);
  ConversionOptions expected = written;
  // The unselected group was written as f, which reads back as AlwaysAdd. The other group keeps
  // its PromptMe.
  expected.strings = ValueChoice::AlwaysAdd;
  EXPECT_EQ(options, expected);
  EXPECT_EQ(lists, SomeLists());
}

TEST_F(SettingsFile, StoresTheScrambledTextAndShowsItsLines) {
  WriteSettings(Path(), kOther, SomeLists());
  const std::string plain = SettingsText(kOther, SomeLists());
  EXPECT_EQ(ReadFile(Path()), ScrambleStream(kSettingsKey, plain));
  EXPECT_EQ(ReadSettingsLines(Path()), SplitSettingsLines(plain));
  // The settings file is the one entry left: no helper file remains after a successful write.
  EXPECT_EQ(Entries(), std::set<std::string>{Path()});
}

TEST_F(SettingsFile, AnItemEqualToAMarkerEndsItsListWhenRead) {
  ClassLists written;
  // The file then holds TA, (*tcontrols*), TB, (*TControls*), TC between the first and the last
  // marker. The item in second place is taken for the marker, so the components end after TA, and
  // the real marker becomes an item of the controls.
  written[ClassList::Components] = {"TA", "(*tcontrols*)", "TB"};
  written[ClassList::Controls] = {"TC"};
  written[ClassList::WinControls] = {"TD"};
  WriteSettings(Path(), kDesign, written);

  ConversionOptions options;
  ClassLists lists;
  ReadSettings(Path(), options, lists);
  EXPECT_EQ(lists[ClassList::Components], (std::vector<std::string>{"TA"}));
  EXPECT_EQ(lists[ClassList::Controls], (std::vector<std::string>{"TB", "(*TControls*)", "TC"}));
  EXPECT_EQ(lists[ClassList::WinControls], (std::vector<std::string>{"TD"}));
}

TEST_F(SettingsFile, AForeignFileIsUnscrambledAndReadAllTheSame) {
  const std::string plain = SettingsText(kOther, SomeLists());
  // One file that was never scrambled and one scrambled with another key. ReadSettings does not
  // check where a file comes from: it unscrambles both with kSettingsKey and takes the lines as
  // they fall.
  const std::string foreign[] = {plain, ScrambleStream(ScrambleKey{"Other key", 9, 5}, plain)};
  for (const std::string& bytes : foreign) {
    Put(Path(), bytes);
    ConversionOptions options;
    ClassLists lists;
    ConversionOptions expected_options;
    ClassLists expected_lists;
    ApplySettingsLines(SplitSettingsLines(ScrambleStream(kSettingsKey, bytes)), expected_options,
                       expected_lists);
    ReadSettings(Path(), options, lists);
    EXPECT_EQ(options, expected_options);
    EXPECT_EQ(lists, expected_lists);
  }
  // The first byte of the plain file is altered, so "t" no longer reads "t".
  ConversionOptions options;
  ClassLists lists;
  Put(Path(), SettingsText(kDesign, ClassLists{}));
  ReadSettings(Path(), options, lists);
  EXPECT_FALSE(options.parent_left_top);
}

TEST_F(SettingsFile, AShortFileRaisesAfterTheOptionsItHolds) {
  // An existing file with no bytes is not treated as a missing one: it raises too, where a missing
  // file would bring the defaults. The second text holds two of the six options.
  for (const std::string plain : {"", "f\r\np\r\n"}) {
    Put(Path(), ScrambleStream(kSettingsKey, plain));
    ConversionOptions options = kOther;
    ClassLists lists = SomeLists();
    EXPECT_THROW(
        {
          try {
            ReadSettings(Path(), options, lists);
          } catch (const ESettingsError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds");
            // Thrown again so that EXPECT_THROW sees the type, after the message has been
            // compared.
            throw;
          }
        },
        ESettingsError);
    ConversionOptions expected = kDesign;
    if (!plain.empty()) {
      expected.parent_left_top = false;
      expected.strings = ValueChoice::PromptMe;
    }
    EXPECT_EQ(options, expected);
    EXPECT_EQ(lists, ClassLists{});
  }
}

// Compares the whole message, path and system reason included. An exception of another type is not
// caught here and fails the test by itself.
void ExpectSettingsError(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "no error, expected " << message;
  } catch (const ESettingsError& e) {
    EXPECT_EQ(e.Message(), message);
  }
}

TEST_F(SettingsFile, AFileThatCannotBeReadLeavesDesignStateAndEmptyLists) {
  // A folder in the place of the file: the path exists, so the defaults for a missing file do not
  // apply.
  fs::create_directory(Path());
  ConversionOptions options = kOther;
  ClassLists lists = SomeLists();
  ExpectSettingsError([&] { ReadSettings(Path(), options, lists); },
                      "Cannot open file " + Path() + ": Is a directory");
  EXPECT_EQ(options, kDesign);
  EXPECT_EQ(lists, ClassLists{});
  ExpectSettingsError([&] { ReadSettingsLines(Path()); },
                      "Cannot open file " + Path() + ": Is a directory");
  // ReadSettingsLines has no defaults to fall back on, so for it a missing file is an error,
  // unlike for ReadSettings.
  ExpectSettingsError([&] { ReadSettingsLines(Path("missing.dat")); },
                      "Cannot open file " + Path("missing.dat") + ": No such file or directory");
}

// Cases that need permission bits to apply: root ignores them, so under root
// they skip and scripts/test runs them again as an unprivileged user.
class SettingsFilePermissions : public SettingsFile {};

TEST_F(SettingsFilePermissions, AnUnreadableFileCannotBeOpened) {
  WriteSettings(Path(), kOther, SomeLists());
  fs::permissions(Path(), fs::perms::none);
  // Tries the access itself and not the user id, since it is the effect of the permission bits
  // that matters here.
  if (std::ifstream(Path()).is_open()) GTEST_SKIP() << "permission bits do not apply to this user";
  ConversionOptions options = kOther;
  ClassLists lists = SomeLists();
  ExpectSettingsError([&] { ReadSettings(Path(), options, lists); },
                      "Cannot open file " + Path() + ": Permission denied");
  EXPECT_EQ(options, kDesign);
  // Empty and not the built-in lists: a file that is there but closed to the user must not pass
  // for a missing one.
  EXPECT_EQ(lists, ClassLists{});
}

TEST_F(SettingsFile, AFileThatCannotBeCreatedRaisesAndLeavesNothingBehind) {
  Put(Path("plain"), "x");
  fs::create_directories(Path("folder") + "/inside");
  // Three obstacles: the target is a folder, its parent is a plain file, its parent does not
  // exist. The second member is the reason expected at the end of the message.
  const std::pair<std::string, std::string> paths[] = {
      {Path("folder"), ": Is a directory"},
      {Path("plain") + "/formswap.dat", ": Not a directory"},
      {Path("missing") + "/formswap.dat", ": No such file or directory"}};
  // Taken after the obstacles are set up. It must still hold after each attempt, so a failed write
  // leaves no temporary file and does not create the missing parent folder.
  const auto before = Entries();
  for (const auto& entry : paths) {
    const std::string& path = entry.first;  // a plain name: a lambda takes it
    ExpectSettingsError([&] { WriteSettings(path, kDesign, SomeLists()); },
                        "Cannot create file " + path + entry.second);
    EXPECT_EQ(Entries(), before);
  }
}

TEST_F(SettingsFilePermissions, AReadOnlyFolderKeepsTheEarlierFile) {
  WriteSettings(Path(), kOther, SomeLists());
  const std::string earlier = ReadFile(Path());
  // The folder can be listed and entered but takes no new entries. The file in it keeps its own
  // write permission, so the refusal comes from the folder.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  if (CanCreateIn(dir_)) GTEST_SKIP() << "permission bits do not apply to this user";
  ExpectSettingsError([&] { WriteSettings(Path(), kDesign, ClassLists{}); },
                      "Cannot create file " + Path() + ": Permission denied");
  EXPECT_EQ(ReadFile(Path()), earlier);
  EXPECT_EQ(Entries(), std::set<std::string>{Path()});
}

#ifdef LUMIVEX_HAVE_RLIMIT
TEST_F(SettingsFile, AWriteCutShortKeepsTheEarlierFile) {
  WriteSettings(Path(), kOther, SomeLists());
  const std::string earlier = ReadFile(Path());
  ClassLists big;
  // The built-in lists have 116 names; their line ends alone take 232 bytes, more than the limit
  // of 200 set below.
  LoadDefaultLists(big);

  // A file size limit makes the write fail part-way, as a full disk would.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process when a write passes the limit. With the signal
  // ignored, the write fails with an error that WriteSettings can report.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard one stays, so the process may raise its limit again
  // without privileges.
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The outcome is kept in a flag and checked once the limit is lifted: it holds for the whole
  // process, so test output going to a file could be cut as well.
  bool raised = false;
  try {
    WriteSettings(Path(), kDesign, big);
  } catch (const ESettingsError& e) {
    raised = e.Message() == "Cannot create file " + Path() + ": the file size limit was reached";
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_TRUE(raised);
  EXPECT_EQ(ReadFile(Path()), earlier);
  EXPECT_EQ(Entries(), std::set<std::string>{Path()});
}
#endif

TEST(SettingsFilePath, IsInTheFolderOfTheRunningProgram) {
  // The name is appended directly, so AppDir has to end with a separator.
  EXPECT_EQ(SettingsFilePath(), AppDir() + "formswap.dat");
}

// Where an installed program keeps its settings: HOME, XDG_CONFIG_HOME and PATH are
// pointed into a scratch folder for each case and restored afterwards.
class InstalledSettingsFile : public SettingsFile {
 protected:
  void SetUp() override {
    // First, because Path needs the scratch folder that the base class makes.
    SettingsFile::SetUp();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "PATH"}) {
      const char* value = std::getenv(name);
      // Copied into a string, as the pointer from getenv may not survive a later setenv. nullopt
      // records a variable that was not set, which is different from one set to nothing.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", Path("home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    fs::create_directory(Path("home"));
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    // Last, so the variables no longer point into the scratch folder when it is removed.
    SettingsFile::TearDown();
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(InstalledSettingsFile, AWritableProgramFolderKeepsItsOwnFile) {
  const std::string folder = Path("portable") + "/";
  fs::create_directory(folder);
  EXPECT_EQ(SettingsFilePathFor(folder), folder + "formswap.dat");
  // Asking for the path of a portable copy must not leave a config folder in the user's home.
  EXPECT_FALSE(fs::exists(Path("home") + "/.config"));
}

TEST_F(InstalledSettingsFile, AProgramUnderUsrUsesTheUserConfigFolder) {
  // Relative values of XDG_CONFIG_HOME are ignored, as XDG asks.
  for (const char* xdg : {"", "relative/config"}) {
    // The first pass leaves the variable unset, as SetUp did; the second sets a relative path.
    // Both lead to .config under HOME.
    if (*xdg) setenv("XDG_CONFIG_HOME", xdg, 1);
    EXPECT_EQ(SettingsFilePathFor("/usr/bin/"), Path("home") + "/.config/lumivex/formswap.dat");
  }
  setenv("XDG_CONFIG_HOME", Path("xdg").c_str(), 1);
  const std::string path = SettingsFilePathFor("/usr/bin/");
  // An assertion, because the settings are written to this path below, and a wrong one could lie
  // outside the scratch folder.
  ASSERT_EQ(path, Path("xdg") + "/lumivex/formswap.dat");
  // Asking for the path creates the folder, parents included: neither xdg nor lumivex existed
  // before the call.
  EXPECT_TRUE(fs::is_directory(Path("xdg") + "/lumivex"));

  // The folder is made as a settings folder should be, and the file goes in.
  EXPECT_EQ(fs::status(Path("xdg") + "/lumivex").permissions() & fs::perms::all,
            fs::perms::owner_all);
  WriteSettings(path, kOther, SomeLists());
  ConversionOptions options;
  ClassLists lists;
  // Asks for the path again, now that the folder exists, and must be led to the file just written.
  ReadSettings(SettingsFilePathFor("/usr/bin/"), options, lists);
  EXPECT_EQ(options, kOther);
  EXPECT_EQ(lists, SomeLists());
}

TEST_F(InstalledSettingsFile, WithoutAHomeTheProgramFolderIsNamed) {
  // With XDG_CONFIG_HOME unset as well, no user folder can be named, so the answer falls back to
  // the program folder, whether or not it can be written to.
  unsetenv("HOME");
  EXPECT_EQ(SettingsFilePathFor("/usr/bin/"), "/usr/bin/formswap.dat");
  setenv("HOME", (Path("plain") + "/sub").c_str(), 1);  // cannot be created
  Put(Path("plain"), "x");
  // HOME now lies below a plain file, so the config folder cannot be made. That gives the same
  // fallback and no exception.
  EXPECT_EQ(SettingsFilePathFor("/usr/bin/"), "/usr/bin/formswap.dat");
}

// Any installed copy keeps its settings in the user's folder, even when its
// program folder is writable: a prefix install (bin beside share/lumivex) or
// a folder named bin on PATH. A build folder's bin is neither.
TEST_F(InstalledSettingsFile, AnInstalledCopyUsesTheUserConfigFolderEvenWhenWritable) {
  const std::string user_file = Path("home") + "/.config/lumivex/formswap.dat";
  fs::create_directories(Path("prefix") + "/bin");
  fs::create_directories(Path("prefix") + "/share/lumivex");
  EXPECT_EQ(SettingsFilePathFor(Path("prefix") + "/bin/"), user_file);
  fs::create_directories(Path("onpath") + "/bin");
  // The folder stands second, behind one that need not exist, so looking at the first entry of
  // PATH is not enough. The entry has no final slash but the folder asked about has one, and they
  // must still match.
  setenv("PATH", ("/nowhere:" + Path("onpath") + "/bin").c_str(), 1);
  EXPECT_EQ(SettingsFilePathFor(Path("onpath") + "/bin/"), user_file);
  fs::create_directories(Path("build") + "/bin");
  // PATH still names the other bin folder, and there is no share/lumivex beside this one: being
  // called bin does not make a copy an installed one.
  EXPECT_EQ(SettingsFilePathFor(Path("build") + "/bin/"), Path("build") + "/bin/formswap.dat");
}

// A suite of its own with the same ending as SettingsFilePermissions, so that one name pattern can
// pick the cases that depend on permission bits.
class InstalledSettingsFilePermissions : public InstalledSettingsFile {};

TEST_F(InstalledSettingsFilePermissions, AReadOnlyProgramFolderUsesTheUserConfigFolder) {
  const std::string folder = Path("installed") + "/";
  fs::create_directory(folder);
  // Without the write bit no settings file can be created beside the program. Neither
  // share/lumivex nor PATH plays a part here, so the missing permission alone decides for the
  // user's folder.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  if (CanCreateIn(folder)) GTEST_SKIP() << "permission bits do not apply to this user";
  EXPECT_EQ(SettingsFilePathFor(folder), Path("home") + "/.config/lumivex/formswap.dat");
  fs::permissions(folder, fs::perms::owner_all);
}

}  // namespace
}  // namespace lumivex
