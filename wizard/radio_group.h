#pragma once
// A titled group of radio buttons in one column, chosen by item index.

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

 private:
  void ArrangeButtons();

  QButtonGroup* group_;
  std::vector<QRadioButton*> buttons_;
};

}  // namespace lumivex::wizard
