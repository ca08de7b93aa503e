#include "wizard/radio_group.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QRadioButton>

namespace lumivex::wizard {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    group_->addButton(button, i);
    buttons_.push_back(button);
  }
  ArrangeButtons();
}

int RadioGroup::ItemIndex() const {
  return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < Count()) {
    Button(index)->setChecked(true);
    return;
  }
  // An exclusive group keeps one button checked; clearing needs it non-exclusive for a moment.
  group_->setExclusive(false);
  for (QRadioButton* b : buttons_) b->setChecked(false);
  group_->setExclusive(true);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  ArrangeButtons();
}

// The items share the height below the title equally, as the designer lays them out.
void RadioGroup::ArrangeButtons() {
  if (buttons_.empty()) return;
  const int top = QFontMetrics(font()).height() + 2;
  const int n = Count();
  const int row = std::max(1, (height() - top - 4) / n);
  for (int i = 0; i < n; ++i) {
    const int h = std::min(row, QFontMetrics(font()).height() + 6);
    buttons_[static_cast<std::size_t>(i)]->setGeometry(8, top + i * row + (row - h) / 2,
                                                       width() - 16, h);
  }
}

}  // namespace lumivex::wizard
