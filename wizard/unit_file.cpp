#include "wizard/unit_file.h"

#include "formfile/form_syntax.h"
#include "platform/atomic_file.h"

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
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  WriteFileAtomically(path, bytes);
}

}  // namespace lumivex::wizard
