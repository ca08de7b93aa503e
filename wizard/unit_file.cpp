#include "wizard/unit_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "containers/exception.h"
#include "engine/form_syntax.h"

namespace lumivex::wizard {

std::string UnitNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

bool IsUnitName(std::string_view name) {
  return IsIdentifier(name);
}

void WriteUnitFile(const std::string& path, const std::vector<std::string>& lines) {
  namespace fs = std::filesystem;
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  const fs::path target(path);
  const fs::path temp = target.parent_path() / (target.filename().string() + ".lumivex-tmp");
  std::error_code ec;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) out.flush();
    if (!out) {
      fs::remove(temp, ec);
      throw Exception("Cannot create file " + path);
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw Exception("Cannot create file " + path);
  }
}

}  // namespace lumivex::wizard
