#pragma once
// File names as the system spells them, taken apart without converting them:
// narrow names are bytes on POSIX and in the process's code page on Windows
// (UTF-8 where the converter's manifest applies, else the ANSI code page).

#include <cstddef>
#include <filesystem>
#include <string>

namespace lumivex {

// The last part of `path`: what follows its last separator ('/' on POSIX;
// '\\', '/' or a drive's ':' on Windows); all of `path` when it has none.
std::string FileNameOf(const std::string& path);

// FileNameOf(path) without its extension: cut at its last full stop, unless
// the name begins with it ("/f/About.dfm" gives "About", ".dfm" stays ".dfm").
inline std::string StemOf(const std::string& path) {
  std::string name = FileNameOf(path);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
    name.resize(dot);
  }
  return name;
}

// A path of the filesystem library for a narrow name, and the narrow name of
// such a path, in the system's narrow encoding both ways (the library's own
// path::string() gives UTF-8 on Windows, not the code page).
std::filesystem::path PathOf(const std::string& name);
std::string NameOf(const std::filesystem::path& path);

// A narrow file name as it is written into a unit: as given on POSIX; on
// Windows in the user's ANSI code page when that holds all its characters
// (the code page the unit's strings are in), else as given.
std::string NameForUnitText(const std::string& name);

}  // namespace lumivex
