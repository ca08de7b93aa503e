#pragma once
// The shapes of values that the converter copies from the form text into
// statements: what a form file holds, nothing that could be more than a value.

#include <string_view>

namespace lumivex {

// Quoted strings ('it''s') and character codes (#13, #$0D), adjacent or joined
// by "+", blanks around each "+" allowed: 'a'#13#10'b' + 'c'.
bool IsStringExpression(std::string_view text);

// An optional "-", decimal digits with an optional fraction and exponent, or
// "$" and hexadecimal digits.
bool IsNumberValue(std::string_view text);

// Names of routines that run when named alone in an expression (ShowModal,
// Execute, Halt), in any letter case: however a value is spelled, Pascal finds
// them without regard to letter case.
bool IsCallableName(std::string_view name);

// Globals and units that a property path of a component never starts with
// (Application, Screen, System), in any letter case.
bool IsGlobalName(std::string_view name);

}  // namespace lumivex
