/*
 * Keeps one process-wide advice function and passes it blocks of at least 4 MB.
 */
#include "base/large_blocks.h"

#include <atomic>

namespace lumivex {

namespace {
constexpr std::size_t kLargeBlock = std::size_t{4} << 20;
std::atomic<LargeBlockAdvice> installed{nullptr};
}  // namespace

void SetLargeBlockAdvice(LargeBlockAdvice advice) {
  installed.store(advice);
}

void AdviseLargeBlock(void* data, std::size_t bytes) {
  if (bytes < kLargeBlock) return;
  // Loaded once, so that the pointer tested is the one called.
  if (const LargeBlockAdvice advice = installed.load()) advice(data, bytes);
}

}  // namespace lumivex
