/*
 * Sorts a line of form text by its first "=", its leading keyword or a bare "end", and splits
 * property lines into name and value. The "=" test comes first, so a line that holds one anywhere
 * is a property, even if it begins with a keyword. The functions keep no state between calls. The
 * parts of a PropertyLine are views into the caller's line, so that text must outlive them.
 */
#include "engine/line_kind.h"

namespace lumivex {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

ValueKind ValueKindOf(std::string_view value) {
  // Only a lone bracket opens a multi-line value: "(" gives StringList, while "()" or "(1)" is
  // complete on its line and gives None.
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

// The property line `line` whose first "=" stands at `eq`, taken apart.
void TakeApart(std::string_view line, std::size_t eq, PropertyLine& p) {
  const auto begin = static_cast<std::size_t>(Indentation(line));
  std::size_t end = line.size();
  while (end > begin && IsLineBlank(line[end - 1])) --end;
  p.text = line.substr(begin, end - begin);
  // `eq` counts from the start of the untrimmed line, so it is rebased: in "  Left = 8" it goes
  // from 7 to 5, leaving "Left" and "8".
  p.eq = eq - begin;
  // The text has no blanks at either end: only those around the "=" remain.
  std::size_t name_end = p.eq;
  while (name_end > 0 && IsLineBlank(p.text[name_end - 1])) --name_end;
  std::size_t value_begin = p.eq + 1;
  while (value_begin < p.text.size() && IsLineBlank(p.text[value_begin])) ++value_begin;
  p.name = p.text.substr(0, name_end);
  // With nothing after the "=", value_begin equals the text's size and substr gives an empty view.
  p.value = p.text.substr(value_begin);
  p.opens = ValueKindOf(p.value);
}

// What a line without a "=" is.
LineKind ClassifyOther(std::string_view line) {
  const ObjectKeywordSpan keyword = FindObjectKeyword(line);
  if (keyword.length != 0) {
    // The colon decides: "object A: TB" is an Object, "object A" a Page.
    if (line.find(':') != std::string_view::npos) return LineKind::Object;
    // Only an "object" without a name is a notebook page.
    return keyword.inherited || keyword.is_inline ? LineKind::Other : LineKind::Page;
  }
  const auto indent = static_cast<std::size_t>(Indentation(line));
  return EqualsNoCase(line.substr(indent), "end") ? LineKind::End : LineKind::Other;
}

}  // namespace

LineKind ClassifyLine(std::string_view line) {
  if (line.find('=') != std::string_view::npos) return LineKind::Property;
  return ClassifyOther(line);
}

LineKind ClassifyLine(std::string_view line, PropertyLine& property) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return ClassifyOther(line);
  TakeApart(line, eq, property);
  return LineKind::Property;
}

ObjectKeywordSpan ObjectKeywordAt(std::string_view line, std::size_t indent) {
  const std::string_view rest = line.substr(indent);
  // The space is needed for a match but not counted in the length, so "objects" is no keyword.
  if (StartsWithNoCase(rest, "object ")) return {indent, 6, false, false};
  if (StartsWithNoCase(rest, "inherited ")) return {indent, 9, true, false};
  if (StartsWithNoCase(rest, "inline ")) return {indent, 6, false, true};
  return {};
}

ValueKind OpenedValueKind(std::string_view property_line) {
  const std::size_t eq = property_line.find('=');
  if (eq == std::string_view::npos) return ValueKind::None;
  // Trimming lets "(" followed by a carriage return still count as a lone bracket.
  return ValueKindOf(Trimmed(property_line.substr(eq + 1)));
}

bool ReadPropertyLine(std::string_view line, PropertyLine& p) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  TakeApart(line, eq, p);
  return true;
}

std::optional<PropertyLine> AsPropertyLine(std::string_view line) {
  PropertyLine p;
  if (!ReadPropertyLine(line, p)) return std::nullopt;
  return p;
}

PropertyLine ReadPropertyLine(std::string_view line) {
  PropertyLine p;
  if (!ReadPropertyLine(line, p)) return PropertyLine();
  return p;
}

}  // namespace lumivex
