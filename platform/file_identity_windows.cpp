#include <windows.h>

#include "platform/file_identity.h"
#include "platform/windows_text.h"

namespace lumivex {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  const std::wstring wide = WideFromSystem(path);
  if (wide.empty()) return std::nullopt;
  // No access rights are needed to read the identity; sharing everything keeps
  // other programs' handles undisturbed. Folders need the backup flag.
  const HANDLE file =
      ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = ::GetFileInformationByHandle(file, &info);
  ::CloseHandle(file);
  if (!ok) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace lumivex
