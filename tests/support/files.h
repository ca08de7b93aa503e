#pragma once
// Files as the tests read and write them: whole, as bytes.

#include <filesystem>
#include <string>

namespace lumivex::testing {

// The bytes of the file at `path`; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Replaces the file at `path` with `bytes`.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace lumivex::testing
