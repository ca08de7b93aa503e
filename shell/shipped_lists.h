#pragma once
// Class lists that come with the program as settings files.

#include <string>
#include <string_view>

namespace lumivex {

// The file NAME-lists.dat: beside the program (the build tree), else in
// ../share/lumivex/ from the program's folder (an installed program). Empty
// when there is neither.
std::string ShippedListsPath(std::string_view name);

}  // namespace lumivex
