#pragma once
// A file's bytes for reading only. A regular file is mapped into memory: its
// pages are the system's cache of the file, neither copied nor filled afresh.
// Anything else (a pipe, a device, a file the system will not map) is read
// into memory. Either way within bounds: no more than their limit of bytes
// is read, and the first bytes are checked before the rest.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/bounded_read.h"

namespace lumivex {

class ReadOnlyFile {
 public:
  // nullptr when `path` cannot be opened or read, or is a folder. Raises what
  // `bounds` raise.
  static std::unique_ptr<ReadOnlyFile> Open(const std::string& path, const ReadBounds& bounds = {});

  virtual ~ReadOnlyFile() = default;
  virtual std::string_view Bytes() const = 0;
  // True when the file was cut short or written to since it was opened: its
  // bytes may then be partly new and partly zeros, and are not the file's.
  // Reading past a cut never ends the process.
  virtual bool Changed() const = 0;
};

// A file read whole into memory, as Open gives what it does not map (on
// Windows, every file): the bytes are a copy, which nothing changes.
class FileCopy : public ReadOnlyFile {
 public:
  explicit FileCopy(ByteBlock bytes) : bytes_(std::move(bytes)) {}
  std::string_view Bytes() const override { return bytes_.View(); }
  bool Changed() const override { return false; }

 private:
  ByteBlock bytes_;
};

}  // namespace lumivex
