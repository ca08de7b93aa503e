#pragma once
// Inline codes of list item texts: marker removal, style and colour codes, tab expansion,
// column clipping and the width of a text as drawn. Toolkit-free: all widths come from a
// TextMeasurer, so the rules run without a screen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controls/text_measurer.h"

namespace lumivex {

inline constexpr int kMaxTabStops = 50;
// Tabs with no stop of their own advance to the next multiple of this distance, the default tab
// distance of Qt's text layout.
inline constexpr int kDefaultTabDistance = 80;

// The settings of a list box that the rules read.
struct ItemTextSettings {
  char glyph_ident = '^';
  char style_ident = '~';
  bool auto_clip = false;
  int tab_count = 0;  // valid entries of tab_pos, 0..kMaxTabStops
  std::array<std::int16_t, kMaxTabStops> tab_pos{};

  std::span<const std::int16_t> Stops() const {
    return {tab_pos.data(), static_cast<std::size_t>(tab_count)};
  }
};

// The colour of code '0'..'9', 'a'..'f'; false for any other character.
bool CodeColor(char code, Rgb* color);

// Removes every marker character that has a character after it, together with that character.
std::string StripMarkers(std::string_view text, char glyph_ident, char style_ident);

// Scans from index pos for the marker. On a hit pos is left on the character after the marker,
// which is returned; the text before the marker is then [0, pos - 1). Without a hit returns '\0'.
// A marker in the last position is not a hit.
char NextCode(char marker, std::string_view text, std::size_t& pos);

// Adds the styles and sets the colour of the leading run of style codes found in the text.
void ApplyStyleCodes(std::string_view text, char style_ident, TextFont& font);

// Cuts column k (index k among the tab-separated columns) to the room between its stops.
std::string ClipColumn(std::string_view column, int k, std::span<const std::int16_t> stops,
                       const TextFont& font, TextMeasurer& measurer);

// Clips every column but the last to its room.
std::string ClipColumns(std::string_view text, std::span<const std::int16_t> stops,
                        const TextFont& font, TextMeasurer& measurer);

// The x reached by a tab at x: the first stop beyond x (stops counted from x = 0), else the
// next multiple of kDefaultTabDistance.
int NextTabStop(int x, std::span<const std::int16_t> stops);

struct TabSegment {
  std::string_view text;
  int x = 0;
};

// Lays out a text with tabs drawn from start_x; the segments view into text.
std::vector<TabSegment> LayoutTabbedText(std::string_view text, int start_x,
                                         std::span<const std::int16_t> stops, const TextFont& font,
                                         TextMeasurer& measurer);

// Width of a text with tab expansion, drawn from x = 0.
int TabbedTextWidth(std::string_view text, std::span<const std::int16_t> stops,
                    const TextFont& font, TextMeasurer& measurer);

// The steps before drawing or measuring: the style codes applied to font, markers removed,
// columns clipped when auto_clip is set. Returns the text to draw.
std::string PrepareItemText(std::string_view text, const ItemTextSettings& settings, TextFont& font,
                            TextMeasurer& measurer);

// Width in pixels of a text as drawn. The style codes stay applied to font.
int ItemTextWidth(std::string_view text, const ItemTextSettings& settings, TextFont& font,
                  TextMeasurer& measurer);

}  // namespace lumivex
