#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/read_only_file.h"
#include "platform/windows_text.h"

namespace lumivex {
namespace {

// Closes the handle however Open ends.
struct Handle {
  HANDLE handle;
  ~Handle() { ::CloseHandle(handle); }
};

}  // namespace

// Files are read, not mapped: a mapped file that becomes unreadable (one on a
// network share) raises an exception in whatever reads it.
std::unique_ptr<ReadOnlyFile> ReadOnlyFile::Open(const std::string& path,
                                                 const ReadBounds& bounds) {
  const std::wstring wide = WideFromSystem(path);
  if (wide.empty()) return nullptr;
  const HANDLE opened =
      ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return nullptr;  // a folder too
  const Handle file{opened};
  std::optional<std::uint64_t> size;
  LARGE_INTEGER disk_size{};
  if (::GetFileType(file.handle) == FILE_TYPE_DISK && ::GetFileSizeEx(file.handle, &disk_size)) {
    size = static_cast<std::uint64_t>(disk_size.QuadPart);
  }
  const auto read = [&file](char* to, std::size_t count) -> std::ptrdiff_t {
    const DWORD chunk = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
    DWORD got = 0;
    if (!::ReadFile(file.handle, to, chunk, &got, nullptr)) {
      // The writing end of a pipe closed: its end, not a failure.
      return ::GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    }
    return static_cast<std::ptrdiff_t>(got);
  };
  std::optional<ByteBlock> bytes = ReadWithin(read, size, bounds);
  if (!bytes) return nullptr;
  return std::make_unique<FileCopy>(std::move(*bytes));
}

}  // namespace lumivex
