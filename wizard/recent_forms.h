#pragma once
// The forms the wizard loaded last, newest first, kept in a file of their own beside the settings
// file (formswap.dat keeps its format): one path a line, as bytes, each ended by LF.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumivex::wizard {

inline constexpr std::size_t kRecentFormsKept = 10;
inline constexpr std::string_view kRecentFormsFileName = "recent-forms.dat";

// The recent forms' file in the folder of the settings file `settings_file`.
std::string RecentFormsFilePath(const std::string& settings_file);

// The forms the file at `path` names, each once, at most kRecentFormsKept; a line may end in CR LF
// too, and empty lines are skipped. None when there is no file or it cannot be read.
std::vector<std::string> ReadRecentForms(const std::string& path);

// `forms` with `form` first and each form once, at most kRecentFormsKept. A name that holds a
// line end cannot be kept and leaves `forms` as they are.
std::vector<std::string> WithRecentForm(std::vector<std::string> forms, const std::string& form);

// Replaces the file at `path` atomically; raises EFileError("Cannot create file " + path).
void WriteRecentForms(const std::string& path, const std::vector<std::string>& forms);

}  // namespace lumivex::wizard
