#pragma once
// The command line of lumivex-convert: its one table of options, how it is
// parsed, and the help and completion scripts made from the table.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion_host.h"
#include "engine/conversion_options.h"

namespace lumivex {

inline constexpr const char* kProgram = "lumivex-convert";
// The name a form read from standard input goes by in messages.
inline constexpr const char* kStandardInputName = "<stdin>";

// Exit statuses.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // a conversion or a file failed, or too many warnings
inline constexpr int kExitUsage = 2;    // the command line is wrong, or help could not be written

inline constexpr int kMaxJobs = 1024;

// What a shell completes after an option.
enum class CompletedValue { None, Word, File, Folder, FileOrFolder, Number };

struct OptionSpec {
  char short_name;        // 0: none
  const char* long_name;  // without the dashes
  const char* value;      // the metavariable; nullptr for a flag
  CompletedValue kind;
  std::vector<std::string_view> choices;  // the words the value may be
  const char* group;
  const char* help;  // its choices and default in words
};

// Every option of the program, in the order of the help.
const std::vector<OptionSpec>& OptionTable();

// The words of the enumerated options, as values; each enum lists its
// option's choices in the table's order.
enum class EventsFlag { Comment, Code };            // --events
enum class TextHeightFlag { Comment, Drop };        // --text-height
enum class UnlistedFlag { Auto, Parent, None };     // --unlisted
enum class ListsFlag { Default, Builtin, Modern };  // --lists; Default: none given
enum class CompletionShell { Bash, Zsh, Fish };     // --completion
enum class TargetFlag { Vcl, Lcl };                 // --target
// --strings and --binary are a ValueChoice (always, never, prompt); --add-unlisted
// the ClassList a class in no list is added to, nullopt for skip.

struct Flags {
  std::vector<std::string> forms;  // kStandardInputName: standard input
  std::string output;              // "-": standard output
  std::optional<std::string> class_name;
  std::optional<std::string> unit_name;
  bool field_prefix = false;
  // The option flags; nullopt when not given (they win over a settings file).
  std::optional<EventsFlag> events;
  std::optional<TextHeightFlag> text_height;
  std::optional<UnlistedFlag> unlisted;
  std::optional<ValueChoice> strings;
  std::optional<ValueChoice> binary;
  ListsFlag lists = ListsFlag::Default;  // Default: modern, or those of --settings
  std::optional<ClassList> add_unlisted;
  std::optional<CompletionShell> completion;  // its script is printed, and nothing else
  std::optional<std::string> companion;
  bool no_companion = false;
  TargetFlag target = TargetFlag::Vcl;
  std::vector<std::string> target_tables;  // read after the target's own table
  bool text_only = false;
  std::string settings;
  std::string save_settings;
  std::string show_settings;
  bool recursive = false;
  bool tree = false;
  int jobs = 0;  // 0: one worker per processor the process may use
  bool quiet = false;
  bool all_warnings = false;
  bool fail_on_warnings = false;
  std::optional<long> max_warnings;

  bool ToStandardOutput() const { return output.empty() || output == "-"; }
  bool Prompts() const {
    return strings == ValueChoice::PromptMe || binary == ValueChoice::PromptMe;
  }
  // Whether `warnings` warnings of a run make it fail.
  bool TooManyWarnings(long warnings) const {
    return (fail_on_warnings && warnings > 0) || (max_warnings && warnings > *max_warnings);
  }
};

// Parses the command line into `flags`. Returns nullopt to go on, or the exit
// status after help, the version or a usage error has been printed.
std::optional<int> ParseFlags(int argc, char** argv, Flags& flags);

// The help, wrapped to `columns`.
std::string HelpText(int columns);

// The completion script for `shell`.
std::string CompletionScript(CompletionShell shell);

}  // namespace lumivex
