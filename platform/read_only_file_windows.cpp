#include <windows.h>

#include <cstring>

#include "platform/read_only_file.h"
#include "platform/windows_text.h"

namespace lumivex {
namespace {

// Read whole: what is read is a copy, which nothing changes.
class FileCopy : public ReadOnlyFile {
 public:
  FileCopy(std::unique_ptr<char[]> data, std::size_t size) : data_(std::move(data)), size_(size) {}
  std::string_view Bytes() const override { return {data_.get(), size_}; }
  bool Changed() const override { return false; }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_;
};

}  // namespace

// Files are read, not mapped: a mapped file that becomes unreadable (one on a
// network share) raises an exception in whatever reads it.
std::unique_ptr<ReadOnlyFile> ReadOnlyFile::Open(const std::string& path) {
  const std::wstring wide = WideFromSystem(path);
  if (wide.empty()) return nullptr;
  const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;  // a folder too
  LARGE_INTEGER size_hint{};
  std::size_t capacity = std::size_t{64} << 10;
  if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileSizeEx(file, &size_hint)) {
    capacity += static_cast<std::size_t>(size_hint.QuadPart);
  }
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  std::size_t size = 0;
  bool ok = true;
  for (;;) {
    if (size == capacity) {
      auto larger = std::make_unique_for_overwrite<char[]>(2 * capacity);
      std::memcpy(larger.get(), data.get(), size);
      data = std::move(larger);
      capacity *= 2;
    }
    const std::size_t left = capacity - size;
    const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
    DWORD got = 0;
    if (!::ReadFile(file, data.get() + size, chunk, &got, nullptr)) {
      // The writing end of a pipe closed: its end, not a failure.
      ok = ::GetLastError() == ERROR_BROKEN_PIPE;
      break;
    }
    if (got == 0) break;
    size += got;
  }
  ::CloseHandle(file);
  if (!ok) return nullptr;
  return std::make_unique<FileCopy>(std::move(data), size);
}

}  // namespace lumivex
