/*
 * Proposes a name for the generated unit that differs from the companion's, and writes the unit's
 * lines as one text.
 */
#include "wizard/unit_file.h"

#include "base/ascii.h"
#include "base/text_lines.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace lumivex::wizard {

std::string ProposedUnitFileName(const std::string& form_file, const std::string& companion_file) {
  const std::string base = StemOf(form_file);
  const std::string companion = FileNameOf(companion_file);
  for (int n = 1;; ++n) {
    std::string name = base + "Unit" + (n == 1 ? "" : std::to_string(n)) + ".pas";
    // For "About.dfm" with the companion "aboutunit.pas" the first name is refused and the second
    // pass returns "AboutUnit2.pas".
    if (!EqualsNoCase(name, companion)) return name;
  }
}

void WriteUnitFile(const std::string& path, const Lines& lines) {
  WriteFileAtomically(path, CrLfText(lines));
}

}  // namespace lumivex::wizard
