#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>

namespace lumivex {

namespace fs = std::filesystem;

namespace {

// The file `path` leads to when its symbolic links are followed; the path of
// the last link's target when that does not exist yet. nullopt for a loop.
std::optional<fs::path> FollowLinks(fs::path path) {
  constexpr int kMaxLinks = 40;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return std::nullopt;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return std::nullopt;
}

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

template <typename Fail>
void WriteStream(const fs::path& target, const std::function<void(const ByteSink&)>& produce,
                 const Fail& fail) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) throw fail();
  bool ok = true;
  try {
    produce([&](std::string_view piece) { ok = ok && WriteAll(fd, piece); });
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0 || !ok) throw fail();
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  WriteFileAtomically(path, [bytes](const ByteSink& sink) { sink(bytes); });
}

void WriteFileAtomically(const std::string& path,
                         const std::function<void(const ByteSink&)>& produce) {
  const auto fail = [&] { return EFileError("Cannot create file " + path); };
  const std::optional<fs::path> followed = FollowLinks(path);
  if (!followed) throw fail();
  const fs::path& target = *followed;

  // An existing target must be a file the user may write; its mode carries over.
  // A character device or a pipe (/dev/null, a process substitution) cannot be
  // replaced: the bytes go straight to it.
  std::optional<mode_t> mode;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (::access(target.c_str(), W_OK) != 0) throw fail();
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
      WriteStream(target, produce, fail);
      return;
    }
    if (!S_ISREG(info.st_mode)) throw fail();
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    throw fail();
  }

  fs::path temp;
  const int fd = CreateTempBeside(target, temp);
  if (fd < 0) throw fail();
  bool ok = !mode || ::fchmod(fd, *mode) == 0;
  // Pieces are gathered into blocks of 1 MB; after a failed write the rest is dropped.
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::string block;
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
    throw fail();
  }
  // The rename is done; a folder that cannot be synced does not undo it.
  SyncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
}

}  // namespace lumivex
