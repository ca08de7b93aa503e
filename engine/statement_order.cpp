// Statements that cannot stand where the form text has them: what a bit
// button's Kind sets waits for the Kind, an index into a list waits for the
// list, some references to a component declared further down wait for every
// block, the form's Visible waits for the whole form, and a text that the
// form leaves empty is emptied again after Name has copied the name into it.

#include "engine/statement_order.h"

#include "engine/conversion_input.h"
#include "engine/line_kind.h"
#include "engine/line_text.h"

namespace lumivex {

namespace {

// What a bit button's Kind sets again when it is set outside loading (its
// caption, modal result, default and cancel): written after the Kind.
bool KindSets(std::string_view name) {
  return EqualsNoCase(name, "Caption") || EqualsNoCase(name, "ModalResult") ||
         EqualsNoCase(name, "Default") || EqualsNoCase(name, "Cancel");
}
bool KindResets(std::string_view class_name, std::string_view name) {
  return class_name.ends_with("BitBtn") && KindSets(name);
}

// Properties that index a list of their own component: set before the list's
// items exist, they are out of bounds.
bool IndexesAList(std::string_view name) {
  return EqualsNoCase(name, "ItemIndex");
}

// Classes that show their text, start with an empty one and take their name
// as text when Name is set outside loading, with the property that holds it.
const char* ShownTextProperty(std::string_view class_name) {
  // Views, not C strings: each comparison tests the lengths first.
  struct Entry {
    std::string_view class_name;
    const char* property;
  };
  static constexpr Entry kClasses[] = {
      {"TLabel", "Caption"},        {"TButton", "Caption"},
      {"TBitBtn", "Caption"},       {"TSpeedButton", "Caption"},
      {"TCheckBox", "Caption"},     {"TRadioButton", "Caption"},
      {"TGroupBox", "Caption"},     {"TRadioGroup", "Caption"},
      {"TPanel", "Caption"},        {"TTabSheet", "Caption"},
      {"TStaticText", "Caption"},   {"TDBCheckBox", "Caption"},
      {"TDBRadioGroup", "Caption"}, {"TEdit", "Text"},
      {"TMaskEdit", "Text"},        {"TMemo", "Text"},
      {"TComboBox", "Text"},
  };
  for (const Entry& e : kClasses) {
    if (EqualsNoCase(class_name, e.class_name)) return e.property;
  }
  return nullptr;
}

// References that do not hold while the component they name has no parent
// yet: a page control ignores a sheet that is not on it, an up-down an
// associate that is not beside it, and the 16-bit library's form refuses an
// active control that is not on it. A form reader sets references to
// components further down only once it has read every component.
bool WaitsForItsComponent(std::string_view name) {
  return EqualsNoCase(name, "ActivePage") || EqualsNoCase(name, "ActiveControl") ||
         EqualsNoCase(name, "Associate");
}

// The form's own property that shows it: set outside loading it shows the
// form at once, before its components exist, their properties are set and
// its tab order is made (a reader shows a form when it has read it).
bool ShowsTheForm(std::string_view name) {
  return EqualsNoCase(name, "Visible");
}

}  // namespace

bool StatementOrder::MayWait(std::string_view name) {
  return KindSets(name) || IndexesAList(name) || ShowsTheForm(name) || WaitsForItsComponent(name);
}

void StatementOrder::ScanBlock(int first_line) {
  block_first_ = first_line;
  block_last_list_ = -1;
  block_kind_ = -1;
  block_stores_text_ = false;
  scanned_.clear();
  next_scanned_ = 0;
  int i = first_line;
  PropertyLine line;
  for (; i < LineCount(); ++i) {
    if (!ReadPropertyLine(Line(i), line)) break;
    scanned_.emplace_back(i, line);
    const std::string_view name = line.name;
    if (EqualsNoCase(name, "Caption") || EqualsNoCase(name, "Text")) block_stores_text_ = true;
    if (block_kind_ < 0 && EqualsNoCase(name, "Kind")) block_kind_ = i;
    if (const ValueKind kind = line.opens; kind != ValueKind::None) {
      if (kind == ValueKind::StringList) block_last_list_ = i;
      try {
        i = value_ends_.End(i, kind);
      } catch (const EConversionError&) {
        break;  // the walk reports the unclosed value when it reaches it
      }
    }
  }
  block_end_ = i;
}

const char* StatementOrder::TextToEmpty(std::string_view class_name, int first_line) {
  const char* property = ShownTextProperty(class_name);
  if (property == nullptr) return nullptr;
  ScanBlock(first_line);
  return block_stores_text_ ? nullptr : property;
}

bool StatementOrder::Defer(int index, std::string_view component, std::string_view class_name,
                           bool of_form, std::string_view name, std::string_view value,
                           std::string_view statement, const std::string& indent) {
  if (KindResets(class_name, name)) {
    if (index < block_first_ || index >= block_end_) ScanBlock(index + 1);
    if (block_kind_ <= index) return false;
    waiting_for_kind_.push_back(indent + std::string(statement) + ";");
    return true;
  }
  if (IndexesAList(name)) {
    if (index < block_first_ || index >= block_end_) ScanBlock(index + 1);
    if (block_last_list_ <= index) return false;
    waiting_for_list_.push_back(indent + std::string(statement) + ";");
    return true;
  }
  if (of_form && ShowsTheForm(name)) {
    showing_ = "  " + std::string(component) + "." + std::string(statement) + ";";
    showing_origin_ = index;
    return true;
  }
  if (!WaitsForItsComponent(name) || !IsIdentifier(value)) return false;
  if (declarations_.LineOf(value) <= index) return false;
  after_blocks_.push_back(
      {"  " + std::string(component) + "." + std::string(statement) + ";", index});
  return true;
}

void StatementOrder::WriteWaiting(int index, UnitText& unit) {
  if (index == block_kind_) {
    for (const std::string& statement : waiting_for_kind_) unit.Append(statement);
    waiting_for_kind_.clear();
  }
  if (index != block_last_list_ || waiting_for_list_.empty()) return;
  for (const std::string& statement : waiting_for_list_) unit.Append(statement);
  waiting_for_list_.clear();
}

void StatementOrder::AfterBlocks(UnitText& unit) {
  for (const auto& [statement, origin] : after_blocks_) {
    unit.SetOrigin(origin);
    unit.Append(statement);
  }
  after_blocks_.clear();
}

void StatementOrder::Showing(UnitText& unit) {
  if (showing_origin_ < 0) return;
  unit.SetOrigin(showing_origin_);
  unit.Append(showing_);
}

}  // namespace lumivex
