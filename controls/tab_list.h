#pragma once
// Tab stops of a list box as text lines: one integer a line, in units of 4 pixels.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/item_text.h"

namespace lumivex {

// The line read as a decimal integer (optional sign, digits only); 0 when it is not one.
std::int32_t TabListValue(std::string_view line);

// The pixel position of a line: 4 times its value, kept to 16 bits.
std::int16_t TabStopPixels(std::string_view line);

// Sets tab_count and tab_pos from the first kMaxTabStops lines.
void ApplyTabList(const std::vector<std::string>& lines, ItemTextSettings& settings);

// Scales the first `count` lines by new_width / last_width, rounding halves to even.
void ScaleTabList(std::vector<std::string>& lines, int count, int last_width, int new_width);

}  // namespace lumivex
