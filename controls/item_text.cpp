/*
 * Turns a marked-up list item into plain text plus a font, and lays that text out in tab columns.
 * PrepareItemText reads the style codes first, because stripping removes them, and clips last,
 * because clipping measures with the finished font. ItemTextWidth measures the result;
 * LayoutTabbedText makes the same walk from tab to tab but returns placed segments.
 */
#include "controls/item_text.h"

namespace lumivex {

namespace {

constexpr std::array<Rgb, 16> kCodeColors = {{
    {0, 0, 0},        // 0 black
    {128, 0, 0},      // 1 maroon
    {0, 128, 0},      // 2 green
    {128, 128, 0},    // 3 olive
    {0, 0, 128},      // 4 navy
    {128, 0, 128},    // 5 purple
    {0, 128, 128},    // 6 teal
    {128, 128, 128},  // 7 gray
    {192, 192, 192},  // 8 silver
    {255, 0, 0},      // 9 red
    {0, 255, 0},      // a lime
    {255, 255, 0},    // b yellow
    {0, 0, 255},      // c blue
    {255, 0, 255},    // d fuchsia
    {0, 255, 255},    // e aqua
    {255, 255, 255},  // f white
}};

}  // namespace

// Leaves *color untouched on failure, so ApplyStyleCodes can pass the font's own colour directly.
// Only lowercase letters count, which keeps 'B' free for bold; 'c' gives index 12, blue.
bool CodeColor(char code, Rgb* color) {
  int index = -1;
  if (code >= '0' && code <= '9') {
    index = code - '0';
  } else if (code >= 'a' && code <= 'f') {
    index = code - 'a' + 10;
  }
  if (index < 0) return false;
  *color = kCodeColors[static_cast<std::size_t>(index)];
  return true;
}

std::string StripMarkers(std::string_view text, char glyph_ident, char style_ident) {
  std::string out(text);
  std::size_t i = 0;
  // The last character is never examined, so a trailing marker stays.
  while (i + 1 < out.size()) {
    if (out[i] == glyph_ident || out[i] == style_ident) {
      // i stays put, since the next character has moved into its place and may be a marker too:
      // with '~' as style marker, "~B~cHi" becomes "~cHi", then "Hi".
      out.erase(i, 2);
    } else {
      ++i;
    }
  }
  return out;
}

char NextCode(char marker, std::string_view text, std::size_t& pos) {
  while (pos + 1 < text.size()) {
    if (text[pos] == marker) {
      ++pos;
      return text[pos];
    }
    ++pos;
  }
  return '\0';
}

void ApplyStyleCodes(std::string_view text, char style_ident, TextFont& font) {
  std::size_t pos = 0;
  for (;;) {
    const char c = NextCode(style_ident, text, pos);
    switch (c) {
      case 'B':
        font.bold = true;
        break;
      case 'I':
        font.italic = true;
        break;
      case 'U':
        font.underline = true;
        break;
      case 'S':
        font.strikeout = true;
        break;
      default:
        // The '\0' that NextCode returns when no marker is left ends the loop here, as CodeColor
        // rejects it. An unknown code ends it too, so codes after it have no effect.
        if (!CodeColor(c, &font.color)) return;
    }
  }
}

std::string ClipColumn(std::string_view column, int k, std::span<const std::int16_t> stops,
                       const TextFont& font, TextMeasurer& measurer) {
  // A column without a stop of its own has no room to clip to.
  if (k < 0 || static_cast<std::size_t>(k) >= stops.size()) return std::string(column);
  // Stops are positions, so a column's room is the distance from the previous stop: with stops 50
  // and 120, column 1 has 70.
  const int room =
      k == 0 ? stops[0]
             : stops[static_cast<std::size_t>(k)] - stops[static_cast<std::size_t>(k - 1)];
  const int w = measurer.TextWidth(column, font);
  if (w < room) return std::string(column);
  int xw = measurer.TextWidth("X", font);
  if (xw < 1) xw = 1;
  const int e = w - room;
  // The cut is estimated in widths of "X", not measured again: w 100, room 70 and xw 8 give e 30,
  // so 3 + 1 + 1 = 5 characters go. A text exactly as wide as its room also gets here and loses
  // one.
  const int cut = e / xw + (e % xw > 0 ? 1 : 0) + 1;  // characters, one more than too wide
  const auto n = static_cast<std::size_t>(cut);
  if (n >= column.size()) return {};
  return std::string(column.substr(0, column.size() - n));
}

std::string ClipColumns(std::string_view text, std::span<const std::int16_t> stops,
                        const TextFont& font, TextMeasurer& measurer) {
  std::string out;
  out.reserve(text.size());
  int k = 0;
  std::size_t start = 0;
  for (std::size_t tab = text.find('\t'); tab != std::string_view::npos;
       tab = text.find('\t', start)) {
    out += ClipColumn(text.substr(start, tab - start), k, stops, font, measurer);
    out += '\t';
    start = tab + 1;
    ++k;
  }
  // Text after the last tab is kept whole; only columns closed by a tab are clipped.
  out += text.substr(start);
  return out;
}

int NextTabStop(int x, std::span<const std::int16_t> stops) {
  int best = -1;
  for (const std::int16_t stop : stops) {
    // Takes the nearest stop beyond x, so this search does not need sorted stops.
    if (stop > x && (best < 0 || stop < best)) best = stop;
  }
  if (best >= 0) return best;
  const int from = x < 0 ? 0 : x;
  // Goes to the next multiple strictly above from; an x already on a multiple moves on by a full
  // distance.
  return (from / kDefaultTabDistance + 1) * kDefaultTabDistance;
}

std::vector<TabSegment> LayoutTabbedText(std::string_view text, int start_x,
                                         std::span<const std::int16_t> stops, const TextFont& font,
                                         TextMeasurer& measurer) {
  std::vector<TabSegment> segments;
  int x = start_x;
  std::size_t start = 0;
  for (std::size_t tab = text.find('\t'); tab != std::string_view::npos;
       tab = text.find('\t', start)) {
    const std::string_view segment = text.substr(start, tab - start);
    // An empty column yields no segment, but x still advances below, so two tabs in a row skip a
    // column.
    if (!segment.empty()) {
      segments.push_back({segment, x});
      x += measurer.TextWidth(segment, font);
    }
    x = NextTabStop(x, stops);
    start = tab + 1;
  }
  if (start < text.size()) segments.push_back({text.substr(start), x});
  return segments;
}

int TabbedTextWidth(std::string_view text, std::span<const std::int16_t> stops,
                    const TextFont& font, TextMeasurer& measurer) {
  int x = 0;
  std::size_t start = 0;
  for (std::size_t tab = text.find('\t'); tab != std::string_view::npos;
       tab = text.find('\t', start)) {
    if (tab > start) x += measurer.TextWidth(text.substr(start, tab - start), font);
    // A trailing tab counts towards the width, which is then the stop it reaches.
    x = NextTabStop(x, stops);
    start = tab + 1;
  }
  if (start < text.size()) x += measurer.TextWidth(text.substr(start), font);
  return x;
}

std::string PrepareItemText(std::string_view text, const ItemTextSettings& settings, TextFont& font,
                            TextMeasurer& measurer) {
  ApplyStyleCodes(text, settings.style_ident, font);
  std::string shown = StripMarkers(text, settings.glyph_ident, settings.style_ident);
  if (settings.auto_clip) shown = ClipColumns(shown, settings.Stops(), font, measurer);
  return shown;
}

int ItemTextWidth(std::string_view text, const ItemTextSettings& settings, TextFont& font,
                  TextMeasurer& measurer) {
  // font carries this item's style codes on return; reused for another item, it would keep the
  // bold or colour set here.
  const std::string shown = PrepareItemText(text, settings, font, measurer);
  return TabbedTextWidth(shown, settings.Stops(), font, measurer);
}

}  // namespace lumivex
