#pragma once
// Symbolic links followed as a write follows them (POSIX files only).

#include <filesystem>
#include <optional>

namespace lumivex {

// The file `path` leads to when its symbolic links are followed; the path of
// the last link's target when that does not exist yet. nullopt for a loop.
inline std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path) {
  constexpr int kMaxLinks = 40;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return std::nullopt;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return std::nullopt;
}

}  // namespace lumivex
