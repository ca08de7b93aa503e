#include <windows.h>

#include "platform/paths.h"
#include "platform/windows_text.h"

namespace lumivex {

std::string FileNameOf(const std::string& path) {
  // In double-byte code pages (932 and its kin) a trail byte can be 0x5C, so
  // the bytes are walked a character at a time.
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '\\' || c == '/' || c == ':') {
      start = i + 1;
    } else if (::IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < path.size()) {
      ++i;
    }
  }
  return path.substr(start);
}

std::filesystem::path PathOf(const std::string& name) {
  return std::filesystem::path(WideFromSystem(name));
}

std::string NameOf(const std::filesystem::path& path) {
  return SystemFromWide(path.native());
}

}  // namespace lumivex
