#include "platform/read_only_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace lumivex {
namespace {

// Mappings whose file may be cut short under them: reading a page past the
// new end raises SIGBUS, which for these is answered by mapping zeros in their
// place and marking them cut.
struct GuardedMapping {
  std::atomic<char*> start{nullptr};
  std::atomic<std::size_t> size{0};
  std::atomic<bool> cut{false};
};
constexpr int kGuarded = 16;
GuardedMapping guarded[kGuarded];
std::mutex guard_slots;
struct sigaction previous_bus_action {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  char* const at = static_cast<char*>(info->si_addr);
  for (GuardedMapping& mapping : guarded) {
    char* const start = mapping.start.load();
    const std::size_t size = mapping.size.load();
    if (start == nullptr || at < start || at >= start + size) continue;
    if (::mmap(start, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      mapping.cut.store(true);
      return;  // the read is made again, and finds zeros
    }
  }
  // Not ours: what would have happened without this handler.
  if ((previous_bus_action.sa_flags & SA_SIGINFO) != 0) {
    previous_bus_action.sa_sigaction(signal, info, context);
  } else if (previous_bus_action.sa_handler != SIG_DFL &&
             previous_bus_action.sa_handler != SIG_IGN) {
    previous_bus_action.sa_handler(signal);
  } else {
    ::sigaction(SIGBUS, &previous_bus_action, nullptr);  // the fault recurs, unanswered
  }
}

void InstallBusHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previous_bus_action);
  });
}

// -1 when every slot is taken.
int Guard(char* start, std::size_t size) {
  InstallBusHandler();
  const std::lock_guard<std::mutex> lock(guard_slots);
  for (int i = 0; i < kGuarded; ++i) {
    if (guarded[i].start.load() != nullptr) continue;
    guarded[i].cut.store(false);
    guarded[i].size.store(size);
    guarded[i].start.store(start);
    return i;
  }
  return -1;
}

void Unguard(int slot) {
  const std::lock_guard<std::mutex> lock(guard_slots);
  guarded[slot].start.store(nullptr);
  guarded[slot].size.store(0);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

class MappedFile : public ReadOnlyFile {
 public:
  MappedFile(int fd, const struct stat& opened, char* data, std::size_t size, int slot)
      : fd_(fd), opened_(opened), data_(data), size_(size), slot_(slot) {}
  ~MappedFile() override {
    Unguard(slot_);
    ::munmap(data_, size_);
    ::close(fd_);
  }
  std::string_view Bytes() const override { return {data_, size_}; }
  bool Changed() const override {
    if (guarded[slot_].cut.load()) return true;
    struct stat now {};
    return ::fstat(fd_, &now) != 0 || !SameFile(now, opened_);
  }

 private:
  int fd_;
  struct stat opened_;
  char* data_;
  std::size_t size_;
  int slot_;
};

// Read whole: what is read is a copy, which nothing changes.
class ReadFile : public ReadOnlyFile {
 public:
  ReadFile(std::unique_ptr<char[]> data, std::size_t size) : data_(std::move(data)), size_(size) {}
  std::string_view Bytes() const override { return {data_.get(), size_}; }
  bool Changed() const override { return false; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_;
};

// Into a block that is not filled first; one that grew since its size was
// taken shows at once.
std::unique_ptr<ReadOnlyFile> ReadWhole(int fd, std::size_t size_hint) {
  std::size_t capacity = size_hint + (std::size_t{64} << 10);
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t size = 0;
  for (;;) {
    if (size == capacity) {
      auto larger = std::make_unique_for_overwrite<char[]>(2 * capacity);
      std::memcpy(larger.get(), data.get(), size);
      data = std::move(larger);
      capacity *= 2;
    }
    const ssize_t got = ::read(fd, data.get() + size, capacity - size);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return nullptr;
    }
    size += static_cast<std::size_t>(got);
  }
  return std::make_unique<ReadFile>(std::move(data), size);
}

}  // namespace

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // Files the system reports as empty may still have bytes (those of /proc):
  // only files with bytes are mapped.
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    const auto size = static_cast<std::size_t>(info.st_size);
    void* const data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (data != MAP_FAILED) {
      const int slot = Guard(static_cast<char*>(data), size);
      if (slot >= 0) {
        return std::make_unique<MappedFile>(fd, info, static_cast<char*>(data), size, slot);
      }
      ::munmap(data, size);
    }
  }
  std::unique_ptr<ReadOnlyFile> file =
      ReadWhole(fd, S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 0);
  ::close(fd);
  return file;
}

}  // namespace lumivex
