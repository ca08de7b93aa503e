#pragma once
// Names the generated unit may carry: the unit's name taken from the file it
// is saved to, and the identifier rule that unit and class names must meet.
// Both hosts use these, so the wizard's Save and the converter agree.

#include <string>
#include <string_view>

namespace lumivex {

// A word that no identifier may be, in any letter case ("begin", "End").
bool IsReservedWord(std::string_view word);

// A letter or underscore followed by letters, digits and underscores (ASCII),
// that is not a reserved word in any letter case.
bool IsPascalIdentifier(std::string_view name);

// A unit name: identifiers that are no reserved words, joined by single full
// stops ("Main", "Form.Main"), as today's compilers accept.
bool IsPascalUnitName(std::string_view name);

// The unit name a file name gives (a bare name: the hosts take it from the path
// with FileNameOf): cut at its last full stop ("MyUnit.pas" and "MyUnit.pp"
// give "MyUnit", "Unit1" gives "Unit1", ".pas" gives "").
std::string UnitNameFromFileName(const std::string& file_name);

}  // namespace lumivex
