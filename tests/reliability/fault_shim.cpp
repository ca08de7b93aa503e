// Preloaded into a writer by the fault injection tests: with
// LUMIVEX_FAIL_RENAME set, every rename fails with EIO; with
// LUMIVEX_HOLD_FSYNC=PATH, every fsync adds a byte to the file PATH and waits
// until PATH.release is there, so that a signal finds the writer mid-write.

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

bool Failing() {
  return std::getenv("LUMIVEX_FAIL_RENAME") != nullptr;
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  if (Failing()) return errno = EIO, -1;
  return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

extern "C" int renameat(int from_dir, const char* from, int to_dir, const char* to) {
  if (Failing()) return errno = EIO, -1;
  return Next<int (*)(int, const char*, int, const char*)>("renameat")(from_dir, from, to_dir, to);
}

extern "C" int renameat2(int from_dir, const char* from, int to_dir, const char* to,
                         unsigned flags) {
  if (Failing()) return errno = EIO, -1;
  return Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(
      from_dir, from, to_dir, to, flags);
}

extern "C" int fsync(int fd) {
  if (const char* hold = std::getenv("LUMIVEX_HOLD_FSYNC")) {
    const std::string release = std::string(hold) + ".release";
    if (access(release.c_str(), F_OK) != 0) {
      const int marker = open(hold, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (marker >= 0) {
        if (write(marker, "h", 1) != 1) _exit(125);
        close(marker);
      }
      while (access(release.c_str(), F_OK) != 0) usleep(10000);
    }
  }
  return Next<int (*)(int)>("fsync")(fd);
}
