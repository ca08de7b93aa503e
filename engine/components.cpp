// Component declarations, creation and classification.

#include "engine/conversion_run.h"

namespace lumivex {

namespace {

// The class name without the child position (" [2]") that may follow it.
std::string WithoutChildPosition(std::string class_name) {
  const std::size_t open = class_name.rfind('[');
  if (open != std::string::npos && class_name.back() == ']' &&
      class_name.find_first_not_of("0123456789", open + 1) == class_name.size() - 1) {
    class_name.erase(open);
  }
  return TrimBlanks(class_name);
}

}  // namespace

void ConversionRun::DeclareComponent() {
  const std::string_view line = Line(LineIndex);
  const ObjectKeywordSpan keyword = FindObjectKeyword(line);
  if (keyword.length == 0) return;
  const std::size_t name_at = keyword.pos + keyword.length + 1;
  const std::size_t colon = line.find(':');
  std::string name = TrimBlanks(line.substr(name_at, colon > name_at ? colon - name_at : 0));
  const std::string class_name = WithoutChildPosition(
      colon + 2 <= line.size() ? std::string(line.substr(colon + 2)) : std::string());

  const std::string& frame = frame_stack_.back();
  if (keyword.inherited && !frame.empty()) {
    // A component of an inline frame: it exists already, reached through the frame.
    const std::string path = frame + "." + name;
    NameStack.push_back(path);
    class_stack_.push_back(class_name);
    frame_stack_.push_back(frame);
    CurrentTabOrderName = path;
    EmitParent = false;
    EmitLeftTop = true;
    unit_.Append("  with " + path + " do begin");
    return;
  }
  if (keyword.inherited) WarnAncestor(LineIndex);
  if (host_.Options().field_prefix) name = "F" + name;

  NameStack.push_back(name);
  class_stack_.push_back(class_name);
  frame_stack_.push_back(keyword.is_inline ? name : std::string());
  CurrentTabOrderName = name;
  unit_.InsertAtMark(MarkPublicFields, "    " + name + " : " + class_name + ";");
  ClassifyComponent(name, class_name);
  unit_.InsertAtMark(MarkCreateCalls,
                     "  " + name + " := " + class_name + ".create(" + NameStack.front() + ");");
  unit_.Append("  with " + name + " do begin");
  // A menu item is added to its menu or parent item; it has no Parent.
  const std::string& owner = NameStack[NameStack.size() - 2];
  const std::string& owner_class = class_stack_[class_stack_.size() - 2];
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
  // Controls and windowed controls get a Parent and keep Left and Top;
  // non-visual components get neither.
  auto listed_in = [this](ClassList list) {
    EmitParent = EmitLeftTop = list != ClassList::Components;
  };
  static constexpr ClassList kLists[] = {ClassList::Components, ClassList::Controls,
                                         ClassList::WinControls};
  for (const ClassList list : kLists) {
    if (host_.ClassListContains(list, class_name)) {
      listed_in(list);
      return;
    }
  }
  if (std::optional<int> item = host_.AskAddComponent(class_name)) {
    const ClassList list = kLists[*item >= 0 && *item <= 2 ? *item : 2];
    host_.AppendToClassList(list, class_name);
    listed_in(list);
  } else {
    EmitParent = EmitLeftTop = host_.Options().parent_left_top;
  }
}

}  // namespace lumivex
