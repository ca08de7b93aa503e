#pragma once
// The table of a target library other than the form's own: how the companion
// unit's uses clause maps to its units, the units the generated code needs,
// the unit of each class it creates, and the properties it lacks or names
// otherwise. Data only; the host reads the files and hands their text over.
//
// A row is one line; "#" begins a comment line. Names compare without regard
// to letter case.
//   uses NAME               the library has the unit NAME
//   uses NAME = A, B        the unit NAME is the units A and B there
//   uses NAME =             the unit NAME has no counterpart
//   scope PREFIX            PREFIX.NAME is NAME (Vcl.Forms is Forms)
//   need UNIT               every unit needs UNIT
//   class CLASS = UNIT, ... UNIT declares CLASS (and the others what its
//                           properties take)
//   property CLASS NAME                 the property is left as a comment
//   property CLASS NAME = OTHER         it is set as OTHER (OTHER = NAME keeps it)
//   property CLASS NAME = OTHER if FLAG as OTHER once FLAG = True was set on the
//                                       component, else left as a comment
//   set CLASS FLAG = OTHER NUMBER       once FLAG = True is set on a component,
//                                       OTHER := NUMBER follows (a default of the
//                                       form's library that OTHER lacks)
// CLASS may be "*" (every class); NAME may end in "*" (every name it begins).
// A later row of the same key replaces an earlier one, so that a user's table
// read after the shipped one amends it; the units of `need` rows come first,
// then those of the `class` rows in their order (a class row read again moves
// last, so that its unit comes after the library's own).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"

namespace lumivex {

// The line after the unit's first of a unit for a target library: Free
// Pascal's mode of the form's language.
inline constexpr std::string_view kTargetModeLine = "{$mode delphi}";

// A row that is not one of the forms above: "FILE:LINE: reason".
class ETargetTableError : public Exception {
 public:
  using Exception::Exception;
};

class TargetTable {
 public:
  // Adds the rows of `text`, a table file named `file_name` in messages.
  void Read(std::string_view text, const std::string& file_name);

  enum class UnitFate { Kept, Mapped, Dropped };
  struct UnitMapping {
    UnitFate fate = UnitFate::Kept;
    std::vector<std::string> units;  // for Mapped
  };
  // What becomes of the unit `name` (dotted or not) of a companion's clause:
  // a unit the table does not know is the project's own and is kept; a scoped
  // unit whose bare name the library lacks is dropped.
  UnitMapping MapUnit(std::string_view name) const;

  // The units of the `need` rows and of the `class` rows of `classes`, each
  // once, in the order the table first names them.
  std::vector<std::string> NeededUnits(const std::vector<std::string>& classes) const;

  struct PropertyRule {
    std::string class_name;  // "*": every class
    std::string name;        // may end in "*"
    std::string target;      // empty: a comment
    std::string condition;   // a flag the target needs, or empty
    std::string place;       // "FILE:LINE" of the row
  };
  // The rule for the property `name` of a component of `class_name`, or
  // nullptr. A row of the class wins over a "*" row, a whole name over a
  // pattern, a longer pattern over a shorter, a later row over an earlier.
  const PropertyRule* FindProperty(std::string_view class_name, std::string_view name) const;
  // Whether some rule's target waits for the flag `name`, or some `set` row
  // follows it.
  bool IsCondition(std::string_view name) const;

  struct Setting {
    std::string property;  // a path
    std::string number;    // a whole number, maybe signed
  };
  // What follows `flag` = True on a component of `class_name`, by property:
  // a row of the class wins over a "*" row.
  std::vector<Setting> SettingsAfter(std::string_view class_name, std::string_view flag) const;

 private:
  struct UnitRow {
    std::string key;  // lower case
    bool known = false;
    std::vector<std::string> units;
  };
  struct Ranked {
    std::string key;  // a class, in lower case
    std::vector<std::string> units;
  };
  const UnitRow* FindUnit(std::string_view name) const;
  bool LibraryHasUnit(std::string_view name) const;

  std::vector<UnitRow> units_;
  std::vector<std::string> scopes_;  // lower case
  std::vector<std::string> needs_;
  std::vector<Ranked> classes_;
  std::vector<PropertyRule> properties_;
  struct SetRow {
    std::string class_name, flag;
    Setting setting;
  };
  std::vector<SetRow> sets_;
};

}  // namespace lumivex
