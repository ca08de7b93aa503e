#pragma once
// Where the running program lives.

#include <string>

namespace lumivex {

// AppDir: the folder of the running executable with its trailing separator;
// empty when the executable's path cannot be found.
std::string AppDir();

}  // namespace lumivex
