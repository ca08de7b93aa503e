#pragma once
// The engine's only view of the world during a conversion run: the options and
// class lists (read at the moment of use), the questions it asks, and progress.

#include <optional>
#include <string>
#include <string_view>

namespace lumivex {

// Items of the string and binary radio groups.
enum class ValueChoice : int { AlwaysAdd = 0, NeverAdd = 1, PromptMe = 2 };

// The three class lists, by the index used on the Lists page and in the
// built-in defaults.
enum class ClassList : int { Components = 0, Controls = 1, WinControls = 2 };

class ConversionHost {
 public:
  virtual ~ConversionHost() = default;

  // Options.
  virtual bool ParentLeftTop() const = 0;         // ckParentLeftTop
  virtual ValueChoice StringChoice() const = 0;   // stringGroup
  virtual ValueChoice BinaryChoice() const = 0;   // binaryGroup
  virtual bool FieldPrefix() const = 0;           // ckField
  virtual bool EventsCommented() const = 0;       // ckEvents
  virtual bool TextHeightCommented() const = 0;   // ckTextHeight

  // Class lists: exact comparison, letter case counts.
  virtual bool ClassListContains(ClassList list, std::string_view class_name) const = 0;
  virtual void AppendToClassList(ClassList list, const std::string& class_name) = 0;

  // Questions.
  // The class-name input box; nullopt when cancelled.
  virtual std::optional<std::string> AskClassName(const std::string& proposed) = 0;
  // The Add Component dialog for `class_name`: the radio item chosen with Add
  // (0 TComponent, 1 TControl, 2 TWincontrol), or nullopt for "Don't Add".
  virtual std::optional<int> AskAddComponent(const std::string& class_name) = 0;
  // "Include the ... Property of NAME?": true for OK.
  virtual bool AskIncludeValue(const std::string& question) = 0;
  // "File not found: NAME" with OK and Cancel: true for OK.
  virtual bool AskCompanionMissing(const std::string& message) = 0;
  // The open dialog for the companion unit: the chosen file, or the dialog's
  // previous file name when cancelled.
  virtual std::string ChooseCompanionFile() = 0;
  // An error message box with an OK button ("Object too large").
  virtual void ShowError(const std::string& message) = 0;
  // A remark about the generated unit that the user should read after the run.
  virtual void Warn(const std::string& message) { (void)message; }

  // Progress.
  // The class label shows `caption`; the reading status becomes visible.
  virtual void ClassNameChosen(const std::string& caption) { (void)caption; }
  // The line of the form text being handled.
  virtual void LineReached(int index) { (void)index; }
  // The status label's caption and top position; whether the meter shows.
  virtual void StatusChanged(const std::string& caption, int top, bool meter_visible) {
    (void)caption;
    (void)top;
    (void)meter_visible;
  }
  virtual void MeterPercent(int percent) { (void)percent; }
};

}  // namespace lumivex
