/*
 * Reads a file in blocks of up to 64 KB and hands each to a callback, which can stop the reading
 * early.
 */
#include "shell/companion_unit.h"

#include <filesystem>
#include <fstream>

#include "base/exception.h"
#include "platform/paths.h"

namespace lumivex {

bool ReadCompanionUnit(const std::string& name,
                       const std::function<bool(std::string_view)>& piece) {
  std::error_code ec;
  if (name.empty() || !std::filesystem::is_regular_file(PathOf(name), ec)) return false;
  std::ifstream in(PathOf(name), std::ios::binary);
  if (!in) throw Exception("Cannot open file " + name);
  // Reused for every block, so a view given to `piece` holds its text only during that call.
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof buffer);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > 0 && !piece(std::string_view(buffer, got))) return true;
  }
  if (in.bad()) throw Exception("Cannot read file " + name);
  return true;
}

}  // namespace lumivex
