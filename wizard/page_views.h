#pragma once
// Narrow views of the window's controls for the engine's host and the settings file: the Options
// page as ConversionOptions, the Lists page as ClassLists, and the status of a run. The controls
// hold the only copy of the options and lists; the views keep none.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion_host.h"
#include "engine/conversion_options.h"
#include "shell/default_lists.h"

class QObject;

namespace lumivex::wizard {

struct WizardUi;

// The check boxes and radio groups of the Options page.
class OptionsView {
 public:
  explicit OptionsView(const WizardUi& ui) : ui_(ui) {}

  // The options as the controls show them now.
  ConversionOptions Read() const;
  void Show(const ConversionOptions& options);

 private:
  const WizardUi& ui_;
};

// The three list boxes of the Lists page.
class ClassListsView {
 public:
  explicit ClassListsView(const WizardUi& ui) : ui_(ui) {}

  ClassLists Read() const;
  void Show(const ClassLists& lists);
  // Refills the box of `list` alone with `items`; a value that is none of
  // the three lists does nothing.
  void ShowList(ClassList list, const std::vector<std::string>& items);

  // Exact comparison, letter case counts.
  bool Contains(ClassList list, std::string_view class_name) const;
  void Append(ClassList list, const std::string& class_name);

  // Runs `handler` after each change of any of the three boxes' items, however made, while
  // `context` lives.
  void OnChange(QObject* context, const std::function<void()>& handler) const;

 private:
  const WizardUi& ui_;
};

// The progress of a run on the text page: the class of the unit, the line of the form text, the
// stage with its meter; and the status line of the output page while it fills.
class RunStatus {
 public:
  explicit RunStatus(const WizardUi& ui) : ui_(ui) {}

  // The class name chosen: the walk begins and the status line shows.
  void ShowClass(const std::string& class_name);
  void ShowLine(int index);
  void ShowStage(Stage stage);
  void ShowPercent(int percent);
  // After a failed run: the status line and the meter hidden, the line as designed.
  void Clear();

  // The output page filling: the text page's status line gives way to the writing one.
  void ShowWriting();
  void HideWriting();

 private:
  const WizardUi& ui_;
};

}  // namespace lumivex::wizard
