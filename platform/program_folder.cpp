/*
 * Finds the executable's folder through the /proc link, tests folders for write access and creates
 * the user's settings folder, reporting failure as an empty string or false.
 */
#include "platform/program_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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

bool FolderIsWritable(const std::string& folder) {
  if (folder.empty()) return false;
  // The second test includes the slash, so "/usr2" is not taken for a folder under "/usr".
  if (folder == "/usr" || folder.rfind("/usr/", 0) == 0) return false;
  // Creating an entry needs search permission on the folder as well as write permission.
  return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string UserSettingsFolder(std::string_view program) {
  std::string base;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    base = std::string(home) + "/.config";
  }
  // Both branches leave a base starting with '/', so back() never meets an empty string.
  if (base.back() != '/') base += '/';
  const std::string folder = base + std::string(program);
  // The base directory is made as XDG asks (0700); an existing one is kept.
  std::error_code error;
  if (!std::filesystem::is_directory(base, error)) ::mkdir(base.c_str(), 0700);
  // mkdir also fails when the folder already exists, which counts as success here.
  if (::mkdir(folder.c_str(), 0700) != 0 && !std::filesystem::is_directory(folder, error)) {
    return {};
  }
  return folder + '/';
}

}  // namespace lumivex
