/*
 * Moves whole files through binary streams, so line ends pass unchanged; WriteFile's temporary
 * stream closes before it returns, ready for ReadFile.
 */
#include "support/files.h"

#include <fstream>
#include <iterator>

namespace lumivex::testing {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace lumivex::testing
