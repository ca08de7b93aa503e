// Preloaded into a writer by the fault injection tests: with
// LUMIVEX_FAIL_RENAME set, every rename fails with EIO.

#include <dlfcn.h>
#include <errno.h>

#include <cstdlib>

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
