/*
 * Finds the executable's folder, tests a folder by creating a file in it, and creates the user's
 * settings folder under roaming application data. Paths are handled as wide strings and converted
 * to narrow ones on return.
 */
#include <shlobj.h>
#include <windows.h>

#include <string>

#include "platform/program_folder.h"
#include "platform/windows_text.h"

namespace lumivex {

std::string AppDir() {
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (length == 0) return {};
    // A path that does not fit is cut and the returned length equals the buffer size, so only a
    // smaller length means a whole path; otherwise the buffer doubles, 260 to 520 and so on.
    if (length < exe.size()) {
      exe.resize(length);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  const auto cut = exe.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::string{} : SystemFromWide(exe.substr(0, cut + 1));
}

bool FolderIsWritable(const std::string& folder) {
  if (folder.empty()) return false;
  // Permissions are ACLs: the only reliable answer is to create a file there.
  std::wstring probe = WideFromSystem(folder);
  if (probe.back() != L'\\' && probe.back() != L'/') probe += L'\\';
  probe += L"lumivex-probe-" + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
  // CREATE_NEW never opens a file already there, and the probe deletes itself when its handle
  // closes.
  const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

std::string UserSettingsFolder(std::string_view program) {
  wchar_t* roaming = nullptr;
  if (FAILED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming))) {
    ::CoTaskMemFree(roaming);
    return {};
  }
  std::wstring folder = std::wstring(roaming) + L"\\" + WideFromSystem(program);
  ::CoTaskMemFree(roaming);
  // A folder left by an earlier run is accepted.
  if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return {};
  }
  return SystemFromWide(folder) + "\\";
}

}  // namespace lumivex
