/*
 * Maps the controls' system colours to palette roles and reduces a QColor to the plain Rgb of the
 * text rules.
 */
#include "controls/system_colors.h"

namespace lumivex {

QColor SystemColor(SysColor color, const QPalette& palette) {
  // The active group is used whatever state the widget is in, so a disabled control or inactive
  // window keeps these colours.
  const auto active = [&palette](QPalette::ColorRole role) {
    return palette.color(QPalette::Active, role);
  };
  switch (color) {
    case SysColor::BtnFace:
      return active(QPalette::Button);
    case SysColor::BtnShadow:
      return active(QPalette::Dark);
    case SysColor::BtnHighlight:
      return active(QPalette::Light);
    case SysColor::Highlight:
      return active(QPalette::Highlight);
    case SysColor::HighlightText:
      return active(QPalette::HighlightedText);
    case SysColor::Window:
      return active(QPalette::Base);
    case SysColor::WindowText:
      return active(QPalette::Text);
    case SysColor::ActiveCaption:
      // Qt styles paint an active title bar in the highlight colour.
      return active(QPalette::Highlight);
  }
  // Reached only for a value outside the enumeration, which gives an invalid QColor.
  return {};
}

// Rgb has no alpha, so transparency is dropped.
Rgb ToRgb(const QColor& c) {
  return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
          static_cast<std::uint8_t>(c.blue())};
}

}  // namespace lumivex
