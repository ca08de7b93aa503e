/*
 * Asks about one class and carries the answer back through the dialog's result and ChosenList.
 * Each showing passes through showEvent to FormShow, which builds the question from NewClassName,
 * so that name has to be set before the dialog is shown. Add stores the selected radio item in
 * chosen_item_ and accepts. Don't Add only rejects and leaves chosen_item_ as it was, so a caller
 * looks at the result before using ChosenList.
 */
#include "wizard/add_component_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "controls/qt_windows1252.h"
#include "wizard/dialogs.h"
#include "wizard/help.h"
#include "wizard/radio_group.h"
#include "wizard/window_style.h"

namespace lumivex::wizard {

TdlAddComp::TdlAddComp(Dialogs& dialogs, QWidget* owner)
    : QDialog(owner, FixedDialogFlags()), dialogs_(dialogs) {
  setObjectName("dlAddComp");
  setWindowTitle("Add Component");
  setFont(SansSerifFont());
  setFixedSize(247, 156);
  // Modal to its owner only, so that the help window stays usable.
  setWindowModality(Qt::WindowModal);

  Label1 = PlaceLabel(this, "This Component was not found in the default list.   ", 7, 6);
  Label2 = PlaceLabel(this, "Do you wish to add to the default list", 8, 22);
  RadioGroup1 = new RadioGroup("Component Type", {"TComponent", "TControl", "TWincontrol"}, this);
  RadioGroup1->setGeometry(64, 42, 114, 76);
  // Index 2 is TWincontrol, the same entry ChosenList falls back to.
  RadioGroup1->SetItemIndex(2);
  SetHelpContext(RadioGroup1, 3);
  btnAdd = PlaceButton(this, "Add", 85, 128);
  btnSkip = PlaceButton(this, "Don't Add", 160, 128);
  btnHelp = PlaceButton(this, "Help", 10, 128);
  SetHelpContext(btnHelp, 3);
  btnAdd->setDefault(true);

  // Tab order: Add, Don't Add, the radio group, Help.
  QWidget::setTabOrder(btnAdd, btnSkip);
  QWidget::setTabOrder(btnSkip, RadioGroup1->Button(0));
  for (int i = 1; i < RadioGroup1->Count(); ++i) {
    QWidget::setTabOrder(RadioGroup1->Button(i - 1), RadioGroup1->Button(i));
  }
  QWidget::setTabOrder(RadioGroup1->Button(RadioGroup1->Count() - 1), btnHelp);

  connect(btnAdd, &QPushButton::clicked, this, &TdlAddComp::btnAddClick);
  connect(btnSkip, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, &TdlAddComp::btnHelpClick);
}

void TdlAddComp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TdlAddComp::keyPressEvent(QKeyEvent* event) {
  // F1 with a modifier is not taken here. It goes on to QDialog like the other keys, among them
  // Esc and Enter.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    dialogs_.ShowHelp(HelpTopicForFocus(focusWidget()));
    return;
  }
  QDialog::keyPressEvent(event);
}

void TdlAddComp::FormShow() {
  Label2->setText(FromWindows1252("Do you want to add " + NewClassName + " to the default list?"));
  // The label has to take its new size first, because the width below is measured from its right
  // edge. An edge at 300 gives a dialog 309 wide; up to 238 it stays at 247.
  Label2->adjustSize();
  // A long class name widens the dialog rather than being cut off.
  setFixedWidth(std::max(247, Label2->geometry().right() + 9));
  // The active control is the radio group: its selected item takes the focus.
  const int item = RadioGroup1->ItemIndex();
  RadioGroup1->Button(item >= 0 ? item : 0)->setFocus();
}

void TdlAddComp::btnAddClick() {
  chosen_item_ = RadioGroup1->ItemIndex();
  accept();
}

ClassList TdlAddComp::ChosenList() const {
  static constexpr ClassList kItems[] = {ClassList::Components, ClassList::Controls,
                                         ClassList::WinControls};
  // The item order must match the captions given to RadioGroup1. Index 1 gives Controls; -1 gives
  // WinControls, as the range test keeps the array access within bounds.
  return kItems[chosen_item_ >= 0 && chosen_item_ <= 2 ? chosen_item_ : 2];
}

void TdlAddComp::btnHelpClick() {
  dialogs_.ShowHelp(HelpTopicUrl(QStringLiteral("Component_Lists")));
}

}  // namespace lumivex::wizard
