/*
 * Keeps a column of radio buttons whose place in buttons_ is also their id in the button group, so
 * an item index serves for both. Arrow keys are caught by an event filter on each button and
 * handled by MoveTo. No Qt layout manages the buttons: ArrangeButtons places them by hand, again
 * after each change of size, font or style.
 */
#include "wizard/radio_group.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QRadioButton>
#include <algorithm>

namespace lumivex::wizard {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    group_->addButton(button, i);
    buttons_.push_back(button);
    button->installEventFilter(this);
  }
  ArrangeButtons();
}

int RadioGroup::ItemIndex() const {
  // The group's ids are the item indexes, and checkedId gives -1 when nothing is checked.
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

bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QGroupBox::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  int step = 0;
  if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right) step = 1;
  if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left) step = -1;
  // Arrows on the numeric pad carry KeypadModifier and count as plain ones; with Ctrl, Shift or
  // Alt the key goes on to the button.
  if (step == 0 || key->modifiers() & ~Qt::KeypadModifier) {
    return QGroupBox::eventFilter(watched, event);
  }
  const auto at = std::find(buttons_.begin(), buttons_.end(), watched);
  if (at != buttons_.end()) MoveTo(static_cast<int>(at - buttons_.begin()), step);
  // Consumed even when no other item can take the focus, so the button's own arrow handling never
  // runs as well.
  return true;
}

void RadioGroup::MoveTo(int from, int step) {
  for (int i = 1; i < Count(); ++i) {
    // Adding Count() keeps the index from going negative: of three items, from 0 with step -1, (-1
    // + 3) % 3 gives 2. The loop stops before it comes back to `from`.
    QRadioButton* target = Button(((from + step * i) % Count() + Count()) % Count());
    if (target->isEnabled() && target->isVisibleTo(this)) {
      target->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      // A click, unlike setChecked, also emits clicked, as if the user had pressed the button.
      target->click();
      return;
    }
  }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  ArrangeButtons();
}

void RadioGroup::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    ArrangeButtons();
  }
}

// The items share the height inside the frame equally, as the designer lays them out.
void RadioGroup::ArrangeButtons() {
  if (buttons_.empty()) return;
  // Inside the frame, below the title: the style decides where the frame runs.
  const QRect inside = contentsRect();
  const int n = Count();
  // With 100 pixels for three items a row is 33; at a font height of 14 a button is 20 high and
  // starts 6 into its row, so the tops are 6, 39 and 72. The lower bound of 1 keeps a tiny frame
  // from giving empty rows.
  const int row = std::max(1, inside.height() / n);
  const int h = std::min(row, QFontMetrics(font()).height() + 6);
  for (int i = 0; i < n; ++i) {
    buttons_[static_cast<std::size_t>(i)]->setGeometry(
        inside.left() + 5, inside.top() + i * row + (row - h) / 2, inside.width() - 10, h);
  }
}

}  // namespace lumivex::wizard
