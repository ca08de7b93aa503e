// What the converter copies from the form text into statements of its own:
// values and property names of the shapes a form file holds, and names short
// enough to repeat.

#include "engine/conversion_run.h"
#include "engine/pascal_syntax.h"
#include "engine/unit_name.h"

namespace lumivex {

namespace {

// The longest name a form file can store (a short string).
constexpr std::size_t kMaxNameLength = 255;

// The parts of a dotted identifier.
std::vector<std::string_view> NameParts(std::string_view name) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t dot = name.find('.', at);
    parts.push_back(name.substr(at, dot == std::string_view::npos ? dot : dot - at));
    if (dot == std::string_view::npos) return parts;
    at = dot + 1;
  }
}

// A suffixed float as the form text writes single, currency and date values.
bool IsSuffixedNumber(std::string_view v) {
  if (v.size() < 2 || std::string_view("scdSCD").find(v.back()) == std::string_view::npos) {
    return false;
  }
  v.remove_suffix(1);
  return IsNumberValue(v);
}

// The names of the unit's own skeleton, which no property path starts with.
bool IsSkeletonName(std::string_view name) {
  for (const std::string_view own :
       {"MStream", "HexToStream", "CreateForm1", "NameToPage", "TabNameToPage"}) {
    if (EqualsNoCase(name, own)) return true;
  }
  return name.starts_with('_');  // the local variables of CreateForm1
}

}  // namespace

void ConversionRun::CheckName(int line, const std::string& what, const std::string& name,
                              bool dotted) const {
  const char* fault = nullptr;
  if (!(dotted ? IsDottedIdentifier(name) : IsIdentifier(name))) {
    fault = "is no valid ";
  } else if (name.size() > kMaxNameLength) {
    fault = "is longer than 255 characters, too long for a ";
  } else if (!dotted && IsReservedWord(name)) {
    fault = "is a reserved word, no valid ";
  }
  if (fault == nullptr) return;
  const std::string shown = name.size() > 80 ? name.substr(0, 80) + "..." : name;
  Fail(line, "'" + shown + "' " + fault + what + ".");
}

const char* ConversionRun::ValueFault(std::string_view value) const {
  // Strings, numbers, sets, names and paths; anything else (an operator, a
  // call) is no value of a form file.
  if (IsStringExpression(value) || IsNumberValue(value) || IsSuffixedNumber(value)) {
    return nullptr;
  }
  // A single name as a form file holds it: an enumerated value (spelled in
  // any style: alClient, MM, A4), a constant or a component. Pascal finds
  // names without regard to letter case, so routines are told by name alone.
  const auto plain_value = [](std::string_view name) -> const char* {
    if (IsCallableName(name)) return "names a routine";
    if (IsReservedWord(name) && !EqualsNoCase(name, "nil")) return "is a reserved word";
    return nullptr;
  };
  if (value.starts_with('[')) {
    if (!value.ends_with(']')) return "is no value a form file holds";
    std::string_view members = value.substr(1, value.size() - 2);
    if (Trimmed(members).empty()) return nullptr;  // []
    for (;;) {
      const std::size_t comma = members.find(',');
      const std::string_view member = Trimmed(members.substr(0, comma));
      if (!IsNumberValue(member)) {
        if (!IsIdentifier(member)) return "is no value a form file holds";
        if (const char* fault = plain_value(member)) return fault;
      }
      if (comma == std::string_view::npos) break;
      members.remove_prefix(comma + 1);
    }
    return nullptr;
  }
  if (!IsDottedIdentifier(value)) return "is no value a form file holds";
  const std::vector<std::string_view> parts = NameParts(value);
  if (parts.size() == 1) return plain_value(value);
  for (const std::string_view part : parts) {
    if (IsReservedWord(part)) return "holds a reserved word";
    if (IsCallableName(part)) return "names a routine";
  }
  // A component of this form and what it holds, or another module's component.
  if (parts.size() == 2 || declarations_.Has(parts[0])) return nullptr;
  return "is no value a form file holds";
}

const char* ConversionRun::EventValueFault(std::string_view value) {
  if (EqualsNoCase(value, "nil")) return nullptr;
  for (const std::string_view part : NameParts(value)) {
    if (IsReservedWord(part)) return "holds a reserved word";
  }
  return nullptr;
}

const char* ConversionRun::PropertyNameFault(std::string_view name) const {
  const std::vector<std::string_view> parts = NameParts(name);
  for (const std::string_view part : parts) {
    if (IsReservedWord(part)) return "holds a reserved word";
  }
  const std::string first = AsciiLowered(parts[0]);
  if (IsGlobalName(first) || IsSkeletonName(parts[0]) || EqualsNoCase(parts[0], FormName) ||
      EqualsNoCase(parts[0], ParsedClass)) {
    return "starts with a name outside the component";
  }
  for (const std::string& unit : companion_units_) {
    if (unit == first) return "starts with the name of a unit";
  }
  return nullptr;
}

std::string ConversionRun::ShortReference(const std::string& expression, const std::string& type) {
  if (expression.size() <= kLongExpression) return expression;
  if (const auto known = short_references_.find(expression); known != short_references_.end()) {
    return known->second;
  }
  // A name that no component of the form has: a local variable would hide it.
  std::string name;
  for (std::size_t n = short_references_.size() + 1;; ++n) {
    name = "_Ref" + std::to_string(n);
    if (!declarations_.Has(name)) break;
  }
  if (local_vars_pending_) {
    unit_.InsertAtMark(MarkLocalVars, "var");
    local_vars_pending_ = false;
  }
  unit_.InsertAtMark(MarkLocalVars, {"  ", name, " : ", type, ";"});
  unit_.Append({"  ", name, ":= ", expression, ";"});
  short_references_.emplace(expression, name);
  return name;
}

}  // namespace lumivex
