// What the converter copies from the form text into statements of its own:
// values and property names of the shapes a form file holds, and names short
// enough for a form file.

#include "engine/value_rules.h"

#include "base/ascii.h"
#include "engine/line_text.h"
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

const char* NameFault(std::string_view name, bool dotted) {
  if (!(dotted ? IsDottedIdentifier(name) : IsIdentifier(name))) return "is no valid ";
  if (name.size() > kMaxNameLength) return "is longer than 255 characters, too long for a ";
  if (!dotted && IsReservedWord(name)) return "is a reserved word, no valid ";
  return nullptr;
}

const char* ValueFault(std::string_view value, const Declarations& declarations) {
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
  const std::size_t first_dot = value.find('.');
  if (first_dot == std::string_view::npos) return plain_value(value);
  // Its parts taken in place: most values are single names, and no vector is made.
  std::size_t parts = 0;
  for (std::size_t at = 0; at != std::string_view::npos;) {
    const std::size_t dot = value.find('.', at);
    const std::string_view part = value.substr(at, dot == std::string_view::npos ? dot : dot - at);
    ++parts;
    if (IsReservedWord(part)) return "holds a reserved word";
    if (IsCallableName(part)) return "names a routine";
    at = dot == std::string_view::npos ? dot : dot + 1;
  }
  // A component of this form and what it holds, or another module's component.
  if (parts == 2 || declarations.Has(value.substr(0, first_dot))) return nullptr;
  return "is no value a form file holds";
}

const char* EventValueFault(std::string_view value) {
  if (EqualsNoCase(value, "nil")) return nullptr;
  for (const std::string_view part : NameParts(value)) {
    if (IsReservedWord(part)) return "holds a reserved word";
  }
  return nullptr;
}

const char* PropertyNameFault(std::string_view name, std::string_view form_name,
                              std::string_view class_name,
                              const std::vector<std::string>& companion_units) {
  // Every property line comes here: its parts are taken without a vector or copies.
  for (std::size_t at = 0;;) {
    const std::size_t dot = name.find('.', at);
    if (IsReservedWord(name.substr(at, dot == std::string_view::npos ? dot : dot - at))) {
      return "holds a reserved word";
    }
    if (dot == std::string_view::npos) break;
    at = dot + 1;
  }
  const std::string_view first = name.substr(0, name.find('.'));
  if (IsGlobalName(first) || IsSkeletonName(first) || EqualsNoCase(first, form_name) ||
      EqualsNoCase(first, class_name)) {
    return "starts with a name outside the component";
  }
  for (const std::string& unit : companion_units) {  // in lower case
    if (EqualsNoCase(unit, first)) return "starts with the name of a unit";
  }
  return nullptr;
}

}  // namespace lumivex
