#pragma once
// A file for bytes a run sets aside to read back before it ends: no other
// program can open it by name, and it is gone when it is closed or the
// process ends, however it ends.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/byte_sink.h"

namespace lumivex {

class ScratchFile {
 public:
  // A new, empty file in `folder` (empty: the system's folder for temporary
  // files); nullptr when none can be made there.
  static std::unique_ptr<ScratchFile> Create(const std::string& folder);

  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile();

  // Appends `bytes`; raises Exception("Cannot write a temporary file in
  // FOLDER: REASON") when they cannot all be written.
  void Append(std::string_view bytes);
  // Everything appended, in order, handed to `sink` in pieces; raises
  // Exception("Cannot read a temporary file in FOLDER: REASON").
  void Replay(const ByteSink& sink) const;
  std::uint64_t Size() const { return size_; }

 private:
  struct Handle;
  ScratchFile(std::unique_ptr<Handle> handle, std::string folder);

  std::unique_ptr<Handle> handle_;
  std::string folder_;
  std::uint64_t size_ = 0;
};

}  // namespace lumivex
