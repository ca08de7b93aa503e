#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "base/ascii.h"
#include "cli/host.h"
#include "cli/output.h"
#include "cli/progress.h"
#include "engine/companion_file.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "shell/settings.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;

int UsageError(const std::string& message) {
  std::cerr << kProgram << ": " << message
            << "\nRun 'lumivex-convert --help' for more information.\n";
  return kExitUsage;
}

bool IsFormFileName(const fs::path& path) {
  const std::string extension = NameOf(path.extension());
  return EqualsNoCase(extension, ".dfm") || EqualsNoCase(extension, ".lfm");
}

struct FoundForm {
  std::string path;
  fs::path folder;  // under the output folder, with --tree
};

// The forms of one FORM argument: the file itself, or the form files of the
// folder (and of its folders, when recursive) in the order of their names.
void FindForms(const std::string& argument, bool recursive, std::vector<FoundForm>& found) {
  std::error_code error;
  if (!fs::is_directory(PathOf(argument), error)) {
    found.push_back({argument, fs::path()});
    return;
  }
  std::vector<fs::path> paths;
  const auto take = [&](const fs::directory_entry& entry) {
    std::error_code type_error;
    if (entry.is_regular_file(type_error) && IsFormFileName(entry.path())) {
      paths.push_back(entry.path());
    }
  };
  if (recursive) {
    for (fs::recursive_directory_iterator it(PathOf(argument), error), end; !error && it != end;
         it.increment(error)) {
      take(*it);
    }
  } else {
    for (fs::directory_iterator it(PathOf(argument), error), end; !error && it != end;
         it.increment(error)) {
      take(*it);
    }
  }
  if (error) throw Exception("Cannot open folder " + argument);
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths) {
    found.push_back({NameOf(path), path.parent_path().lexically_relative(PathOf(argument))});
  }
}

struct Finished {
  std::size_t index;
  FormOutcome outcome;
  std::string messages;
  int warnings;
};

}  // namespace

bool IsBatch(const Flags& flags) {
  std::error_code error;
  if (flags.forms.size() > 1) return true;
  if (flags.forms.size() == 1 && fs::is_directory(PathOf(flags.forms.front()), error)) return true;
  return !flags.forms.empty() && !flags.ToStandardOutput() &&
         fs::is_directory(PathOf(flags.output), error);
}

int RunBatch(const Flags& flags) {
  if (flags.ToStandardOutput()) return UsageError("more than one form needs --output DIR");
  if (flags.unit_name) return UsageError("--unit names the unit of a single form");
  if (flags.companion) return UsageError("--companion names the companion unit of a single form");
  if (flags.text_only) return UsageError("--text takes a single form");
  if (flags.Prompts()) return UsageError("prompt takes a single form");

  const Settings settings = SettingsInForce(flags);

  std::vector<FoundForm> found;
  for (const std::string& argument : flags.forms) FindForms(argument, flags.recursive, found);
  if (found.empty()) throw Exception("no form files in " + flags.forms.front());

  // Plan every output before anything is written.
  std::vector<FormJob> jobs;
  std::vector<RunInput> inputs;
  std::map<std::string, std::size_t> by_output;  // letter case ignored, as unit names are
  for (const FoundForm& form : found) {
    FormJob job;
    job.form = form.path;
    if (!flags.no_companion) job.companion = CompanionFileName(form.path);
    fs::path output = PathOf(flags.output);
    if (flags.tree) output /= form.folder;
    output /= PathOf(NameOf(PathOf(form.path).stem()) + ".pas");
    job.output = NameOf(output.lexically_normal());
    const auto [clash, fresh] = by_output.emplace(AsciiLowered(job.output), jobs.size());
    if (!fresh) {
      throw Exception(jobs[clash->second].form + " and " + job.form + " would both be written to " +
                      job.output);
    }
    inputs.push_back({job.form, "the form file"});
    if (job.companion) inputs.push_back({*job.companion, "the companion unit"});
    jobs.push_back(std::move(job));
  }
  if (!flags.settings.empty()) inputs.push_back({flags.settings, "the settings file"});
  for (const FormJob& job : jobs) RefuseOutputOverInput(job.output, inputs);
  if (!flags.save_settings.empty()) {
    std::vector<RunInput> forms_only(inputs.begin(), inputs.end());
    std::erase_if(forms_only,
                  [](const RunInput& input) { return input.role == "the settings file"; });
    RefuseOutputOverInput(flags.save_settings, forms_only);
    for (const FormJob& job : jobs) RefuseOutputTwice(job.output, flags.save_settings);
  }
  {
    std::error_code error;
    fs::create_directories(PathOf(flags.output), error);
    if (!fs::is_directory(PathOf(flags.output), error)) {
      throw Exception("Cannot create folder " + flags.output);
    }
  }

  // The largest forms first, so that none is left to run alone at the end.
  std::vector<std::size_t> order(jobs.size());
  std::vector<std::uintmax_t> sizes(jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    std::error_code error;
    order[i] = i;
    sizes[i] = fs::file_size(PathOf(jobs[i].form), error);
    if (error) sizes[i] = 0;
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });

  // Workers take the next form; the main thread alone writes to standard error.
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Finished> finished;
  std::string current;
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t k = next++; k < jobs.size(); k = next++) {
      const std::size_t i = order[k];
      {
        std::lock_guard lock(mutex);
        current = jobs[i].form;
      }
      FormMessages messages(jobs[i].form, nullptr, flags);
      FormOutcome outcome;
      const fs::path folder = PathOf(jobs[i].output).parent_path();
      std::error_code error;
      fs::create_directories(folder, error);
      if (!fs::is_directory(folder, error)) {
        messages.Failure(Exception("Cannot create folder " + NameOf(folder)), -1);
      } else {
        outcome = ConvertFormFile(jobs[i], flags, settings, messages);
      }
      messages.Finish();
      std::lock_guard lock(mutex);
      finished.push_back({i, std::move(outcome), messages.Text(), messages.Warnings()});
      changed.notify_one();
    }
  };
  const int cores = UsableProcessors();
  const std::size_t worker_count =
      std::min(jobs.size(), static_cast<std::size_t>(flags.jobs > 0 ? flags.jobs : cores));

  ProgressBar bar(std::cerr, static_cast<int>(jobs.size()),
                  !flags.quiet && StandardErrorTakesEscapes(), StandardErrorColumns());
  std::vector<FormOutcome> outcomes(jobs.size());
  int converted = 0, failed = 0, warnings = 0;
  {
    std::vector<std::jthread> workers;
    for (std::size_t w = 0; w < worker_count; ++w) workers.emplace_back(work);
    std::size_t done = 0;
    while (done < jobs.size()) {
      std::deque<Finished> batch;
      std::string now;
      {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::milliseconds(200), [&] { return !finished.empty(); });
        batch.swap(finished);
        now = current;
      }
      for (Finished& f : batch) {
        ++done;
        (f.outcome.converted ? converted : failed) += 1;
        warnings += f.warnings;
        bar.Print(f.messages);
        outcomes[f.index] = std::move(f.outcome);
      }
      bar.Update(static_cast<int>(done), done < jobs.size() ? now : std::string());
    }
  }
  bar.Close();

  if (!flags.save_settings.empty()) {
    // The lists in force, with the classes the runs added in the order of the forms.
    ClassLists lists = settings.lists;
    for (const FormOutcome& outcome : outcomes) {
      for (const auto& [list, name] : outcome.appended) {
        if (!lists.Contains(list, name)) lists.Append(list, name);
      }
    }
    WriteSettings(flags.save_settings, settings.options, lists);
  }
  if (!flags.quiet) {
    std::cerr << kProgram << ": " << converted << " converted, " << failed << " failed, "
              << warnings << (warnings == 1 ? " warning" : " warnings") << '\n';
  }
  if (failed > 0) return kExitFailure;
  return WarningsStatus(flags, warnings);
}

}  // namespace lumivex
