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
  const auto fail = [&] { return EFileError("Cannot create file " + path); };
  const std::wstring target = WideFromSystem(path);
  if (target.empty()) throw fail();

  // An existing target must be a file the user may write: opening it for
  // writing asks its access rights and refuses folders and read-only files.
  // A device or a pipe (NUL, CON, \\.\pipe\...) cannot be replaced: the
  // bytes go straight to it. A file's attributes carry over.
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    throw fail();
  }
  bool exists = false;
  const HANDLE existing = ::CreateFileW(target.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    const DWORD type = ::GetFileType(existing);
    if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) {
      const bool written = WriteAll(existing, bytes);
      if (!::CloseHandle(existing) || !written) throw fail();
      return;
    }
    ::CloseHandle(existing);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      throw fail();
    }
    exists = true;
  } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
    throw fail();
  }

  std::wstring temp;
  const HANDLE file = CreateTempBeside(target, temp);
  if (file == INVALID_HANDLE_VALUE) throw fail();
  bool ok = WriteAll(file, bytes) && ::FlushFileBuffers(file);
  ok = ::CloseHandle(file) && ok;
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if (ok && exists && (attributes & kKept) != 0) {
    ok = ::SetFileAttributesW(temp.c_str(), attributes & kKept);
  }
  ok = ok && ::MoveFileExW(temp.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) {
    ::DeleteFileW(temp.c_str());
    throw fail();
  }
}

// Windows ends a program without signals to handle.
void RemoveTemporaryFilesOnSignals() {}

void WriteFileAtomically(const std::string& path,
                         const std::function<void(const ByteSink&)>& produce) {
  // Here the pieces are gathered first, then written as one.
  std::string bytes;
  produce([&bytes](std::string_view piece) { bytes += piece; });
  WriteFileAtomically(path, bytes);
}

}  // namespace lumivex
