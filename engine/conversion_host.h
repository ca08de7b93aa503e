#pragma once
// The engine's only view of the world during a conversion run: the options and
// class lists (read at the moment of use), the companion unit's text (the
// engine opens no file), the questions it asks, what it reports, and its
// progress.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/conversion_options.h"

namespace lumivex {

class TargetTable;
class UnitStore;

// The three class lists, by the index used on the Lists page and in the
// built-in defaults.
enum class ClassList : int { Components = 0, Controls = 1, WinControls = 2 };
// The three, in that order.
inline constexpr ClassList kClassLists[] = {ClassList::Components, ClassList::Controls,
                                            ClassList::WinControls};

class ConversionHost {
 public:
  virtual ~ConversionHost() = default;

  // The options as they are at this moment.
  virtual ConversionOptions Options() const = 0;

  // The table of the library the unit is written for, or nullptr for the
  // form's own library (the unit as the form's designer would have it).
  // Asked once, at the start of a run.
  virtual const TargetTable* Target() const { return nullptr; }

  // Where the finished lines of a large unit may wait, out of memory, until
  // it is written; nullptr keeps them in memory. Asked at most once per run,
  // when its unit grows large; the store lives as long as the host.
  virtual UnitStore* OpenUnitStore() { return nullptr; }
  // Class lists: exact comparison, letter case counts.
  virtual bool ClassListContains(ClassList list, std::string_view class_name) const = 0;
  virtual void AppendToClassList(ClassList list, const std::string& class_name) = 0;

  // Questions.
  // The class-name input box; nullopt when cancelled.
  virtual std::optional<std::string> AskClassName(const std::string& proposed) = 0;
  // The Add Component dialog for `class_name`: the list chosen with Add (its
  // items TComponent, TControl and TWincontrol), or nullopt for "Don't Add".
  virtual std::optional<ClassList> AskAddComponent(const std::string& class_name) = 0;
  // "Include the ... Property of NAME?": true for OK.
  virtual bool AskIncludeValue(const std::string& question) = 0;
  // "File not found: NAME" with OK and Cancel: true for OK.
  virtual bool AskCompanionMissing(const std::string& message) = 0;
  // The open dialog for the companion unit: the chosen file, or the dialog's
  // previous file name when cancelled.
  virtual std::string ChooseCompanionFile() = 0;

  // The companion unit `name`, handed to `piece` in pieces until `piece`
  // returns false or the unit ends; false when there is no such file (the run
  // then asks AskCompanionMissing). Raises when it cannot be read. A host
  // without files has no companion units.
  virtual bool ReadCompanion(const std::string& name,
                             const std::function<bool(std::string_view)>& piece) {
    (void)name;
    (void)piece;
    return false;
  }

  // Diagnostics. An Error is shown at once in an error box with an OK button
  // ("Object too large") and does not end the run; warnings are remarks about
  // the generated unit for the user to read after the run.
  enum class Severity { Warning, Error };
  struct Diagnostic {
    Severity severity = Severity::Warning;
    int line = -1;  // index into the form text, -1 when none
    std::string message;
    std::string detail;  // what and where, for a reader without the form at hand
  };
  virtual void Report(const Diagnostic& diagnostic) { (void)diagnostic; }

  // Progress.
  enum class Stage {
    Reading,           // walking the form text
    CollectingBinary,  // collecting the hex digits of a binary value; Percent follows
  };
  // The class name the unit is generated for; the walk begins.
  virtual void ClassChosen(const std::string& class_name) { (void)class_name; }
  // The line of the form text being handled.
  virtual void LineReached(int index) { (void)index; }
  virtual void StageChanged(Stage stage) { (void)stage; }
  // Progress through the current stage, 0..100.
  virtual void Percent(int percent) { (void)percent; }
};

using Severity = ConversionHost::Severity;
using Diagnostic = ConversionHost::Diagnostic;
using Stage = ConversionHost::Stage;

}  // namespace lumivex
