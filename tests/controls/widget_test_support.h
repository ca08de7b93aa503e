/*
 * Turns widgets into pixels that can be compared with known colours, and gives text code measurers
 * whose results can be foretold. The test program installs TestPalette once its application
 * exists; a widget then paints with these colours, Grab makes an image of it, and Pixel and Rgb
 * bring the drawn and the expected colour to the same form.
 */
#pragma once
// Shared pieces of the widget tests: a palette with a distinct colour per system colour, pixel
// access, paint counting and measurers.

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPalette>
#include <QWidget>
#include <string_view>

#include "controls/canvas.h"
#include "controls/item_text.h"

namespace lumivex::test {

inline const QColor kBtnFace(200, 190, 180);
inline const QColor kBtnShadow(110, 100, 90);
inline const QColor kBtnHighlight(250, 245, 235);
inline const QColor kHighlight(20, 40, 160);
inline const QColor kHighlightText(255, 255, 250);
inline const QColor kWindow(240, 248, 255);
inline const QColor kText(0, 0, 0);

// Starts from the application's palette, so roles not named here and the disabled group keep their
// colours.
inline QPalette TestPalette() {
  QPalette p = QApplication::palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(group, QPalette::Button, kBtnFace);
    p.setColor(group, QPalette::Dark, kBtnShadow);
    p.setColor(group, QPalette::Light, kBtnHighlight);
    p.setColor(group, QPalette::Highlight, kHighlight);
    p.setColor(group, QPalette::HighlightedText, kHighlightText);
    p.setColor(group, QPalette::Base, kWindow);
    p.setColor(group, QPalette::Text, kText);
    p.setColor(group, QPalette::WindowText, kText);
  }
  return p;
}

// The alpha bits are forced to opaque here and in Rgb, so a comparison depends on red, green and
// blue alone.
inline QRgb Pixel(const QImage& image, int x, int y) {
  return image.pixel(x, y) | 0xFF000000u;
}
inline QRgb Rgb(const QColor& c) {
  return c.rgb() | 0xFF000000u;
}

// A fixed format is needed because images of different formats compare as unequal.
inline QImage Grab(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  // Qt drops the filter when the counter is destroyed, so the counter may go before the widget.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    // False passes the event on, so the widget still paints while being counted.
    return false;
  }
};

// One pixel a byte.
class BytesMeasurer : public TextMeasurer {
 public:
  // A character encoded in several bytes is as wide as its number of bytes.
  int TextWidth(std::string_view text, const TextFont&) override {
    return static_cast<int>(text.size());
  }
};

// Counts the measurements that pass through to another measurer.
class CountingMeasurer : public TextMeasurer {
 public:
  // The inner measurer is kept by reference and has to outlive this one.
  explicit CountingMeasurer(TextMeasurer& inner) : inner_(inner) {}
  int TextWidth(std::string_view text, const TextFont& font) override {
    ++count;
    return inner_.TextWidth(text, font);
  }
  int count = 0;

 private:
  TextMeasurer& inner_;
};

}  // namespace lumivex::test
