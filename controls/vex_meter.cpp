/*
 * Paints a percentage as a row of blocks over a background with an optional bevel. The setters
 * drop an unchanged value; a new percentage paints before the call returns, while the other
 * properties wait for the next paint event. The block count is worked out from the current width
 * at each paint.
 */
#include "controls/vex_meter.h"

#include <QPaintEvent>
#include <cmath>

#include "controls/canvas.h"
#include "controls/system_colors.h"

namespace lumivex {

TVexMeter::TVexMeter(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(100, 17);
}

void TVexMeter::SetPercent(std::uint8_t value) {
  if (value == percent_) return;
  percent_ = value;
  repaint();
}

void TVexMeter::SetStyle(TPanelBevel value) {
  if (value == style_) return;
  style_ = value;
  update();
}

QColor TVexMeter::BGColor() const {
  return bg_color_.value_or(SystemColor(SysColor::BtnFace, palette()));
}

void TVexMeter::SetBGColor(const QColor& value) {
  // A first colour is stored even if it equals the palette's, because from then on the background
  // no longer follows the palette.
  if (bg_color_ && value == *bg_color_) return;
  bg_color_ = value;
  update();
}

void TVexMeter::SetColor(const QColor& value) {
  if (value == color_) return;
  color_ = value;
  update();
}

// A width of 100 at 50 percent gives 8.33 * 0.5 = 4.17, so 4 blocks; a width of 30 at 100 percent
// gives 2.5, so 2.
int TVexMeter::BlockCount(int width, int percent) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return static_cast<int>(std::nearbyint((width / 12.0) * (percent / 100.0)));
}

void TVexMeter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Canvas canvas(painter);
  const int w = width();
  const int h = height();
  canvas.FillRect({0, 0, w, h}, BGColor());
  if (style_ != TPanelBevel::bvNone) {
    const QColor shadow = SystemColor(SysColor::BtnShadow, palette());
    const QColor highlight = SystemColor(SysColor::BtnHighlight, palette());
    const bool lowered = style_ == TPanelBevel::bvLowered;
    canvas.Edges({0, 0, w, h}, lowered ? shadow : highlight, lowered ? highlight : shadow);
  }
  const int blocks = BlockCount(w, percent_);
  // Blocks repeat every 12 pixels, 10 wide with a gap of 2: the first spans 2 to 12, the second 14
  // to 24.
  for (int i = 0; i < blocks; ++i) {
    // Outline and fill share the colour: one solid block.
    canvas.FillRect({12 * i + 2, 2, 12 * i + 12, h - 2}, color_);
  }
}

}  // namespace lumivex
