#include "cli/flags.h"

#include <CLI/CLI.hpp>

#include "base/version.h"
#include "engine/unit_name.h"
#include "platform/terminal.h"

namespace lumivex {
namespace {

constexpr const char* kOutputGroup = "Output";
constexpr const char* kOptionsGroup = "Conversion options";
constexpr const char* kListsGroup = "Class lists and settings";
constexpr const char* kBatchGroup = "Batch (several forms or folders)";

constexpr const char* kFooter = R"(Examples:
  lumivex-convert --field-prefix -o MyForm.pas MyForm.dfm
      converts one form; the unit is named MyForm after the output file
  lumivex-convert -r --tree -o units project
      converts every .dfm and .lfm file under the folder project into the
      folder units, keeping the folders, on one worker per processor

Exit status:
  0  every form was converted (warnings may have been printed)
  1  a form, a settings file or an output failed (messages on standard error)
  2  the command line is wrong)";

}  // namespace

std::optional<int> ParseFlags(int argc, char** argv, Flags& flags) {
  CLI::App app{
      "Converts Delphi form files into Object Pascal units that build the same forms at run "
      "time.",
      kProgram};
  app.option_defaults()->always_capture_default();
  app.set_version_flag("--version", std::string(kProgram) + " " + kVersion,
                       "Print the program's name and version and stop");
  app.footer(kFooter);
  auto* form = app.add_option("FORM", flags.forms,
                              "Form files (binary form resource or text form) and folders")
                   ->default_str("");

  app.add_option("-o,--output", flags.output,
                 "Write the unit to FILE (its first line names the unit after FILE; - for "
                 "standard output), or the units of several forms into the folder DIR")
      ->type_name("FILE|DIR")
      ->group(kOutputGroup);
  app.add_option("--unit", flags.unit_name,
                 "Name of the unit (first line \"unit NAME;\"), also on standard output")
      ->type_name("NAME")
      ->group(kOutputGroup);
  app.add_flag("--text", flags.text_only,
               "Write the text form of FORM (to standard output or -o FILE) and stop")
      ->needs(form)
      ->group(kOutputGroup);

  app.add_option("--class", flags.class_name,
                 "Name of the generated class (default: TProc_ + the form's name)")
      ->type_name("NAME")
      ->check(CLI::Validator(
          [](std::string& name) {
            return IsPascalIdentifier(name) ? std::string()
                                            : "\"" + name + "\" is not a valid class name";
          },
          "IDENTIFIER"))
      ->group(kOptionsGroup);
  app.add_flag("--field-prefix", flags.field_prefix,
               "Give the form and component names the prefix F")
      ->group(kOptionsGroup);
  app.add_option("--events", flags.events, "Event properties: written as comments, or as code")
      ->check(CLI::IsMember({"comment", "code"}))
      ->group(kOptionsGroup);
  app.add_option("--text-height", flags.text_height,
                 "TextHeight properties: written as comments, or dropped")
      ->check(CLI::IsMember({"comment", "drop"}))
      ->group(kOptionsGroup);
  app.add_option("--strings", flags.strings, "String-list properties: always, never, or prompt")
      ->check(CLI::IsMember({"always", "never", "prompt"}))
      ->group(kOptionsGroup);
  app.add_option("--binary", flags.binary, "Binary properties: always, never, or prompt")
      ->check(CLI::IsMember({"always", "never", "prompt"}))
      ->group(kOptionsGroup);
  auto* companion = app.add_option("--companion", flags.companion,
                                   "The companion unit whose uses clause is copied (default: the "
                                   "form file's name with the extension pas)")
                        ->type_name("FILE")
                        ->group(kOptionsGroup);
  app.add_flag("--no-companion", flags.no_companion, "Copy no uses clause")
      ->excludes(companion)
      ->group(kOptionsGroup);

  app.add_option("--unlisted", flags.unlisted,
                 "Components of classes in no list: decided from the form (a stored size or a "
                 "child control makes a control), or all get Parent, Left and Top, or none of "
                 "them (default with --settings: the settings file's choice)")
      ->check(CLI::IsMember({"auto", "parent", "none"}))
      ->group(kListsGroup);
  app.add_option("--lists", flags.lists,
                 "The class lists: the built-in ones (or those of --settings), or those followed "
                 "by the classes of today's libraries (the default without --settings)")
      ->check(CLI::IsMember({"builtin", "modern"}))
      ->group(kListsGroup);
  app.add_option("--add-unlisted", flags.add_unlisted,
                 "A class in no list is left out of the lists, or added to one of them")
      ->check(CLI::IsMember({"skip", "component", "control", "wincontrol"}))
      ->group(kListsGroup);
  app.add_option("--settings", flags.settings,
                 "Take the options and class lists from this settings file (flags still win)")
      ->type_name("FILE")
      ->group(kListsGroup);
  auto* save = app.add_option("--save-settings", flags.save_settings,
                              "Write the options and class lists in force to this settings file; "
                              "without FORM, convert nothing")
                   ->type_name("FILE")
                   ->group(kListsGroup);
  auto* show = app.add_option("--show-settings", flags.show_settings,
                              "Print the unscrambled lines of this settings file and stop")
                   ->type_name("FILE")
                   ->group(kListsGroup);

  app.add_flag("-r,--recursive", flags.recursive, "Descend into the folders among the FORMs")
      ->group(kBatchGroup);
  app.add_flag("--tree", flags.tree, "Keep the folder structure of the forms under DIR")
      ->group(kBatchGroup);
  app.add_option("-j,--jobs", flags.jobs, "Conversions at the same time (default: the processors)")
      ->type_name("N")
      ->default_str("")
      ->check(CLI::PositiveNumber)
      ->group(kBatchGroup);

  try {
    app.parse(argc, argv);
    if (flags.forms.empty() && !*save && !*show) throw CLI::RequiredError("FORM");
    flags.given_unlisted = app.count("--unlisted") > 0;
    flags.given_strings = app.count("--strings") > 0;
    flags.given_binary = app.count("--binary") > 0;
    flags.given_events = app.count("--events") > 0;
    flags.given_text_height = app.count("--text-height") > 0;
    if (!flags.forms.empty() && flags.Prompts() && !StandardInputIsTerminal()) {
      throw CLI::ValidationError("--strings/--binary", "prompt needs a terminal on standard input");
    }
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return code == 0 ? kExitSuccess : kExitUsage;
  }
  return std::nullopt;
}

}  // namespace lumivex
