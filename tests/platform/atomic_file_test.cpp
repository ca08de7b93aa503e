/*
 * Files are written through WriteFileAtomically into a scratch folder, then their bytes, mode and
 * kind are looked at from outside. Counting the folder's entries afterwards shows whether a
 * temporary file was left behind, on success and on failure alike. Links, devices and pipes are
 * tried too, because replacing those would destroy them. The remaining tests cover file identity
 * and the program's own folder.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/file_identity.h"
#include "platform/program_folder.h"
#include "support/files.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

class AtomicFile : public ::testing::Test {
 protected:
  // The folder name repeats when the seed does, so whatever an interrupted run left is removed
  // first; otherwise Entries would count it. The test's name keeps tests that run side by side
  // apart.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("lumivex-atomic-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Counts direct entries only, links and folders included, not what lies inside the folders.
  int Entries() const {
    return static_cast<int>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  fs::path dir_;
};

TEST_F(AtomicFile, CreatesAndReplacesWithExactlyTheBytes) {
  const fs::path target = dir_ / "unit.pas";
  // The length is passed because the text holds a zero byte, at which a plain literal would end: 3
  // + 1 + 4 = 8.
  WriteFileAtomically(target.string(), std::string("old\0text", 8));
  EXPECT_EQ(ReadFile(target), std::string("old\0text", 8));
  WriteFileAtomically(target.string(), "new\r\n");
  EXPECT_EQ(ReadFile(target), "new\r\n");
  EXPECT_EQ(Entries(), 1);  // no temporary file left beside it
}

TEST_F(AtomicFile, FailureLeavesTheTargetAndNoTemporaryFile) {
  // A folder with something in it as the target: the write must fail and leave the content alone.
  const fs::path folder = dir_ / "taken";
  fs::create_directory(folder);
  std::ofstream(folder / "inside") << "kept";
  const std::pair<fs::path, std::string> targets[] = {
      {folder, ": Is a directory"}, {dir_ / "missing" / "unit.pas", ": No such file or directory"}};
  for (const auto& [target, why] : targets) {
    try {
      WriteFileAtomically(target.string(), "bytes");
      // ADD_FAILURE does not leave the test, so the second target is still tried.
      ADD_FAILURE() << "no error for " << target;
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Message(), "Cannot create file " + target.string() + why);
    }
  }
  EXPECT_EQ(ReadFile(folder / "inside"), "kept");
  EXPECT_EQ(Entries(), 1);
}

TEST_F(AtomicFile, WritesThroughLinksAndKeepsTheMode) {
  const fs::path real = dir_ / "real.pas", link = dir_ / "link.pas";
  WriteFileAtomically(real.string(), "old");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  // The link's target is relative, so it has to be resolved against the link's folder, not the
  // current one.
  fs::create_symlink("real.pas", link);
  WriteFileAtomically(link.string(), "new");
  // symlink_status looks at the link itself, where status would follow it to the file.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(ReadFile(real), "new");
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write);
  // A loop of links leads to no file.
  fs::create_symlink("loop2", dir_ / "loop1");
  fs::create_symlink("loop1", dir_ / "loop2");
  EXPECT_THROW(WriteFileAtomically((dir_ / "loop1").string(), "x"), EFileError);
  // The real file, its link and the two links of the loop.
  EXPECT_EQ(Entries(), 4);
}

TEST_F(AtomicFile, DevicesAndPipesAreWrittenNotReplaced) {
  WriteFileAtomically("/dev/null", "unit");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  const fs::path pipe = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string read;
  // Opening a pipe for writing waits until someone opens it for reading, so the reader needs its
  // own thread, started before the write.
  std::thread reader([&] { read = ReadFile(pipe); });
  WriteFileAtomically(pipe.string(), "unit\r\n");
  // Joining comes before the comparison because the thread fills the string.
  reader.join();
  EXPECT_EQ(read, "unit\r\n");
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(Entries(), 1);
}

TEST_F(AtomicFile, IdentityFollowsLinksAndOtherPaths) {
  const fs::path file = dir_ / "form.dfm";
  WriteFileAtomically(file.string(), "x");
  fs::create_hard_link(file, dir_ / "hard.dfm");
  fs::create_symlink("form.dfm", dir_ / "soft.dfm");
  const auto identity = IdentityOf(file.string());
  ASSERT_TRUE(identity);
  for (const char* other : {"hard.dfm", "soft.dfm", "./form.dfm"}) {
    EXPECT_EQ(IdentityOf((dir_ / other).string()), identity) << other;
  }
  // The same bytes in another file: identity belongs to the file, not to its content.
  WriteFileAtomically((dir_ / "copy.dfm").string(), "x");
  EXPECT_NE(IdentityOf((dir_ / "copy.dfm").string()), identity);
  EXPECT_FALSE(IdentityOf((dir_ / "none").string()));
}

TEST(AppDir, IsTheFolderOfTheRunningProgramWithItsSeparator) {
  const std::string dir = AppDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  // Compares the folders themselves, so a different spelling of the path does not matter.
  EXPECT_TRUE(fs::equivalent(dir, LUMIVEX_BIN_DIR));
}

}  // namespace
}  // namespace lumivex
