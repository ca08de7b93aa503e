#pragma once
// The text form as a file holds it: tokens of any layout, strings split with
// "+", binary data in lines of any length.

#include <optional>
#include <string_view>

#include "formfile/form_text_writer.h"

namespace lumivex {

// True when `file` begins, after an optional UTF-8 byte order mark and blanks,
// with "object", "inherited" or "inline" (any letter case) and a blank.
bool IsTextForm(std::string_view file);

// What IsTextForm says of a file that begins with `first` (all of it when
// `whole`); nullopt while that depends on bytes still to come.
std::optional<bool> BeginsTextForm(std::string_view first, bool whole);

// Reads the text form in `file` and hands its form to `out`; numbers and
// identifiers keep their spelling, strings and binary data are re-written.
void ReadTextForm(std::string_view file, FormTextWriter& out);

}  // namespace lumivex
