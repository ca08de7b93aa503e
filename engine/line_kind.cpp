#include "engine/line_kind.h"

#include "engine/line_text.h"

namespace lumivex {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// The object keyword at the start of `rest`, the line after its indentation.
ObjectKeywordSpan KeywordAt(std::string_view rest, std::size_t indent) {
  if (rest.empty()) return {};
  // Told apart by their first letter before any comparison: most lines start
  // with none of them.
  switch (AsciiLower(rest[0])) {
    case 'o':
      if (StartsWithNoCase(rest, "object ")) return {indent, 6, false, false};
      break;
    case 'i':
      if (StartsWithNoCase(rest, "inherited ")) return {indent, 9, true, false};
      if (StartsWithNoCase(rest, "inline ")) return {indent, 6, false, true};
      break;
    default:
      break;
  }
  return {};
}

ValueKind ValueKindOf(std::string_view value) {
  if (value.size() != 1) return ValueKind::None;
  switch (value[0]) {
    case '(':
      return ValueKind::StringList;
    case '{':
      return ValueKind::BinaryData;
    case '<':
      return ValueKind::Collection;
    default:
      return ValueKind::None;
  }
}

}  // namespace

LineKind ClassifyLine(std::string_view line) {
  if (line.find('=') != std::string_view::npos) return LineKind::Property;
  const auto indent = static_cast<std::size_t>(Indentation(line));
  const std::string_view rest = line.substr(indent);
  const ObjectKeywordSpan keyword = KeywordAt(rest, indent);
  if (keyword.length != 0) {
    if (line.find(':') != std::string_view::npos) return LineKind::Object;
    // Only an "object" without a name is a notebook page.
    return keyword.inherited || keyword.is_inline ? LineKind::Other : LineKind::Page;
  }
  if (EqualsNoCase(rest, "end")) return LineKind::End;
  return LineKind::Other;
}

ObjectKeywordSpan FindObjectKeyword(std::string_view line) {
  const auto indent = static_cast<std::size_t>(Indentation(line));
  return KeywordAt(line.substr(indent), indent);
}

ValueKind OpenedValueKind(std::string_view property_line) {
  const std::size_t eq = property_line.find('=');
  if (eq == std::string_view::npos) return ValueKind::None;
  return ValueKindOf(Trimmed(property_line.substr(eq + 1)));
}

PropertyLine ReadPropertyLine(std::string_view line) {
  PropertyLine p;
  p.text = Trimmed(line);
  p.eq = p.text.find('=');
  p.name = Trimmed(p.text.substr(0, p.eq));
  p.value = Trimmed(p.text.substr(p.eq + 1));
  p.opens = ValueKindOf(p.value);
  return p;
}

}  // namespace lumivex
