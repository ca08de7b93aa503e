/*
 * Turns tab list lines into pixel stops and rescales the lines for a new width. Scaling changes
 * only the lines, so ApplyTabList has to follow it.
 */
#include "controls/tab_list.h"

#include <algorithm>
#include <cmath>

#include "base/number_syntax.h"

namespace lumivex {

std::int32_t TabListValue(std::string_view line) {
  return ParseInt32(line).value_or(0);
}

std::int16_t TabStopPixels(std::string_view line) {
  return static_cast<std::int16_t>(4 * static_cast<std::int64_t>(TabListValue(line)));
}

void ApplyTabList(const std::vector<std::string>& lines, ItemTextSettings& settings) {
  // Entries of tab_pos past tab_count keep their old values, so readers go through Stops().
  settings.tab_count = static_cast<int>(std::min<std::size_t>(lines.size(), kMaxTabStops));
  for (int k = 0; k < settings.tab_count; ++k) {
    settings.tab_pos[static_cast<std::size_t>(k)] =
        TabStopPixels(lines[static_cast<std::size_t>(k)]);
  }
}

void ScaleTabList(std::vector<std::string>& lines, int count, int last_width, int new_width) {
  // The caller has to keep last_width from being zero. From 300 to 450 the ratio is 1.5, and a
  // line "15" becomes 22.5 and is stored as "22".
  const double ratio = static_cast<double>(new_width) / last_width;
  const std::size_t n = std::min(lines.size(), static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t k = 0; k < n; ++k) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double scaled = std::nearbyint(ratio * TabListValue(lines[k]));
    lines[k] = std::to_string(static_cast<long long>(scaled));
  }
}

}  // namespace lumivex
