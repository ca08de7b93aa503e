#include "engine/declarations.h"

#include "engine/line_kind.h"
#include "engine/line_text.h"

namespace lumivex {

void Declarations::Find(const TextLines& text, const std::vector<std::size_t>& objects) {
  // Object lines never stand inside a value: list items are quoted, binary
  // lines are digits and collections hold only properties. Their count is
  // known first, so that the map of names never grows by rehashing.
  declared_at_.reserve(objects.size());
  for (const std::size_t i : objects) {
    const std::string_view line = text[i];
    const ObjectKeywordSpan keyword = FindObjectKeyword(line);
    const std::size_t name_at = keyword.pos + keyword.length + 1;
    const std::size_t colon = line.find(':');
    if (colon <= name_at) continue;
    declared_at_.try_emplace(Trimmed(line.substr(name_at, colon - name_at)), static_cast<int>(i));
  }
}

bool Declarations::Has(std::string_view name) const {
  return declared_at_.contains(name);
}

int Declarations::LineOf(std::string_view name) const {
  const auto declared = declared_at_.find(name);
  return declared == declared_at_.end() ? -1 : declared->second;
}

}  // namespace lumivex
