#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace lumivex {

void AdviseHugePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  // Advice only: a system that declines leaves the block as it was. The first
  // whole huge page is reached from `data`, not made from its address.
  if (last > first)
    ::madvise(static_cast<char*>(data) + (first - start), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace lumivex
