#include "controls/system_colors.h"

namespace lumivex {

QColor SystemColor(SysColor color, const QPalette& palette) {
  const auto active = [&palette](QPalette::ColorRole role) {
    return palette.color(QPalette::Active, role);
  };
  switch (color) {
    case SysColor::kBtnFace:
      return active(QPalette::Button);
    case SysColor::kBtnShadow:
      return active(QPalette::Dark);
    case SysColor::kBtnHighlight:
      return active(QPalette::Light);
    case SysColor::kHighlight:
      return active(QPalette::Highlight);
    case SysColor::kHighlightText:
      return active(QPalette::HighlightedText);
    case SysColor::kWindow:
      return active(QPalette::Base);
    case SysColor::kWindowText:
      return active(QPalette::Text);
    case SysColor::kActiveCaption:
      // Qt styles paint an active title bar in the highlight colour.
      return active(QPalette::Highlight);
  }
  return {};
}

Rgb ToRgb(const QColor& c) {
  return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
          static_cast<std::uint8_t>(c.blue())};
}

}  // namespace lumivex
