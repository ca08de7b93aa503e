#pragma once
// The terminal behind the standard streams, and the display of a desktop.

namespace lumivex {

bool StandardInputIsTerminal();
bool StandardErrorIsTerminal();

// The width of the terminal on standard error in columns; 80 when unknown.
int StandardErrorColumns();
// The width of the terminal on standard output; 80 when it is no terminal.
int StandardOutputColumns();

// Whether standard error is a terminal that takes cursor escapes (not one
// with TERM=dumb).
bool StandardErrorTakesEscapes();

// Whether a window can be shown: a display is named, or the toolkit is told
// which platform to use (on Windows always).
bool HasDisplay();

}  // namespace lumivex
