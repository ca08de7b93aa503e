#pragma once
// The form files a command line names: a file as it stands, or the form files
// (.dfm, .lfm) of a folder, and of its folders when recursive.

#include <filesystem>
#include <string>
#include <vector>

namespace lumivex {

struct FoundForm {
  std::string path;
  std::filesystem::path folder;  // below the folder named, for an output tree
};

// Whether the name ends in .dfm or .lfm, letter case ignored.
bool IsFormFileName(const std::filesystem::path& path);

// Appends the forms of one argument to `found`, a folder's in the order of
// their names. Raises Exception("Cannot open folder " + argument) when a
// folder cannot be read.
void FindForms(const std::string& argument, bool recursive, std::vector<FoundForm>& found);

}  // namespace lumivex
