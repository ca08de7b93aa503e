// The line walker: one statement per property line, balanced with blocks,
// components, pages and multi-line values handed to their steps.

#include <optional>

#include "base/number_syntax.h"
#include "engine/conversion_run.h"

namespace lumivex {

namespace {

// A TabOrder value: an optional sign and decimal digits within 32 bits,
// leading blanks skipped.
std::optional<std::int32_t> ParseTabOrder(std::string_view text) {
  return ParseInt32(text.substr(static_cast<std::size_t>(Indentation(text))));
}

// A float as the form text writes single, currency and date values: a
// decimal number and the type's suffix.
bool IsSuffixedFloat(std::string_view v) {
  if (v.size() < 2 || (v.back() != 's' && v.back() != 'c' && v.back() != 'd')) return false;
  v.remove_suffix(1);
  return ScanDecimal(v).length == v.size();
}

// Properties the designer stores that no component has at run time.
bool IsDesignTimeOnly(std::string_view name) {
  return name == "ExplicitLeft" || name == "ExplicitTop" || name == "ExplicitWidth" ||
         name == "ExplicitHeight" || name == "DesignSize";
}

// An event property: its last part starts with On, Before or After and a
// capital (OnClick, BeforeOpen, Properties.OnChange, not Onion or Online),
// and it is set to a handler.
bool IsEventLine(std::string_view name, std::string_view value) {
  const std::string_view last = name.substr(name.rfind('.') + 1);
  for (const std::string_view prefix : {"On", "Before", "After"}) {
    if (last.size() > prefix.size() && last.starts_with(prefix) && last[prefix.size()] >= 'A' &&
        last[prefix.size()] <= 'Z') {
      // A handler, possibly dotted; a Boolean or a string makes a property.
      return IsDottedIdentifier(value) && !EqualsNoCase(value, "True") &&
             !EqualsNoCase(value, "False");
    }
  }
  return false;
}

}  // namespace

int ConversionRun::ValueEnd(int first_line, int kind, int depth) const {
  // The translation recurses once per level as well: a bound keeps the stack
  // safe for any text. Form files nest far less (their readers stop at 128).
  if (depth > kMaxValueNesting) {
    Fail("The value opened in line " + std::to_string(first_line + 1) + " is nested more than " +
         std::to_string(kMaxValueNesting) + " levels deep.");
  }
  if (kind == kCollection) {
    // Closed by the first line outside nested values that ends with ">".
    for (int i = first_line + 1; i < LineCount(); ++i) {
      const std::string& line = Line(i);
      if (ClassifyLine(line) == LineKind::Property) {
        if (const int nested = OpenedValueKind(line)) i = ValueEnd(i, nested, depth + 1);
      } else if (!line.empty() && line.back() == '>') {
        return i;
      }
    }
  } else {
    const char closing = kind == kStringList ? ')' : '}';
    for (int i = first_line + 1; i < LineCount(); ++i) {
      const std::string& line = Line(i);
      if (!line.empty() && line.back() == closing) return i;
    }
  }
  Fail("The value opened in line " + std::to_string(first_line + 1) + " is never closed.");
}

void ConversionRun::WriteStatement(std::string statement) {
  unit_.Append(std::move(statement));
}

int ConversionRun::TranslateProperty(int index, bool in_item) {
  const std::string& line = Line(index);
  std::string statement = line.substr(static_cast<std::size_t>(Indentation(line)));
  statement.insert(statement.find('='), ":");
  const std::string name = TrimBlanks(line.substr(0, line.find('=')));
  CheckName(index, "property name", name, true);
  const std::string value = TrimBlanks(line.substr(line.find('=') + 1));
  const int value_kind = OpenedValueKind(line);
  const int last = value_kind != 0 ? ValueEnd(index, value_kind) : index;
  if (IsSuffixedFloat(value)) {
    statement.erase(statement.find_last_not_of(" \r"), 1);  // the type's suffix
  }
  bool written = false;  // the statement stands as the unit's last line
  if (value == "()" || value == "<>" || IsDesignTimeOnly(name)) {
    // nothing to create at run time
  } else if (value_kind == kCollection) {
    TranslateCollection(index, last, name);
  } else if (value.size() >= 2 && value.front() == '{' && value.back() == '}') {
    // Short binary data on its own line: braces would open a comment.
    WriteStatement(indent_ + "(* " + statement + "; *)");
    if (!short_binary_warned_) {
      Warn(index,
           "Binary values short enough to stand on their property line were left "
           "as comments.");
      short_binary_warned_ = true;
    }
  } else if (StartsWith(statement, "TextHeight ")) {
    if (host_.Options().text_height_commented) {
      WriteStatement(indent_ + "{ " + BraceCommentText(statement) + "; }");
    }
  } else if (!in_item && (StartsWith(statement, "Top ") || StartsWith(statement, "Left ")) &&
             !EmitLeftTop) {
    // dropped
  } else if (host_.Options().events_commented && IsEventLine(name, value)) {
    WriteStatement(indent_ + "{ " + BraceCommentText(statement) + "; }");
  } else if (!in_item && StartsWith(statement, "TabOrder ")) {
    const std::string order = statement.substr(statement.find(":=") + 2);
    const std::optional<std::int32_t> parsed = ParseTabOrder(order);
    if (!parsed) {
      Fail("'" + TrimBlanks(order) + "' is not a valid integer value (line " +
           std::to_string(index + 1) + ").");
    }
    CurrentTabOrder.Order = *parsed;
    CurrentTabOrder.NameIndex = static_cast<std::int32_t>(TabOrderNames.size());
    TabOrderNames.push_back(CurrentTabOrderName);
    TabOrderList.Add(&CurrentTabOrder);
  } else if (!in_item && value_kind == 0 && DeferStatement(index, name, value, statement)) {
    // written once what it needs exists
  } else {
    WriteStatement(indent_ + statement + ";");
    written = true;
  }
  if (written && value_kind != kCollection && value_kind != 0) {
    TranslateValueBlock(index, last, value_kind);
  }
  if (!in_item) PropertyWritten(index);
  return last;
}

void ConversionRun::TranslateCollection(int first_line, int last_line, const std::string& name) {
  // item ... end, item ... end> : each item's properties in a block of its own.
  const std::string outer = indent_;
  int i = first_line + 1;
  while (i <= last_line) {
    const std::string word = TrimBlanks(Line(i));
    if (!word.starts_with("item")) {
      Fail("Line " + std::to_string(i + 1) + " should open an item of the collection " + name +
           ".");
    }
    unit_.Append(outer + "with " + name + ".Add do begin");
    indent_ = outer + "  ";
    for (++i; i <= last_line; ++i) {
      const std::string& line = Line(i);
      const std::string t = TrimBlanks(line);
      if (t == "end" || t == "end>") break;
      if (ClassifyLine(line) != LineKind::Property) {
        Fail("Line " + std::to_string(i + 1) + " is no property of an item of " + name + ".");
      }
      i = TranslateProperty(i, true);
    }
    indent_ = outer;
    if (i > last_line) Fail("An item of the collection " + name + " has no end.");
    unit_.Append(outer + "end;");
    ++i;
  }
}

void ConversionRun::WalkFormText() {
  bool form_ended = false;
  while (LineIndex < LineCount()) {
    const std::string& line = Line(LineIndex);
    host_.LineReached(LineIndex);
    const LineKind kind = ClassifyLine(line);
    if (form_ended && kind != LineKind::Other) {
      Fail("Line " + std::to_string(LineIndex + 1) + " stands after the end of the form.");
    }
    switch (kind) {
      case LineKind::Object:
        if (!WithClosed) unit_.Append("    end;");
        WithClosed = false;
        DeclareComponent();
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
        if (NameStack.size() > 1) {
          if (!NotebookStack.empty() && NameStack.back() == CurrentNotebook) {
            NotebookStack.pop_back();
            CurrentNotebook = NotebookStack.empty() ? std::string() : NotebookStack.back();
          }
          NameStack.pop_back();
          class_stack_.pop_back();
          frame_stack_.pop_back();
          no_parent_stack_.pop_back();
        }
        if (--depth_ == 0) form_ended = true;
        break;
      case LineKind::Property:
        WithClosed = false;
        LineIndex = TranslateProperty(LineIndex, false);
        break;
      case LineKind::Other:
        break;  // a stray continuation line writes nothing
    }
    ++LineIndex;
  }
  if (depth_ > 0) {
    Fail("The form text ends before the end of " + NameStack.back() + " (an \"end\" is missing).");
  }
}

}  // namespace lumivex
