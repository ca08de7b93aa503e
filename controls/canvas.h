#pragma once
// The drawing layer of the list and meter controls on QPainter: rectangles that exclude their
// right and bottom edge, lines that exclude their end point, the olive-transparent glyph copy,
// tabbed text, the system colours, and text measurement with QFontMetrics.

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "controls/item_text.h"

namespace lumivex {

enum class SysColor {
  kBtnFace,
  kBtnShadow,
  kBtnHighlight,
  kHighlight,
  kHighlightText,
  kWindow,
  kWindowText,
  kActiveCaption,
};

// A system colour as the palette gives it (active group).
QColor SystemColor(SysColor color, const QPalette& palette);

inline QColor ToQColor(Rgb c) {
  return QColor(c.r, c.g, c.b);
}
Rgb ToRgb(const QColor& c);

// Windows-1252 bytes shown as text, and back.
QString FromWindows1252(std::string_view bytes);
std::string ToWindows1252(const QString& text);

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

// Text measurement in a base font with the code styles applied. Text is laid out unshaped (no
// kerning, no ligatures), so a width is the sum of character advances, kept per style set in
// 1/64 pixel.
class QtTextMeasurer final : public TextMeasurer {
 public:
  explicit QtTextMeasurer(const QFont& base) : base_(base) {}

  void SetBaseFont(const QFont& base);
  const QFont& BaseFont() const { return base_; }
  QFont StyledFont(const TextFont& font) const;
  // The base font's styles with the given colour.
  TextFont BaseTextFont(const QColor& color) const;

  int TextWidth(std::string_view text, const TextFont& font) override;

 private:
  using Advances = std::array<std::int32_t, 256>;
  const Advances& AdvancesFor(const TextFont& font);

  QFont base_;
  std::array<std::unique_ptr<Advances>, 16> advances_;
};

}  // namespace lumivex
