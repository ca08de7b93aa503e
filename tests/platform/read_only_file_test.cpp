/*
 * Files are opened through ReadOnlyFile and their bytes compared with what was written, for plain
 * files, an empty one and a pipe. A second test alters files while they are open and expects
 * Changed to notice. What cannot be read as a file, such as a folder or a missing name, gives a
 * null pointer instead of an exception.
 */
#include "platform/read_only_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace lumivex {
namespace {

namespace fs = std::filesystem;

class ReadOnlyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("lumivex-read-only-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The stream is a temporary that closes at the end of its statement, so the bytes are in the
  // file before the path is returned.
  fs::path Put(const std::string& name, const std::string& bytes) {
    const fs::path file = dir_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  fs::path dir_;
};

std::string Pages(std::size_t count) {
  std::string bytes(count * 4096, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  return bytes;
}

TEST_F(ReadOnlyFileTest, FilesPipesAndFailures) {
  // The extra four bytes make the length 20484, so the data ends inside a page of 4096.
  const std::string bytes = Pages(5) + "tail";
  const auto file = ReadOnlyFile::Open(Put("form.dfm", bytes).string());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Bytes(), bytes);
  EXPECT_FALSE(file->Changed());

  const auto empty = ReadOnlyFile::Open(Put("empty.dfm", "").string());
  // An empty file is a success with no bytes, distinct from the null of a failure.
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Bytes(), "");

  // A pipe is read to its end.
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Each end of a pipe waits in its open for the other, so writing and reading need two threads.
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << bytes; });
  const auto piped = ReadOnlyFile::Open(fifo.string());
  writer.join();
  ASSERT_NE(piped, nullptr);
  EXPECT_EQ(piped->Bytes(), bytes);

  EXPECT_EQ(ReadOnlyFile::Open(dir_.string()), nullptr);
  EXPECT_EQ(ReadOnlyFile::Open((dir_ / "missing.dfm").string()), nullptr);
}

// A file cut short or written to while it is read: its bytes are no longer
// the file's, which Changed says; reading them never ends the process.
TEST_F(ReadOnlyFileTest, ChangesWhileOpenAreSeen) {
  const std::string bytes = Pages(64);
  const fs::path cut = Put("cut.dfm", bytes);
  const auto file = ReadOnlyFile::Open(cut.string());
  ASSERT_NE(file, nullptr);
  // Leaves one page of 64, while the open file still reports its bytes as before.
  fs::resize_file(cut, 4096);
  std::size_t sum = 0;
  for (const char c : file->Bytes()) sum += static_cast<unsigned char>(c);
  // Holds for any mix of these letters, as few reach 'z'. The point is that the loop above touches
  // every byte past the cut without ending the process.
  EXPECT_LT(sum, bytes.size() * 'z');
  EXPECT_TRUE(file->Changed());

  const fs::path written = Put("written.dfm", bytes);
  const auto other = ReadOnlyFile::Open(written.string());
  ASSERT_NE(other, nullptr);
  // The write below keeps the size, so the file's time has to tell; the pause lets it differ from
  // the time at opening.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Opening for both reading and writing does not empty the file, so just the first three bytes
  // are overwritten.
  std::fstream(written, std::ios::in | std::ios::out | std::ios::binary) << "XYZ";
  EXPECT_TRUE(other->Changed());
  // One that is not changed stays so, however often asked.
  EXPECT_FALSE(ReadOnlyFile::Open(written.string())->Changed());
}

}  // namespace
}  // namespace lumivex
