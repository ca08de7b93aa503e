#pragma once
// Saving the generated unit: the name proposed for it and the file written whole (its unit
// name: engine/unit_name.h).

#include <string>

#include "base/text_lines.h"

namespace lumivex::wizard {

// The file name the save dialog proposes for the unit of `form_file`: the form's file name without
// its extension, followed by "Unit" (and a number from 2 on where that would be the file name of
// `companion_file`, letter case ignored) and ".pas": "About.dfm" gives "AboutUnit.pas". Bare
// names, without a folder.
std::string ProposedUnitFileName(const std::string& form_file, const std::string& companion_file);

// Writes `lines`, each followed by CR LF, to `path`, replacing it atomically: on failure the old
// file stays whole and EFileError("Cannot create file " + path) is raised.
void WriteUnitFile(const std::string& path, const Lines& lines);

}  // namespace lumivex::wizard
