#pragma once
// The components that the form text declares, found before the walk
// (internal to the engine).

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/text_lines.h"
#include "engine/name_map.h"

namespace lumivex {

class Declarations {
 public:
  // Reads the names that the object lines of `text` declare, given by their
  // indices in order (`objects`: every line that ClassifyLine takes for an
  // object); the names are kept as views of `text`, which must outlive the
  // declarations.
  void Find(const TextLines& text, const std::vector<std::size_t>& objects);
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
