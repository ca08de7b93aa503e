// lumivex-convert: converts a form file into a unit from the command line.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "containers/exception.h"
#include "engine/convert.h"
#include "engine/form_file.h"
#include "shell/default_lists.h"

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
};

// Answers the engine from the command line's flags.
class CommandLineHost : public ConversionHost {
 public:
  explicit CommandLineHost(const Flags& flags) : flags_(flags) {
    for (int i = 0; i < 3; ++i) lists_[i] = DefaultClassList(i);
  }

  bool ParentLeftTop() const override { return flags_.unlisted == "parent"; }
  ValueChoice StringChoice() const override { return Choice(flags_.strings); }
  ValueChoice BinaryChoice() const override { return Choice(flags_.binary); }
  bool FieldPrefix() const override { return flags_.field_prefix; }
  bool EventsCommented() const override { return flags_.events == "comment"; }
  bool TextHeightCommented() const override { return flags_.text_height == "comment"; }

  bool ClassListContains(ClassList list, std::string_view class_name) const override {
    for (const std::string& item : lists_[static_cast<int>(list)]) {
      if (item == class_name) return true;
    }
    return false;
  }
  void AppendToClassList(ClassList list, const std::string& class_name) override {
    lists_[static_cast<int>(list)].push_back(class_name);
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
    Warn(message);
    return false;
  }
  std::string ChooseCompanionFile() override { return std::string(); }
  void ShowError(const std::string& message) override { Warn(message); }
  void Warn(const std::string& message) override {
    std::cerr << flags_.form << ": warning: " << message << '\n';
  }

 private:
  static ValueChoice Choice(const std::string& flag) {
    if (flag == "never") return ValueChoice::NeverAdd;
    if (flag == "prompt") return ValueChoice::PromptMe;
    return ValueChoice::AlwaysAdd;
  }

  const Flags& flags_;
  std::array<std::vector<std::string>, 3> lists_;
};

// The unit's name from the chosen file name: its last four characters (a dot
// and a three-letter extension) removed when it has four or more.
std::string UnitName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  if (name.size() >= 4) name.resize(name.size() - 4);
  return name;
}

std::string JoinLines(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// Writes `bytes` to `path` through a temporary file renamed over it.
void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path temp = target.parent_path() / (target.filename().string() + ".lumivex-tmp");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      throw Exception("Cannot create file " + path);
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    throw Exception("Cannot create file " + path);
  }
}

int Run(const Flags& flags) {
  Lines form_text;
  LoadFormFile(flags.form, form_text);
  if (flags.text_only) {
    std::cout << JoinLines(form_text) << std::flush;
    return 0;
  }
  CommandLineHost host(flags);
  ConversionInput input;
  input.form_text = std::move(form_text);
  input.source_file_name = flags.form;
  if (!flags.no_companion) input.companion_file = flags.companion.value_or(CompanionFileName(flags.form));
  Lines unit = ConvertForm(input, host);
  if (flags.output.empty()) {
    std::cout << JoinLines(unit) << std::flush;
  } else {
    unit.front() = "unit " + UnitName(flags.output) + ";";
    WriteFileAtomically(flags.output, JoinLines(unit));
  }
  return 0;
}

}  // namespace
}  // namespace lumivex

int main(int argc, char** argv) {
  using lumivex::Flags;
  Flags flags;
  CLI::App app{"Converts a Delphi form file into an Object Pascal unit that builds the same form "
               "at run time.",
               lumivex::kProgram};
  app.option_defaults()->always_capture_default();
  app.add_option("FORM", flags.form, "The form file (binary form resource or text form)")
      ->required();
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
  app.add_flag("--text", flags.text_only, "Print the text form of FORM and stop");

  try {
    app.parse(argc, argv);
    if ((flags.strings == "prompt" || flags.binary == "prompt") && !isatty(STDIN_FILENO)) {
      throw CLI::ValidationError("--strings/--binary",
                                 "prompt needs a terminal on standard input");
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
