#pragma once
// Whether two paths name the same file: through other spellings, hard links
// and symbolic links.

#include <cstdint>
#include <optional>
#include <string>

namespace lumivex {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of the file `path` leads to (symbolic links followed);
// nullopt when nothing is there.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// Whether writing to `a` and writing to `b` would write the same file: the
// same identity when both are there; when neither is, the same path once
// symbolic links are followed and the names made absolute (letter case
// ignored on Windows).
bool WriteTheSameFile(const std::string& a, const std::string& b);

}  // namespace lumivex
