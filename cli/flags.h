#pragma once
// The command line of lumivex-convert: its one table of options, how it is
// parsed, and the help and completion scripts made from the table.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
enum class ValueKind { None, Word, File, Folder, FileOrFolder, Number };

struct OptionSpec {
  char short_name;        // 0: none
  const char* long_name;  // without the dashes
  const char* value;      // the metavariable; nullptr for a flag
  ValueKind kind;
  std::vector<std::string_view> choices;  // the words the value may be
  const char* group;
  const char* help;  // its choices and default in words
};

// Every option of the program, in the order of the help.
const std::vector<OptionSpec>& OptionTable();

struct Flags {
  std::vector<std::string> forms;  // kStandardInputName: standard input
  std::string output;              // "-": standard output
  std::optional<std::string> class_name;
  std::optional<std::string> unit_name;
  bool field_prefix = false;
  std::string events = "comment";
  std::string text_height = "comment";
  std::string unlisted = "auto";
  std::string lists;  // "builtin", "modern"; empty: modern, or those of --settings
  std::string add_unlisted = "skip";
  std::string strings = "always";
  std::string binary = "always";
  std::optional<std::string> companion;
  bool no_companion = false;
  std::string target = "vcl";              // "vcl", "lcl"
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
  // Which of the option flags were given (they win over a settings file).
  bool given_unlisted = false, given_strings = false, given_binary = false, given_events = false,
       given_text_height = false;

  bool ToStandardOutput() const { return output.empty() || output == "-"; }
  bool Prompts() const { return strings == "prompt" || binary == "prompt"; }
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

// The completion script for `shell` (bash, zsh or fish); empty for another.
std::string CompletionScript(std::string_view shell);

}  // namespace lumivex
