/*
 * Turns several forms into units on parallel threads and sums up the result as an exit status.
 * RunBatch refuses flags that fit a single form, plans the jobs, creates the output folder and
 * passes the jobs on, largest first. Workers draw positions from a shared atomic counter and push
 * each result onto a queue, which one mutex guards together with the name of the form last
 * started. The calling thread drains that queue into a Tally, and the saved settings, the summary
 * line and the exit status are taken from it once the workers have ended.
 */
#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "cli/host.h"
#include "cli/output.h"
#include "cli/plan.h"
#include "cli/progress.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;

int UsageError(const std::string& message) {
  std::cerr << kProgram << ": " << message
            << "\nRun 'lumivex-convert --help' for more information.\n";
  return kExitUsage;
}

// What a worker hands over for one form. The index is the place in the job list, not in the sorted
// order, so outcomes can be stored by job whatever order they finish in.
struct Finished {
  std::size_t index;
  FormOutcome outcome;
  std::string messages;
  int warnings;
};

// The flags that name a single form's files, or need one.
std::optional<int> RefuseSingleFormFlags(const Flags& flags) {
  // Later steps use the output as a folder, so standard output is ruled out first. Only the first
  // flag that does not fit is reported.
  if (flags.ToStandardOutput()) return UsageError("more than one form needs --output DIR");
  if (flags.unit_name) return UsageError("--unit names the unit of a single form");
  if (flags.companion) return UsageError("--companion names the companion unit of a single form");
  if (flags.text_only) return UsageError("--text takes a single form");
  if (flags.Prompts()) return UsageError("prompt takes a single form");
  return std::nullopt;
}

void CreateFolder(const std::string& folder) {
  std::error_code error;
  fs::create_directories(PathOf(folder), error);
  // The folder itself is tested rather than the error code, so one that already exists counts as
  // success.
  if (!fs::is_directory(PathOf(folder), error)) throw Exception("Cannot create folder " + folder);
}

// The indexes of `jobs`, the largest forms first, so that none is left to run
// alone at the end.
std::vector<std::size_t> LargestFirst(const std::vector<FormJob>& jobs) {
  std::vector<std::size_t> order(jobs.size());
  std::vector<std::uintmax_t> sizes(jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    std::error_code error;
    order[i] = i;
    sizes[i] = fs::file_size(PathOf(jobs[i].form), error);
    // On failure file_size yields the largest possible value, which would put an unreadable form
    // first; zero puts it last.
    if (error) sizes[i] = 0;
  }
  // Sizes 10, 40, 10 give the order 1, 0, 2: equal sizes keep their job order.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
  return order;
}

struct Tally {
  std::vector<FormOutcome> outcomes;  // by job
  int converted = 0, failed = 0, warnings = 0;
};

// Converts the jobs in `order` on workers; the main thread alone writes to
// standard error, the messages of each form together and the bar.
Tally RunOnWorkers(const std::vector<FormJob>& jobs, const std::vector<std::size_t>& order,
                   const Flags& flags, const Settings& settings) {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Finished> finished;
  std::string current;
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // Each increment hands out a position once, so no job runs twice. With 3 jobs and 2 workers
    // the counter ends at 5, as each worker draws one position past the end before it stops.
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
      // Finish comes before the text and the warning count are read for the queue.
      messages.Finish();
      std::lock_guard lock(mutex);
      finished.push_back({i, std::move(outcome), messages.Text(), messages.Warnings()});
      changed.notify_one();
    }
  };
  const int cores = UsableProcessors();
  // Three forms with --jobs 8 start three threads; a job count of zero or less falls back to the
  // processor count.
  const std::size_t worker_count =
      std::min(jobs.size(), static_cast<std::size_t>(flags.jobs > 0 ? flags.jobs : cores));

  ProgressBar bar(std::cerr, static_cast<int>(jobs.size()),
                  !flags.quiet && StandardErrorTakesEscapes(), StandardErrorColumns());
  Tally tally;
  tally.outcomes.resize(jobs.size());
  {
    std::vector<std::jthread> workers;
    for (std::size_t w = 0; w < worker_count; ++w) workers.emplace_back(work);
    std::size_t done = 0;
    while (done < jobs.size()) {
      std::deque<Finished> batch;
      std::string now;
      {
        std::unique_lock lock(mutex);
        // The timeout lets the bar move on to a newly started form even when none has finished, in
        // which case the batch is empty.
        changed.wait_for(lock, std::chrono::milliseconds(200), [&] { return !finished.empty(); });
        // Swapping empties the shared queue at once, so workers are not held up while messages are
        // printed.
        batch.swap(finished);
        now = current;
      }
      for (Finished& f : batch) {
        ++done;
        (f.outcome.converted ? tally.converted : tally.failed) += 1;
        tally.warnings += f.warnings;
        bar.Print(f.messages);
        // The move comes last because the converted flag is read from the same outcome above.
        tally.outcomes[f.index] = std::move(f.outcome);
      }
      bar.Update(static_cast<int>(done), done < jobs.size() ? now : std::string());
    }
  }
  bar.Close();
  return tally;
}

}  // namespace

bool IsBatch(const Flags& flags) {
  std::error_code error;
  if (flags.forms.size() > 1) return true;
  if (flags.forms.size() == 1 && fs::is_directory(PathOf(flags.forms.front()), error)) return true;
  return !flags.forms.empty() && !flags.ToStandardOutput() &&
         fs::is_directory(PathOf(flags.output), error);
}

int RunBatch(const Flags& flags) {
  if (const std::optional<int> status = RefuseSingleFormFlags(flags)) return *status;
  const Settings settings = SettingsInForce(flags);
  // Every output is planned before anything is written.
  const RunPlan plan = PlanRun(flags, true);
  CreateFolder(flags.output);
  const Tally tally = RunOnWorkers(plan.jobs, LargestFirst(plan.jobs), flags, settings);
  // Settings are saved even if some forms failed.
  if (!flags.save_settings.empty()) SaveSettings(flags.save_settings, settings, tally.outcomes);
  if (!flags.quiet) {
    std::cerr << kProgram << ": " << tally.converted << " converted, " << tally.failed
              << " failed, " << tally.warnings << (tally.warnings == 1 ? " warning" : " warnings")
              << '\n';
  }
  // A failed form outweighs warnings in the exit status.
  if (tally.failed > 0) return kExitFailure;
  return WarningsStatus(flags, tally.warnings);
}

}  // namespace lumivex
