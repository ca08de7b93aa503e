#pragma once
// The components that the form text declares, found before the walk
// (internal to the engine).

#include <string>
#include <string_view>
#include <unordered_map>

#include "base/text_lines.h"

namespace lumivex {

class Declarations {
 public:
  // Reads the names of every object line of `text` in one pass.
  void Find(const TextLines& text);
  // Whether a component of `name` (in any letter case) is declared.
  bool Has(std::string_view name) const;
  // The line that declares the component `name` first, or -1.
  int LineOf(std::string_view name) const;

 private:
  std::unordered_map<std::string, int> declared_at_;  // by lower-case name
};

}  // namespace lumivex
