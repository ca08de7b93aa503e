// lumivex-convert: converts form files into units from the command line.

#include <iostream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/flags.h"
#include "cli/host.h"
#include "cli/output.h"
#include "cli/plan.h"
#include "platform/atomic_file.h"
#include "platform/process.h"
#include "shell/settings.h"

namespace lumivex {
namespace {

// More warnings than this end with their count.
constexpr int kWarningsCounted = 10;

int ShowSettings(const std::string& path, bool quiet) {
  std::vector<SettingsRemark> remarks;
  const std::vector<std::string> lines = ReadSettingsLines(
      path, [&remarks](const SettingsRemark& remark) { remarks.push_back(remark); });
  // As --settings: what is no settings file from its first lines on is only that.
  if (BeginsSettingsText(lines)) {
    for (const SettingsRemark& remark : remarks) WarnOfSettings(path, quiet)(remark);
  }
  if (!IsSettingsText(lines)) throw Exception(path + " is not a settings file");
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  std::cout << text << std::flush;
  return kExitSuccess;
}

// One form: to standard output or -o FILE.
int RunSingle(const Flags& flags) {
  // No input is written: checked before anything is read.
  const RunPlan plan = PlanRun(flags, false);
  const FormJob& job = plan.jobs.front();
  const Settings settings = SettingsInForce(flags);
  FormMessages messages(job.form, &std::cerr, flags);
  const FormOutcome outcome = ConvertFormFile(job, flags, settings, messages);
  messages.Finish();
  if (messages.Warnings() > kWarningsCounted && !flags.quiet) {
    std::cerr << job.form << ": " << messages.Warnings() << " warnings\n";
  }
  if (!outcome.converted) return kExitFailure;
  if (!flags.save_settings.empty()) SaveSettings(flags.save_settings, settings, {outcome});
  return WarningsStatus(flags, messages.Warnings());
}

int Run(const Flags& flags) {
  if (!flags.show_settings.empty()) return ShowSettings(flags.show_settings, flags.quiet);
  if (flags.forms.empty()) {
    const Settings settings = SettingsInForce(flags);
    WriteSettings(flags.save_settings, settings.options, settings.lists);
    return kExitSuccess;
  }
  return IsBatch(flags) ? RunBatch(flags) : RunSingle(flags);
}

}  // namespace
}  // namespace lumivex

int main(int argc, char** argv) {
  lumivex::SetUpCommandLineProcess();
  lumivex::RemoveTemporaryFilesOnSignals();
  lumivex::Flags flags;
  if (const auto status = lumivex::ParseFlags(argc, argv, flags)) return *status;
  try {
    return lumivex::Run(flags);
  } catch (const std::exception& e) {
    std::cerr << lumivex::kProgram << ": " << e.what() << '\n';
    return lumivex::kExitFailure;
  }
}
