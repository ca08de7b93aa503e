/*
 * Passes names through unconverted, as POSIX file names are plain bytes, and splits them at the
 * last slash.
 */
#include "platform/paths.h"

namespace lumivex {

std::string FileNameOf(const std::string& path) {
  const auto cut = path.find_last_of('/');
  // "/f/" gives an empty name.
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::filesystem::path PathOf(const std::string& name) {
  return std::filesystem::path(name);
}

std::string NameOf(const std::filesystem::path& path) {
  return path.string();
}

std::string NameForUnitText(const std::string& name) {
  return name;
}

}  // namespace lumivex
