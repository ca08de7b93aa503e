#pragma once
// The binary form: a 16-bit resource header and the "TPF0" stream it holds.

#include <cstdint>
#include <string_view>

#include "formfile/form_text_writer.h"

namespace lumivex {

// Checks the resource header at the start of `file` (0xFF, type 10, a name,
// flags, size) and returns the stream it holds, which must end the file.
std::string_view FormResourceStream(std::string_view file);

// Reads a "TPF0" stream that fills `stream` exactly and hands its form to `out`.
// Errors name offsets in the file, where the stream begins at `file_offset`.
void ReadFormStream(std::string_view stream, FormTextWriter& out, std::uint64_t file_offset = 0);

// The checks of ReadFormStream alone: raises where it would, writes nothing.
void CheckFormStream(std::string_view stream, std::uint64_t file_offset = 0);

}  // namespace lumivex
