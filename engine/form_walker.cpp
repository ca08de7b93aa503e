// The line walker: one statement per property line, balanced with blocks,
// components, pages and multi-line values handed to their steps.

#include <algorithm>
#include <optional>

#include "base/number_syntax.h"
#include "engine/conversion_run.h"
#include "engine/value_rules.h"

namespace lumivex {

namespace {

const std::string kFormClass = "TForm";

// A TabOrder value: an optional sign and decimal digits within 32 bits,
// leading blanks skipped.
std::optional<std::int32_t> ParseTabOrder(std::string_view text) {
  return ParseInt32(text.substr(static_cast<std::size_t>(Indentation(text))));
}

// A float as the form text writes single, currency and date values: a
// decimal number and the type's suffix.
bool IsSuffixedFloat(std::string_view v) {
  const unsigned char suffix = v.empty() ? 0 : AsciiLower(v.back());
  if (v.size() < 2 || (suffix != 's' && suffix != 'c' && suffix != 'd')) return false;
  v.remove_suffix(1);
  return ScanDecimal(v).length == v.size();
}

// Collections inside collections deeper than this are taken for broken text:
// each level indents every line inside it further.
constexpr std::size_t kMaxCollectionNesting = 1000;

// Properties the designer stores that no component has at run time.
bool IsDesignTimeOnly(std::string_view name) {
  return name == "ExplicitLeft" || name == "ExplicitTop" || name == "ExplicitWidth" ||
         name == "ExplicitHeight" || name == "DesignSize";
}

// The name of an event property: its last part starts with On, Before or
// After and a capital (OnClick, BeforeOpen, Properties.OnChange, not Onion or
// Online).
bool IsEventName(std::string_view name) {
  const std::string_view last = name.substr(name.rfind('.') + 1);
  const std::size_t prefix = last.starts_with("On")       ? 2
                             : last.starts_with("Before") ? 6
                             : last.starts_with("After")  ? 5
                                                          : 0;
  return prefix != 0 && last.size() > prefix && last[prefix] >= 'A' && last[prefix] <= 'Z';
}

// The value of an event property that makes it an event: a handler, possibly
// dotted; a Boolean or a string makes a property.
bool IsHandler(std::string_view value) {
  return IsDottedIdentifier(value) && !EqualsNoCase(value, "True") && !EqualsNoCase(value, "False");
}

}  // namespace

ConversionRun::PropertyName ConversionRun::PropertyNameOf(std::string_view name) {
  if (const auto* known = property_names_.find(name)) return known->second;
  return property_names_
      .try_emplace(name, {NameFault(name, true),
                          PropertyNameFault(name, FormName, ParsedClass, companion_units_),
                          IsDesignTimeOnly(name), IsEventName(name), StatementOrder::MayWait(name)})
      .first->second;
}

int ConversionRun::TranslateProperty(int index, const PropertyLine& line, bool in_item) {
  const std::string_view name = line.name;
  const std::string_view value = line.value;
  const ValueKind value_kind = line.opens;
  // NAME := VALUE, as the line spells it; blanks after the value, carriage
  // returns among them, are no part of it.
  statement_.clear();
  statement_.append(line.text.data(), line.eq);
  statement_ += ':';
  statement_.append(line.text.data() + line.eq, line.text.size() - line.eq);
  const PropertyName facts = PropertyNameOf(name);
  if (facts.as_name != nullptr) CheckName(index, "property name", name, true);
  const int last = value_kind != ValueKind::None ? value_ends_.End(index, value_kind) : index;
  if (IsSuffixedFloat(value)) statement_.pop_back();  // the type's suffix
  bool written = false;  // the statement stands as the unit's last line
  const bool event = facts.event && IsHandler(value);
  // Text that cannot be copied as code becomes a comment (a multi-line value
  // is left out whole).
  const auto comment_out = [&](const std::string& why) {
    unit_.AppendParts(
        indent_, "{ ",
        BraceCommentText(value_kind == ValueKind::None ? statement_
                                                       : std::string(name) + " := ..."),
        "; }");
    Warn(index, why + "; it was left as a comment.");
  };
  const bool tab_order = !in_item && StartsWith(statement_, "TabOrder ");
  const bool braced = value.size() >= 2 && value.front() == '{' && value.back() == '}';
  // Why the value on the line may not be copied as code; asked only where the
  // statement would be written.
  const auto value_fault = [&]() -> const char* {
    if (value_kind != ValueKind::None || tab_order || braced || value == "()" || value == "<>") {
      return nullptr;
    }
    return event ? EventValueFault(value) : ValueFault(value, declarations_);
  };
  if (facts.as_path != nullptr) {
    comment_out("The property " + std::string(name) + " of " + Current().name + " " +
                facts.as_path);
  } else if (value == "()" || value == "<>" || facts.design_time_only) {
    // nothing to create at run time
  } else if (!in_item && target_ != nullptr && ApplyTargetRule(index, name, value)) {
    unit_.AppendParts(
        indent_, "{ ",
        BraceCommentText(value_kind == ValueKind::None ? statement_
                                                       : std::string(name) + " := ..."),
        "; }");
  } else if (value_kind == ValueKind::Collection) {
    if (in_collection_) {
      nested_ = {index, last, name};  // TranslateCollection goes on with it
    } else {
      TranslateCollection(index, last, name);
    }
  } else if (braced) {
    // Short binary data on its own line: braces would open a comment.
    unit_.AppendParts(indent_, "(* ", statement_, "; *)");
    Warn(index, "The binary value " + std::string(name) + " of " + Current().name +
                    " is short enough to stand on its property line; it was left as a comment.");
  } else if (StartsWith(statement_, "TextHeight ")) {
    if (host_.Options().text_height_commented) {
      unit_.AppendParts(indent_, "{ ", BraceCommentText(statement_), "; }");
    }
  } else if (!in_item && (StartsWith(statement_, "Top ") || StartsWith(statement_, "Left ")) &&
             !EmitLeftTop) {
    // dropped
  } else if (event && host_.Options().events_commented) {
    unit_.AppendParts(indent_, "{ ", BraceCommentText(statement_), "; }");
  } else if (const char* fault = value_fault()) {
    const std::string shown =
        value.size() > 80 ? std::string(value.substr(0, 80)) + "..." : std::string(value);
    comment_out("The value " + shown + " of " + std::string(name) + " of " + Current().name + " " +
                fault);
  } else if (!in_item && StartsWith(statement_, "TabOrder ")) {
    const std::string_view order = std::string_view(statement_).substr(statement_.find(":=") + 2);
    const std::optional<std::int32_t> parsed = ParseTabOrder(order);
    if (!parsed) {
      Fail(index, "'" + TrimBlanks(order) + "' is not a valid integer value.");
    }
    tab_orders_.Add(*parsed, CurrentTabOrderName);
  } else if (!in_item && value_kind == ValueKind::None && facts.may_wait &&
             order_.Defer(index, Current().name, Current().class_name, open_.size() == 1, name,
                          value, statement_, indent_)) {
    // written once what it needs exists
  } else {
    unit_.AppendParts(indent_, statement_, ";");
    written = true;
  }
  if (written && value_kind != ValueKind::Collection && value_kind != ValueKind::None) {
    TranslateValueBlock(index, last, value_kind, name);
  }
  // What the table's set rows give a flag just set, after its own line.
  for (const TargetTable::Setting& setting : target_settings_) {
    if (!PropertyNameFault(setting.property, FormName, ParsedClass, companion_units_)) {
      unit_.AppendParts(indent_, setting.property, " := ", setting.number, ";");
    }
  }
  target_settings_.clear();
  if (!in_item) order_.PropertyWritten(index, unit_);
  return last;
}

bool ConversionRun::ApplyTargetRule(int index, std::string_view name, std::string_view value) {
  if (target_ == nullptr) return false;
  const OpenComponent& component = Current();
  // The unit creates the form as a TForm, whatever its class in the form.
  const std::string& class_name = open_.size() == 1 ? kFormClass : component.class_name;
  if (EqualsNoCase(value, "True") && target_->IsCondition(name)) {
    target_flags_.emplace_back(open_.size(), AsciiLowered(name));
    target_settings_ = target_->SettingsAfter(class_name, name);
  }
  const TargetTable::PropertyRule* rule = target_->FindProperty(class_name, name);
  if (rule == nullptr) return false;
  const bool condition_met =
      rule->condition.empty() ||
      std::find(target_flags_.begin(), target_flags_.end(),
                std::pair(open_.size(), AsciiLowered(rule->condition))) != target_flags_.end();
  if (!rule->target.empty() && condition_met) {
    // NAME := VALUE becomes OTHER := VALUE; a pattern keeps what follows it.
    std::string other = rule->target;
    if (other.ends_with('*')) {
      other.pop_back();
      other += name.substr(rule->name.size() - 1);
    }
    // The table's name, as a form's, must stay inside the component.
    if (const char* fault = PropertyNameFault(other, FormName, ParsedClass, companion_units_)) {
      Warn(index, "The property " + other + " that the table's row " + rule->place + " sets for " +
                      std::string(name) + " " + fault + "; it was left as a comment.");
      return true;
    }
    statement_.replace(0, name.size(), other);
    return false;
  }
  if (std::find(target_warned_.begin(), target_warned_.end(), rule) == target_warned_.end()) {
    target_warned_.push_back(rule);
    const std::string what = "The property " + std::string(name) + " of " + class_name;
    Warn(index, rule->target.empty()
                    ? what + " is not one the target library has (row " + rule->place +
                          "); it and every property of that row were left as comments."
                    : what + " counts only with " + rule->condition +
                          " = True, which the component does not set (row " + rule->place +
                          "); it and every such property of that row were left as comments.");
  }
  return true;
}

void ConversionRun::TranslateCollection(int first_line, int last_line, std::string_view name) {
  // item ... end, item ... end> : each item's properties in a block of its own.
  // A collection in an item is pushed and translated in turn; its enclosing
  // item goes on after its last line. A long collection path is the subject
  // of one with block around its items.
  struct Open {
    int last_line;
    std::string_view name;
    std::size_t outer;  // the length of indent_ around its items
    bool wrapped;       // its items stand in "with name do begin"
  };
  std::vector<Open> open;
  const auto deeper = [&] {
    if (open.size() <= kIndentedCollections) indent_ += "  ";
  };
  const auto push = [&](int last, std::string_view collection) {
    const bool wrapped = collection.size() > kLongExpression;
    if (wrapped) unit_.AppendParts(indent_, "with ", collection, " do begin");
    open.push_back({last, collection, indent_.size(), wrapped});
  };
  push(last_line, name);
  in_collection_ = true;
  int i = first_line + 1;
  bool in_item = false;  // between an item's line and its end
  for (;;) {
    const Open& c = open.back();
    // Where the items of `c` and their ends stand.
    const auto item_indent = [&] {
      indent_.resize(c.outer);
      if (c.wrapped) deeper();
    };
    if (!in_item) {
      if (i > c.last_line) {
        const int end = c.last_line;
        if (c.wrapped) {
          indent_.resize(c.outer);
          unit_.AppendParts(indent_, "end;");
        }
        open.pop_back();
        if (open.empty()) break;
        i = end + 1;
        in_item = true;
        continue;
      }
      if (!Trimmed(Line(i)).starts_with("item")) {
        Fail(i, "This line should open an item of the collection " + std::string(c.name) + ".");
      }
      item_indent();
      if (c.wrapped) {
        unit_.AppendParts(indent_, "with Add do begin");
      } else {
        unit_.AppendParts(indent_, "with ", c.name, ".Add do begin");
      }
      deeper();
      ++i;
      in_item = true;
      continue;
    }
    if (i > c.last_line) {
      Fail("An item of the collection " + std::string(c.name) + " has no end.");
    }
    const std::string_view line = Line(i);
    const std::string_view t = Trimmed(line);
    if (t == "end" || t == "end>") {
      item_indent();
      unit_.AppendParts(indent_, "end;");
      ++i;
      in_item = false;
      continue;
    }
    PropertyLine property;
    if (ClassifyLine(line, property) != LineKind::Property) {
      Fail(i, "This line is no property of an item of " + std::string(c.name) + ".");
    }
    unit_.SetOrigin(i);
    const int next = TranslateProperty(i, property, true);
    if (nested_.first_line >= 0) {
      if (open.size() >= kMaxCollectionNesting) {
        Fail("The collection opened in line " + std::to_string(nested_.first_line + 1) +
             " lies more than " + std::to_string(kMaxCollectionNesting) + " collections deep.");
      }
      push(nested_.last_line, nested_.name);
      i = nested_.first_line + 1;
      nested_ = {};
      in_item = false;
      continue;
    }
    i = next + 1;
  }
  in_collection_ = false;
}

void ConversionRun::WalkFormText() {
  bool form_ended = false;
  // Each component's name once: the map never grows by rehashing.
  component_fields_.reserve(declarations_.Count());
  while (LineIndex < LineCount()) {
    const std::string_view line = Line(LineIndex);
    host_.LineReached(LineIndex);
    unit_.SetOrigin(LineIndex);
    PropertyLine property;
    LineKind kind = LineKind::Property;
    // A line of a block that the statement order has looked at is read once.
    if (const PropertyLine* scanned = order_.ScannedLine(LineIndex)) {
      property = *scanned;
    } else {
      kind = ClassifyLine(line, property);
    }
    if (form_ended && kind != LineKind::Other) {
      Fail(LineIndex, "This line stands after the end of the form.");
    }
    // An object without a name is a page only inside a notebook; elsewhere it
    // is a component that has no name.
    const bool unnamed =
        kind == LineKind::Page && (CurrentNotebook.empty() || Current().name != CurrentNotebook);
    switch (unnamed ? LineKind::Object : kind) {
      case LineKind::Object:
        if (!WithClosed) unit_.Append("    end;");
        WithClosed = false;
        DeclareComponent(unnamed);
        ++depth_;
        break;
      case LineKind::Page:
        if (!WithClosed) unit_.Append("    end;");
        CreateNotebookPage();  // moves LineIndex past the page's own lines
        WithClosed = true;
        ++depth_;
        continue;
      case LineKind::End:
        if (!WithClosed) unit_.Append("    end;");
        WithClosed = true;
        if (open_.size() > 1) {
          if (!NotebookStack.empty() && Current().name == CurrentNotebook) {
            NotebookStack.pop_back();
            CurrentNotebook = NotebookStack.empty() ? std::string() : NotebookStack.back();
          }
          open_.pop_back();
        }
        if (--depth_ == 0) form_ended = true;
        break;
      case LineKind::Property:
        // A component's properties come before its components: after an
        // "end" there is no block for a property to stand in.
        if (WithClosed) {
          Fail(LineIndex,
               "This line is a property after the components of " + Current().name + ".");
        }
        WithClosed = false;
        LineIndex = TranslateProperty(LineIndex, property, false);
        break;
      case LineKind::Other:
        break;  // a stray continuation line writes nothing
    }
    ++LineIndex;
  }
  if (depth_ > 0) {
    Fail("The form text ends before the end of " + Current().name + " (an \"end\" is missing).");
  }
}

}  // namespace lumivex
