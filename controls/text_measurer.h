#pragma once
// Colours, font styles and the text measurement that the item text rules
// need from a drawing surface (toolkit-free).

#include <cstdint>
#include <string_view>

namespace lumivex {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// What the codes change on a drawing font: the style set and the colour.
struct TextFont {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  Rgb color;
  friend bool operator==(const TextFont&, const TextFont&) = default;
};

// The drawing surface's text measurement: the plain width in pixels of a text (bytes, no tab
// expansion) in the drawing font with the given styles.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual int TextWidth(std::string_view text, const TextFont& font) = 0;
};

}  // namespace lumivex
