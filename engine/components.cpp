// Component declarations, creation and classification.

#include "engine/conversion_run.h"

namespace lumivex {

void ConversionRun::DeclareComponent() {
  const std::string& line = Line(LineIndex);
  const std::size_t p = FindNoCase(line, "object");
  if (p == std::string::npos) return;
  const std::size_t colon = line.find(':');
  std::string name = line.substr(p + 7, colon > p + 7 ? colon - (p + 7) : 0);
  std::string class_name = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
  if (host_.FieldPrefix()) name = "F" + name;

  NameStack.push_back(name);
  ClassStack.push_back(class_name);
  CurrentTabOrder.SetName(name);
  unit_.InsertAtMark(MarkPublicFields, "    " + name + " : " + class_name + ";");
  ClassifyComponent(name, class_name);
  unit_.InsertAtMark(MarkCreateCalls,
                     "  " + name + " := " + class_name + ".create(" + NameStack.front() + ");");
  unit_.Append("  with " + name + " do begin");
  // A menu item is added to its menu or parent item; it has no Parent.
  const std::string& owner = NameStack[NameStack.size() - 2];
  const std::string& owner_class = ClassStack[ClassStack.size() - 2];
  if (class_name == "TMenuItem" && (owner_class == "TMainMenu" || owner_class == "TPopupMenu")) {
    unit_.Append("    " + owner + ".Items.Add(" + name + ");");
  } else if (class_name == "TMenuItem" && owner_class == "TMenuItem") {
    unit_.Append("    " + owner + ".Add(" + name + ");");
  } else if (EmitParent) {
    unit_.Append("    Parent:= " + owner + ";");
  }
  unit_.Append("    Name:= '" + name + "';");
}

void ConversionRun::ClassifyComponent(const std::string& name, const std::string& class_name) {
  EmitParent = false;
  EmitLeftTop = false;
  if (class_name == "TTabbedNotebook" || class_name == "TNotebook") {
    NotebookStack.push_back(name);
    FirstPage = true;
    CurrentNotebook = name;
  }
  auto set_kind = [this](ComponentKind kind) {
    Kind = kind;
    EmitParent = EmitLeftTop = kind == ComponentKind::Control || kind == ComponentKind::WinControl;
  };
  if (host_.ClassListContains(ClassList::Components, class_name)) {
    set_kind(ComponentKind::Component);
  } else if (host_.ClassListContains(ClassList::Controls, class_name)) {
    set_kind(ComponentKind::Control);
  } else if (host_.ClassListContains(ClassList::WinControls, class_name)) {
    set_kind(ComponentKind::WinControl);
  } else if (std::optional<int> item = host_.AskAddComponent(class_name)) {
    static constexpr struct {
      ClassList list;
      ComponentKind kind;
    } kChoices[] = {{ClassList::Components, ComponentKind::Component},
                    {ClassList::Controls, ComponentKind::Control},
                    {ClassList::WinControls, ComponentKind::WinControl}};
    const auto& choice = kChoices[*item >= 0 && *item <= 2 ? *item : 2];
    host_.AppendToClassList(choice.list, class_name);
    set_kind(choice.kind);
  } else {
    Kind = ComponentKind::Unlisted;
    EmitParent = EmitLeftTop = host_.ParentLeftTop();
  }
}

}  // namespace lumivex
