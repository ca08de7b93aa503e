#pragma once
// Text metrics of Qt's fonts, with metric-compatible fonts for the names of
// the form's era.

#include <QFont>

#include "layout/layout.h"

namespace lumivex {

// The Qt font for `spec`; `fallback` stands for an empty name and height.
// With `substitute`, a font of the era's names is replaced by one of its
// metrics; without, the system's font configuration chooses, as the
// run-time library's does.
QFont QtFont(const FontSpec& spec, const FontSpec& fallback, bool substitute = true);

class QtTextMetrics : public TextMetrics {
 public:
  explicit QtTextMetrics(FontSpec fallback, bool substitute = true)
      : fallback_(std::move(fallback)), substitute_(substitute) {}
  TextExtent Measure(const FontSpec& font, std::string_view utf8) const override;
  int LineHeight(const FontSpec& font) const override;

 private:
  FontSpec fallback_;
  bool substitute_;
};

// The default font of a form of the classic look (8 point sans serif) and the
// default font of the library's run time (10 point sans).
FontSpec ClassicDefaultFont();
FontSpec RunTimeDefaultFont();

}  // namespace lumivex
