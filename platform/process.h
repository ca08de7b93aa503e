#pragma once
// Set-up of a command-line program's process.

namespace lumivex {

// Makes the standard streams and file names behave as the system's users
// expect. On Windows: standard output is binary (the program writes CR LF
// itself) and narrow file names are in the process's code page (UTF-8 by the
// converter's manifest, on Windows 10 1903 and later). Elsewhere
// nothing changes: file names are bytes. Call once, first thing in main.
void SetUpCommandLineProcess();

// The processors this process may run on, as nproc counts them: those of its
// affinity mask, fewer under a cgroup's CPU quota (cpu.max); at least 1.
int UsableProcessors();

// Whether "/?" asks for a program's help, as on Windows (where no file name
// can hold '?'). Elsewhere it is a path like any other.
bool SlashQuestionAsksForHelp();

}  // namespace lumivex
