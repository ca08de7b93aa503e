/*
 * Turns the command line into a Flags value and writes the help, both driven by one table of
 * options. ParseFlags registers the table's rows with CLI11, which splits the arguments into
 * option names and raw strings; Apply then checks a value against its row and stores it. Only
 * afterwards does ParseFlags check how options combine and settle the list of forms, so those
 * checks don't depend on the order of the arguments. A wrong value or combination travels as a
 * UsageFault to the end of ParseFlags, where it becomes a message on standard error and exit
 * status 2.
 */
#include "cli/flags.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>

#include "base/version.h"
#include "engine/unit_name.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace lumivex {
namespace {

// The headings of the help. HelpText prints a heading whenever the group differs from that of the
// row before, so the rows of one group must stand together in the table or their heading appears
// twice.
constexpr const char* kOutputGroup = "Output";
constexpr const char* kOptionsGroup = "Conversion options";
constexpr const char* kListsGroup = "Class lists and settings";
constexpr const char* kBatchGroup = "Batch (several forms or folders)";
constexpr const char* kMessagesGroup = "Messages";
constexpr const char* kProgramGroup = "Program";

// The upper bound of --max-warnings; it fits a long of 32 bits too, so the range check in
// WholeNumber works on platforms with either size.
constexpr long kMostWarnings = 1000000;

// Printed as it stands at any terminal width, so its line breaks and the alignment of the lines
// are part of the text.
constexpr const char* kUsage =
    "Usage: lumivex-convert [OPTION]... [FORM]\n"
    "  or:  lumivex-convert [OPTION]... FORM... -o DIR\n"
    "  or:  lumivex-convert [OPTION]... --save-settings FILE\n"
    "  or:  lumivex-convert --show-settings FILE\n";

// One paragraph that HelpText passes through Wrap. The literals are joined without anything
// between them, so a piece that ends within the paragraph needs its trailing space.
constexpr const char* kDescription =
    "Converts Delphi form files into Object Pascal units that build the same forms at run time. "
    "A form file may be a binary form resource, a bare binary stream or a text form. FORM - "
    "reads the form from standard input, as does no FORM when standard input is not a "
    "terminal; its unit is then named only by --unit or -o, and its companion unit only by "
    "--companion.";

// Printed line by line without wrapping, because wrapping would drop the indents of the examples
// and run the exit statuses together.
constexpr const char* kFooter[] = {
    "Examples:",
    "  lumivex-convert --field-prefix -o MyForm.pas MyForm.dfm",
    "      converts one form; the unit is named MyForm after the output file",
    "  lumivex-convert -r --tree -o units project",
    "      converts every .dfm and .lfm file under the folder project into the",
    "      folder units, keeping the folders, on one worker per processor",
    "  lumivex-convert --unit Main - < Main.dfm > Main.pas",
    "      converts the form on standard input",
    "",
    "Exit status:",
    "  0  every form was converted (warnings may have been printed)",
    "  1  a form, a settings file or an output failed, or there were more warnings",
    "     than --max-warnings or --fail-on-warnings allow (the messages say which)",
    "  2  the command line is wrong, or the help or the version could not be written",
    "",
    "Report bugs with the output of lumivex-convert --version and the form as",
    "lumivex-convert --text FORM prints it.",
};

}  // namespace

// A row is enough to have an option parsed and shown in the help, but not to give it an effect:
// that takes a line in Apply or, as for target-table, help and version, a step in ParseFlags.
// Without one the option is accepted and does nothing.
const std::vector<OptionSpec>& OptionTable() {
  using K = CompletedValue;
  // Built on the first call and kept until the program ends, so pointers to its rows, such as the
  // best match in UnknownOption, stay valid. The order of the words in `choices` matters: Apply
  // turns a word's position into an enum value.
  static const std::vector<OptionSpec> kTable = {
      {'o',
       "output",
       "FILE|DIR",
       K::FileOrFolder,
       {},
       kOutputGroup,
       "write the unit to FILE, whose name names the unit, or to standard output for -; with "
       "several forms, write their units into the folder DIR (by default the unit goes to "
       "standard output)"},
      {0,
       "unit",
       "NAME",
       K::Word,
       {},
       kOutputGroup,
       "name the unit NAME (its first line \"unit NAME;\"), also on standard output"},
      {0,
       "text",
       nullptr,
       K::None,
       {},
       kOutputGroup,
       "write the text form of FORM instead of a unit, and stop"},
      {0,
       "class",
       "NAME",
       K::Word,
       {},
       kOptionsGroup,
       "name the generated class NAME (by default TProc_ and the form's name)"},
      {0,
       "field-prefix",
       nullptr,
       K::None,
       {},
       kOptionsGroup,
       "give the form and component names the prefix F"},
      {0,
       "events",
       "HOW",
       K::Word,
       {"comment", "code"},
       kOptionsGroup,
       "write event properties as comments (comment, the default) or as code (code)"},
      {0,
       "text-height",
       "HOW",
       K::Word,
       {"comment", "drop"},
       kOptionsGroup,
       "write TextHeight properties as comments (comment, the default) or drop them (drop)"},
      {0,
       "strings",
       "WHEN",
       K::Word,
       {"always", "never", "prompt"},
       kOptionsGroup,
       "include string-list properties always (the default), never, or ask for each (prompt, "
       "which needs a terminal on standard input)"},
      {0,
       "binary",
       "WHEN",
       K::Word,
       {"always", "never", "prompt"},
       kOptionsGroup,
       "include binary properties always (the default), never, or ask for each (prompt)"},
      {0,
       "companion",
       "FILE",
       K::File,
       {},
       kOptionsGroup,
       "copy the uses clause of the unit FILE (by default the form file's name with the "
       "extension pas)"},
      {0, "no-companion", nullptr, K::None, {}, kOptionsGroup, "copy no uses clause"},
      {0,
       "target",
       "LIBRARY",
       K::Word,
       {"vcl", "lcl"},
       kOptionsGroup,
       "write the unit for the form's own library (vcl, the default) or for Free Pascal and the "
       "LCL (lcl: the unit sets Delphi mode, its uses clause is mapped unit by unit and "
       "completed, and the properties the LCL lacks are comments, by the table "
       "lcl-target.dat)"},
      {0,
       "target-table",
       "FILE",
       K::File,
       {},
       kOptionsGroup,
       "read the table FILE after the target's own, adding rows or replacing those of the same "
       "unit, class or property; may be given more than once; needs --target lcl"},
      {0,
       "unlisted",
       "HOW",
       K::Word,
       {"auto", "parent", "none"},
       kListsGroup,
       "components of classes in no list: decided from the form, where a stored size or a "
       "child control makes a control (auto, the default without --settings), all given "
       "Parent, Left and Top (parent), or none of them (none); with --settings, the settings "
       "file decides"},
      {0,
       "lists",
       "WHICH",
       K::Word,
       {"builtin", "modern"},
       kListsGroup,
       "use the class lists followed by the classes of today's libraries (modern, the "
       "default without --settings), or the built-in ones or those of --settings (builtin, "
       "the default with --settings)"},
      {0,
       "add-unlisted",
       "LIST",
       K::Word,
       {"skip", "component", "control", "wincontrol"},
       kListsGroup,
       "leave a class in no list out of the lists (skip, the default), or add it to the list "
       "of components, controls or windowed controls"},
      {0,
       "settings",
       "FILE",
       K::File,
       {},
       kListsGroup,
       "take the options and class lists from the settings file FILE; options given win"},
      {0,
       "save-settings",
       "FILE",
       K::File,
       {},
       kListsGroup,
       "write the options and class lists in force to the settings file FILE; without FORM, "
       "convert nothing"},
      {0,
       "show-settings",
       "FILE",
       K::File,
       {},
       kListsGroup,
       "print the unscrambled lines of the settings file FILE and stop"},
      {'r',
       "recursive",
       nullptr,
       K::None,
       {},
       kBatchGroup,
       "descend into the folders among the FORMs"},
      {0,
       "tree",
       nullptr,
       K::None,
       {},
       kBatchGroup,
       "keep the folder structure of the forms under DIR"},
      {'j',
       "jobs",
       "N",
       K::Number,
       {},
       kBatchGroup,
       "run N conversions at the same time, from 1 to 1024 (by default one per processor "
       "the program may use)"},
      {'q',
       "quiet",
       nullptr,
       K::None,
       {},
       kMessagesGroup,
       "print errors only: no warnings, no progress and no summary"},
      {0,
       "max-warnings",
       "N",
       K::Number,
       {},
       kMessagesGroup,
       "fail (exit status 1) when there are more than N warnings in all"},
      {0,
       "fail-on-warnings",
       nullptr,
       K::None,
       {},
       kMessagesGroup,
       "fail (exit status 1) on any warning"},
      {0,
       "all-warnings",
       nullptr,
       K::None,
       {},
       kMessagesGroup,
       "print every warning; by default, after the first few of one kind for one form, the "
       "rest are counted in one line"},
      {0,
       "completion",
       "SHELL",
       K::Word,
       {"bash", "zsh", "fish"},
       kProgramGroup,
       "print the completion script for the shell bash, zsh or fish, and stop"},
      {'h', "help", nullptr, K::None, {}, kProgramGroup, "print this help and stop"},
      {0,
       "version",
       nullptr,
       K::None,
       {},
       kProgramGroup,
       "print the program's name, version and licence, and stop"},
  };
  return kTable;
}

namespace {

// `text` broken into lines of at most `width` columns after `indent` spaces
// (the first line's indent already written by the caller when `first` > 0).
std::string Wrap(std::string_view text, std::size_t indent, std::size_t width, std::size_t first) {
  // `width` is counted from the left edge and includes the indent: with an indent of 28 and a
  // width of 80, 52 columns are left for words. Columns are counted as bytes, which holds for the
  // ASCII texts of the table.
  std::string out;
  std::size_t column = first;
  if (first == 0) {
    out.append(indent, ' ');
    column = indent;
  }
  // Tells whether the current line has a word yet. A word goes onto an empty line even when it is
  // wider than the line, so an overlong word sticks out rather than being cut or leaving a blank
  // line before it.
  bool line_empty = true;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // Two spaces in a row give an empty word, which is dropped, so the output has single spaces
    // between words.
    if (word.empty()) continue;
    if (!line_empty && column + 1 + word.size() > width) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      line_empty = true;
    }
    if (!line_empty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    line_empty = false;
  }
  return out + '\n';
}

// The names column of the help. Four spaces stand in for a missing short name, as wide as "-o, ",
// so the long names line up: "-o, --output FILE|DIR" above "    --unit NAME".
std::string Names(const OptionSpec& spec) {
  std::string names = spec.short_name != 0 ? std::string("-") + spec.short_name + ", " : "    ";
  names += std::string("--") + spec.long_name;
  if (spec.value != nullptr) names += std::string(" ") + spec.value;
  return names;
}

// Writes `text` to standard output: nullopt when it was written, else the
// exit status after the failure has been told.
int PrintAndStop(const std::string& text, const char* what) {
  // Cleared so that a value left by an earlier call isn't reported as the cause. The flush is part
  // of the test, since a full disk or a closed pipe may show only when the buffer is written out.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return kExitSuccess;
  }
  // The C library needn't set errno when a write fails; EIO then gives the message a cause instead
  // of "Success".
  const int error = errno != 0 ? errno : EIO;
  std::fprintf(stderr, "%s: cannot write %s to standard output: %s\n", kProgram, what,
               std::strerror(error));
  return kExitUsage;
}

// Sends the message to standard error, so that standard output, which may be redirected into a
// unit, stays free of it. The returned status lets callers print and leave in one statement.
int UsageError(const std::string& message) {
  std::cerr << kProgram << ": " << message
            << "\nRun 'lumivex-convert --help' for more information.\n";
  return kExitUsage;
}

// Counts the fewest insertions, deletions and replacements that turn `a` into `b`, with a single
// row of the usual table: after round i, row[j] is the distance between the first i characters of
// `a` and the first j of `b`. Two swapped letters cost 2: jbos becomes jobs by replacing both
// middle letters. If one text is empty, the result is the length of the other.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // The value at j - 1 from the round before, which row[j - 1] no longer holds once it has been
    // overwritten. `above` saves row[j] for the same use in the next step.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// "unknown option --jbos (did you mean --jobs?)".
std::string UnknownOption(std::string argument) {
  // Cuts off a value joined with '=', so --jbos=4 is reported and compared as --jbos.
  argument = argument.substr(0, argument.find('='));
  std::string message = "unknown option " + argument;
  if (argument.starts_with("--")) {
    const std::string_view name = std::string_view(argument).substr(2);
    const OptionSpec* best = nullptr;
    // One more than the largest distance accepted: a name three or more edits from the long names
    // gets no suggestion. The comparison below is strict, so the earlier row of the table wins a
    // tie.
    std::size_t best_distance = 3;
    for (const OptionSpec& spec : OptionTable()) {
      std::size_t distance = Distance(name, spec.long_name);
      // A name typed only in part counts as one edit, however much is missing. --comp begins both
      // companion and completion, and companion, the earlier row, is suggested. An empty name
      // begins every long name and is therefore left out.
      if (std::string_view(spec.long_name).starts_with(name) && !name.empty()) distance = 1;
      if (distance < best_distance) {
        best_distance = distance;
        best = &spec;
      }
    }
    if (best != nullptr) message += std::string(" (did you mean --") + best->long_name + "?)";
  }
  return message;
}

// The value as given, cut short for a message.
std::string Quoted(std::string_view value) {
  // A value of 25 bytes or more shows its first 20 and three dots; up to 24 bytes it's shown
  // whole, which keeps a pasted long text from filling the message.
  if (value.size() > 24) return "'" + std::string(value.substr(0, 20)) + "...'";
  return "'" + std::string(value) + "'";
}

// Joins the choices as a phrase: "vcl or lcl" for two, "always, never or prompt" for three.
// Without choices the result is empty.
std::string ChoicesInWords(const OptionSpec& spec) {
  std::string words;
  for (std::size_t i = 0; i < spec.choices.size(); ++i) {
    if (i > 0) words += i + 1 == spec.choices.size() ? " or " : ", ";
    words += spec.choices[i];
  }
  return words;
}

// Reads a decimal number that must fill the whole text and lie from `low` to `high`, both
// included. from_chars skips no spaces and takes no plus sign, so " 4" and "+4" are refused; "8x"
// fails because the end isn't reached, and empty text or a number too large for a long comes back
// as an error.
std::optional<long> WholeNumber(std::string_view text, long low, long high) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// Raised with a message in words for the user.
struct UsageFault {
  // Holds the bare message; ParseFlags catches the fault and UsageError adds the program's name
  // and the pointer to --help. The type isn't derived from std::exception, so a handler for that
  // wouldn't catch it.
  std::string message;
};

// What --strings and --binary choose, in the order of their choices.
constexpr ValueChoice kWhen[] = {ValueChoice::AlwaysAdd, ValueChoice::NeverAdd,
                                 ValueChoice::PromptMe};
// What --add-unlisted chooses after skip, in the order of its choices.
constexpr ClassList kAddedTo[] = {ClassList::Components, ClassList::Controls,
                                  ClassList::WinControls};

// Stores one given option in `flags`, or throws UsageFault. ParseFlags calls it only for options
// present on the command line, so the others keep their defaults and a std::optional stays
// nullopt, which lets a settings file decide. Flags without a value come with an empty string.
void Apply(const OptionSpec& spec, const std::string& value, Flags& flags) {
  const std::string option = std::string("--") + spec.long_name;
  // The place of the value among the option's choices.
  const auto choice = static_cast<std::size_t>(
      std::find(spec.choices.begin(), spec.choices.end(), value) - spec.choices.begin());
  // An option without choices has begin equal to end, so its `choice` is 0 and means nothing; the
  // test for an empty list keeps such an option from being refused here. Past this line `choice`
  // is a valid position for an option that has choices.
  if (!spec.choices.empty() && choice == spec.choices.size()) {
    throw UsageFault{option + " must be " + ChoicesInWords(spec) + ", not " + Quoted(value)};
  }
  const std::string_view name = spec.long_name;
  // Checks and returns the value as a name for the generated Pascal source, where anything but an
  // identifier would make a unit that doesn't compile.
  const auto identifier = [&](const char* what) {
    if (!IsPascalIdentifier(value)) {
      throw UsageFault{option + " must be a Pascal identifier (" + what + "), not " +
                       Quoted(value)};
    }
    return value;
  };
  if (name == "output") flags.output = value;
  if (name == "unit") flags.unit_name = identifier("the unit's name");
  if (name == "class") flags.class_name = identifier("the class's name");
  // The cast takes the position as the enum's value, so the enum and the row's choices must keep
  // the same order: "code" is at 1, which is EventsFlag::Code. The casts below rely on the same
  // match.
  if (name == "events") flags.events = static_cast<EventsFlag>(choice);
  if (name == "text-height") flags.text_height = static_cast<TextHeightFlag>(choice);
  if (name == "strings") flags.strings = kWhen[choice];
  if (name == "binary") flags.binary = kWhen[choice];
  if (name == "companion") flags.companion = value;
  if (name == "target") flags.target = static_cast<TargetFlag>(choice);
  if (name == "unlisted") flags.unlisted = static_cast<UnlistedFlag>(choice);
  // Moved by one because ListsFlag starts with Default, which has no word on the command line:
  // "builtin" is at 0 and becomes Builtin, 1.
  if (name == "lists") flags.lists = static_cast<ListsFlag>(choice + 1);
  if (name == "completion") flags.completion = static_cast<CompletionShell>(choice);
  if (name == "add-unlisted") {
    // "skip" is at 0 and has no list, so the array is read one place lower: "control" is at 2 and
    // takes kAddedTo[1], Controls.
    flags.add_unlisted = choice == 0 ? std::nullopt : std::optional(kAddedTo[choice - 1]);
  }
  if (name == "settings") flags.settings = value;
  if (name == "save-settings") flags.save_settings = value;
  if (name == "show-settings") flags.show_settings = value;
  if (name == "jobs") {
    // The range also makes the cast to int below exact. Zero can't be asked for, as in Flags it
    // stands for one worker per processor.
    const auto jobs = WholeNumber(value, 1, kMaxJobs);
    if (!jobs) {
      throw UsageFault{option + " must be a whole number from 1 to " + std::to_string(kMaxJobs) +
                       ", not " + Quoted(value)};
    }
    flags.jobs = static_cast<int>(*jobs);
  }
  if (name == "max-warnings") {
    // Assigned before the test: an unreadable number leaves nullopt, which the next line turns
    // into a fault, so a bad value can't pass for an absent option. Zero is allowed and fails on
    // the first warning.
    flags.max_warnings = WholeNumber(value, 0, kMostWarnings);
    if (!flags.max_warnings) {
      throw UsageFault{option + " must be a whole number from 0 to " +
                       std::to_string(kMostWarnings) + ", not " + Quoted(value)};
    }
  }
  if (name == "text") flags.text_only = true;
  if (name == "field-prefix") flags.field_prefix = true;
  if (name == "no-companion") flags.no_companion = true;
  if (name == "recursive") flags.recursive = true;
  if (name == "tree") flags.tree = true;
  if (name == "quiet") flags.quiet = true;
  if (name == "fail-on-warnings") flags.fail_on_warnings = true;
  if (name == "all-warnings") flags.all_warnings = true;
}

}  // namespace

std::string HelpText(int columns) {
  // The lower bound of 40 leaves at least 12 columns beside the help column of 28; with a width
  // below the indent, Wrap would put one word on a line. The upper bound keeps lines readable on a
  // very wide terminal.
  const std::size_t width = static_cast<std::size_t>(std::clamp(columns, 40, 120));
  constexpr std::size_t kHelpColumn = 28;
  std::string text = kUsage;
  text += '\n';
  text += Wrap(kDescription, 0, width, 0);
  const char* group = nullptr;
  for (const OptionSpec& spec : OptionTable()) {
    if (group == nullptr || std::strcmp(group, spec.group) != 0) {
      group = spec.group;
      text += std::string("\n") + group + ":\n";
    }
    const std::string names = "  " + Names(spec);
    text += names;
    // The text starts on the same line if at least two spaces fit before column 28.
    // "--save-settings FILE" with its six leading spaces takes 26 columns, and 26 + 2 just fits; a
    // longer name would have its text start on the next line.
    if (names.size() + 2 > kHelpColumn) {
      text += '\n';
      text += Wrap(spec.help, kHelpColumn, width, 0);
    } else {
      text.append(kHelpColumn - names.size(), ' ');
      // The names and the padding have already reached the help column, so Wrap is told to start
      // there and indents only the lines that follow.
      text += Wrap(spec.help, kHelpColumn, width, kHelpColumn);
    }
  }
  text += '\n';
  for (const char* line : kFooter) text += std::string(line) + '\n';
  return text;
}

// Works in a fixed order: parse, refuse unknown options, answer --help and --version, apply the
// values, then check combinations. Help is therefore printed even beside a bad value such as
// --jobs x, but not beside an unknown option. When a status is returned, `flags` may be only
// partly filled and the caller should exit.
std::optional<int> ParseFlags(int argc, char** argv, Flags& flags) {
  CLI::App app{"", kProgram};
  // Removes the help flag that CLI11 adds by itself; otherwise registering -h and --help from the
  // table would clash with it.
  app.set_help_flag();
  // Makes CLI11 collect unknown arguments instead of throwing, so they can be reported below with
  // a suggestion.
  app.allow_extras();
  std::vector<std::string> forms;
  app.add_option("FORM", forms);
  // CLI11 keeps references to these strings and fills them during the parse. A map's elements stay
  // in place when others are added, so the references made earlier in the loop remain valid.
  std::map<std::string, std::string> values;
  for (const OptionSpec& spec : OptionTable()) {
    std::string names = spec.short_name != 0 ? std::string("-") + spec.short_name + "," : "";
    names += std::string("--") + spec.long_name;
    if (spec.value != nullptr && std::string_view(spec.long_name) == "target-table") {
      // Keeps the values of repeated uses, to be read back as a vector after the parse; there is
      // no string in `values` for this option.
      app.add_option(names)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    } else if (spec.value != nullptr) {
      // A repeated option takes its last value; CLI11's default for a single value would be to
      // refuse the repetition.
      app.add_option(names, values[spec.long_name])
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    } else {
      app.add_flag(names);
    }
  }
  // "/?" is the help where the system's programs take it so; any other
  // argument that begins with '/' is a path, as CLI11 takes it.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Rewritten before the parse, so that "/?" takes the same path as --help and needs no case of
  // its own later.
  for (std::string& argument : arguments) {
    if (argument == "/?" && SlashQuestionAsksForHelp()) argument = "--help";
  }
  // The overload of parse that takes a vector expects the arguments last to first.
  std::reverse(arguments.begin(), arguments.end());
  try {
    app.parse(arguments);
  } catch (const CLI::ArgumentMismatch& e) {
    // "--jobs: 1 required TEXT missing": name the option in words.
    const std::string what = e.what();
    const std::string option = what.substr(0, what.find(':'));
    for (const OptionSpec& spec : OptionTable()) {
      // The message may name the option by its short or its long form, depending on how it is
      // registered; either way the user is shown the long name with its metavariable.
      if (option == std::string("--") + spec.long_name ||
          (spec.short_name != 0 && option == std::string("-") + spec.short_name)) {
        return UsageError(std::string("--") + spec.long_name + " needs a value (" + spec.value +
                          ")");
      }
    }
    return UsageError(what);
  } catch (const CLI::ParseError& e) {
    return UsageError(e.what());
  }
  try {
    const std::vector<std::string> extras = app.remaining();
    for (const std::string& extra : extras) {
      // A single "-" has size 1 and passes, as it means standard input. Other leftovers that begin
      // with a dash are options the table doesn't know.
      if (extra.size() > 1 && extra.front() == '-') throw UsageFault{UnknownOption(extra)};
    }
    forms.insert(forms.end(), extras.begin(), extras.end());
    if (app.count("--help") > 0) return PrintAndStop(HelpText(StandardOutputColumns()), "the help");
    if (app.count("--version") > 0) {
      return PrintAndStop(
          std::string(kProgram) + " " + kVersion + "\n" + kCopyright + "\n" + kLicense + "\n",
          "the version");
    }
    // Goes by the table and not by the command line, so of several bad values the one whose row
    // comes first is reported.
    for (const OptionSpec& spec : OptionTable()) {
      const std::string option = std::string("--") + spec.long_name;
      if (app.count(option) == 0) continue;
      Apply(spec, spec.value != nullptr ? values[spec.long_name] : std::string(), flags);
    }
    // Comes after Apply, so a bad value is still refused, but before the checks below: an odd
    // combination of options or a missing FORM doesn't hold up the script.
    if (flags.completion) {
      return PrintAndStop(CompletionScript(*flags.completion), "the completion script");
    }
    // Read here and not in Apply, since it needs the whole list of values. The target is already
    // known whichever of the two options came first.
    if (app.count("--target-table") > 0) {
      flags.target_tables = app["--target-table"]->as<std::vector<std::string>>();
      if (flags.target != TargetFlag::Lcl) throw UsageFault{"--target-table needs --target lcl"};
    }
    if (flags.companion && flags.no_companion) {
      throw UsageFault{"--companion and --no-companion exclude each other"};
    }
    if (flags.fail_on_warnings && flags.max_warnings) {
      throw UsageFault{"--fail-on-warnings and --max-warnings exclude each other"};
    }
    // From here on standard input has one name, which both the checks below and the conversion
    // compare against.
    for (std::string& form : forms) {
      if (form == "-") form = kStandardInputName;
    }
    // Saving or showing settings needs no form, so without FORM these runs must not fall back on
    // standard input and wait for it.
    const bool settings_only = !flags.save_settings.empty() || !flags.show_settings.empty();
    if (forms.empty() && !settings_only) {
      // An error is clearer than a program that silently waits for someone to type a form. An
      // explicit "-" still reads from a terminal.
      if (StandardInputIsTerminal()) {
        throw UsageFault{"no FORM given, and standard input is a terminal"};
      }
      forms.push_back(kStandardInputName);
    }
    // Reached with no forms only in a run for settings, as otherwise standard input has just been
    // added.
    if (flags.text_only && forms.empty()) throw UsageFault{"--text needs a FORM"};
    // The stream can be read only once, and output names for several forms need file names. Giving
    // "-" twice is refused as well, as it makes two forms.
    if (std::count(forms.begin(), forms.end(), kStandardInputName) > 0 && forms.size() > 1) {
      throw UsageFault{"standard input (-) takes a single form"};
    }
    flags.forms = std::move(forms);
    // The answers come from standard input, so it can't be a pipe or hold the form. A run that
    // converts nothing asks nothing, so --strings prompt may still be saved to a settings file
    // from a script.
    if (!flags.forms.empty() && flags.Prompts() && !StandardInputIsTerminal()) {
      throw UsageFault{"--strings prompt and --binary prompt need a terminal on standard input"};
    }
  } catch (const UsageFault& fault) {
    return UsageError(fault.message);
  }
  return std::nullopt;
}

}  // namespace lumivex
