/*
 * Finds the line that closes a multi-line value, scanning forward from the line that opens it. A
 * string list or binary value ends at the first line whose last character is its bracket, while a
 * collection may nest all three kinds, so its scan keeps a stack of open collections and calls End
 * again for the other two. Ends already found are remembered by line index, so the text must not
 * change between calls.
 */
#include "engine/value_end.h"

#include <string>

#include "engine/conversion_input.h"

namespace lumivex {

int ValueEnds::End(int first_line, ValueKind kind) {
  const auto never_closed = [](int line) {
    return EConversionError("The value opened in line " + std::to_string(line + 1) +
                            " is never closed.");
  };
  const int line_count = static_cast<int>(text_.size());
  const auto line_at = [this](int i) { return text_[static_cast<std::size_t>(i)]; };
  if (kind == ValueKind::BinaryData) {
    if (const auto known = binary_ends_.find(first_line); known != binary_ends_.end()) {
      return known->second;
    }
  }
  if (kind != ValueKind::Collection) {
    const char closing = kind == ValueKind::StringList ? ')' : '}';
    for (int i = first_line + 1; i < line_count; ++i) {
      const std::string_view line = line_at(i);
      if (!line.empty() && line.back() == closing) {
        if (kind == ValueKind::BinaryData) binary_ends_.emplace(first_line, i);
        return i;
      }
    }
    throw never_closed(first_line);
  }
  if (collection_ends_.empty()) collection_ends_.assign(text_.size(), -1);
  if (const int known = collection_ends_[static_cast<std::size_t>(first_line)]; known >= 0) {
    return known;
  }
  // Closed by the first line outside nested values that ends with ">"; the
  // collections inside are closed on the way.
  std::vector<int> open{first_line};
  for (int i = first_line + 1; i < line_count; ++i) {
    const std::string_view line = line_at(i);
    if (ClassifyLine(line) == LineKind::Property) {
      if (const ValueKind nested = OpenedValueKind(line); nested == ValueKind::Collection) {
        const int known = collection_ends_[static_cast<std::size_t>(i)];
        if (known >= 0) {
          // Lands on the nested closing line; the loop's ++i then steps past it, so its ">" cannot
          // close the outer collection.
          i = known;
        } else {
          open.push_back(i);
        }
      } else if (nested != ValueKind::None) {
        i = End(i, nested);  // a string list or binary value: no deeper
      }
    } else if (!line.empty() && line.back() == '>') {
      collection_ends_[static_cast<std::size_t>(open.back())] = i;
      open.pop_back();
      if (open.empty()) return i;
    }
  }
  // Names the innermost collection still open, which may lie below first_line.
  throw never_closed(open.back());
}

}  // namespace lumivex
