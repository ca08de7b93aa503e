// lumivex-convert: converts a form file into a unit from the command line.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/exception.h"
#include "engine/companion_file.h"
#include "engine/conversion_options.h"
#include "engine/convert.h"
#include "formfile/form_file.h"
#include "platform/atomic_file.h"
#include "shell/default_lists.h"
#include "shell/settings.h"

namespace lumivex {
namespace {

constexpr const char* kProgram = "lumivex-convert";

struct Flags {
  std::string form;
  std::string output;
  std::optional<std::string> class_name;
  bool field_prefix = false;
  std::string events = "comment";
  std::string text_height = "comment";
  std::string unlisted = "parent";
  std::string add_unlisted = "skip";
  std::string strings = "always";
  std::string binary = "always";
  std::optional<std::string> companion;
  bool no_companion = false;
  bool text_only = false;
  std::string settings;
  std::string save_settings;
  std::string show_settings;
  // Which of the option flags were given (they win over a settings file).
  bool given_unlisted = false, given_strings = false, given_binary = false, given_events = false,
       given_text_height = false;
};

ValueChoice ChoiceOf(const std::string& flag) {
  if (flag == "never") return ValueChoice::NeverAdd;
  if (flag == "prompt") return ValueChoice::PromptMe;
  return ValueChoice::AlwaysAdd;
}

// The options and lists in force: the settings file's, or the defaults, with
// the flags given on top.
void OptionsInForce(const Flags& flags, ConversionOptions& options, ClassLists& lists) {
  options = ConversionOptions::Defaults();
  for (int i = 0; i < ClassLists::kCount; ++i) LoadDefaultList(i, lists);
  if (!flags.settings.empty()) {
    std::error_code ec;
    if (!std::filesystem::exists(flags.settings, ec)) {
      throw Exception("Cannot open file " + flags.settings);
    }
    ReadSettings(flags.settings, options, lists);
  }
  if (flags.given_unlisted) options.parent_left_top = flags.unlisted == "parent";
  if (flags.given_strings) options.strings = ChoiceOf(flags.strings);
  if (flags.given_binary) options.binaries = ChoiceOf(flags.binary);
  if (flags.field_prefix) options.field_prefix = true;
  if (flags.given_events) options.events_commented = flags.events == "comment";
  if (flags.given_text_height) options.text_height_commented = flags.text_height == "comment";
}

// Answers the engine from the options, lists and flags in force.
class CommandLineHost : public ConversionHost {
 public:
  CommandLineHost(const Flags& flags, const ConversionOptions& options, ClassLists& lists)
      : flags_(flags), options_(options), lists_(lists) {}

  ConversionOptions Options() const override { return options_; }

  bool ClassListContains(ClassList list, std::string_view class_name) const override {
    return lists_.Contains(list, class_name);
  }
  void AppendToClassList(ClassList list, const std::string& class_name) override {
    lists_.Append(list, class_name);
  }

  std::optional<std::string> AskClassName(const std::string&) override { return flags_.class_name; }
  std::optional<int> AskAddComponent(const std::string&) override {
    static const std::map<std::string, int> kItems = {
        {"component", 0}, {"control", 1}, {"wincontrol", 2}};
    auto it = kItems.find(flags_.add_unlisted);
    if (it == kItems.end()) return std::nullopt;
    return it->second;
  }
  bool AskIncludeValue(const std::string& question) override {
    std::cerr << question << " [y/n] " << std::flush;
    std::string answer;
    while (std::getline(std::cin, answer)) {
      if (answer == "y" || answer == "Y") return true;
      if (answer == "n" || answer == "N") return false;
      std::cerr << "Please answer y or n: " << std::flush;
    }
    return false;
  }
  bool AskCompanionMissing(const std::string& message) override {
    PrintWarning(message);
    return false;
  }
  std::string ChooseCompanionFile() override { return std::string(); }
  // Neither kind ends the run: both are remarks on stderr.
  void Report(const Diagnostic& diagnostic) override { PrintWarning(diagnostic.message); }

 private:
  void PrintWarning(const std::string& message) const {
    std::cerr << flags_.form << ": warning: " << message << '\n';
  }

  const Flags& flags_;
  const ConversionOptions& options_;
  ClassLists& lists_;
};

// The unit's name from the chosen file name: its last four characters (a dot
// and a three-letter extension) removed when it has four or more.
std::string UnitName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  if (name.size() >= 4) name.resize(name.size() - 4);
  return name;
}

void PrintPiece(std::string_view piece) {
  std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size()));
}

int Run(const Flags& flags) {
  if (!flags.show_settings.empty()) {
    std::string text;
    for (const std::string& line : ReadSettingsLines(flags.show_settings)) text += line + "\n";
    std::cout << text << std::flush;
    return 0;
  }
  ConversionOptions options;
  ClassLists lists;
  OptionsInForce(flags, options, lists);
  if (flags.form.empty()) {
    WriteSettings(flags.save_settings, options, lists);
    return 0;
  }
  if (flags.text_only) {
    PrintPiece(LoadFormFileText(flags.form));
    std::cout << std::flush;
    return 0;
  }
  TextLines form_text;
  LoadFormFile(flags.form, form_text);
  CommandLineHost host(flags, options, lists);
  ConversionInput input;
  input.form_text = std::move(form_text);
  input.source_file_name = flags.form;
  if (!flags.no_companion)
    input.companion_file = flags.companion.value_or(CompanionFileName(flags.form));
  UnitText unit = ConvertFormUnit(input, host);
  if (flags.output.empty()) {
    unit.Write(PrintPiece);
    std::cout << std::flush;
  } else {
    unit.ReplaceFirst("unit " + UnitName(flags.output) + ";");
    WriteFileAtomically(flags.output, [&unit](const ByteSink& sink) { unit.Write(sink); });
  }
  if (!flags.save_settings.empty()) WriteSettings(flags.save_settings, options, lists);
  return 0;
}

}  // namespace
}  // namespace lumivex

int main(int argc, char** argv) {
  using lumivex::Flags;
  Flags flags;
  CLI::App app{
      "Converts a Delphi form file into an Object Pascal unit that builds the same form "
      "at run time.",
      lumivex::kProgram};
  app.option_defaults()->always_capture_default();
  auto* form =
      app.add_option("FORM", flags.form, "The form file (binary form resource or text form)");
  app.add_option("-o,--output", flags.output,
                 "Write the unit to FILE (its first line names the unit after FILE) instead of "
                 "standard output");
  app.add_option("--class", flags.class_name,
                 "Name of the generated class (default: TProc_ + the form's name)");
  app.add_flag("--field-prefix", flags.field_prefix,
               "Give the form and component names the prefix F");
  app.add_option("--events", flags.events, "Event properties: written as comments, or as code")
      ->check(CLI::IsMember({"comment", "code"}));
  app.add_option("--text-height", flags.text_height,
                 "TextHeight properties: written as comments, or dropped")
      ->check(CLI::IsMember({"comment", "drop"}));
  app.add_option("--unlisted", flags.unlisted,
                 "Components of classes in no list get Parent, Left and Top, or none of them")
      ->check(CLI::IsMember({"parent", "none"}));
  app.add_option("--add-unlisted", flags.add_unlisted,
                 "A class in no list is left out of the lists, or added to one of them")
      ->check(CLI::IsMember({"skip", "component", "control", "wincontrol"}));
  app.add_option("--strings", flags.strings, "String-list properties: always, never, or prompt")
      ->check(CLI::IsMember({"always", "never", "prompt"}));
  app.add_option("--binary", flags.binary, "Binary properties: always, never, or prompt")
      ->check(CLI::IsMember({"always", "never", "prompt"}));
  auto* companion = app.add_option(
      "--companion", flags.companion,
      "The companion unit whose uses clause is copied (default: the form file's name with the "
      "extension pas)");
  app.add_flag("--no-companion", flags.no_companion, "Copy no uses clause")->excludes(companion);
  app.add_flag("--text", flags.text_only, "Print the text form of FORM and stop")->needs(form);
  app.add_option("--settings", flags.settings,
                 "Take the options and class lists from this settings file (flags still win)");
  auto* save = app.add_option("--save-settings", flags.save_settings,
                              "Write the options and class lists in force to this settings file; "
                              "without FORM, convert nothing");
  auto* show = app.add_option("--show-settings", flags.show_settings,
                              "Print the unscrambled lines of this settings file and stop");

  try {
    app.parse(argc, argv);
    if (flags.form.empty() && !*save && !*show) {
      throw CLI::RequiredError("FORM");
    }
    flags.given_unlisted = app.count("--unlisted") > 0;
    flags.given_strings = app.count("--strings") > 0;
    flags.given_binary = app.count("--binary") > 0;
    flags.given_events = app.count("--events") > 0;
    flags.given_text_height = app.count("--text-height") > 0;
    if (!flags.form.empty() && (flags.strings == "prompt" || flags.binary == "prompt") &&
        !isatty(STDIN_FILENO)) {
      throw CLI::ValidationError("--strings/--binary", "prompt needs a terminal on standard input");
    }
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }

  try {
    return lumivex::Run(flags);
  } catch (const std::exception& e) {
    std::cerr << lumivex::kProgram << ": " << e.what() << '\n';
    return 1;
  }
}
