#pragma once
// Class lists and tables that come with the program as data files.

#include <string>
#include <string_view>

namespace lumivex {

// The file NAME-lists.dat: beside the program (the build tree), else in
// ../share/lumivex/ from the program's folder (an installed program). Empty
// when there is neither.
std::string ShippedListsPath(std::string_view name);

// The same for any data file that comes with the program (`file` whole).
std::string ShippedDataPath(std::string_view file);

}  // namespace lumivex
