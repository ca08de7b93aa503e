/*
 * Decides whether two paths lead to one file by comparing the device and inode numbers stat gives,
 * or, when neither path can be examined, the locations where writes would land.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/links.h"

namespace lumivex {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                      static_cast<std::uint64_t>(info.st_ino)};
}

namespace {

// Where a file written to `path` would be created.
std::filesystem::path WhereWritten(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(FollowLinks(path).value_or(path), error);
  // weakly_canonical resolves the part that exists and keeps the rest.
  const std::filesystem::path where = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : where;
}

}  // namespace

bool WriteTheSameFile(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> identity_a = IdentityOf(a), identity_b = IdentityOf(b);
  // If just one identity is found the answer is false, since an empty optional never equals a
  // filled one.
  if (identity_a || identity_b) return identity_a == identity_b;
  return WhereWritten(a) == WhereWritten(b);
}

}  // namespace lumivex
