#include "platform/process.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace lumivex {
namespace {

// The quota of the cgroup (v2) this process is in, in processors; 0 when none.
int CgroupQuota() {
  std::ifstream cgroup("/proc/self/cgroup");
  std::string line, path;
  while (std::getline(cgroup, line)) {
    if (line.starts_with("0::")) path = line.substr(3);
  }
  if (path.empty()) return 0;
  // The quota of any folder up to the root applies; the least one wins.
  int least = 0;
  for (;;) {
    std::ifstream max_file("/sys/fs/cgroup" + path + "/cpu.max");
    std::string quota;
    long period = 0;
    if (max_file >> quota >> period && quota != "max" && period > 0) {
      const double processors = std::stod(quota) / static_cast<double>(period);
      const int count = std::max(1, static_cast<int>(std::ceil(processors)));
      least = least == 0 ? count : std::min(least, count);
    }
    if (path.empty() || path == "/") break;
    const std::size_t slash = path.rfind('/');
    path = slash == 0 || slash == std::string::npos ? std::string() : path.substr(0, slash);
  }
  return least;
}

}  // namespace

void SetUpCommandLineProcess() {}

int UsableProcessors() {
  int count = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) count = CPU_COUNT(&set);
  if (count <= 0) count = static_cast<int>(std::thread::hardware_concurrency());
  count = std::max(count, 1);
  if (const int quota = CgroupQuota(); quota > 0) count = std::min(count, quota);
  return count;
}

bool SlashQuestionAsksForHelp() {
  return false;
}

}  // namespace lumivex
