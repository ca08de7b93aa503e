#pragma once
// Asking the system to back a large block with huge pages.

#include <cstddef>

namespace lumivex {

// Advises huge pages for the whole 2 MB pages inside the block; does nothing
// where the system has none. Fit for SetLargeBlockAdvice.
void AdviseHugePages(void* data, std::size_t bytes);

}  // namespace lumivex
