#include "controls/canvas.h"

#include <cmath>
#include <cstdlib>

#include "controls/cp1252.h"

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

QString FromWindows1252(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out[i] = QChar(Windows1252ToUnicode(static_cast<unsigned char>(bytes[i])));
  }
  return text;
}

std::string ToWindows1252(const QString& text) {
  return EncodeWindows1252(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                               static_cast<std::size_t>(text.size())));
}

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
  MoveTo(r.left, r.bottom - 1);
  LineTo(r.left, r.top, top_left);
  LineTo(r.right - 1, r.top, top_left);
  LineTo(r.right - 1, r.bottom - 1, bottom_right);
  LineTo(r.left, r.bottom - 1, bottom_right);
}

void Canvas::BrushCopy(int x, int y, const QImage& glyph, const QColor& brush) {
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
  const int baseline = y + QFontMetrics(font).ascent();
  for (const TabSegment& segment : segments) {
    painter_.drawText(QPoint(segment.x, baseline), FromWindows1252(segment.text));
  }
}

void QtTextMeasurer::SetBaseFont(const QFont& base) {
  base_ = base;
  for (auto& a : advances_) a.reset();
}

QFont QtTextMeasurer::StyledFont(const TextFont& font) const {
  QFont styled = base_;
  // Text is measured and drawn as character advances summed, without kerning or ligatures.
  styled.setStyleStrategy(QFont::StyleStrategy(styled.styleStrategy() | QFont::PreferNoShaping));
  if (font.bold) styled.setBold(true);
  if (font.italic) styled.setItalic(true);
  if (font.underline) styled.setUnderline(true);
  if (font.strikeout) styled.setStrikeOut(true);
  return styled;
}

TextFont QtTextMeasurer::BaseTextFont(const QColor& color) const {
  TextFont font;
  font.bold = base_.bold();
  font.italic = base_.italic();
  font.underline = base_.underline();
  font.strikeout = base_.strikeOut();
  font.color = ToRgb(color);
  return font;
}

const QtTextMeasurer::Advances& QtTextMeasurer::AdvancesFor(const TextFont& font) {
  const std::size_t key = (font.bold ? 1u : 0u) | (font.italic ? 2u : 0u) |
                          (font.underline ? 4u : 0u) | (font.strikeout ? 8u : 0u);
  std::unique_ptr<Advances>& slot = advances_[key];
  if (!slot) {
    slot = std::make_unique<Advances>();
    const QFontMetricsF metrics(StyledFont(font));
    for (int byte = 0; byte < 256; ++byte) {
      // Measured as a string, so that control characters and the soft hyphen take no room, as in
      // a laid-out line.
      const QString c(QChar(Windows1252ToUnicode(static_cast<unsigned char>(byte))));
      (*slot)[static_cast<std::size_t>(byte)] =
          static_cast<std::int32_t>(std::lround(metrics.horizontalAdvance(c) * 64));
    }
  }
  return *slot;
}

int QtTextMeasurer::TextWidth(std::string_view text, const TextFont& font) {
  // Unshaped text is as wide as its characters' advances: one table look-up a byte.
  const Advances& advances = AdvancesFor(font);
  std::int64_t sum = 0;
  for (const char c : text) sum += advances[static_cast<unsigned char>(c)];
  return static_cast<int>((sum + 32) >> 6);
}

}  // namespace lumivex
