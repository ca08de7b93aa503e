#pragma once
// Reading a form file (binary form resource, bare stream, or text form) into
// its text form, one line per item.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "containers/exception.h"

namespace lumivex {

using Lines = std::vector<std::string>;

// "Cannot open file " + name, "Invalid stream format", ...
class EFormFileError : public Exception {
 public:
  using Exception::Exception;
};

// Reads `file_name` and replaces `lines` with its text form. On failure raises
// EFormFileError and leaves `lines` untouched.
void LoadFormFile(const std::string& file_name, Lines& lines);

// The same for bytes already in memory.
Lines FormTextFromBytes(std::string_view bytes);

}  // namespace lumivex
