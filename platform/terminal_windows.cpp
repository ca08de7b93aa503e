#include <windows.h>

#include "platform/terminal.h"

namespace lumivex {

namespace {

// A console, not merely a character device: NUL is one too, and the C
// runtime's isatty says yes to it.
bool IsConsole(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

}  // namespace

bool StandardInputIsTerminal() {
  return IsConsole(STD_INPUT_HANDLE);
}

bool StandardErrorIsTerminal() {
  return IsConsole(STD_ERROR_HANDLE);
}

namespace {

int Columns(DWORD which) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(::GetStdHandle(which), &info)) {
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    if (columns > 0) return columns;
  }
  return 80;
}

}  // namespace

int StandardErrorColumns() {
  return Columns(STD_ERROR_HANDLE);
}

int StandardOutputColumns() {
  return Columns(STD_OUTPUT_HANDLE);
}

// The console of Windows 10 and later takes the escapes the bar uses.
bool StandardErrorTakesEscapes() {
  const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (!IsConsole(STD_ERROR_HANDLE) || !::GetConsoleMode(handle, &mode)) return false;
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         ::SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

bool HasDisplay() {
  return true;
}

}  // namespace lumivex
