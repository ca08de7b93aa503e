#pragma once
// What a line of the form text is, as the walker sees it.

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/line_text.h"

namespace lumivex {

// What the value of a property line is: on the line itself (None), or the
// multi-line value that it opens.
enum class ValueKind { None, StringList, BinaryData, Collection };

enum class LineKind { Property, Object, Page, End, Other };
LineKind ClassifyLine(std::string_view line);

// Where an object line's keyword ("object", "inherited" or "inline", in any
// letter case) starts, and its length; length 0 when there is none.
struct ObjectKeywordSpan {
  std::size_t pos = 0, length = 0;
  bool inherited = false, is_inline = false;
};
// The keyword at `indent`, where the line's first letter may begin one.
ObjectKeywordSpan ObjectKeywordAt(std::string_view line, std::size_t indent);
inline ObjectKeywordSpan FindObjectKeyword(std::string_view line) {
  const auto indent = static_cast<std::size_t>(Indentation(line));
  // Most lines are told apart by their first letter.
  if (indent == line.size()) return {};
  const unsigned char first = AsciiLower(line[indent]);
  if (first != 'o' && first != 'i') return {};
  return ObjectKeywordAt(line, indent);
}

// The value kind that a property line opens (StringList for "(", BinaryData
// for "{", Collection for "<"), or None when its value stands on the line itself.
ValueKind OpenedValueKind(std::string_view property_line);

// A property line taken apart at its first "=": NAME = VALUE.
struct PropertyLine {
  std::string_view text;   // the line without the blanks that begin and end it
  std::size_t eq = 0;      // where the "=" stands in `text`
  std::string_view name;   // before the "=", without blanks
  std::string_view value;  // after it, without blanks
  ValueKind opens = ValueKind::None;
};
// `line` holds a "=" (ClassifyLine found a property).
PropertyLine ReadPropertyLine(std::string_view line);
// The line taken apart when it is a property line, else nullopt.
std::optional<PropertyLine> AsPropertyLine(std::string_view line);
// The same into `into`, and whether `line` is a property line (when it is
// not, `into` holds nothing of use).
bool ReadPropertyLine(std::string_view line, PropertyLine& into);
// ClassifyLine, with a property line taken apart into `property` as
// ReadPropertyLine does (for other lines it holds nothing of use): the "=" is
// found once.
LineKind ClassifyLine(std::string_view line, PropertyLine& property);

}  // namespace lumivex
