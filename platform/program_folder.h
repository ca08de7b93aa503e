#pragma once
// Where the running program lives, and where a user's settings go.

#include <string>
#include <string_view>

namespace lumivex {

// AppDir: the folder of the running executable with its trailing separator;
// empty when the executable's path cannot be found.
std::string AppDir();

// Whether this process may create files in `folder`. On POSIX a folder under
// /usr never counts: that tree is read-only at run time, even for root.
bool FolderIsWritable(const std::string& folder);

// The folder for the settings of `program` that belong to the user, with its
// trailing separator, created when missing: $XDG_CONFIG_HOME/program/ (when
// XDG_CONFIG_HOME is an absolute path, otherwise $HOME/.config/program/) on
// POSIX, %APPDATA%\program\ on Windows. Empty when there is no such folder
// and none can be created.
std::string UserSettingsFolder(std::string_view program);

}  // namespace lumivex
