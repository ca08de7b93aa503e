#pragma once
// The command line of lumivex-convert: its flags and how they are parsed.

#include <optional>
#include <string>
#include <vector>

namespace lumivex {

inline constexpr const char* kProgram = "lumivex-convert";

// Exit statuses.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // a conversion or a file failed
inline constexpr int kExitUsage = 2;    // the command line is wrong

struct Flags {
  std::vector<std::string> forms;
  std::string output;  // "-": standard output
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
  bool text_only = false;
  std::string settings;
  std::string save_settings;
  std::string show_settings;
  bool recursive = false;
  bool tree = false;
  int jobs = 0;  // 0: one worker per processor
  // Which of the option flags were given (they win over a settings file).
  bool given_unlisted = false, given_strings = false, given_binary = false, given_events = false,
       given_text_height = false;

  bool ToStandardOutput() const { return output.empty() || output == "-"; }
  bool Prompts() const { return strings == "prompt" || binary == "prompt"; }
};

// Parses the command line into `flags`. Returns nullopt to go on, or the exit
// status after help, the version or a usage error has been printed.
std::optional<int> ParseFlags(int argc, char** argv, Flags& flags);

}  // namespace lumivex
