/*
 * Holds the built-in class names and the operations on the three lists. The built-in rows are
 * constants that loading copies into a ClassLists, so a caller can change its own lists freely.
 * Loading replaces what a list held, whereas Append adds to it, so rows to be kept beside the
 * built-in ones must be appended after loading.
 */
#include "shell/default_lists.h"

#include <algorithm>

namespace lumivex {

// A linear search by exact comparison: "tedit" does not match "TEdit". A value that is none of the
// three lists raises std::out_of_range from operator[].
bool ClassLists::Contains(ClassList list, std::string_view class_name) const {
  const auto& items = (*this)[list];
  return std::find(items.begin(), items.end(), class_name) != items.end();
}

// Adds at the end without looking for a duplicate; a caller that wants none asks Contains first.
void ClassLists::Append(ClassList list, std::string class_name) {
  (*this)[list].push_back(std::move(class_name));
}

void ClassLists::Clear() {
  // Empties the rows of each list; the three lists themselves stay.
  for (auto& items : lists_) items.clear();
}

namespace {

// Non-visual components.
const std::vector<std::string> kComponents = {
    "TMainMenu", "TPopupMenu", "TImageList", "TDataSource", "TTable", "TQuery", "TStoredProc",
    "TDatabase", "TSession", "TBatchMove", "TUpdateSQL", "TReport", "TOpenDialog", "TSaveDialog",
    "TFontDialog", "TColorDialog", "TPrintDialog", "TPrinterSetupDialog", "TFindDialog",
    "TReplaceDialog", "TTimer", "TDdeClientConv", "TDdeClientItem", "TDdeServerConv",
    "TDdeServerItem", "TVCSpeller",
    // Add-on components. TMenuItem is here so that a form with a menu
    // converts without asking about its items.
    "TMenuItem", "TIniStorage", "TCalcDialog", "TAlarmTimer"};

// Graphic controls.
const std::vector<std::string> kControls = {"TLabel", "TImage", "TShape", "TBevel",
                                            "THeaderControl", "TStatusBar", "TDBText", "TPaintBox",
                                            "TGauge",
                                            // Add-on components.
                                            "TLedLabel", "TDialClock", "TGradientShape"};

// Windowed controls. Rows are data: TSpeedButton stays here although it is a
// graphic control.
const std::vector<std::string> kWinControls = {
    "TEdit", "TMemo", "TButton", "TCheckBox", "TRadioButton", "TListBox", "TComboBox", "TScrollbar",
    "TGroupBox", "TRadioGroup", "TPanel", "TBitBtn", "TSpeedButton", "TMaskEdit", "TStringGrid",
    "TDrawGrid", "TScrollBox", "TTabControl", "TPageControl", "TTreeView", "TListView", "TRichText",
    "TTrackBar", "TProgressBar", "TUpDown", "THotKey", "TDBGrid", "TDBNavigator", "TDBEdit",
    "TDBMemo", "TDBImage", "TDBListBox", "TDBComboBox", "TDBCheckBox", "TDBRadioGroup",
    "TDBLookupListBox", "TDBLookupComboBox", "TDBCtrlGrid", "TDBLookupList", "TDBLookupCombo",
    "TTabSet", "TOutline", "THeader", "TTabbedNotebook", "TNotebook", "TFileListBox",
    "TDirectoryListBox", "TDriveComboBox", "TFilterComboBox", "TMediaPlayer", "TVCFirstImpression",
    "TVCFormulaOne", "TGraphicsServer", "TColorGrid", "TSpinButton", "TSpinEdit",
    "TDirectoryOutline", "TCalendar",
    // Add-on components.
    "TCalcEdit", "TMoneyEdit", "TDateMaskEdit", "TPathEdit", "TColorPickCombo", "TFontPickCombo",
    "TTickListBox", "TTwinListBox", "TColumnListBox", "TButtonBar", "TSlideBar", "TSplitPanel",
    "TCaptionPanel", "TDBMoneyEdit", "TDBDateMaskEdit", "TNumberSpin"};

}  // namespace

// The reference stays good until the program ends, as it points to a constant or to the static
// empty list. That empty list answers for an enum value cast from some other number.
const std::vector<std::string>& DefaultClassList(ClassList list) {
  static const std::vector<std::string> kNone;
  switch (list) {
    case ClassList::Components:
      return kComponents;
    case ClassList::Controls:
      return kControls;
    case ClassList::WinControls:
      return kWinControls;
  }
  return kNone;
}

void LoadDefaultList(ClassList list, ClassLists& lists) {
  const auto index = static_cast<int>(list);
  // Checked first because operator[] would raise for such a value, while this function leaves
  // `lists` as it is.
  if (index < 0 || index >= ClassLists::kCount) return;
  lists[list] = DefaultClassList(list);
}

void LoadDefaultLists(ClassLists& lists) {
  for (const ClassList list : kClassLists) LoadDefaultList(list, lists);
}

}  // namespace lumivex
