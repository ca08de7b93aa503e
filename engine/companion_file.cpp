/*
 * Turns a form name like "main.dfm" into "main.pas".
 */
#include "engine/companion_file.h"

namespace lumivex {

std::string CompanionFileName(const std::string& form_file_name) {
  // Shorter names keep nothing, as the unsigned subtraction would wrap.
  const std::size_t keep = form_file_name.size() >= 3 ? form_file_name.size() - 3 : 0;
  return form_file_name.substr(0, keep) + "pas";
}

}  // namespace lumivex
