/*
 * Lays out the stored form text with the class lists and paints it into an image, shown on a label
 * in a scroll area with the warnings or the error below. ShowForm and ShowLists store their input,
 * and a pick in the scale box changes the factor; each then goes through Draw, which rebuilds the
 * picture from the stored text and lists. ListedClasses answers the layout's questions about class
 * names from those lists.
 */
#include "wizard/preview_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/text_lines.h"
#include "layout/form_model.h"
#include "layout/layout.h"
#include "preview/draw_form.h"
#include "preview/qt_text_metrics.h"

namespace lumivex::wizard {

namespace {

// The lists are tried in a fixed order: a class named in several counts as Windowed before
// Graphic, and Graphic before Component. Only a reference is kept, so the lists must outlive the
// object.
class ListedClasses : public ControlClasses {
 public:
  explicit ListedClasses(const ClassLists& lists) : lists_(lists) {}
  std::optional<ControlKind> KindOf(std::string_view class_name) const override {
    if (lists_.Contains(ClassList::WinControls, class_name)) return ControlKind::Windowed;
    if (lists_.Contains(ClassList::Controls, class_name)) return ControlKind::Graphic;
    if (lists_.Contains(ClassList::Components, class_name)) return ControlKind::Component;
    return std::nullopt;
  }

 private:
  const ClassLists& lists_;
};

}  // namespace

PreviewWindow::PreviewWindow(QWidget* parent) : QDialog(parent, Qt::Window) {
  setObjectName("fmPreview");
  setWindowTitle("Preview");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto* scale_label = new QLabel("&Scale:", this);
  scale_box_ = new QComboBox(this);
  scale_box_->setObjectName("cbScale");
  for (int scale = 1; scale <= 4; ++scale) scale_box_->addItem(QString("%1 x").arg(scale), scale);
  scale_label->setBuddy(scale_box_);
  bar->addWidget(scale_label);
  bar->addWidget(scale_box_);
  bar->addStretch();
  layout->addLayout(bar);
  scroll_ = new QScrollArea(this);
  picture_label_ = new QLabel;
  picture_label_->setObjectName("labPicture");
  scroll_->setWidget(picture_label_);
  layout->addWidget(scroll_, 1);
  remarks_ = new QLabel(this);
  remarks_->setObjectName("labRemarks");
  remarks_->setWordWrap(true);
  remarks_->hide();
  layout->addWidget(remarks_);
  // Connected last: adding the first scale makes it current and emits this signal, while Draw
  // needs the two labels made after the box.
  connect(scale_box_, &QComboBox::currentIndexChanged, this, [this](int) { Draw(); });
  resize(480, 400);
}

void PreviewWindow::ShowForm(const std::vector<std::string>& lines, const ClassLists& lists,
                             const QString& name) {
  lines_ = lines;
  lists_ = lists;
  setWindowTitle("Preview - " + name);
  Draw();
}

void PreviewWindow::ShowLists(const ClassLists& lists) {
  if (lists == lists_) return;
  lists_ = lists;
  Draw();
}

void PreviewWindow::SetScale(int scale) {
  const int index = scale_box_->findData(scale);
  if (index >= 0) scale_box_->setCurrentIndex(index);
}

int PreviewWindow::Scale() const {
  return scale_box_->currentData().toInt();
}

QString PreviewWindow::Remarks() const {
  // isHidden looks at the label's own state, so the remarks can be read before the window itself
  // is shown.
  return remarks_->isHidden() ? QString() : remarks_->text();
}

void PreviewWindow::Draw() {
  QStringList remarks;
  // Cleared first, so that an error or an empty text leaves no earlier picture standing.
  picture_ = QImage();
  if (!lines_.empty()) {
    try {
      const TextLines text(lines_);
      const FormModel model(text);
      const QtTextMetrics metrics(ClassicDefaultFont());
      const FormLayout layout = LayOut(model, ListedClasses(lists_), metrics, ClassicDefaultFont());
      std::vector<DrawWarning> warnings;
      picture_ = DrawForm(model, layout, {Scale(), false}, warnings);
      for (const DrawWarning& w : warnings) {
        remarks << QString("Line %1: %2").arg(w.line).arg(QString::fromStdString(w.message));
      }
    } catch (const ELayoutError& e) {
      remarks << QString("Line %1: %2").arg(e.Line()).arg(QString::fromStdString(e.Message()));
    }
  }
  picture_label_->setPixmap(QPixmap::fromImage(picture_));
  // The scroll area does not resize its widget by default; the label must take the picture's size
  // itself.
  picture_label_->adjustSize();
  remarks_->setText(remarks.join('\n'));
  remarks_->setVisible(!remarks.isEmpty());
}

}  // namespace lumivex::wizard
