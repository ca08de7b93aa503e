#pragma once
// The file name of a form's companion unit.

#include <string>

namespace lumivex {

// The form file's name without its last three characters, followed by "pas".
std::string CompanionFileName(const std::string& form_file_name);

}  // namespace lumivex
