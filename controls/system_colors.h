#pragma once
// The system colours of the drawing layer, from the widget palette, and the
// conversion between toolkit-free and Qt colours.

#include <QColor>
#include <QPalette>

#include "controls/text_measurer.h"

namespace lumivex {

enum class SysColor {
  BtnFace,
  BtnShadow,
  BtnHighlight,
  Highlight,
  HighlightText,
  Window,
  WindowText,
  ActiveCaption,
};

// A system colour as the palette gives it (active group).
QColor SystemColor(SysColor color, const QPalette& palette);

inline QColor ToQColor(Rgb c) {
  return QColor(c.r, c.g, c.b);
}
Rgb ToRgb(const QColor& c);

}  // namespace lumivex
