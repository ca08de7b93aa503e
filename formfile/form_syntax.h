#pragma once
// What both form readers check before they hand a name to the writer.

#include "base/ascii.h"

namespace lumivex {

// Deeper nesting of objects, lists and collections is taken for a broken file.
constexpr int kMaxFormNesting = 128;

// Raises EFormFileError("Invalid stream format").
[[noreturn]] void ThrowInvalidStreamFormat();

}  // namespace lumivex
