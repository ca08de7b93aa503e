#include "controls/qt_text_measurer.h"

#include <QFontMetricsF>
#include <QString>
#include <cmath>

#include "controls/cp1252.h"
#include "controls/system_colors.h"

namespace lumivex {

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
