#include "cli/output.h"

#include <filesystem>
#include <iostream>

#include "cli/host.h"
#include "platform/atomic_file.h"
#include "platform/file_identity.h"

namespace lumivex {

std::string JoinLines(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string UnitName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  if (name.size() >= 4) name.resize(name.size() - 4);
  return name;
}

std::string UnitLine(const FormJob& job) {
  if (job.unit_name) return "unit " + *job.unit_name + ";";
  if (job.output.empty() || job.output == "-") return "unit";
  return "unit " + UnitName(job.output) + ";";
}

void WriteOutput(const std::string& path, const std::string& bytes) {
  if (path.empty() || path == "-") {
    std::cout << bytes << std::flush;
    if (!std::cout) throw Exception("Cannot write to standard output");
  } else {
    WriteFileAtomically(path, bytes);
  }
}

void RefuseOutputOverInput(const std::string& output, const std::vector<RunInput>& inputs) {
  if (output.empty() || output == "-") return;
  const auto target = IdentityOf(output);
  if (!target) return;
  for (const RunInput& input : inputs) {
    if (IdentityOf(input.path) == target) {
      throw Exception("the output " + output + " is " + input.role);
    }
  }
}

}  // namespace lumivex
