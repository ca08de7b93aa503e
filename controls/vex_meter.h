#pragma once
// TVexMeter: a percentage shown as a row of solid blocks on a bevelled background. A change of
// Percent paints at once, so the meter advances while a long loop holds the UI thread.

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace lumivex {

enum class TPanelBevel { bvNone = 0, bvLowered = 1, bvRaised = 2 };

class TVexMeter : public QWidget {
  Q_OBJECT

 public:
  explicit TVexMeter(QWidget* parent = nullptr);

  std::uint8_t Percent() const { return percent_; }
  // Values above 100 draw blocks past the right edge, cut off there.
  void SetPercent(std::uint8_t value);
  TPanelBevel Style() const { return style_; }
  void SetStyle(TPanelBevel value);
  // The palette's button face until set.
  QColor BGColor() const;
  void SetBGColor(const QColor& value);
  // The colour of the blocks.
  QColor Color() const { return color_; }
  void SetColor(const QColor& value);

  // (width / 12) * (percent / 100), rounded to the nearest integer, halves to even.
  static int BlockCount(int width, int percent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::uint8_t percent_ = 0;
  TPanelBevel style_ = TPanelBevel::bvLowered;
  std::optional<QColor> bg_color_;
  QColor color_{0, 0, 255};
};

}  // namespace lumivex
