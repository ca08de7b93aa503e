/*
 * Settles the name on a unit's first line, writes the unit's bytes to standard output or to a
 * file, and refuses outputs that would overwrite files of the same run. An empty path or "-" means
 * standard output throughout, so the checks on outputs pass it and no name is derived from it. The
 * Refuse functions report by raising, so they protect a file only when called before WriteOutput.
 */
#include "cli/output.h"

#include <cerrno>
#include <iostream>

#include "cli/host.h"
#include "engine/unit_name.h"
#include "platform/atomic_file.h"
#include "platform/file_identity.h"
#include "platform/paths.h"

namespace lumivex {

std::optional<std::string> UnitNameOf(const FormJob& job) {
  if (job.unit_name) return job.unit_name;
  if (job.output.empty() || job.output == "-") return std::nullopt;
  return UnitNameFromFileName(FileNameOf(job.output));
}

void RefuseInvalidUnitName(const FormJob& job) {
  const std::optional<std::string> name = UnitNameOf(job);
  if (name && !IsPascalUnitName(*name)) {
    throw Exception("\"" + *name + "\" is not a valid unit name");
  }
}

std::string UnitLine(const FormJob& job) {
  const std::optional<std::string> name = UnitNameOf(job);
  return name ? "unit " + *name + ";" : "unit";
}

void WriteOutput(const std::string& path, std::string_view bytes) {
  WriteOutput(path, [bytes](const ByteSink& sink) { sink(bytes); });
}

void WriteOutput(const std::string& path, const std::function<void(const ByteSink&)>& produce) {
  if (path.empty() || path == "-") {
    int failure = 0;  // the errno of the write that failed
    const auto note_failure = [&failure] {
      if (!std::cout && failure == 0) failure = errno != 0 ? errno : EIO;
    };
    // A stale errno from earlier work would otherwise be reported as this write's error; a failure
    // that sets none is recorded as EIO.
    errno = 0;
    produce([&](std::string_view piece) {
      // After a failed write the remaining pieces are dropped, yet produce still runs to its end.
      if (!std::cout) return;
      std::cout.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      note_failure();
    });
    // Buffered bytes may fail only now, so the stream is checked once more.
    std::cout << std::flush;
    note_failure();
    if (failure == EFBIG) {
      throw Exception("Cannot write to standard output: the file size limit was reached");
    }
    if (failure != 0) throw Exception("Cannot write to standard output");
  } else {
    WriteFileAtomically(path, produce);
  }
}

const char* InputRoleWords(InputRole role) {
  switch (role) {
    case InputRole::FormFile:
      return "the form file";
    case InputRole::CompanionUnit:
      return "the companion unit";
    case InputRole::SettingsFile:
      return "the settings file";
    case InputRole::TargetTable:
      return "a target table";
  }
  return "an input";
}

void RefuseOutputOverInput(const std::string& output, const std::vector<RunInput>& inputs) {
  if (output.empty() || output == "-") return;
  const auto target = IdentityOf(output);
  // An output without an identity is accepted, as there is nothing to compare the inputs with.
  if (!target) return;
  for (const RunInput& input : inputs) {
    if (IdentityOf(input.path) == target) {
      throw Exception("the output " + output + " is " + InputRoleWords(input.role));
    }
  }
}

void RefuseOutputTwice(const std::string& output, const std::string& settings) {
  if (output.empty() || output == "-" || settings.empty()) return;
  if (WriteTheSameFile(output, settings)) {
    throw Exception("the output " + output + " is the file --save-settings writes");
  }
}

}  // namespace lumivex
