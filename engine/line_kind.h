#pragma once
// What a line of the form text is, as the walker sees it.

#include <cstddef>
#include <string_view>

namespace lumivex {

// Kinds of multi-line values, as handed to TranslateValueBlock.
enum ValueKind : int { kStringList = 1, kBinaryData = 2, kCollection = 3 };

enum class LineKind { Property, Object, Page, End, Other };
LineKind ClassifyLine(std::string_view line);

// Where an object line's keyword ("object", "inherited" or "inline", in any
// letter case) starts, and its length; length 0 when there is none.
struct ObjectKeywordSpan {
  std::size_t pos = 0, length = 0;
  bool inherited = false, is_inline = false;
};
ObjectKeywordSpan FindObjectKeyword(std::string_view line);

// The value kind that a property line opens (kStringList for "(", kBinaryData
// for "{", kCollection for "<"), or 0 when its value stands on the line itself.
int OpenedValueKind(std::string_view property_line);

}  // namespace lumivex
