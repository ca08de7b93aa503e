#pragma once
// Where the window meets the core: the conversion engine's host, and the settings file and the
// built-in lists read into and written from the window's controls.

#include <string>
#include <vector>

namespace lumivex {
class TvxListBox;
}

namespace lumivex::wizard {

class TfmMain;

// One conversion of listDFM with the options and lists of the window's controls; the engine's
// questions go to the window's dialogs, its warnings are shown after the run in one message.
// Returns the lines of the unit; raises on failure.
std::vector<std::string> RunConversion(TfmMain& window);

// Reads the settings file at `path` into the option controls and class lists (the defaults when
// there is none). On a damaged file what could be read is applied before the error is raised.
void ReadSettingsInto(TfmMain& window, const std::string& path);
// Writes the option controls and class lists to the settings file at `path`.
void WriteSettingsFrom(const TfmMain& window, const std::string& path);
// Refills `list` with the built-in rows of class list `index`.
void LoadDefaultListInto(TvxListBox& list, int index);

}  // namespace lumivex::wizard
