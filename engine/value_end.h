#pragma once
// Where a multi-line value of the form text closes (internal to the engine).

#include <unordered_map>
#include <vector>

#include "base/text_lines.h"
#include "engine/line_kind.h"

namespace lumivex {

// Each line is scanned once, whatever the nesting: the ends of collections
// inside a scanned value are kept for when they are asked for.
class ValueEnds {
 public:
  explicit ValueEnds(const TextLines& text) : text_(text) {}

  // The last line of the multi-line value of `kind` opened at `first_line`;
  // raises EConversionError when it never closes.
  int End(int first_line, ValueKind kind);

 private:
  const TextLines& text_;
  // The end line of each collection found inside a scanned one, by opening line.
  std::vector<int> collection_ends_;
  // The end line of each binary value found so far, by opening line: a long
  // value is scanned once, however often its end is asked for.
  std::unordered_map<int, int> binary_ends_;
};

}  // namespace lumivex
