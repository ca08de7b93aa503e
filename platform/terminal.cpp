/*
 * Answers questions about the standard streams through isatty and the window-size ioctl, and about
 * escapes and a display from the environment. Nothing is cached, so a resized window shows in the
 * next call.
 */
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace lumivex {
namespace {

int Columns(int fd) {
  winsize size{};
  // A terminal may report 0 columns when its size was never set; that gives 80 too.
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

bool Set(const char* name) {
  // A variable set to an empty value counts as not set.
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool StandardInputIsTerminal() {
  return ::isatty(STDIN_FILENO) == 1;
}

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

int StandardErrorColumns() {
  return Columns(STDERR_FILENO);
}

int StandardOutputColumns() {
  return Columns(STDOUT_FILENO);
}

bool StandardErrorTakesEscapes() {
  const char* term = std::getenv("TERM");
  return StandardErrorIsTerminal() && term != nullptr && *term != '\0' &&
         std::strcmp(term, "dumb") != 0;
}

bool HasDisplay() {
  return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

}  // namespace lumivex
