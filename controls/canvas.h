#pragma once
// The drawing layer of the list and meter controls on QPainter: rectangles that exclude their
// right and bottom edge, lines that exclude their end point, the olive-transparent glyph copy,
// and tabbed text.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <span>

#include "controls/item_text.h"

namespace lumivex {

// A rectangle from (left, top) to (right, bottom), right and bottom exclusive.
struct Bounds {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  Bounds Shrunk(int d) const { return {left + d, top + d, right - d, bottom - d}; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
};

class Canvas {
 public:
  explicit Canvas(QPainter& painter) : painter_(painter) {}

  void FillRect(const Bounds& r, const QColor& color);
  // A one-pixel frame just inside r.
  void FrameRect(const Bounds& r, const QColor& color);
  void MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
  }
  // A one-pixel line from the current point to (x, y), without its end point.
  void LineTo(int x, int y, const QColor& color);
  // Left and top edge of r in top_left, right and bottom edge in bottom_right.
  void Edges(const Bounds& r, const QColor& top_left, const QColor& bottom_right);
  // Copies the glyph with its top-left corner at (x, y); its olive pixels take the brush colour.
  void BrushCopy(int x, int y, const QImage& glyph, const QColor& brush);
  // Draws laid-out text segments with their top at y.
  void DrawSegments(std::span<const TabSegment> segments, int y, const QFont& font,
                    const QColor& color);

 private:
  QPainter& painter_;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace lumivex
