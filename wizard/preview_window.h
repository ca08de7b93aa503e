#pragma once
// The picture of the loaded form in a window of its own beside the wizard: drawn from the form
// text as the converter reads it, at a scale the user picks, and drawn again when the text or the
// class lists change.

#include <QDialog>
#include <QImage>
#include <QString>
#include <string>
#include <vector>

#include "shell/default_lists.h"

class QComboBox;
class QLabel;
class QScrollArea;

namespace lumivex::wizard {

class PreviewWindow : public QDialog {
  Q_OBJECT

 public:
  explicit PreviewWindow(QWidget* parent);

  // Draws `lines` (the form text) with `lists` deciding which classes are controls; `name`
  // titles the window.
  void ShowForm(const std::vector<std::string>& lines, const ClassLists& lists,
                const QString& name);
  // Draws the form shown again when `lists` differ from the lists it was drawn with.
  void ShowLists(const ClassLists& lists);
  const ClassLists& Lists() const { return lists_; }
  // 1 to 4.
  void SetScale(int scale);
  int Scale() const;

  // What is shown: the picture (null after an error), and the warnings or the error.
  const QImage& Picture() const { return picture_; }
  QString Remarks() const;

 private:
  void Draw();

  QComboBox* scale_box_;
  QScrollArea* scroll_;
  QLabel* picture_label_;
  QLabel* remarks_;
  std::vector<std::string> lines_;
  ClassLists lists_;
  QImage picture_;
};

}  // namespace lumivex::wizard
