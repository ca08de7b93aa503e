#include "engine/declarations.h"

#include "base/ascii.h"
#include "engine/line_kind.h"
#include "engine/line_text.h"

namespace lumivex {

void Declarations::Find(const TextLines& text) {
  // Object lines never stand inside a value: list items are quoted, binary
  // lines are digits and collections hold only properties.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view line = text[i];
    if (ClassifyLine(line) != LineKind::Object) continue;
    const ObjectKeywordSpan keyword = FindObjectKeyword(line);
    const std::size_t name_at = keyword.pos + keyword.length + 1;
    const std::size_t colon = line.find(':');
    if (colon <= name_at) continue;
    declared_at_.try_emplace(AsciiLowered(TrimBlanks(line.substr(name_at, colon - name_at))),
                             static_cast<int>(i));
  }
}

bool Declarations::Has(std::string_view name) const {
  return declared_at_.count(AsciiLowered(name)) != 0;
}

int Declarations::LineOf(std::string_view name) const {
  const auto declared = declared_at_.find(AsciiLowered(name));
  return declared == declared_at_.end() ? -1 : declared->second;
}

}  // namespace lumivex
