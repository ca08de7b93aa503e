#pragma once
// The terminal behind the standard streams.

namespace lumivex {

bool StandardInputIsTerminal();
bool StandardErrorIsTerminal();

// The width of the terminal on standard error in columns; 80 when unknown.
int StandardErrorColumns();

}  // namespace lumivex
