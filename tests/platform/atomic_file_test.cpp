#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/program_folder.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("lumivex-atomic-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  int Entries() const {
    return static_cast<int>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  fs::path dir_;
};

TEST_F(AtomicFile, CreatesAndReplacesWithExactlyTheBytes) {
  const fs::path target = dir_ / "unit.pas";
  WriteFileAtomically(target.string(), std::string("old\0text", 8));
  EXPECT_EQ(Read(target), std::string("old\0text", 8));
  WriteFileAtomically(target.string(), "new\r\n");
  EXPECT_EQ(Read(target), "new\r\n");
  EXPECT_EQ(Entries(), 1);  // no temporary file left beside it
}

TEST_F(AtomicFile, FailureLeavesTheTargetAndNoTemporaryFile) {
  const fs::path folder = dir_ / "taken";
  fs::create_directory(folder);
  std::ofstream(folder / "inside") << "kept";
  for (const fs::path& target : {folder, dir_ / "missing" / "unit.pas"}) {
    try {
      WriteFileAtomically(target.string(), "bytes");
      ADD_FAILURE() << "no error for " << target;
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Message(), "Cannot create file " + target.string());
    }
  }
  EXPECT_EQ(Read(folder / "inside"), "kept");
  EXPECT_EQ(Entries(), 1);
}

TEST(AppDir, IsTheFolderOfTheRunningProgramWithItsSeparator) {
  const std::string dir = AppDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(fs::equivalent(dir, LUMIVEX_BIN_DIR));
}

}  // namespace
}  // namespace lumivex
