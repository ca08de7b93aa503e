#pragma once
// The binary form: a 16-bit resource header and the "TPF0" stream it holds.

#include <string_view>

#include "formfile/form_text_writer.h"

namespace lumivex {

// Checks the resource header at the start of `file` (0xFF, type 10, a name,
// flags, size) and returns the stream it holds, which must end the file.
std::string_view FormResourceStream(std::string_view file);

// Reads a "TPF0" stream that fills `stream` exactly and hands its form to `out`.
void ReadFormStream(std::string_view stream, FormTextWriter& out);

}  // namespace lumivex
