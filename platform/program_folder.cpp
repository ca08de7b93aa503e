#include "platform/program_folder.h"

#include <filesystem>
#include <system_error>

namespace lumivex {

std::string AppDir() {
  namespace fs = std::filesystem;
  std::error_code error;
  const std::string exe = fs::read_symlink("/proc/self/exe", error).string();
  if (error) return {};
  const auto cut = exe.find_last_of('/');
  return cut == std::string::npos ? std::string{} : exe.substr(0, cut + 1);
}

}  // namespace lumivex
