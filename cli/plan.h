#pragma once
// What a run of the converter reads and writes, planned before anything is
// read or written: one job per form and every input, no output over an input.

#include <vector>

#include "cli/flags.h"
#include "cli/host.h"
#include "cli/output.h"

namespace lumivex {

struct RunPlan {
  std::vector<FormJob> jobs;
  std::vector<RunInput> inputs;  // every file the run reads
};

// The plan of the single form of the command line (`batch` false: its unit
// to standard output or -o FILE), or of the forms of a batch (the FORMs and
// the form files of the folders among them, each unit into the output
// folder). Raises, before anything is read, on an output that is an input or
// the file --save-settings writes, on two forms whose units would be one file
// (letter case ignored, as unit names are), on a folder that cannot be read
// and on a batch without forms.
RunPlan PlanRun(const Flags& flags, bool batch);

}  // namespace lumivex
