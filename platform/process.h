#pragma once
// Set-up of a command-line program's process.

namespace lumivex {

// Makes the standard streams and file names behave as the system's users
// expect. On Windows: standard output is binary (the program writes CR LF
// itself) and narrow file names are in the system code page. Elsewhere
// nothing changes: file names are bytes. Call once, first thing in main.
void SetUpCommandLineProcess();

}  // namespace lumivex
