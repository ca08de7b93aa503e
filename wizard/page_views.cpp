/*
 * Translates between the wizard's controls and the values the conversion works with. The options
 * and class list views keep no copy of their own: Read collects the state from the controls at
 * each call and Show writes it back, so an edit counts from the next Read on. The run status goes
 * the other way only, from a running conversion to labels, meter and the selected line of the form
 * text.
 */
#include "wizard/page_views.h"

#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <cstdint>

#include "controls/qt_windows1252.h"
#include "controls/vex_meter.h"
#include "controls/vx_list_box.h"
#include "wizard/radio_group.h"
#include "wizard/wizard_ui.h"

namespace lumivex::wizard {

namespace {

// Radio group items 0, 1, 2 and none.
ValueChoice Choice(int item) {
  if (item == 0) return ValueChoice::AlwaysAdd;
  if (item == 1) return ValueChoice::NeverAdd;
  if (item == 2) return ValueChoice::PromptMe;
  return ValueChoice::None;
}

// The inverse of Choice. The cast relies on the enumerators having the same numbers as the radio
// items; None becomes -1, which selects no item.
int ItemOf(ValueChoice choice) {
  return choice == ValueChoice::None ? -1 : static_cast<int>(choice);
}

}  // namespace

// ---- Options ----

ConversionOptions OptionsView::Read() const {
  ConversionOptions options;
  options.parent_left_top = ui_.ckParentLeftTop->isChecked();
  options.strings = Choice(ui_.stringGroup->ItemIndex());
  options.binaries = Choice(ui_.binaryGroup->ItemIndex());
  options.field_prefix = ui_.ckField->isChecked();
  options.events_commented = ui_.ckEvents->isChecked();
  options.text_height_commented = ui_.ckTextHeight->isChecked();
  return options;
}

void OptionsView::Show(const ConversionOptions& options) {
  ui_.ckParentLeftTop->setChecked(options.parent_left_top);
  ui_.stringGroup->SetItemIndex(ItemOf(options.strings));
  ui_.binaryGroup->SetItemIndex(ItemOf(options.binaries));
  ui_.ckField->setChecked(options.field_prefix);
  ui_.ckEvents->setChecked(options.events_commented);
  ui_.ckTextHeight->setChecked(options.text_height_commented);
}

// ---- Class lists ----

ClassLists ClassListsView::Read() const {
  ClassLists lists;
  for (const ClassList list : kClassLists) {
    const TvxListBox& box = *ui_.ClassListBox(list);
    for (int k = 0; k < box.Count(); ++k) lists[list].push_back(box.Item(k));
  }
  return lists;
}

void ClassListsView::Show(const ClassLists& lists) {
  for (const ClassList list : kClassLists) ShowList(list, lists[list]);
}

void ClassListsView::ShowList(ClassList which, const std::vector<std::string>& items) {
  TvxListBox* list = ui_.ClassListBox(which);
  if (list == nullptr) return;
  // The old items go first, so the list is replaced and not extended.
  list->ClearItems();
  for (const std::string& item : items) list->AddItem(item);
}

bool ClassListsView::Contains(ClassList list, std::string_view class_name) const {
  const TvxListBox& box = *ui_.ClassListBox(list);
  for (int i = 0; i < box.Count(); ++i) {
    // An exact comparison that respects case: "tbutton" does not match "TButton".
    if (box.Item(i) == class_name) return true;
  }
  return false;
}

void ClassListsView::Append(ClassList list, const std::string& class_name) {
  ui_.ClassListBox(list)->AddItem(class_name);
}

// One handler serves all the lists and is not told which one changed. It runs at every
// ItemsChanged signal, so a costly handler has to gather them itself. The connections end with
// `context`.
void ClassListsView::OnChange(QObject* context, const std::function<void()>& handler) const {
  for (const ClassList list : kClassLists) {
    QObject::connect(ui_.ClassListBox(list), &TvxListBox::ItemsChanged, context, handler);
  }
}

// ---- Run status ----

void RunStatus::ShowClass(const std::string& class_name) {
  ui_.labParsedClass->setText(FromWindows1252("&Parsed Class : " + class_name));
  ui_.labParsedClass->adjustSize();
  ui_.labStatReading->show();
}

void RunStatus::ShowLine(int index) {
  ui_.listDFM->SetItemIndex(index);
}

void RunStatus::ShowStage(Stage stage) {
  const bool binary = stage == Stage::CollectingBinary;
  QLabel& label = *ui_.labStatReading;
  label.setText(binary ? WizardUi::kStatusCollecting : WizardUi::kStatusReadingOn);
  label.adjustSize();
  // While binary data is collected the label moves below the meter, which becomes visible in the
  // same step; other stages put it back.
  label.move(label.x(), binary ? WizardUi::kStatusBelowMeterTop : WizardUi::kStatusTop);
  ui_.VexMeter1->setVisible(binary);
}

void RunStatus::ShowPercent(int percent) {
  // Clamped before the cast because a byte wraps around: 300 would become 44, and -1 would become
  // 255.
  ui_.VexMeter1->SetPercent(static_cast<std::uint8_t>(std::clamp(percent, 0, 255)));
}

// Undoes the text and position set by ShowStage, so the next run starts from the same state,
// whether or not this one ended while collecting binary data.
void RunStatus::Clear() {
  QLabel& label = *ui_.labStatReading;
  label.hide();
  label.setText(WizardUi::kStatusReading);
  label.move(WizardUi::kStatusLeft, WizardUi::kStatusTop);
  ui_.VexMeter1->hide();
}

void RunStatus::ShowWriting() {
  ui_.labStatReading->hide();
  ui_.labStatWriting->show();
}

void RunStatus::HideWriting() {
  ui_.labStatWriting->hide();
}

}  // namespace lumivex::wizard
