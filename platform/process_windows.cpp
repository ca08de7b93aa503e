#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/process.h"

namespace lumivex {

void SetUpCommandLineProcess() {
  // The C runtime's character type decides how the standard library turns
  // narrow file names into the wide ones of the system: the process's code
  // page, as for the command line, where the runtime takes it. msvcrt takes
  // no UTF-8 (the manifest's): it keeps the user's code page, and names reach
  // std::filesystem through PathOf instead.
  const std::string code_page = "." + std::to_string(::GetACP());
  if (std::setlocale(LC_CTYPE, code_page.c_str()) == nullptr) std::setlocale(LC_CTYPE, "");
  // Lines already end in CR LF; text mode would make them CR CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  // A binary form may come on standard input.
  _setmode(_fileno(stdin), _O_BINARY);
}

int UsableProcessors() {
  DWORD_PTR process = 0, system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
    int count = 0;
    for (; process != 0; process &= process - 1) ++count;
    return count;
  }
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool SlashQuestionAsksForHelp() {
  return true;
}

}  // namespace lumivex
