#pragma once
// Large blocks of memory (form text, units, file bytes) may be backed by
// larger pages, which the system fills with far fewer faults. The core only
// says which blocks are large; how to advise the system is the host's, which
// installs it from platform/.

#include <cstddef>

namespace lumivex {

using LargeBlockAdvice = void (*)(void* data, std::size_t bytes);

// Installs `advice` for every later large block (nullptr: none).
void SetLargeBlockAdvice(LargeBlockAdvice advice);

// Hands a block about to be filled to the installed advice, if it is large.
void AdviseLargeBlock(void* data, std::size_t bytes);

}  // namespace lumivex
