#pragma once
// Column header for a TvxListBox: the caption laid out in the list's columns, in its font, with
// a separator pair at each of its tab stops.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "controls/custom_header.h"
#include "controls/vx_list_box.h"

namespace lumivex {

class TvxListHeader : public TvxCustomHeader {
  Q_OBJECT

 public:
  explicit TvxListHeader(QWidget* parent = nullptr);

  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle value);
  bool Ctl3D() const { return ctl_3d_; }
  void SetCtl3D(bool value);
  // Held and repaints on change; the separators are drawn whatever its value.
  bool Separators() const { return separators_; }
  void SetSeparators(bool value);
  // The caption as bytes, shown as Windows-1252.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view value);
  // The palette's button face until set.
  QColor Color() const { return color_.value_or(SystemColor(SysColor::BtnFace, palette())); }
  void SetColor(const QColor& value);

  // Set through TvxListBox::SetVexListHeader; null once that list box is destroyed.
  TvxListBox* ListBox() const { return list_box_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class TvxListBox;

  void DrawCaption(Canvas& canvas, const Bounds& r);
  void DrawSeparators(Canvas& canvas, const Bounds& r);

  TBorderStyle border_style_ = TBorderStyle::bsNone;
  bool ctl_3d_ = true;
  bool separators_ = true;
  QPointer<TvxListBox> list_box_;
  std::string caption_;
  std::optional<QColor> color_;
};

}  // namespace lumivex
