#pragma once
// A titled group of radio buttons in one column, chosen by item index. As an exclusive group it is
// one tab stop, its checked item (the first while none is); the arrow keys move the check and the
// focus inside it, from the last item round to the first and back.

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace lumivex::wizard {

class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);

  // -1 when no item is selected.
  int ItemIndex() const;
  // An index outside the items selects none.
  void SetItemIndex(int index);
  QRadioButton* Button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
  int Count() const { return static_cast<int>(buttons_.size()); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ArrangeButtons();
  // From item `from`, `step` items on (round the ends), skipping items that cannot take the focus.
  void MoveTo(int from, int step);

  QButtonGroup* group_;
  std::vector<QRadioButton*> buttons_;
};

}  // namespace lumivex::wizard
