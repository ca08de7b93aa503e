#include "platform/atomic_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "base/system_reason.h"
#include "platform/links.h"

namespace lumivex {

namespace fs = std::filesystem;

namespace {

// The signals that end the process and leave time to remove what it was
// writing.
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM};

// The temporary files being written, removed by the handler of an ending
// signal. Changed and read only under `registry_lock`, which a thread takes
// with the ending signals blocked: a handler that waits for it waits for
// another thread, never for its own. Never freed, as a handler may run at exit.
std::atomic_flag registry_lock = ATOMIC_FLAG_INIT;
std::vector<std::string>* const temporary_files = new std::vector<std::string>;

class RegistryLock {
 public:
  RegistryLock() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int number : kEndingSignals) sigaddset(&ending, number);
    ::pthread_sigmask(SIG_BLOCK, &ending, &before_);
    while (registry_lock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~RegistryLock() {
    registry_lock.clear(std::memory_order_release);
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;

 private:
  sigset_t before_;
};

void Unregister(const fs::path& temp) {
  std::erase(*temporary_files, temp.native());
}

// Async-signal-safe: unlink, sigaction and raise only. The lock stays taken,
// so no temporary file is created or renamed after this.
void RemoveTemporaryFilesAndEnd(int number) {
  while (registry_lock.test_and_set(std::memory_order_acquire)) {
  }
  for (const std::string& temp : *temporary_files) ::unlink(temp.c_str());
  // Every ending signal now ends the process at once, one that is pending
  // included; this one is raised again, to end it as it would have.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  for (const int ending : kEndingSignals) ::sigaction(ending, &default_action, nullptr);
  ::raise(number);
}

// Creates a file beside `target` that did not exist before and registers it;
// returns its descriptor, or -1 when none can be created.
int CreateTempBeside(const fs::path& target, fs::path& temp) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const RegistryLock lock;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target;
    temp += ".tmp" + std::to_string(random() % 1000000000);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) temporary_files->push_back(temp.native());
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// 0, or the errno of the failed write.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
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
  if (fd < 0) throw fail(errno);
  int failure = 0;
  try {
    produce([&](std::string_view piece) {
      if (failure == 0) failure = WriteAll(fd, piece);
    });
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) throw fail(failure);
}

}  // namespace

void RemoveTemporaryFilesOnSignals() {
  for (const int number : kEndingSignals) {
    struct sigaction before {};
    ::sigaction(number, nullptr, &before);
    // A signal ignored by whoever started the program (nohup, a background
    // job of a shell) stays ignored.
    if (before.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryFilesAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int ending : kEndingSignals) sigaddset(&action.sa_mask, ending);
    ::sigaction(number, &action, nullptr);
  }
  // Past the file size limit a write fails (EFBIG) and is reported.
  ::signal(SIGXFSZ, SIG_IGN);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  WriteFileAtomically(path, [bytes](const ByteSink& sink) { sink(bytes); });
}

void WriteFileAtomically(const std::string& path,
                         const std::function<void(const ByteSink&)>& produce) {
  const auto fail = [&](int error) {
    std::string message = "Cannot create file " + path;
    if (error == EFBIG) {
      message += ": the file size limit was reached";
    } else if (error != 0) {
      message += ": " + SystemReason(error);
    }
    return EFileError(message);
  };
  const std::optional<fs::path> followed = FollowLinks(path);
  if (!followed) throw fail(0);
  const fs::path& target = *followed;

  // An existing target must be a file the user may write; its mode carries over.
  // A character device or a pipe (/dev/null, a process substitution) cannot be
  // replaced: the bytes go straight to it.
  std::optional<mode_t> mode;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (::access(target.c_str(), W_OK) != 0) throw fail(errno);
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
      WriteStream(target, produce, fail);
      return;
    }
    if (!S_ISREG(info.st_mode)) throw fail(S_ISDIR(info.st_mode) ? EISDIR : 0);
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    throw fail(errno);
  }

  fs::path temp;
  const int fd = CreateTempBeside(target, temp);
  if (fd < 0) throw fail(errno);
  const auto remove_temp = [&temp] {
    const RegistryLock lock;
    std::error_code error;
    fs::remove(temp, error);
    Unregister(temp);
  };
  int failure = mode && ::fchmod(fd, *mode) != 0 ? errno : 0;
  // Pieces are gathered into blocks of 1 MB; after a failed write the rest is dropped.
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::string block;
  const ByteSink sink = [&](std::string_view piece) {
    if (failure != 0) return;
    if (block.size() + piece.size() > kBlock) {
      failure = WriteAll(fd, block);
      block.clear();
      if (failure == 0 && piece.size() > kBlock) {
        failure = WriteAll(fd, piece);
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
    remove_temp();
    throw;
  }
  if (failure == 0) failure = WriteAll(fd, block);
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0) {
    const RegistryLock lock;
    std::error_code error;
    fs::rename(temp, target, error);
    if (error) {
      failure = error.value();
    } else {
      Unregister(temp);
    }
  }
  if (failure != 0) {
    remove_temp();
    throw fail(failure);
  }
  // The rename is done; a folder that cannot be synced does not undo it.
  SyncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
}

}  // namespace lumivex
