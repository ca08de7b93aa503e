#pragma once
// Where the window meets the core: the conversion engine's host, and the settings file read into
// and written from the window's views.

#include <QString>
#include <string>
#include <vector>

#include "engine/convert.h"

class QWidget;

namespace lumivex::wizard {

class ClassListsView;
class Dialogs;
class OptionsView;
class Repainter;
class RunStatus;

// What a run uses of the window.
struct RunWindow {
  const OptionsView& options;
  ClassListsView& lists;
  RunStatus& status;
  Dialogs& dialogs;
  Repainter& repainter;
  QWidget& dialog_parent;  // of the Add Component dialog
  // Set by the run: the companion unit whose uses clause it copied; empty when none.
  std::string& companion_read;
};

// One conversion of `input` with the options and lists the window shows at each moment of use;
// the engine's questions go to the window's dialogs, its warnings are shown after the run in one
// message. Returns the lines of the unit; raises on failure.
std::vector<std::string> RunConversion(const ConversionInput& input, RunWindow& window);

// Reads the settings file at `path` into the views (the defaults when there is none). On a damaged
// file what could be read is shown before the error is raised; remarks about the file (a last line
// cut short) are warnings through `dialogs`.
void ReadSettingsInto(OptionsView& options, ClassListsView& lists, Dialogs& dialogs,
                      const std::string& path);
// Writes what the views show to the settings file at `path`.
void WriteSettingsFrom(const OptionsView& options, const ClassListsView& lists,
                       const std::string& path);

}  // namespace lumivex::wizard
