#pragma once
// Saving the generated unit: the file written whole (its name: engine/unit_name.h).

#include <string>
#include <vector>

namespace lumivex::wizard {

// Writes `lines`, each followed by CR LF, to `path`, replacing it atomically: on failure the old
// file stays whole and EFileError("Cannot create file " + path) is raised.
void WriteUnitFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace lumivex::wizard
