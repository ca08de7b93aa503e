#pragma once
// A file read whole into memory, as ReadOnlyFile::Open gives what it does not
// map (on Windows, every file): the bytes are a copy, which nothing changes.

#include <utility>

#include "base/bounded_read.h"
#include "platform/read_only_file.h"

namespace lumivex {

class FileCopy : public ReadOnlyFile {
 public:
  explicit FileCopy(ByteBlock bytes) : bytes_(std::move(bytes)) {}
  std::string_view Bytes() const override { return bytes_.View(); }
  bool Changed() const override { return false; }

 private:
  ByteBlock bytes_;
};

}  // namespace lumivex
