// Any bytes, read as a settings file, give options and lists or the reader's
// one error for a short file; what is then written reads back to the same
// state and is written again byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings.h"

namespace {

struct State {
  lumivex::ConversionOptions options;
  lumivex::ClassLists lists;
  bool operator==(const State&) const = default;
};

// The reader's path from file bytes to state, without the file.
bool Read(std::string_view bytes, State& state) {
  const std::vector<std::string> lines =
      lumivex::SplitSettingsLines(lumivex::ScrambleStream(lumivex::kSettingsKey, bytes));
  try {
    lumivex::ApplySettingsLines(lines, state.options, state.lists);
  } catch (const lumivex::ESettingsError& e) {
    // Only a file of fewer than six lines fails, and it leaves the lists empty.
    if (e.Message() != "List index out of bounds" || lines.size() >= 6) __builtin_trap();
    for (const lumivex::ClassList list : lumivex::kClassLists) {
      if (!state.lists[list].empty()) __builtin_trap();
    }
    return false;
  }
  for (const std::string& line : lines) {
    if (line.size() > 255) __builtin_trap();
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  State first;
  if (!Read(std::string_view(reinterpret_cast<const char*>(data), size), first)) return 0;
  const std::string text = lumivex::SettingsText(first.options, first.lists);
  State second;
  if (!Read(lumivex::ScrambleStream(lumivex::kSettingsKey, text), second)) __builtin_trap();
  if (!(second == first)) __builtin_trap();
  if (lumivex::SettingsText(second.options, second.lists) != text) __builtin_trap();
  return 0;
}
