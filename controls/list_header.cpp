/*
 * Draws a list box's caption by the same text rules, margin and tab stops as the list's own items,
 * so that caption and columns line up. Painting works inwards: background, border, bevel, then
 * caption, glyphs and separators in the room that is left. The header keeps no font or stops of
 * its own; it reads them from the attached list at each paint, and the list asks for a repaint
 * when they change. The setters store a value and schedule a paint.
 */
#include "controls/list_header.h"

#include <QPaintEvent>

#include "controls/qt_windows1252.h"
#include "controls/tab_list.h"

namespace lumivex {

TvxListHeader::TvxListHeader(QWidget* parent) : TvxCustomHeader(parent) {
  // Qt does not erase the background first, so paintEvent has to fill the whole rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(121, 19);
}

void TvxListHeader::SetBorderStyle(TBorderStyle value) {
  if (value == border_style_) return;
  border_style_ = value;
  update();
}

void TvxListHeader::SetCtl3D(bool value) {
  if (value == ctl_3d_) return;
  ctl_3d_ = value;
  update();
}

void TvxListHeader::SetSeparators(bool value) {
  if (value == separators_) return;
  separators_ = value;
  update();
}

void TvxListHeader::SetCaption(std::string_view value) {
  caption_ = value;
  update();
}

void TvxListHeader::SetColor(const QColor& value) {
  color_ = value;
  update();
}

void TvxListHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Canvas canvas(painter);
  Bounds r{0, 0, width(), height()};
  canvas.FillRect(r, Color());
  if (border_style_ == TBorderStyle::bsSingle) {
    canvas.FrameRect(r, QColor(0, 0, 0));
    // The bevel and the caption go inside the border, so the rectangle shrinks before the next
    // layer is drawn.
    r = r.Shrunk(1);
  }
  if (ctl_3d_) {
    canvas.Edges(r, SystemColor(SysColor::BtnHighlight, palette()),
                 SystemColor(SysColor::BtnShadow, palette()));
    r = r.Shrunk(1);
  }
  if (!list_box_) {
    // A plain label: markers and tabs are not interpreted.
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    // drawText places the baseline, so the ascent is added to put the top of the text 2 pixels
    // down.
    painter.drawText(QPoint(2, 2 + QFontMetrics(font()).ascent()), FromWindows1252(caption_));
    return;
  }
  DrawCaption(canvas, r);
  TvxListBox& list = *list_box_;
  // The glyphs are measured in the list's shared drawing font, which keeps the caption's style
  // codes afterwards. The list resets that font before it measures or draws an item.
  list.DrawGlyphs(canvas, caption_, r, list.Margin(), Color(), list.drawing_font_);
  DrawSeparators(canvas, r);
}

void TvxListHeader::DrawCaption(Canvas& canvas, const Bounds& r) {
  TvxListBox& list = *list_box_;
  const ItemTextSettings& settings = list.settings_;
  TextMeasurer& measurer = list.Measurer();
  const int margin = list.Margin();
  TextFont font = list.ControlTextFont();
  canvas.FillRect(r, Color());
  // The style codes are read from the raw caption, since StripMarkers removes them in the next
  // step.
  ApplyStyleCodes(caption_, settings.style_ident, font);
  std::string shown = StripMarkers(caption_, settings.glyph_ident, settings.style_ident);
  // Clipping measures on the list's own surface, in its drawing font as it stands.
  if (settings.auto_clip)
    shown = ClipColumns(shown, settings.Stops(), list.drawing_font_, measurer);
  const std::vector<TabSegment> segments =
      LayoutTabbedText(shown, r.left + margin, settings.Stops(), font, measurer);
  canvas.DrawSegments(segments, r.top, list.measurer_.StyledFont(font), ToQColor(font.color));
}

void TvxListHeader::DrawSeparators(Canvas& canvas, const Bounds& r) {
  const QColor shadow = SystemColor(SysColor::BtnShadow, palette());
  const QColor highlight = SystemColor(SysColor::BtnHighlight, palette());
  // Every line counts here, past the fiftieth too.
  for (const std::string& line : list_box_->tab_list_) {
    // A line "20" gives x = 80, so the shadow runs at 78 and the highlight at 79, just before the
    // column's text. Lines that are zero or not a number draw nothing.
    const int x = TabStopPixels(line);
    if (x == 0) continue;
    canvas.MoveTo(x - 2, r.top);
    canvas.LineTo(x - 2, r.bottom, shadow);
    canvas.MoveTo(x - 1, r.top);
    canvas.LineTo(x - 1, r.bottom, highlight);
  }
}

}  // namespace lumivex
