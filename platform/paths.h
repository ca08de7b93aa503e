#pragma once
// File names as the system spells them, taken apart without converting them:
// narrow names are bytes on POSIX and in the system code page on Windows.

#include <string>

namespace lumivex {

// The last part of `path`: what follows its last separator ('/' on POSIX;
// '\\', '/' or a drive's ':' on Windows); all of `path` when it has none.
std::string FileNameOf(const std::string& path);

}  // namespace lumivex
