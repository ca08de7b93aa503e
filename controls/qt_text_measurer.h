#pragma once
// Text measurement of the list controls with QFontMetrics.

#include <QColor>
#include <QFont>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "controls/text_measurer.h"

namespace lumivex {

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
