#include "platform/large_pages.h"

namespace lumivex {

// Large pages need a privilege that a user's process does not have: blocks
// keep the system's usual pages.
void AdviseHugePages(void* data, std::size_t bytes) {
  (void)data;
  (void)bytes;
}

}  // namespace lumivex
