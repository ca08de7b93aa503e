#pragma once
// Each control's rectangle in its parent's client area, as the library lays
// the form out when it is shown: stored bounds, alignment, anchors, client
// areas of containers, auto-sized labels, edits and check boxes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/form_model.h"

namespace lumivex {

enum class ControlKind : std::uint8_t { Component, Graphic, Windowed };

// Which classes are controls: the hosts answer from their class lists.
class ControlClasses {
 public:
  virtual ~ControlClasses() = default;
  // nullopt for a class in no list.
  virtual std::optional<ControlKind> KindOf(std::string_view class_name) const = 0;
};

struct FontSpec {
  std::string name;  // empty: the default font
  int height = 0;    // character height in pixels; 0: the default
  bool bold = false, italic = false, underline = false, strike_out = false;
  std::uint32_t color = 0;  // as ColorValue gives it
};

struct TextExtent {
  int width = 0, height = 0;
};

// Text metrics, which the drawer supplies.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // The extent of one line of `utf8` in `font`.
  virtual TextExtent Measure(const FontSpec& font, std::string_view utf8) const = 0;
  // The height of a line of `font`.
  virtual int LineHeight(const FontSpec& font) const = 0;
};

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

struct LaidOut {
  ControlKind kind = ControlKind::Component;
  Rect bounds;               // controls: in the parent's client area; others: design place
  Rect client;               // where the children sit, from the control's corner
  std::int32_t parent = -1;  // the control that holds it (-1: the form or none)
  bool visible = true;       // its own Visible
  bool showing = true;       // visible, on an active page, its parents showing
  bool auto_sized = false;   // its size follows its text
  bool realized = true;      // the library has made it (shown, or on a page told to show)
  FontSpec font;
};

struct FormLayout {
  std::vector<LaidOut> items;  // one per component of the model, in its order
  int menu_height = 0;         // the menu bar above the root's client area
};

FormLayout LayOut(const FormModel& model, const ControlClasses& classes, const TextMetrics& metrics,
                  const FontSpec& default_font = {});

// Letter case ignored.
bool ClassIs(std::string_view class_name, std::string_view wanted);

}  // namespace lumivex
