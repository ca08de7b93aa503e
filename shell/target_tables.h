#pragma once
// The tables of target libraries: the shipped one of a target, then the
// user's files on top of it.

#include <memory>
#include <string>
#include <vector>

#include "engine/target_table.h"

namespace lumivex {

// A table file is data of a few kilobytes; a larger one is no table.
inline constexpr std::size_t kMaxTargetTableBytes = std::size_t{1} << 20;

// The shipped table of `target` ("lcl": lcl-target.dat beside the program or
// in its share/lumivex folder) read first, then each of `files`. Raises with
// the file (and its line) when one is missing, unreadable or not a table.
std::shared_ptr<const TargetTable> LoadTargetTable(const std::string& target,
                                                   const std::vector<std::string>& files);

// Adds the rows of the file `path` to `table`.
void ReadTargetTableFile(const std::string& path, TargetTable& table);

}  // namespace lumivex
