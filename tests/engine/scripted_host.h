/*
 * Stands between the converter and a test: ConvertForm calls the host back for options, class
 * lists and answers, and the host serves them from public fields filled beforehand. Answers held
 * in queues are used up in order, one for each question, and an exhausted queue counts as a
 * refusal. Messages, stages and percentages are stored for the test to compare afterwards. Convert
 * runs one conversion from lines in memory, and Body cuts the form's own statements out of the
 * unit it returns.
 */
#pragma once
// A conversion host whose options, lists and answers a test sets up front, and
// which records every question it is asked.

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/conversion_host.h"
#include "engine/convert.h"
#include "support/files.h"
#include "support/form_text.h"

namespace lumivex::testing {

class ScriptedHost : public ConversionHost {
 public:
  ConversionOptions options;
  // The index is the numeric value of ClassList, so the three lists have to stand in the order of
  // its enumerators.
  std::array<std::vector<std::string>, 3> lists{
      std::vector<std::string>{"TMainMenu", "TTimer", "TOpenDialog"},
      std::vector<std::string>{"TLabel", "TImage", "TBevel"},
      std::vector<std::string>{"TButton", "TEdit", "TMemo", "TPanel", "TListBox", "TNotebook",
                               "TTabbedNotebook", "TRadioGroup", "TBitBtn"}};

  std::optional<std::string> class_answer;       // nullopt: Cancel
  std::map<std::string, ClassList> add_answers;  // per class; absent: Don't Add
  std::deque<bool> include_answers;              // absent: Cancel
  std::deque<bool> companion_answers;            // absent: Cancel
  std::deque<std::string> companion_choices;

  std::vector<std::string> asked;             // every question, in order
  std::vector<std::string> errors, warnings;  // reported messages by severity
  std::vector<int> error_lines, warning_lines;
  std::vector<int> percents;
  std::vector<std::string> stages;
  std::string class_chosen;

  ConversionOptions Options() const override { return options; }
  bool ClassListContains(ClassList list, std::string_view name) const override {
    for (const auto& item : lists[static_cast<std::size_t>(list)]) {
      if (item == name) return true;
    }
    return false;
  }
  void AppendToClassList(ClassList list, const std::string& name) override {
    lists[static_cast<std::size_t>(list)].push_back(name);
  }
  std::optional<std::string> AskClassName(const std::string& proposed) override {
    asked.push_back("class name " + proposed);
    return class_answer;
  }
  std::optional<ClassList> AskAddComponent(const std::string& name) override {
    asked.push_back("Do you want to add " + name + " to the default list?");
    // Looked up with find, since operator[] would insert a default answer for a class the test
    // never named.
    auto it = add_answers.find(name);
    return it == add_answers.end() ? std::nullopt : std::optional(it->second);
  }
  bool AskIncludeValue(const std::string& question) override {
    asked.push_back(question);
    return Pop(include_answers);
  }
  bool AskCompanionMissing(const std::string& message) override {
    asked.push_back(message);
    return Pop(companion_answers);
  }
  std::string ChooseCompanionFile() override {
    // Copied before pop_front, which destroys the element that front refers to. With no choice
    // left the name is empty, and ReadCompanion refuses an empty name.
    std::string f = companion_choices.empty() ? std::string() : companion_choices.front();
    if (!companion_choices.empty()) companion_choices.pop_front();
    return f;
  }  // Companion units from files, as the programs read them.
  bool ReadCompanion(const std::string& name,
                     const std::function<bool(std::string_view)>& piece) override {
    // With an error code the file test returns false for a path it cannot examine instead of
    // throwing.
    std::error_code ec;
    if (name.empty() || !std::filesystem::is_regular_file(name, ec)) return false;
    // The whole file goes out as one piece, so the answer of piece, whether to go on, has no use
    // here.
    piece(ReadFile(name));
    return true;
  }

  void Report(const Diagnostic& diagnostic) override {
    // Message and line go to vectors of the same severity, so errors[i] belongs to error_lines[i];
    // whatever is not an Error counts as a warning.
    const bool error = diagnostic.severity == Severity::Error;
    (error ? errors : warnings).push_back(diagnostic.message);
    (error ? error_lines : warning_lines).push_back(diagnostic.line);
  }
  void ClassChosen(const std::string& class_name) override { class_chosen = class_name; }
  void StageChanged(Stage stage) override {
    stages.push_back(stage == Stage::Reading ? "Reading" : "CollectingBinary");
  }
  void Percent(int percent) override { percents.push_back(percent); }

 private:
  static bool Pop(std::deque<bool>& q) {
    if (q.empty()) return false;
    bool b = q.front();
    q.pop_front();
    return b;
  }
};

// Converts `text` (no companion unless given) with `host`.
inline Lines Convert(const Lines& text, ConversionHost& host,
                     std::optional<std::string> companion = std::nullopt,
                     const std::string& source = "C:\\FORMS\\UNIT1.DFM") {
  ConversionInput input;
  input.form_text = text;
  input.source_file_name = source;
  input.companion_file = std::move(companion);
  return ConvertForm(input, host);
}

// The lines of CreateForm1 after the form's "with" line, up to "end;".
inline Lines Body(const Lines& unit) {
  Lines out;
  bool in = false;
  for (const auto& line : unit) {
    // The end is tested first and the start last, so neither line is kept. Only an "end;" without
    // indentation stops the copy: "  end;" of an inner block is kept, as are later "with" lines.
    if (in && line == "end;") break;
    if (in) out.push_back(line);
    if (line.starts_with("  with ") && line.ends_with(" do begin") && !in) in = true;
  }
  return out;
}

}  // namespace lumivex::testing
