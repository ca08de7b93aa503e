#pragma once
// Saving the generated unit: its name from the file name, and the file written whole.

#include <string>
#include <string_view>
#include <vector>

namespace lumivex::wizard {

// The file name of `path` without its folder and without its extension (the part from its last
// full stop on): "MyUnit.pas" and "MyUnit.pp" give "MyUnit", "Unit1" gives "Unit1".
std::string UnitNameOf(std::string_view path);

// A name the unit line may carry: a Pascal identifier (a letter or underscore, then letters,
// digits and underscores).
bool IsUnitName(std::string_view name);

// Writes `lines`, each followed by CR LF, to `path`, replacing it atomically: on failure the old
// file stays whole and EFileError("Cannot create file " + path) is raised.
void WriteUnitFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace lumivex::wizard
