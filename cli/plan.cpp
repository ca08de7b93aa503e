/*
 * Turns the flags into the jobs and inputs of a run and refuses outputs that would overwrite
 * something the run reads or writes. PlanRun takes its jobs from SingleJob or BatchJobs, gathers
 * their forms, companions and the target tables as inputs, and then checks the outputs against
 * them. The order of these steps matters, because a check sees only the inputs added before it.
 */
#include "cli/plan.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "base/ascii.h"
#include "engine/companion_file.h"
#include "platform/paths.h"
#include "shell/form_files.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;

FormJob SingleJob(const Flags& flags) {
  FormJob job;
  job.form = flags.forms.front();
  // A form on standard input has only the companion it is given.
  if (!flags.no_companion && !flags.text_only) {
    job.companion = job.form == kStandardInputName
                        ? flags.companion
                        : flags.companion.value_or(CompanionFileName(job.form));
  }
  job.output = flags.output;
  job.unit_name = flags.unit_name;
  return job;
}

std::vector<FormJob> BatchJobs(const Flags& flags) {
  std::vector<FoundForm> found;
  for (const std::string& argument : flags.forms) FindForms(argument, flags.recursive, found);
  if (found.empty()) throw Exception("no form files in " + flags.forms.front());
  std::vector<FormJob> jobs;
  std::map<std::string, std::size_t> by_output;  // letter case ignored, as unit names are
  for (const FoundForm& form : found) {
    FormJob job;
    job.form = form.path;
    if (!flags.no_companion) job.companion = CompanionFileName(form.path);
    fs::path output = PathOf(flags.output);
    if (flags.tree) output /= form.folder;
    output /= PathOf(NameOf(PathOf(form.path).stem()) + ".pas");
    job.output = NameOf(output.lexically_normal());
    // jobs.size() is the index this job is about to get, so a clash can name the earlier form.
    // Without the tree flag, forms named Main and main in two folders clash, since both keys end
    // in main.pas.
    const auto [clash, fresh] = by_output.emplace(AsciiLowered(job.output), jobs.size());
    if (!fresh) {
      throw Exception(jobs[clash->second].form + " and " + job.form + " would both be written to " +
                      job.output);
    }
    jobs.push_back(std::move(job));
  }
  return jobs;
}

}  // namespace

RunPlan PlanRun(const Flags& flags, bool batch) {
  RunPlan plan;
  if (batch) {
    plan.jobs = BatchJobs(flags);
  } else {
    plan.jobs.push_back(SingleJob(flags));
  }
  for (const FormJob& job : plan.jobs) {
    if (job.form != kStandardInputName) plan.inputs.push_back({job.form, InputRole::FormFile});
    if (job.companion) plan.inputs.push_back({*job.companion, InputRole::CompanionUnit});
  }
  for (const std::string& table : flags.target_tables) {
    plan.inputs.push_back({table, InputRole::TargetTable});
  }
  // No input is written; the settings file --save-settings writes may be the
  // one --settings reads.
  RefuseOutputOverInput(flags.save_settings, plan.inputs);
  // Added only after the check of the save path, which may therefore equal it, but before the unit
  // outputs are checked, which may not.
  if (!flags.settings.empty()) plan.inputs.push_back({flags.settings, InputRole::SettingsFile});
  for (const FormJob& job : plan.jobs) {
    RefuseOutputOverInput(job.output, plan.inputs);
    RefuseOutputTwice(job.output, flags.save_settings);
  }
  return plan;
}

}  // namespace lumivex
