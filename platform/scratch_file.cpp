/*
 * Keeps bytes in a nameless temporary file and hands them back in order. Create picks the folder
 * and opens the file, Append writes at the descriptor's offset and counts what arrived in size_,
 * and Replay reads by position up to that count. The descriptor is the file's only hold on the
 * disk, so closing it in Handle frees the space.
 */
#include "platform/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/exception.h"
#include "base/system_reason.h"

namespace lumivex {

struct ScratchFile::Handle {
  explicit Handle(int descriptor) : fd(descriptor) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { ::close(fd); }
  int fd;
};

namespace {

// A file without a name where the file system makes one, else one named
// and removed at once.
int OpenNameless(const std::string& folder) {
#ifdef O_TMPFILE
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  // Reached also when O_TMPFILE is known but the folder's file system refuses it.
  std::string name = (std::filesystem::path(folder) / ".lumivex-XXXXXX").string();
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  // The open descriptor keeps the contents after the name is gone.
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

}  // namespace

ScratchFile::ScratchFile(std::unique_ptr<Handle> handle, std::string folder)
    : handle_(std::move(handle)), folder_(std::move(folder)) {}

ScratchFile::~ScratchFile() = default;

std::unique_ptr<ScratchFile> ScratchFile::Create(const std::string& folder) {
  std::string where = folder;
  if (where.empty()) {
    std::error_code error;
    where = std::filesystem::temp_directory_path(error).string();
    if (error) return nullptr;
  }
  const int fd = OpenNameless(where);
  if (fd < 0) return nullptr;
  return std::unique_ptr<ScratchFile>(new ScratchFile(std::make_unique<Handle>(fd), where));
}

void ScratchFile::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(handle_->fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      // A write that takes nothing sets no errno, so it is reported as a full disk.
      const int error = wrote < 0 ? errno : ENOSPC;
      throw Exception("Cannot write a temporary file in " + folder_ + ": " +
                      (error == EFBIG ? "the file size limit was reached" : SystemReason(error)));
    }
    // A write may be partial: 4 bytes taken of 10 leave 6 for the next turn, and size_ grows by 4.
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
    size_ += static_cast<std::uint64_t>(wrote);
  }
}

void ScratchFile::Replay(const ByteSink& sink) const {
  constexpr std::size_t kPiece = std::size_t{1} << 18;
  std::vector<char> piece(kPiece);
  for (std::uint64_t at = 0; at < size_;) {
    // pread does not move the offset, so Append can carry on at the end after a replay.
    const ssize_t got = ::pread(handle_->fd, piece.data(), kPiece, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // The file ended before size_ bytes, which sets no errno either.
      const int error = got < 0 ? errno : EIO;
      throw Exception("Cannot read a temporary file in " + folder_ + ": " + SystemReason(error));
    }
    sink(std::string_view(piece.data(), static_cast<std::size_t>(got)));
    at += static_cast<std::uint64_t>(got);
  }
}

}  // namespace lumivex
