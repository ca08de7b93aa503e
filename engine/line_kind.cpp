#include "engine/line_kind.h"

#include <string>
#include <tuple>

#include "engine/line_text.h"

namespace lumivex {

LineKind ClassifyLine(std::string_view line) {
  if (ContainsText(line, "=")) return LineKind::Property;
  const ObjectKeywordSpan keyword = FindObjectKeyword(line);
  if (keyword.length != 0) {
    if (ContainsText(line, ":")) return LineKind::Object;
    // Only an "object" without a name is a notebook page.
    return keyword.inherited || keyword.is_inline ? LineKind::Other : LineKind::Page;
  }
  const std::string_view rest = line.substr(static_cast<std::size_t>(Indentation(line)));
  if (EqualsNoCase(rest, "end")) return LineKind::End;
  return LineKind::Other;
}

ObjectKeywordSpan FindObjectKeyword(std::string_view line) {
  const std::size_t indent = static_cast<std::size_t>(Indentation(line));
  const std::string_view rest = line.substr(indent);
  for (const auto& [word, inherited, is_inline] :
       {std::tuple{std::string_view("object "), false, false},
        std::tuple{std::string_view("inherited "), true, false},
        std::tuple{std::string_view("inline "), false, true}}) {
    if (EqualsNoCase(rest.substr(0, word.size()), word)) {
      return {indent, word.size() - 1, inherited, is_inline};
    }
  }
  return {};
}

ValueKind OpenedValueKind(std::string_view property_line) {
  const std::size_t eq = property_line.find('=');
  if (eq == std::string_view::npos) return ValueKind::None;
  const std::string_view value = Trimmed(property_line.substr(eq + 1));
  if (value == "(") return ValueKind::StringList;
  if (value == "{") return ValueKind::BinaryData;
  if (value == "<") return ValueKind::Collection;
  return ValueKind::None;
}

}  // namespace lumivex
