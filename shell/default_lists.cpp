#include "shell/default_lists.h"
namespace lumivex {
const std::vector<std::string>& DefaultClassList(int index) {
  static const std::vector<std::string> lists[3] = {
      {"TMainMenu", "TPopupMenu", "TMenuItem", "TTimer", "TOpenDialog", "TSaveDialog"},
      {"TLabel", "TImage", "TShape", "TBevel"},
      {"TEdit", "TMemo", "TButton", "TCheckBox", "TPanel", "TNotebook", "TTabbedNotebook", "TListBox", "TGroupBox", "TRadioGroup"}};
  static const std::vector<std::string> none;
  return index >= 0 && index <= 2 ? lists[index] : none;
}
}
