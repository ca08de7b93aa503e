/*
 * Paints with half-open coordinates, where a span includes its start but not its end. Frames and
 * straight lines reduce to FillRect, which drops empty rectangles, while slanted lines are set
 * pixel by pixel. MoveTo and LineTo share the current point, so chained lines join without a gap
 * and without painting the joint twice.
 */
#include "controls/canvas.h"

#include <QFontMetrics>
#include <cmath>
#include <cstdlib>

#include "controls/qt_windows1252.h"

namespace lumivex {

void Canvas::FillRect(const Bounds& r, const QColor& color) {
  if (r.right > r.left && r.bottom > r.top) painter_.fillRect(r.ToQRect(), color);
}

void Canvas::FrameRect(const Bounds& r, const QColor& color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  FillRect({r.left, r.top, r.right, r.top + 1}, color);
  FillRect({r.left, r.bottom - 1, r.right, r.bottom}, color);
  FillRect({r.left, r.top, r.left + 1, r.bottom}, color);
  FillRect({r.right - 1, r.top, r.right, r.bottom}, color);
}

void Canvas::LineTo(int x, int y, const QColor& color) {
  const int x0 = x_;
  const int y0 = y_;
  x_ = x;
  y_ = y;
  if (y0 == y) {
    if (x0 < x) FillRect({x0, y, x, y + 1}, color);
    // Going left, the span shifts by one to keep the start and omit the end: from 5 to 2 it fills
    // pixels 3, 4 and 5.
    if (x0 > x) FillRect({x + 1, y, x0 + 1, y + 1}, color);
    return;
  }
  if (x0 == x) {
    if (y0 < y) FillRect({x, y0, x + 1, y}, color);
    if (y0 > y) FillRect({x, y + 1, x + 1, y0 + 1}, color);
    return;
  }
  // Bresenham, stopping before the end point.
  const int dx = std::abs(x - x0);
  const int dy = -std::abs(y - y0);
  const int sx = x0 < x ? 1 : -1;
  const int sy = y0 < y ? 1 : -1;
  int err = dx + dy;
  int px = x0;
  int py = y0;
  while (px != x || py != y) {
    painter_.fillRect(px, py, 1, 1, color);
    // Both tests use the value from before either update, so one pass can step in x and y
    // together: (0,0) to (2,1) paints (0,0) and (1,1).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      px += sx;
    }
    if (e2 <= dx) {
      err += dx;
      py += sy;
    }
  }
}

void Canvas::Edges(const Bounds& r, const QColor& top_left, const QColor& bottom_right) {
  // The loop starts and ends at the bottom-left pixel; the last line stops short of it, so that
  // corner keeps top_left, while the top-right corner gets bottom_right.
  MoveTo(r.left, r.bottom - 1);
  LineTo(r.left, r.top, top_left);
  LineTo(r.right - 1, r.top, top_left);
  LineTo(r.right - 1, r.bottom - 1, bottom_right);
  LineTo(r.left, r.bottom - 1, bottom_right);
}

void Canvas::BrushCopy(int x, int y, const QImage& glyph, const QColor& brush) {
  // This format keeps alpha at 255, as qRgb does, so whole pixels can be compared. The caller's
  // glyph stays unchanged.
  QImage image = glyph.convertToFormat(QImage::Format_RGB32);
  const QRgb olive = qRgb(128, 128, 0);
  const QRgb fill = brush.rgb();
  for (int row = 0; row < image.height(); ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int col = 0; col < image.width(); ++col) {
      if (line[col] == olive) line[col] = fill;
    }
  }
  painter_.drawImage(x, y, image);
}

void Canvas::DrawSegments(std::span<const TabSegment> segments, int y, const QFont& font,
                          const QColor& color) {
  if (segments.empty()) return;
  painter_.setFont(font);
  painter_.setPen(color);
  // drawText positions text by its baseline, not its top.
  const int baseline = y + QFontMetrics(font).ascent();
  for (const TabSegment& segment : segments) {
    painter_.drawText(QPoint(segment.x, baseline), FromWindows1252(segment.text));
  }
}

}  // namespace lumivex
