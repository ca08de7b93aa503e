#include "base/system_reason.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace lumivex {

std::string SystemReason(int error) {
  return std::generic_category().message(error);
}

std::string WhyCannotOpen(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status)) return SystemReason(EISDIR);
  // The filesystem library may spell a narrow name otherwise than the C
  // runtime's open does (on Windows, through the runtime's locale): "not
  // found" holds only when the open says so too.
  errno = 0;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::fclose(file);
    return "it cannot be read";
  }
  return SystemReason(errno != 0 ? errno : EIO);
}

}  // namespace lumivex
