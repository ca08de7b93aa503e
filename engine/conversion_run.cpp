// The run itself: its start, its diagnostics and failures (a name that may
// not be copied among them), and the last check of the unit before it is
// handed out.

#include "engine/conversion_run.h"

#include <span>

#include "engine/statement_check.h"
#include "engine/value_rules.h"

namespace lumivex {

// Only references to the input and the host are kept, so both must outlive the run.
ConversionRun::ConversionRun(const ConversionInput& input, ConversionHost& host)
    : text_(input.form_text), input_(input), host_(host) {}

void ConversionRun::Warn(int line, std::string message) {
  host_.Report({Severity::Warning, line, std::move(message), {}});
}

void ConversionRun::WarnAncestor(int line, const std::string& inherited) {
  if (ancestor_warned_) return;
  ancestor_warned_ = true;
  Warn(line, inherited +
                 " is inherited: this form inherits from another form, and components of the "
                 "ancestor form that it does not mention are not created.");
}

void ConversionRun::Fail(const std::string& message) const {
  throw EConversionError(message);
}

void ConversionRun::Fail(int line, const std::string& message) const {
  throw EConversionError(message, line);
}

void ConversionRun::CheckName(int line, std::string_view what, std::string_view name,
                              bool dotted) const {
  const char* fault = NameFault(name, dotted);
  if (fault == nullptr) return;
  // A faulty name may be very long, so the message quotes at most its first 80 bytes.
  const std::string shown =
      name.size() > 80 ? std::string(name.substr(0, 80)) + "..." : std::string(name);
  Fail(line, "'" + shown + "' " + fault + std::string(what) + ".");
}

void ConversionRun::CheckFormText() {
  std::vector<std::size_t> objects;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    const std::string_view line = text_[i];
    const std::string_view text = Trimmed(line);
    if (const char* fault = UnsafeText(text)) {
      Fail(static_cast<int>(i), std::string("This line ") + fault + ".");
    }
    // An object line starts with the first two letters of its keyword.
    const auto starts = [&text](unsigned char a, unsigned char b) {
      return text.size() >= 2 && AsciiLower(text[0]) == a && AsciiLower(text[1]) == b;
    };
    // The two letters are a cheap filter: a property such as Interval passes it too, so
    // ClassifyLine still decides.
    if ((starts('o', 'b') || starts('i', 'n')) && ClassifyLine(line) == LineKind::Object) {
      objects.push_back(i);
    }
  }
  // The indices were gathered in ascending order, so when a name repeats, its first line is the
  // one recorded.
  declarations_.Find(text_, objects);
}

void ConversionRun::CheckUnit() const {
  // Once lines have left memory, the tail check has already been given them and Finish completes
  // its work; otherwise the whole unit is checked in one go.
  const std::optional<StatementFault> fault =
      tail_check_ ? tail_check_->Finish(unit_, text_) : FindStatementFault(unit_, text_);
  if (!fault) return;
  // A fault in lines copied from the companion unit is put down to that file; any other counts as
  // an internal error of the converter.
  if (fault->origin == kCompanionOrigin) {
    throw EConversionError("The uses clause of the companion unit " + fault->reason + " (" +
                           fault->text + "); nothing was converted.");
  }
  // Origins below zero name no form line, so they become -1 and the message gets no line prefix.
  throw EUnitCheckError("Internal error: the unit's line " + std::to_string(fault->unit_line + 1) +
                            " (" + fault->text + ") " + fault->reason + "; nothing was written.",
                        fault->origin >= 0 ? fault->origin : -1);
}

UnitText ConversionRun::Run() {
  target_ = host_.Target();
  CheckFormText();
  // The unit's statements take about the form text's size.
  unit_.Reserve(text_.Bytes() + text_.Bytes() / 4);
  unit_.SpillTail([this] { return host_.OpenUnitStore(); },
                  [this](const TextLines& lines, std::span<const std::int32_t> origins) {
                    // The first batch to leave creates the check, which takes its starting depth
                    // from the unit as it stands then.
                    if (!tail_check_) {
                      tail_check_ = std::make_unique<TailCheck>(TailCheck::DepthBefore(unit_));
                    }
                    tail_check_->Lines(lines, origins);
                  },
                  kTailStoreStart, kTailStoreHold);
  BuildUnit();
  unit_.EndSpill();
  CheckUnit();
  // Reached only when CheckUnit did not throw. The unit is moved out, so a run object serves for
  // one call.
  return std::move(unit_);
}

}  // namespace lumivex
