/*
 * Looks for a data file in two places relative to the program's folder; a list name is first made
 * into a file name.
 */
#include "shell/shipped_lists.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "platform/program_folder.h"

namespace lumivex {

std::string ShippedListsPath(std::string_view name) {
  return ShippedDataPath(std::string(name) + "-lists.dat");
}

std::string ShippedDataPath(std::string_view name) {
  const std::string folder = AppDir();
  if (folder.empty()) return std::string();
  const std::string file(name);
  for (const std::string& path : {folder + file, folder + "../share/lumivex/" + file}) {
    // With an error code a failed probe counts as not found instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(PathOf(path), ec)) return path;
  }
  return std::string();
}

}  // namespace lumivex
