#pragma once
// One conversion from the command line: the host that answers the engine,
// the messages it prints, and the run from form file to written unit.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/flags.h"
#include "engine/conversion_host.h"
#include "engine/conversion_options.h"
#include "engine/target_table.h"
#include "shell/default_lists.h"
#include "shell/settings.h"

namespace lumivex {

// The options and class lists in force.
struct Settings {
  ConversionOptions options;
  ClassLists lists;
  // The table of --target lcl; nullptr for the form's own library.
  std::shared_ptr<const TargetTable> target;
};

// Prints the remarks on the settings file `path` on standard error as warnings
// with their lines ("s.dat:12: warning: ..."), unless `quiet`.
SettingsRemarks WarnOfSettings(const std::string& path, bool quiet = false);

// Reads the settings named by the flags (or the defaults) and applies the
// option flags given on top; remarks on the file are printed.
Settings SettingsInForce(const Flags& flags);

// The remarks and failures of one form, each line beginning with the form's
// name and, where known, its place: printed at once, or kept for later.
// Warnings of one kind after the first kShownOfOneKind are counted, not
// printed, unless `all_warnings`; none is printed when `quiet`.
class FormMessages {
 public:
  static constexpr int kShownOfOneKind = 5;

  FormMessages(std::string form, std::ostream* live, const Flags& flags)
      : form_(std::move(form)), live_(live), quiet_(flags.quiet), all_(flags.all_warnings) {}

  // `line` is an index into the form text (-1: none).
  void Warning(int line, const std::string& message);
  // The failure that ended the run; `line_reached` is the index of the form
  // text's line being handled (-1: none).
  void Failure(const std::exception& error, int line_reached);
  // Prints the counts of the warnings left out, one line per kind.
  void Finish();

  int Warnings() const { return warnings_; }
  const std::string& Text() const { return text_; }

 private:
  void Print(const std::string& line);
  std::string Place(int line) const;

  std::string form_;
  std::ostream* live_;
  bool quiet_, all_;
  std::string text_;
  int warnings_ = 0;
  std::vector<std::pair<std::string, int>> kinds_;  // counted, in the order first seen
};

// What a warning is about with its names left out: "The list * of * holds ...".
std::string KindOfWarning(std::string_view message);

// The exit status of a run that converted every form with `warnings` warnings
// in all; a failure for too many is told on standard error.
int WarningsStatus(const Flags& flags, long warnings);

// One form to convert and where its unit goes.
struct FormJob {
  std::string form;
  std::optional<std::string> companion;
  std::string output;  // empty or "-": standard output
  std::optional<std::string> unit_name;
};

struct FormOutcome {
  bool converted = false;
  std::vector<std::pair<ClassList, std::string>> appended;  // classes added to the lists
};

// Writes the options and lists of `settings` to the settings file `path`,
// with the classes that the runs of `outcomes` added, in their order.
void SaveSettings(const std::string& path, const Settings& settings,
                  const std::vector<FormOutcome>& outcomes);

// Loads, converts and writes one form with a run state of its own: a copy of
// `settings`, so other runs see nothing of its additions to the lists.
FormOutcome ConvertFormFile(const FormJob& job, const Flags& flags, const Settings& settings,
                            FormMessages& messages);

}  // namespace lumivex
