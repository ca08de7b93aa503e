/*
 * Builds a target's table by reading files in order into one object, the shipped file first.
 * Whatever stops a read is thrown, so a caller gets a table made from every file or none.
 */
#include "shell/target_tables.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/exception.h"
#include "base/system_reason.h"
#include "platform/paths.h"
#include "shell/shipped_lists.h"

namespace lumivex {

void ReadTargetTableFile(const std::string& path, TargetTable& table) {
  std::error_code ec;
  // On POSIX a stream may open a folder and fail only on reading, so folders are told apart first.
  if (std::filesystem::is_directory(PathOf(path), ec)) {
    throw Exception("Cannot read the table " + path + ": it is a folder");
  }
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) throw Exception("Cannot open the table " + path + ": " + WhyCannotOpen(path));
  std::string text;
  char buffer[1 << 14];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The final read falls short and ends the loop, yet its bytes still count, so they are
    // appended before the stream is tested again.
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Checked per block, so an oversized file is given up at most 16 KB past the limit.
    if (text.size() > kMaxTargetTableBytes) {
      throw Exception("The table " + path + " is larger than " +
                      std::to_string(kMaxTargetTableBytes >> 10) + " KB: it is no table");
    }
  }
  if (in.bad()) throw Exception("Cannot read the table " + path);
  table.Read(text, path);
}

std::shared_ptr<const TargetTable> LoadTargetTable(const std::string& target,
                                                   const std::vector<std::string>& files) {
  auto table = std::make_shared<TargetTable>();
  const std::string file = target + "-target.dat";
  const std::string shipped = ShippedDataPath(file);
  if (shipped.empty()) {
    throw Exception("Cannot find the table " + file +
                    " beside lumivex-convert or in its share/lumivex folder");
  }
  ReadTargetTableFile(shipped, *table);
  for (const std::string& path : files) ReadTargetTableFile(path, *table);
  return table;
}

}  // namespace lumivex
