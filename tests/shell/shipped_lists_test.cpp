// The class lists of today's libraries, as built beside the programs: a
// settings file that reads back as the built-in lists followed by the new
// classes, each in one list; and the tool that makes it.

#include "shell/shipped_lists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "shell/default_lists.h"
#include "shell/settings.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;

TEST(ModernLists, BuiltInListsFirstThenEachClassOnce) {
  const std::string path = ShippedListsPath("modern");
  ASSERT_EQ(fs::path(path).filename(), "modern-lists.dat");
  ConversionOptions options;
  ClassLists lists;
  // The file is read through the same ReadSettings that the next test uses on the tool's output.
  // Options must come out equal to the defaults, so the shipped file may change nothing but class
  // lists.
  ReadSettings(path, options, lists);
  EXPECT_EQ(options, ConversionOptions::Defaults());
  // One set serves all the lists, so a name fails here whether it is repeated within one list or
  // stands in two of them.
  std::set<std::string> seen;
  for (const ClassList list : kClassLists) {
    SCOPED_TRACE(static_cast<int>(list));
    const auto& builtin = DefaultClassList(list);
    // Stops the test unless the list has grown. This also keeps std::equal below in bounds, since
    // it reads builtin.size() names from lists[list] without knowing where that ends.
    ASSERT_GT(lists[list].size(), builtin.size());
    EXPECT_TRUE(std::equal(builtin.begin(), builtin.end(), lists[list].begin()));
    for (const auto& name : lists[list]) EXPECT_TRUE(seen.insert(name).second) << name;
  }
  struct Case {
    const char* name;
    ClassList list;
  };
  for (const Case& c :
       {Case{"TStringField", ClassList::Components}, Case{"TClientDataSet", ClassList::Components},
        Case{"TActionList", ClassList::Components}, Case{"TEditCopy", ClassList::Components},
        Case{"TOpenPictureDialog", ClassList::Components},
        Case{"TIdleTimer", ClassList::Components}, Case{"TToolButton", ClassList::Controls},
        Case{"TTabSheet", ClassList::WinControls}, Case{"TToolBar", ClassList::WinControls},
        Case{"TFrame", ClassList::WinControls}}) {
    EXPECT_TRUE(lists.Contains(c.list, c.name)) << c.name;
  }
}

TEST(ModernLists, UnknownNameHasNoFile) {
  EXPECT_EQ(ShippedListsPath("nowhere"), "");
}

class MakeLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the folder's name, so the tests of this fixture do not
    // share files. Removing the folder first clears what an interrupted run left behind.
    dir_ = fs::temp_directory_path() /
           ("lumivex-make-lists-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Runs the tool on `source`; its exit code, its messages in `err`.
  int Run(const std::string& source, std::string& err) {
    const fs::path in = dir_ / "lists.txt", log = dir_ / "log";
    // The temporary stream closes at the end of this statement, so the source is complete on disk
    // before the tool starts. Binary mode keeps the mix of CR LF and LF that a test passes in.
    std::ofstream(in, std::ios::binary) << source;
    const std::string command = std::string("'") + LUMIVEX_BIN_DIR + "/lumivex_make_lists' '" +
                                in.string() + "' '" + Out() + "' 2>'" + log.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream text(log);
    std::getline(text, err);
    // std::system returns a wait status, not the exit code itself; WEXITSTATUS takes the code out
    // of it.
    return WEXITSTATUS(status);
  }
  std::string Out() const { return (dir_ / "out.dat").string(); }
  fs::path dir_;
};

TEST_F(MakeLists, WritesTheSettingsFileOfItsSource) {
  std::string err;
  // The source has no TControls section, so that list must stay as built in. New names go after
  // the built-in ones, which is why back() finds TOne and TTwo.
  ASSERT_EQ(Run("# a comment\r\n(*TComponents*)\r\nTOne\r\n\r\n(*TWinControls*)\nTTwo\n", err), 0)
      << err;
  ConversionOptions options;
  ClassLists lists;
  ReadSettings(Out(), options, lists);
  EXPECT_EQ(lists[ClassList::Components].back(), "TOne");
  EXPECT_EQ(lists[ClassList::Controls], DefaultClassList(ClassList::Controls));
  EXPECT_EQ(lists[ClassList::WinControls].back(), "TTwo");
}

TEST_F(MakeLists, RefusesWhatIsNoList) {
  struct Case {
    std::string source, message;
  };
  for (const Case& c : {Case{"TOne\n", ":1: a class name before the first section marker"},
                        Case{"(*TControls*)\nTLabel\n", ":2: TLabel is listed already"},
                        Case{"(*TControls*)\nTOne\nTOne\n", ":3: TOne is listed already"},
                        Case{"(*TControls*)\nT One\n", ":2: 'T One' is no class name"},
                        Case{"(*TControls*)\n(*TComponents*)\n",
                             ":2: the section (*TComponents*) stands out of order"}}) {
    std::string err;
    EXPECT_EQ(Run(c.source, err), 1) << c.source;
    EXPECT_TRUE(err.ends_with(c.message)) << err;
    // All cases share one output path, so a file written by any refused run would show up here.
    EXPECT_FALSE(fs::exists(Out())) << c.source;
  }
}

}  // namespace
}  // namespace lumivex
