#pragma once
// The system's words for why a file cannot be used ("No such file or directory").

#include <string>

namespace lumivex {

// The system's message for the error number `error`.
std::string SystemReason(int error);

// Why the file `path` cannot be opened for reading; "it cannot be read" when
// it opens now.
std::string WhyCannotOpen(const std::string& path);

}  // namespace lumivex
