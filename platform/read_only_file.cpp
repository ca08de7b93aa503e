/*
 * Opens a path for reading and returns its bytes as a private memory mapping or, when mapping does
 * not apply, as a copy filled through ReadWithin. A mapping handed out holds a slot in a
 * process-wide table, which the SIGBUS handler walks to find where a fault fell; it puts zeros
 * there and marks the slot cut. Changed reports that mark, or a difference between fstat now and
 * at opening. A slot is taken after mmap and given up before munmap, so the table does not name
 * addresses already returned to the system.
 */
#include "platform/read_only_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>

namespace lumivex {
namespace {

// Mappings whose file may be cut short under them: reading a page past the
// new end raises SIGBUS, which for these is answered by mapping zeros in their
// place and marking them cut.
struct GuardedMapping {
  // Null marks a free slot. The fields are atomic because the handler reads them without a lock.
  std::atomic<char*> start{nullptr};
  std::atomic<std::size_t> size{0};
  std::atomic<bool> cut{false};
};
// With 16 mappings alive, the next Open finds no slot and reads the file into memory instead.
constexpr int kGuarded = 16;
GuardedMapping guarded[kGuarded];
// Serialises Guard and Unguard. The handler does not take it, as a signal handler must not wait on
// a mutex.
std::mutex guard_slots;
struct sigaction previous_bus_action {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  char* const at = static_cast<char*>(info->si_addr);
  for (GuardedMapping& mapping : guarded) {
    char* const start = mapping.start.load();
    const std::size_t size = mapping.size.load();
    if (start == nullptr || at < start || at >= start + size) continue;
    // MAP_FIXED replaces the whole mapping at its own address, so views already handed out stay
    // valid; pages that could still be read turn to zeros as well.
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
  // A second installation would save OnBusError as its own previous action, and a foreign fault
  // would then call it without end.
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
    // Stored last: the handler skips a null start, so it cannot pair the new address with the old
    // size. Unguard clears in the opposite order for the same reason.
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

// The change time is compared too, since a program can set the modification time back.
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
    // A failing fstat counts as a change.
    return ::fstat(fd_, &now) != 0 || !SameFile(now, opened_);
  }

 private:
  int fd_;
  struct stat opened_;
  char* data_;
  std::size_t size_;
  int slot_;
};

// Closes the descriptor however Open ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::Open(const std::string& path,
                                                 const ReadBounds& bounds) {
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(file.fd, &info) != 0 || S_ISDIR(info.st_mode)) return nullptr;
  // Files the system reports as empty may still have bytes (those of /proc):
  // only files with bytes are mapped, once their first bytes are checked.
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    const auto size = static_cast<std::size_t>(info.st_size);
    if (!CheckSizeWithin(size, bounds)) return nullptr;
    bool header_known = !bounds.header;
    if (!header_known) {
      char first[kHeaderBlock];
      // pread leaves the file offset at 0, so the reading path below still starts at the first
      // byte.
      const ssize_t got = ::pread(file.fd, first, std::min(size, kHeaderBlock), 0);
      if (got < 0) return nullptr;
      header_known = bounds.header(std::string_view(first, static_cast<std::size_t>(got)),
                                   std::uint64_t{size});
    }
    void* const data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.fd, 0);
    if (data != MAP_FAILED) {
      const int slot = Guard(static_cast<char*>(data), size);
      if (slot >= 0) {
        auto mapped =
            std::make_unique<MappedFile>(file.fd, info, static_cast<char*>(data), size, slot);
        // The mapped object closes the descriptor from here on.
        file.fd = -1;
        // The first block did not settle the check, so it is made again on the whole file. Its
        // result is not used: only an exception refuses the file here, and mapped then releases
        // everything.
        if (!header_known) bounds.header(mapped->Bytes(), std::uint64_t{size});
        return mapped;
      }
      ::munmap(data, size);
    }
  }
  const auto read = [&file](char* to, std::size_t count) -> std::ptrdiff_t {
    for (;;) {
      const ssize_t got = ::read(file.fd, to, count);
      // A read interrupted by a signal is made again, not reported as a failure.
      if (got >= 0 || errno != EINTR) return got;
    }
  };
  std::optional<ByteBlock> bytes = ReadWithin(
      read, S_ISREG(info.st_mode) ? std::optional<std::uint64_t>(info.st_size) : std::nullopt,
      bounds);
  if (!bytes) return nullptr;
  return std::make_unique<FileCopy>(std::move(*bytes));
}

}  // namespace lumivex
