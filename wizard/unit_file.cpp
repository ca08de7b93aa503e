#include "wizard/unit_file.h"

#include "platform/atomic_file.h"

namespace lumivex::wizard {

void WriteUnitFile(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  WriteFileAtomically(path, bytes);
}

}  // namespace lumivex::wizard
