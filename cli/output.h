#pragma once
// Where units go: the unit's first line, standard output or a file replaced
// atomically, and the rule that no input is ever written.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_sink.h"

namespace lumivex {

struct FormJob;

// The unit's name: the one given, or the output file's name without its
// extension; none on standard output.
std::optional<std::string> UnitNameOf(const FormJob& job);

// Raises "\"NAME\" is not a valid unit name" for a name that could not compile.
void RefuseInvalidUnitName(const FormJob& job);

// "unit NAME;", or "unit" for a unit on standard output without a name.
std::string UnitLine(const FormJob& job);

// Writes to standard output (`path` empty or "-") or replaces the file.
void WriteOutput(const std::string& path, std::string_view bytes);
// The same for bytes that `produce` hands over in pieces.
void WriteOutput(const std::string& path, const std::function<void(const ByteSink&)>& produce);

// What a file the run reads is to the run.
enum class InputRole { FormFile, CompanionUnit, SettingsFile, TargetTable };
// The role in words: "the form file", "the companion unit", "the settings
// file", "a target table".
const char* InputRoleWords(InputRole role);

// A file the run reads.
struct RunInput {
  std::string path;
  InputRole role;
};

// Raises "the output PATH is ROLE" when `output` is, through any path or
// link, one of `inputs`. Nothing is read or written before this check.
void RefuseOutputOverInput(const std::string& output, const std::vector<RunInput>& inputs);

// Raises "the output PATH is the file --save-settings writes" when `output`
// and `settings` (empty: none) would write the same file, by any path or link,
// whether it is there yet or not.
void RefuseOutputTwice(const std::string& output, const std::string& settings);

}  // namespace lumivex
