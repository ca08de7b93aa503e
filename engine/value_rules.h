#pragma once
// What the converter copies from the form text into statements of its own
// (internal to the engine). Each rule gives why a text may not be copied, or
// nullptr when it may.

#include <string>
#include <string_view>
#include <vector>

#include "engine/declarations.h"

namespace lumivex {

// A name is an identifier (dotted when `dotted`), no reserved word, and fits
// in 255 characters; the fault is the words before what the name is for.
const char* NameFault(std::string_view name, bool dotted);
// The value of a property line: a string, number, set, enumerated value,
// constant or reference to a component of `declarations` or another module,
// naming no routine.
const char* ValueFault(std::string_view value, const Declarations& declarations);
// The handler named by an event property.
const char* EventValueFault(std::string_view value);
// The target of a statement: no part a reserved word, and not starting with a
// global, a name of the unit's own, the form's field `form_name`, the class
// `class_name` or a unit of the companion's uses clause (lower case).
const char* PropertyNameFault(std::string_view name, std::string_view form_name,
                              std::string_view class_name,
                              const std::vector<std::string>& companion_units);

}  // namespace lumivex
