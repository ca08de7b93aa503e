#include <fcntl.h>
#include <io.h>

#include <clocale>
#include <cstdio>

#include "platform/process.h"

namespace lumivex {

void SetUpCommandLineProcess() {
  // The C runtime's character type decides how the standard library turns
  // narrow file names into the wide ones of the system: the user's code page,
  // as for the command line the program was given.
  std::setlocale(LC_CTYPE, "");
  // Lines already end in CR LF; text mode would make them CR CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace lumivex
