#include <windows.h>

#include <random>

#include "platform/atomic_file.h"
#include "platform/windows_text.h"

namespace lumivex {

namespace {

// Creates a file beside `target` that did not exist before; returns its
// handle, or INVALID_HANDLE_VALUE when none can be created.
HANDLE CreateTempBeside(const std::wstring& target, std::wstring& temp) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target + L".tmp" + std::to_wstring(random() % 1000000000);
    const HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::wstring target = WideFromSystem(path);
  std::wstring temp;
  const HANDLE file = target.empty() ? INVALID_HANDLE_VALUE : CreateTempBeside(target, temp);
  if (file == INVALID_HANDLE_VALUE) throw EFileError("Cannot create file " + path);
  bool ok = WriteAll(file, bytes) && ::FlushFileBuffers(file);
  ok = ::CloseHandle(file) && ok;
  // A folder in the target's place is not replaced: MoveFileExW fails on it.
  ok = ok && ::MoveFileExW(temp.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) {
    ::DeleteFileW(temp.c_str());
    throw EFileError("Cannot create file " + path);
  }
}

}  // namespace lumivex
