/*
 * Turns one command line argument into form files. A folder is searched for form names and its
 * finds are sorted before they are appended; anything else is passed on unchecked, so a missing
 * file is noticed by whoever opens it.
 */
#include "shell/form_files.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/exception.h"
#include "platform/paths.h"

namespace lumivex {

namespace fs = std::filesystem;

bool IsFormFileName(const fs::path& path) {
  const std::string extension = NameOf(path.extension());
  return EqualsNoCase(extension, ".dfm") || EqualsNoCase(extension, ".lfm");
}

void FindForms(const std::string& argument, bool recursive, std::vector<FoundForm>& found) {
  std::error_code error;
  if (!fs::is_directory(PathOf(argument), error)) {
    found.push_back({argument, fs::path()});
    return;
  }
  std::vector<fs::path> paths;
  const auto take = [&](const fs::directory_entry& entry) {
    // Kept apart from `error`, so that an entry whose type cannot be told is passed over without
    // ending the search.
    std::error_code type_error;
    if (entry.is_regular_file(type_error) && IsFormFileName(entry.path())) {
      paths.push_back(entry.path());
    }
  };
  if (recursive) {
    for (fs::recursive_directory_iterator it(PathOf(argument), error), end; !error && it != end;
         it.increment(error)) {
      take(*it);
    }
  } else {
    for (fs::directory_iterator it(PathOf(argument), error), end; !error && it != end;
         it.increment(error)) {
      take(*it);
    }
  }
  if (error) throw Exception("Cannot open folder " + argument);
  // Directory iteration has no fixed order; sorting makes the result repeatable.
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths) {
    // For the argument forms, forms/sub/a.dfm gets the folder "sub" and forms/a.dfm gets ".".
    found.push_back({NameOf(path), path.parent_path().lexically_relative(PathOf(argument))});
  }
}

}  // namespace lumivex
