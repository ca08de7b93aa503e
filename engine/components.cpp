// Component declarations, creation and classification.

#include <algorithm>

#include "engine/conversion_run.h"

namespace lumivex {

namespace {

// The class name without the child position (" [2]") that may follow it.
std::string_view WithoutChildPosition(std::string_view class_name) {
  if (class_name.ends_with(']')) {
    const std::size_t open = class_name.rfind('[');
    if (open != std::string_view::npos &&
        class_name.find_first_not_of("0123456789", open + 1) == class_name.size() - 1) {
      class_name = class_name.substr(0, open);
    }
  }
  return Trimmed(class_name);
}

// The class named on an object line whose first ":" stands at `colon`,
// without a child position.
std::string_view ObjectClassName(std::string_view line, std::size_t colon) {
  return colon + 2 <= line.size() ? WithoutChildPosition(line.substr(colon + 2))
                                  : std::string_view();
}
std::string_view ObjectClassName(std::string_view line) {
  return ObjectClassName(line, line.find(':'));
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.ends_with(suffix);
}

// Action lists and managers hold actions, which have no parent.
bool IsActionContainer(std::string_view class_name) {
  return EndsWith(class_name, "ActionList") || EndsWith(class_name, "ActionManager");
}

// Classes whose names say that they are no controls: the parts of other
// components (items, fields, columns of data, series, styles, links,
// bindings, adapters, actions) and the non-visual kinds.
bool NamesNoControl(std::string_view class_name) {
  for (const std::string_view suffix :
       {"Item", "Field", "Column", "Series", "Style", "Link", "Binding", "Adapter", "Action",
        "Producer", "Provider", "Dialog", "Timer", "DataSource", "Connection", "Repository",
        "Controller"}) {
    if (EndsWith(class_name, suffix)) return true;
  }
  return false;
}

// Properties that only controls store.
bool IsControlProperty(std::string_view name) {
  return name == "Width" || name == "Height" || name == "Align" || name == "TabOrder";
}

}  // namespace

bool ConversionRun::ObjectShowsControl(int object_line) {
  if (!control_objects_found_) {
    FindControlObjects();
    control_objects_found_ = true;
  }
  return control_objects_[static_cast<std::size_t>(object_line)] != 0;
}

void ConversionRun::FindControlObjects() {
  // One pass over the form text, every multi-line value stepped over whole (the
  // items of collections and the lines of lists do not count). Each object is
  // decided when it ends, from its own properties and its children decided
  // before it: a child counts only when it is a control itself.
  control_objects_.assign(static_cast<std::size_t>(LineCount()), 0);
  struct Open {
    int line;  // its object line; -1 for a notebook page
    std::string class_name;
    bool strong = false;  // a size, an alignment, a tab order or a child control
    bool placed = false;  // a place inside another component (Left, Top)
  };
  std::vector<Open> open;
  struct Decided {
    int line;
    std::string class_name;
    bool strong, placed;
  };
  std::vector<Decided> decided;
  // Classes of which some object shows itself a control.
  std::unordered_map<std::string, bool> control_classes;
  // Whether an object decided so far is a control, by the list its class is in
  // or by what it shows.
  const auto is_control = [&](const Open& o) {
    if (o.line < 0) return true;  // a page
    if (host_.ClassListContains(ClassList::Controls, o.class_name) ||
        host_.ClassListContains(ClassList::WinControls, o.class_name)) {
      return true;
    }
    if (host_.ClassListContains(ClassList::Components, o.class_name) ||
        NamesNoControl(o.class_name)) {
      return false;
    }
    return o.strong || o.placed;
  };
  const auto close = [&] {
    const Open o = std::move(open.back());
    open.pop_back();
    if (!open.empty() && is_control(o)) open.back().strong = true;
    if (o.line < 0) return;
    decided.push_back({o.line, o.class_name, o.strong, o.placed});
    if (o.strong) control_classes[o.class_name] = true;
  };
  for (int i = 0; i < LineCount(); ++i) {
    const std::string_view line = Line(i);
    switch (ClassifyLine(line)) {
      case LineKind::Object:
        open.push_back({i, std::string(ObjectClassName(line))});
        break;
      case LineKind::Page:
        open.push_back({-1, std::string()});
        break;
      case LineKind::End:
        if (!open.empty()) close();
        break;
      case LineKind::Property: {
        if (open.empty()) break;
        // Left and Top count below the form's own components: there they
        // are a control's place, while non-visual components store their
        // place in the designer under the same names.
        const std::string_view name = Trimmed(line.substr(0, line.find('=')));
        if (IsControlProperty(name)) open.back().strong = true;
        if (open.size() >= 3 && (name == "Left" || name == "Top")) open.back().placed = true;
        if (const ValueKind kind = OpenedValueKind(line); kind != ValueKind::None) {
          try {
            i = value_ends_.End(i, kind);
          } catch (const EConversionError&) {
            i = LineCount();  // the walk reports the unclosed value when it reaches it
          }
        }
        break;
      }
      case LineKind::Other:
        break;
    }
  }
  while (!open.empty()) close();
  // A class whose name says it is no control (series in a chart, styles in a
  // repository, columns of a grid's view) is none, whatever its objects store.
  for (const Decided& d : decided) {
    const bool control = !NamesNoControl(d.class_name) &&
                         !host_.ClassListContains(ClassList::Components, d.class_name) &&
                         (d.strong || d.placed || control_classes.count(d.class_name) != 0);
    control_objects_[static_cast<std::size_t>(d.line)] = control ? 1 : 0;
  }
}

void ConversionRun::DeclareComponent(bool unnamed) {
  const std::string_view line = Line(LineIndex);
  const ObjectKeywordSpan keyword = FindObjectKeyword(line);
  if (keyword.length == 0) return;
  // The name as the form text holds it (a made-up one kept by the run), the
  // key of its field, and the class: views that outlive the declaration.
  std::string_view key;
  std::string_view class_name;
  if (unnamed) {
    // Created as the form file has it, with no name: a field of its own
    // reaches it.
    class_name = WithoutChildPosition(line.substr(keyword.pos + keyword.length));
    CheckName(LineIndex, "class name", class_name);
    std::string made_up;
    do {
      made_up = "_Unnamed" + std::to_string(++unnamed_count_);
    } while (declarations_.Has(made_up));
    key = unnamed_names_.emplace_back(std::move(made_up));
    Warn(LineIndex, "The " + std::string(class_name) + " in line " + std::to_string(LineIndex + 1) +
                        " has no name; it is created without one and reached as " +
                        std::string(key) + ".");
  } else {
    const std::size_t name_at = keyword.pos + keyword.length + 1;
    const std::size_t colon = line.find(':');
    key = Trimmed(line.substr(name_at, colon > name_at ? colon - name_at : 0));
    class_name = ObjectClassName(line, colon);
    CheckName(LineIndex, "component name", key);
    CheckName(LineIndex, "class name", class_name);
  }

  if ((keyword.inherited || keyword.is_inline) && !Current().frame.empty() && !unnamed) {
    // A component of an inline frame: it exists already, reached through the
    // frame. A frame in it belongs to the frame's own class: its components
    // are reached through both.
    const std::string path = Current().frame + "." + std::string(key);
    std::string frame = keyword.is_inline ? ShortReference(path, class_name) : Current().frame;
    PushComponent({path, std::string(class_name), std::move(frame), IsActionContainer(class_name)});
    CurrentTabOrderName = path;
    EmitParent = false;
    EmitLeftTop = true;
    unit_.AppendParts("  with ", path, " do begin");
    return;
  }
  if (keyword.inherited) WarnAncestor(LineIndex, std::string(key));
  // The name the unit gives it, and its field.
  std::string prefixed;
  std::string_view name = key;
  if (host_.Options().field_prefix && !unnamed) {
    prefixed = "F" + std::string(key);
    name = prefixed;
  }
  std::string_view field = name;

  // A name that an earlier component has: one of another owner (a report
  // page's band). It gets a field of its own and is owned by the component
  // it stands in, so that no owner has the name twice.
  std::string_view owner_of = create_owner_;
  std::string repeat_field;
  std::string holder;
  const auto [first, fresh] = component_fields_.try_emplace(key, LineIndex);
  if (!unnamed && !fresh) {
    // The next number for this name: each repeat costs the same.
    const std::string raw_name(key);
    int& n = next_repeat_[raw_name];
    for (n = std::max(n, 1) + 1;; ++n) {
      repeat_field = std::string(name) + "_" + std::to_string(n);
      if (!declarations_.Has(raw_name + "_" + std::to_string(n)) &&
          repeated_fields_.insert(repeat_field).second) {
        break;
      }
    }
    field = repeat_field;
    holder = Current().name;
    const bool in_component = open_.size() > 1 && IsDottedIdentifier(holder);
    if (in_component) owner_of = holder;
    Warn(LineIndex, std::string(name) + " has the name of the component in line " +
                        std::to_string(first->second + 1) + "; its field is " + repeat_field +
                        (in_component ? ", and " + holder + " owns it."
                                      : ", and it is named " + repeat_field + "."));
    if (!in_component) name = field;  // the form would own the name twice
  }

  // The components of an inline frame are reached through it.
  std::string own_frame;
  if (keyword.is_inline) own_frame = ShortReference(std::string(field), class_name);
  CurrentTabOrderName = field;
  unit_.InsertPartsAtMark(MarkPublicFields, "    ", field, " : ", class_name, ";");
  ClassifyComponent(field, class_name);
  PushComponent({std::string(field), std::string(class_name), std::move(own_frame),
                 non_visual_ || IsActionContainer(class_name)});
  unit_.InsertPartsAtMark(MarkCreateCalls, "  ", field, " := ", class_name, ".create(", owner_of,
                          ");");
  // The owner is named once more for each of its children: a long name stands
  // in a local variable (a page's expression is short already).
  const OpenComponent& holder_component = Holder();
  const std::string& owner_name = holder_component.name;
  const std::string& owner_class = holder_component.class_name;
  const std::string& owner =
      IsDottedIdentifier(owner_name) ? ShortReference(owner_name, owner_class) : owner_name;
  // "Self." because inside the with block a bare name would be the
  // component's own property; a local variable needs none.
  const std::string_view self = owner == owner_name ? "Self." : "";
  unit_.AppendParts("  with ", field, " do begin");
  // A menu item is added to its menu or parent item; it has no Parent.
  if (class_name == "TMenuItem" && (owner_class == "TMainMenu" || owner_class == "TPopupMenu")) {
    unit_.AppendParts("    ", owner, ".Items.Add(", field, ");");
  } else if (class_name == "TMenuItem" && owner_class == "TMenuItem") {
    unit_.AppendParts("    ", owner, ".Add(", field, ");");
  } else if (holder_component.no_parent) {
    // Nested in a component that cannot be a parent: attached to it by the
    // property that its kind has.
    if (IsActionContainer(owner_class)) {
      unit_.AppendParts("    ActionList := ", self, owner, ";");
    } else if (EndsWith(class_name, "Field")) {
      unit_.AppendParts("    DataSet := ", self, owner, ";");
    } else if (EmitParent) {
      Warn(LineIndex,
           std::string(name) + " is nested in the non-visual " + owner_name + "; it has no parent");
    }
  } else if (EmitParent) {
    unit_.AppendParts("    Parent:= ", owner, ";");
  }
  if (unnamed) return;
  unit_.AppendParts("    Name:= '", name, "';");
  if (const char* text = order_.TextToEmpty(class_name, LineIndex + 1)) {
    unit_.AppendParts(indent_, text, " := '';");
  }
}

void ConversionRun::ClassifyComponent(std::string_view name, std::string_view class_name) {
  EmitParent = false;
  EmitLeftTop = false;
  non_visual_ = false;
  if (class_name == "TTabbedNotebook" || class_name == "TNotebook") {
    NotebookStack.emplace_back(name);
    FirstPage = true;
    CurrentNotebook = name;
  }
  // Controls and windowed controls get a Parent and keep Left and Top;
  // non-visual components get neither.
  auto listed_in = [this](ClassList list) {
    EmitParent = EmitLeftTop = list != ClassList::Components;
    non_visual_ = list == ClassList::Components;
  };
  for (const ClassList list : kClassLists) {
    if (host_.ClassListContains(list, class_name)) {
      listed_in(list);
      return;
    }
  }
  if (const std::optional<ClassList> list = host_.AskAddComponent(std::string(class_name))) {
    host_.AppendToClassList(*list, std::string(class_name));
    listed_in(*list);
  } else if (host_.Options().unlisted_from_form) {
    // An action list holds actions, not controls, whatever its size says.
    EmitParent = EmitLeftTop = !IsActionContainer(class_name) && ObjectShowsControl(LineIndex);
    non_visual_ = !EmitParent;
  } else {
    EmitParent = EmitLeftTop = host_.Options().parent_left_top;
  }
}

}  // namespace lumivex
