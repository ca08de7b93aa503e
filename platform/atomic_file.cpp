#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

namespace lumivex {

namespace fs = std::filesystem;

namespace {

// Creates a file beside `target` that did not exist before; returns its
// descriptor, or -1 when none can be created.
int CreateTempBeside(const fs::path& target, fs::path& temp) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target;
    temp += ".tmp" + std::to_string(random() % 1000000000);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  WriteFileAtomically(path, [bytes](const ByteSink& sink) { sink(bytes); });
}

void WriteFileAtomically(const std::string& path,
                         const std::function<void(const ByteSink&)>& produce) {
  const fs::path target(path);
  fs::path temp;
  const int fd = CreateTempBeside(target, temp);
  if (fd < 0) throw EFileError("Cannot create file " + path);
  // Pieces are gathered into blocks of 1 MB; after a failed write the rest is dropped.
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::string block;
  bool ok = true;
  const ByteSink sink = [&](std::string_view piece) {
    if (!ok) return;
    if (block.size() + piece.size() > kBlock) {
      ok = WriteAll(fd, block);
      block.clear();
      if (ok && piece.size() > kBlock) {
        ok = WriteAll(fd, piece);
        return;
      }
    }
    block += piece;
  };
  try {
    block.reserve(kBlock);
    produce(sink);
  } catch (...) {
    ::close(fd);
    std::error_code error;
    fs::remove(temp, error);
    throw;
  }
  ok = ok && WriteAll(fd, block) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  std::error_code error;
  if (ok) {
    fs::rename(temp, target, error);
    ok = !error;
  }
  if (!ok) {
    fs::remove(temp, error);
    throw EFileError("Cannot create file " + path);
  }
  // The rename is done; a folder that cannot be synced does not undo it.
  SyncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
}

}  // namespace lumivex
