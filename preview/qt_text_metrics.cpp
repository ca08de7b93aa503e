/*
 * Turns font descriptions into Qt fonts and measures text with them. Both measuring methods go
 * through QtFont, so they agree on family and size, and both use one fixed 96 dpi device, so the
 * results do not depend on a screen.
 */
#include "preview/qt_text_metrics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <cmath>

namespace lumivex {

namespace {

struct Substitute {
  const char* name;
  const char* family;
};

// Fonts with the same metrics (or near them) where the named one is missing.
constexpr Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Segoe UI", "DejaVu Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},
};

const QImage& Device() {
  // Metrics at 96 pixels per inch, the image's resolution.
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    // 3780 dots per metre times 0.0254 is about 96 dots per inch.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
  }();
  return device;
}

}  // namespace

QFont QtFont(const FontSpec& spec, const FontSpec& fallback, bool substitute) {
  const std::string& name = spec.name.empty() ? fallback.name : spec.name;
  QString family = QString::fromStdString(name);
  for (const Substitute& s : kSubstitutes) {
    // The loop need not stop at a match, since no replacement family is itself a name in the
    // table. Tahoma becomes DejaVu Sans and stays so.
    if (substitute && family.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) {
      family = QLatin1String(s.family);
    }
  }
  if (family.isEmpty() || family.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0) {
    family = QStringLiteral("DejaVu Sans");
  }
  QFont font(family);
  // Heights are in pixels, and zero or less counts as not given: 0 with a fallback of 11 gives 11
  // pixels. When neither is given the size is 10 points, and the 11 here is not used.
  const int height = spec.height > 0 ? spec.height : fallback.height > 0 ? fallback.height : 11;
  if (spec.height <= 0 && fallback.height <= 0) {
    font.setPointSizeF(10);
  } else {
    font.setPixelSize(height);
  }
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strike_out);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

TextExtent QtTextMetrics::Measure(const FontSpec& font, std::string_view utf8) const {
  const QFontMetricsF metrics(QtFont(font, fallback_, substitute_), &Device());
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // The width is rounded up so that the text fits; the height is that of one line, whatever the
  // text holds.
  return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text))), LineHeight(font)};
}

int QtTextMetrics::LineHeight(const FontSpec& font) const {
  // Ascent and descent rounded up apart, as the run-time library's text
  // layout rounds them.
  const QFontMetricsF metrics(QtFont(font, fallback_, substitute_), &Device());
  // An ascent of 10.2 and a descent of 2.3 give 11 + 3 = 14, where rounding their sum would give
  // 13.
  return static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
}

FontSpec ClassicDefaultFont() {
  FontSpec font;
  font.name = "MS Sans Serif";
  font.height = 11;
  return font;
}

// Sets no height itself; QtFont takes 10 points when neither the font nor its fallback has a
// height above zero.
FontSpec RunTimeDefaultFont() {
  FontSpec font;
  font.name = "Sans";
  return font;
}

}  // namespace lumivex
