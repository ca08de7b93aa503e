#pragma once
// Whole projects: several forms and folders converted into one output folder
// on several workers.

#include "cli/flags.h"

namespace lumivex {

// Several FORMs, a folder among them, or an output that is an existing folder.
bool IsBatch(const Flags& flags);

// Converts every form and returns the exit status. Raises, before anything
// is written, when the outputs cannot be planned (a clash of names, an input
// as output, a folder that cannot be read).
int RunBatch(const Flags& flags);

}  // namespace lumivex
