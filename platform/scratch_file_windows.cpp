/*
 * Keeps bytes in a temporary file that Windows deletes when its handle closes, and hands them back
 * in order. Create reserves a name, then opens it for this process alone; Append writes in pieces
 * and adds to size_, and Replay reads from offset 0 up to that count. Failures of Append and
 * Replay become exceptions carrying the system's error number.
 */
#include <windows.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/exception.h"
#include "platform/scratch_file.h"
#include "platform/windows_text.h"

namespace lumivex {

struct ScratchFile::Handle {
  explicit Handle(HANDLE opened) : handle(opened) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { ::CloseHandle(handle); }
  HANDLE handle;
};

namespace {

std::string LastErrorText() {
  return "system error " + std::to_string(::GetLastError());
}

}  // namespace

ScratchFile::ScratchFile(std::unique_ptr<Handle> handle, std::string folder)
    : handle_(std::move(handle)), folder_(std::move(folder)) {}

ScratchFile::~ScratchFile() = default;

// A file of a name of its own that the system removes when its handle
// closes, the process's end included; shared with no one meanwhile.
std::unique_ptr<ScratchFile> ScratchFile::Create(const std::string& folder) {
  std::wstring where = WideFromSystem(folder);
  if (folder.empty()) {
    std::error_code error;
    where = std::filesystem::temp_directory_path(error).wstring();
    if (error) return nullptr;
  }
  // Also ends a Create whose folder name gave no wide text.
  if (where.empty()) return nullptr;
  wchar_t name[MAX_PATH + 1];
  // The 0 makes the system choose an unused name and create the file, so the name is already taken
  // when it is opened below.
  if (::GetTempFileNameW(where.c_str(), L"lvx", 0, name) == 0) return nullptr;
  const HANDLE opened =
      ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  // The file created with the name has no handle to delete it, so it is deleted by name.
  if (opened == INVALID_HANDLE_VALUE) {
    ::DeleteFileW(name);
    return nullptr;
  }
  return std::unique_ptr<ScratchFile>(new ScratchFile(
      std::make_unique<Handle>(opened), folder.empty() ? SystemFromWide(where) : folder));
}

void ScratchFile::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    // WriteFile counts in 32 bits, so a longer piece is written at most 1 GiB at a time.
    const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD wrote = 0;
    if (!::WriteFile(handle_->handle, bytes.data(), chunk, &wrote, nullptr) || wrote == 0) {
      throw Exception("Cannot write a temporary file in " + folder_ + ": " + LastErrorText());
    }
    bytes.remove_prefix(wrote);
    size_ += wrote;
  }
}

void ScratchFile::Replay(const ByteSink& sink) const {
  constexpr DWORD kPiece = DWORD{1} << 18;
  std::vector<char> piece(kPiece);
  for (std::uint64_t at = 0; at < size_;) {
    OVERLAPPED from{};
    // The 64-bit position goes in two halves: 0x100040000 becomes Offset 0x40000 and OffsetHigh 1.
    from.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    from.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    if (!::ReadFile(handle_->handle, piece.data(), kPiece, &got, &from) || got == 0) {
      throw Exception("Cannot read a temporary file in " + folder_ + ": " + LastErrorText());
    }
    sink(std::string_view(piece.data(), got));
    at += got;
  }
}

}  // namespace lumivex
