#include "engine/convert.h"

#include "engine/conversion_run.h"

namespace lumivex {

Lines ConvertForm(const ConversionInput& input, ConversionHost& host) {
  return ConvertFormUnit(input, host).Lines();
}

UnitText ConvertFormUnit(const ConversionInput& input, ConversionHost& host) {
  ConversionRun run(input, host);
  return run.Run();
}

ConversionRun::ConversionRun(const ConversionInput& input, ConversionHost& host)
    : text_(input.form_text), input_(input), host_(host) {}

void ConversionRun::Warn(int line, std::string message) {
  host_.Report({Severity::Warning, line, std::move(message), {}});
}

void ConversionRun::WarnAncestor(int line) {
  if (ancestor_warned_) return;
  ancestor_warned_ = true;
  Warn(line,
       "This form inherits from another form: components of the ancestor form that it "
       "does not mention are not created.");
}

void ConversionRun::Fail(const std::string& message) const {
  throw EConversionError(message);
}

UnitText ConversionRun::Run() {
  TabOrderList.Clear();
  CheckFormText();
  TabOrderNames.clear();
  // The unit's statements take about the form text's size.
  unit_.Reserve(text_.Bytes() + text_.Bytes() / 4);
  BuildUnit();
  return std::move(unit_);
}

}  // namespace lumivex
