#pragma once
// The components that the form text declares, found before the walk
// (internal to the engine).

#include <cstddef>
#include <string_view>

#include "base/text_lines.h"
#include "engine/name_map.h"

namespace lumivex {

class Declarations {
 public:
  // Reads the names of every object line of `text` in one pass; the names
  // are kept as views of `text`, which must outlive the declarations.
  void Find(const TextLines& text);
  // The object lines that declare a name.
  std::size_t Count() const { return declared_at_.size(); }
  // Whether a component of `name` (in any letter case) is declared.
  bool Has(std::string_view name) const;
  // The line that declares the component `name` first, or -1.
  int LineOf(std::string_view name) const;

 private:
  NameViewMap<int> declared_at_;  // by name, in any letter case
};

}  // namespace lumivex
