#pragma once
// TdlAddComp: asks whether a class found in no class list is to be added to one of them.

#include <QDialog>
#include <QString>

#include "engine/conversion_host.h"

class QLabel;
class QPushButton;

namespace lumivex::wizard {

class Dialogs;
class RadioGroup;

class TdlAddComp : public QDialog {
  Q_OBJECT

 public:
  // Help goes through `dialogs`.
  TdlAddComp(Dialogs& dialogs, QWidget* owner);

  // The class being asked about, shown in the question (as Windows-1252 bytes).
  std::string NewClassName;

  // The list of the item chosen with Add: TComponent, TControl or TWincontrol
  // (with none chosen, the last).
  ClassList ChosenList() const;

  QLabel* Label1;
  QLabel* Label2;
  RadioGroup* RadioGroup1;
  QPushButton* btnAdd;
  QPushButton* btnSkip;
  QPushButton* btnHelp;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();
  void btnAddClick();
  void btnHelpClick();

  Dialogs& dialogs_;
  int chosen_item_ = -1;
};

}  // namespace lumivex::wizard
