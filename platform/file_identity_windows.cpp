/*
 * Decides whether two paths lead to one file by comparing volume serial number and file index,
 * read through a briefly opened handle. When neither path can be opened, it compares the absolute,
 * resolved paths instead.
 */
#include <windows.h>

#include <filesystem>

#include "platform/file_identity.h"
#include "platform/paths.h"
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
  // The index arrives as two 32-bit halves, so the high one is widened before the shift: high 1
  // and low 2 give 0x100000002.
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

namespace {

// Where a file written to `path` would be created.
std::wstring WhereWritten(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(PathOf(path), error);
  const std::filesystem::path where = std::filesystem::weakly_canonical(absolute, error);
  return (error ? absolute.lexically_normal() : where).wstring();
}

}  // namespace

bool WriteTheSameFile(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> identity_a = IdentityOf(a), identity_b = IdentityOf(b);
  // One identity without the other gives false; paths are compared as text only when both are
  // absent.
  if (identity_a || identity_b) return identity_a == identity_b;
  const std::wstring where_a = WhereWritten(a), where_b = WhereWritten(b);
  // TRUE ignores case by ordinal rules, independent of the user's locale, so C:\A.pas and c:\a.PAS
  // match.
  return ::CompareStringOrdinal(where_a.c_str(), static_cast<int>(where_a.size()), where_b.c_str(),
                                static_cast<int>(where_b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace lumivex
