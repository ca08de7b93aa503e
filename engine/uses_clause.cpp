// The uses clause, copied from the form's companion unit.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/conversion_run.h"

namespace lumivex {

namespace {

// Splits text into lines at CR LF, LF or CR.
Lines SplitLines(const std::string& text) {
  Lines lines;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(current));
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

bool FileExists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

Lines ReadTextFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) throw EConversionError("Cannot open file " + name);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EConversionError("Cannot read file " + name);
  return SplitLines(text);
}

// Whether the line holds "uses" as a word of its own, in any letter case: not
// part of a longer word such as "causes".
bool HasUsesWord(std::string_view line) {
  for (std::size_t from = 0;;) {
    const std::size_t at = FindNoCase(line.substr(from), "uses");
    if (at == std::string_view::npos) return false;
    const std::size_t begin = from + at, end = begin + 4;
    if ((begin == 0 || !IsIdentifierChar(line[begin - 1])) &&
        (end == line.size() || !IsIdentifierChar(line[end]))) {
      return true;
    }
    from = begin + 1;
  }
}

}  // namespace

void ConversionRun::CopyUsesClause() {
  if (!input_.companion_file) return;
  std::string name = *input_.companion_file;
  Lines unit;
  while (true) {
    if (FileExists(name)) {
      unit = ReadTextFile(name);
      break;  // an empty unit simply has no uses clause
    }
    if (!host_.AskCompanionMissing("File not found: " + name)) return;
    name = host_.ChooseCompanionFile();
  }
  std::size_t first = 0;
  while (first < unit.size() && !HasUsesWord(unit[first])) ++first;
  std::size_t last = first;
  while (last < unit.size() && !ContainsText(unit[last], ";")) ++last;
  if (last >= unit.size()) return;  // no clause, or one that never ends
  for (std::size_t i = first; i <= last; ++i) unit_.Append(unit[i]);
}

}  // namespace lumivex
