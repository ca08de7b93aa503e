// The processors a process may use, as nproc counts them.

#include "platform/process.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <cstdio>
#include <string>

namespace lumivex::testing {
namespace {

int Nproc() {
  std::FILE* pipe = ::popen("nproc", "r");
  if (pipe == nullptr) return 0;
  int count = 0;
  if (std::fscanf(pipe, "%d", &count) != 1) count = 0;
  ::pclose(pipe);
  return count;
}

TEST(UsableProcessors, FollowTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  if (const int nproc = Nproc(); nproc > 0) {
    EXPECT_EQ(UsableProcessors(), nproc);
  }
  // One processor allowed: one counted, whatever the machine has.
  cpu_set_t one;
  CPU_ZERO(&one);
  for (std::size_t cpu = 0; cpu < std::size_t{CPU_SETSIZE}; ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(UsableProcessors(), 1);
  ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
}

}  // namespace
}  // namespace lumivex::testing
