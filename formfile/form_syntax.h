#pragma once
// What both form readers check before they hand a name to the writer.

#include <cstdint>
#include <string>

#include "base/ascii.h"

namespace lumivex {

// Deeper nesting of objects, lists and collections is taken for a broken file.
constexpr int kMaxFormNesting = 128;

// Raise EFormFileError("Invalid stream format") with what is wrong and where:
// at a byte offset of a binary file, or on a line of a text form.
[[noreturn]] void ThrowInvalidStreamAt(std::uint64_t offset, const std::string& detail);
[[noreturn]] void ThrowInvalidTextAt(int line, const std::string& detail);

}  // namespace lumivex
