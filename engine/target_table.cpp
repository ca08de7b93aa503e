/*
 * Reads a text table of rows into lists of units, scopes, needed units, classes, property rules
 * and settings, and answers lookups on them. Reading adds to what the lists already hold: a row
 * with the key of an earlier one takes its place, so a text read later can override one read
 * before. Names are compared without regard to case, but the word that begins a row must be in
 * lower case. A faulty row throws with the file name and line number. The lookups change nothing
 * and take their answers from the lists as they stand.
 */
#include "engine/target_table.h"

#include <algorithm>
#include <tuple>

#include "base/ascii.h"
#include "base/number_syntax.h"
#include "engine/unit_name.h"

namespace lumivex {

namespace {

constexpr std::size_t kMaxName = 255;

// A sign belongs to the number of a set row; anywhere else it makes no name.
bool IsNameChar(char c) {
  return IsIdentifierChar(c) || c == '.' || c == '*' || c == '-' || c == '+';
}

// The words of a row: names (letters, digits, "_", ".", "*"), numbers and
// the symbols "=" and ","; nullptr or the fault.
const char* Words(std::string_view line, std::vector<std::string_view>& words) {
  // The words are views into the line, so they last only as long as its text. Blanks are needed
  // only between two names: "A=B" gives the three words "A", "=" and "B". A "*" or a sign is
  // accepted anywhere in a name here; the checks of each kind of row decide whether it may stand
  // there.
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '=' || c == ',') {
      words.push_back(line.substr(i++, 1));
    } else if (IsNameChar(c)) {
      const std::size_t start = i;
      while (i < line.size() && IsNameChar(line[i])) ++i;
      words.push_back(line.substr(start, i - start));
    } else {
      return "holds a character that is neither a name nor '=' or ','";
    }
  }
  return nullptr;
}

// Identifiers joined by dots, none of them a reserved word.
bool IsPath(std::string_view text) {
  if (text.size() > kMaxName || !IsDottedIdentifier(text)) return false;
  std::size_t at = 0;
  // Each part between dots is tested by itself: "Font.begin" is refused for its second part. The
  // last part has no dot behind it, so the text's end serves as one, and the step past it ends the
  // loop.
  while (at <= text.size()) {
    std::size_t dot = text.find('.', at);
    if (dot == std::string_view::npos) dot = text.size();
    if (IsReservedWord(text.substr(at, dot - at))) return false;
    at = dot + 1;
  }
  return true;
}

// A path, or a pattern: a path's beginning followed by "*" ("Explicit*",
// "Margins.*").
bool IsPathPattern(std::string_view text) {
  if (!text.ends_with('*')) return IsPath(text);
  // The star goes first and then a dot left in front of it, so "Margins.*" is tested as "Margins".
  text.remove_suffix(1);
  if (text.ends_with('.')) text.remove_suffix(1);
  return IsPath(text);
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

// The star stands for at least one character: "Explicit*" matches "ExplicitLeft" but not
// "Explicit".
bool NameMatches(std::string_view pattern, std::string_view name) {
  if (pattern.ends_with('*')) {
    pattern.remove_suffix(1);
    return name.size() > pattern.size() && StartsWithNoCase(name, pattern);
  }
  return EqualsNoCase(pattern, name);
}

}  // namespace

// A row is checked whole before it changes a list. When one throws, the rows before it stay in the
// table and nothing of the faulty one does. What is kept is copied, so the text need not outlive
// the call.
void TargetTable::Read(std::string_view text, const std::string& file_name) {
  std::vector<std::string_view> w;
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end;
    // CR, LF and CR LF each end one line. The position moves on before blank and comment lines are
    // skipped, and they are counted too, so that the number in a message is the line's place in
    // the file.
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    ++number;
    const std::string place = file_name + ":" + std::to_string(number);
    // It throws every time, and the code behind a failed check relies on that: it goes on to read
    // words that the check has just required.
    const auto fail = [&](const std::string& why) -> void {
      throw ETargetTableError(place + ": " + why);
    };
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    if (const char* fault = Words(line, w)) fail(std::string("the row ") + fault);
    // The line holds something other than blanks, so a successful split has left at least one
    // word.
    const std::string_view kind = w[0];
    // False beyond the last word, so callers may ask for a position without testing the count
    // first.
    const auto symbol = [&](std::size_t i, std::string_view s) {
      return i < w.size() && w[i] == s;
    };
    const auto path = [&](std::size_t i, const char* what) {
      if (i >= w.size() || !IsPath(w[i])) {
        fail(std::string(what) + " must be identifiers joined by dots, none a reserved word" +
             (i < w.size() ? ", not '" + std::string(w[i].substr(0, 40)) + "'" : ""));
      }
      return std::string(w[i]);
    };
    if (kind == "uses") {
      UnitRow row;
      // Lowered here, so that the plain comparison of keys below finds a row for the same unit in
      // another spelling.
      row.key = AsciiLowered(path(1, "a unit's name"));
      // Three meanings are told apart: "uses A" marks the unit as known, "uses A = B, C" replaces
      // it, and "uses A =" leaves the list of units empty, which drops it.
      if (w.size() == 2) {
        row.known = true;
      } else {
        if (!symbol(2, "="))
          fail("a uses row is \"uses NAME\", \"uses NAME = UNIT, ...\" or \"uses NAME =\"");
        for (std::size_t i = 3; i < w.size(); i += 2) {
          row.units.push_back(path(i, "a unit's name"));
          if (i + 1 < w.size() && !symbol(i + 1, ",")) fail("units are separated by ','");
          // In "uses A = B," the comma is word 4 of 5. The loop would step from 3 to 5 and end
          // without looking behind it, so it is caught here.
          if (i + 1 == w.size() - 1) fail("the row ends in ','");
        }
      }
      const auto old = std::find_if(units_.begin(), units_.end(),
                                    [&](const UnitRow& u) { return u.key == row.key; });
      if (old != units_.end()) {
        *old = std::move(row);
      } else {
        units_.push_back(std::move(row));
      }
    } else if (kind == "scope") {
      const std::string prefix = path(1, "a scope");
      // Only the part of a unit's name before its first dot is looked up among the scopes, so a
      // scope with a dot in it could never match.
      if (w.size() != 2 || prefix.find('.') != std::string::npos) {
        fail("a scope row is \"scope PREFIX\", one identifier");
      }
      const std::string key = AsciiLowered(prefix);
      if (std::find(scopes_.begin(), scopes_.end(), key) == scopes_.end()) scopes_.push_back(key);
    } else if (kind == "need") {
      const std::string unit = path(1, "a unit's name");
      if (w.size() != 2) fail("a need row is \"need UNIT\"");
      if (std::none_of(needs_.begin(), needs_.end(),
                       [&](const std::string& n) { return EqualsNoCase(n, unit); })) {
        needs_.push_back(unit);
      }
    } else if (kind == "class") {
      // Units stand at words 3, 5 and so on, so a well-formed row has an even count: "class A = B,
      // C" has six words. A comma at the end makes the count odd and is refused here, as is a row
      // without units.
      if (w.size() < 4 || w.size() % 2 != 0 || !IsIdentifier(w[1]) || w[1].size() > kMaxName ||
          !symbol(2, "=")) {
        fail("a class row is \"class CLASS = UNIT\" or \"class CLASS = UNIT, UNIT ...\"");
      }
      Ranked row{AsciiLowered(w[1]), {}};
      for (std::size_t i = 3; i < w.size(); i += 2) {
        row.units.push_back(path(i, "a unit's name"));
        if (i + 1 < w.size() && !symbol(i + 1, ",")) fail("units are separated by ','");
      }
      // A row read again moves last: its unit then comes after those of the
      // rows before it, so that its class is the one the unit sees.
      std::erase_if(classes_, [&](const Ranked& c) { return c.key == row.key; });
      classes_.push_back(std::move(row));
    } else if (kind == "property") {
      PropertyRule rule;
      // The count is tested first, so the words read after it exist. "property A B = C if D" is
      // seven words, with "if" at 5 and the flag at 6.
      const bool shaped = (w.size() == 3 || (w.size() == 5 && symbol(3, "=")) ||
                           (w.size() == 7 && symbol(3, "=") && w[5] == "if")) &&
                          (w[1] == "*" || (IsIdentifier(w[1]) && w[1].size() <= kMaxName));
      if (!shaped) {
        fail(
            "a property row is \"property CLASS NAME\", \"property CLASS NAME = OTHER\" or "
            "\"property CLASS NAME = OTHER if FLAG\"");
      }
      rule.class_name = std::string(w[1]);
      if (!IsPathPattern(w[2])) {
        fail("a property's name must be identifiers joined by dots, maybe ending in '*', not '" +
             std::string(w[2].substr(0, 40)) + "'");
      }
      rule.name = std::string(w[2]);
      if (w.size() >= 5) {
        const bool pattern = rule.name.ends_with('*');
        std::string_view target = w[4];
        if (pattern != target.ends_with('*')) {
          fail("a pattern is set as a pattern ('*' on both sides), a name as a name");
        }
        if (pattern) target.remove_suffix(1);
        const std::string_view whole =
            target.ends_with('.') ? target.substr(0, target.size() - 1) : target;
        // For a pattern, the dot before the star must be on both sides or on neither: "Margins.*"
        // may be set as "Padding.*" but not as "Padding*".
        if (!IsPath(whole) || (pattern && target.ends_with('.') != rule.name.ends_with(".*"))) {
          fail(
              "the property it is set as must be identifiers joined by dots, none a reserved word");
        }
        rule.target = std::string(w[4]);
      }
      if (w.size() == 7) {
        if (!IsIdentifier(w[6]) || w[6].size() > kMaxName) fail("the flag must be an identifier");
        rule.condition = std::string(w[6]);
      }
      rule.place = place;
      // The flag is not part of the key: a second row for the same class and name replaces the
      // first even when their conditions differ.
      const auto old = std::find_if(properties_.begin(), properties_.end(), [&](const auto& p) {
        return EqualsNoCase(p.class_name, rule.class_name) && EqualsNoCase(p.name, rule.name);
      });
      if (old != properties_.end()) {
        *old = std::move(rule);
      } else {
        properties_.push_back(std::move(rule));
      }
    } else if (kind == "set") {
      const bool shaped = w.size() == 6 && symbol(3, "=") &&
                          (w[1] == "*" || (IsIdentifier(w[1]) && w[1].size() <= kMaxName)) &&
                          IsIdentifier(w[2]) && w[2].size() <= kMaxName;
      if (!shaped) fail("a set row is \"set CLASS FLAG = OTHER NUMBER\"");
      SetRow row{std::string(w[1]),
                 std::string(w[2]),
                 {path(4, "the property it sets"), std::string(w[5])}};
      // The number is parsed only as a test and kept as the text of the row. A sign is part of the
      // word, so "-1" arrives here whole.
      if (!ParseInt32(row.setting.number)) {
        fail("the value of a set row must be a whole number, not '" +
             std::string(w[5].substr(0, 40)) + "'");
      }
      // The property belongs to the key, so one flag of a class can set several properties, each
      // with a row of its own.
      const auto old = std::find_if(sets_.begin(), sets_.end(), [&](const SetRow& r) {
        return EqualsNoCase(r.class_name, row.class_name) && EqualsNoCase(r.flag, row.flag) &&
               EqualsNoCase(r.setting.property, row.setting.property);
      });
      if (old != sets_.end()) {
        *old = std::move(row);
      } else {
        sets_.push_back(std::move(row));
      }
    } else {
      fail("a row begins with uses, scope, need, class, property or set, not '" +
           std::string(kind.substr(0, 40)) + "'");
    }
  }
}

// The pointer leads into the list, so it must not be kept across another Read, which may move the
// rows.
const TargetTable::UnitRow* TargetTable::FindUnit(std::string_view name) const {
  for (const UnitRow& row : units_) {
    if (EqualsNoCase(row.key, name)) return &row;
  }
  return nullptr;
}

// Counts units that need, class or uses rows give as a result. The name on the left of a uses row
// does not count.
bool TargetTable::LibraryHasUnit(std::string_view name) const {
  const auto same = [&](const std::string& unit) { return EqualsNoCase(unit, name); };
  if (std::any_of(needs_.begin(), needs_.end(), same)) return true;
  for (const Ranked& c : classes_) {
    if (std::any_of(c.units.begin(), c.units.end(), same)) return true;
  }
  for (const UnitRow& row : units_) {
    if (std::any_of(row.units.begin(), row.units.end(), same)) return true;
  }
  return false;
}

// The whole name is looked up first, then the name without its scope. With "scope Sys" and "uses
// Foo = Bar", "Sys.Foo" becomes "Bar". A scoped name that the table does not know is dropped,
// while an unknown name without a scope is kept.
TargetTable::UnitMapping TargetTable::MapUnit(std::string_view name) const {
  const auto from_row = [](const UnitRow& row, std::string_view spelled) {
    if (row.known) return UnitMapping{UnitFate::Mapped, {std::string(spelled)}};
    if (row.units.empty()) return UnitMapping{UnitFate::Dropped, {}};
    return UnitMapping{UnitFate::Mapped, row.units};
  };
  if (const UnitRow* row = FindUnit(name)) {
    // A known unit found under its whole name stays as written. Found behind a scope, it counts as
    // mapped instead, because the scope has to go from its name.
    return row->known ? UnitMapping{UnitFate::Kept, {}} : from_row(*row, name);
  }
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos &&
      std::find(scopes_.begin(), scopes_.end(), AsciiLowered(name.substr(0, dot))) !=
          scopes_.end()) {
    const std::string_view bare = name.substr(dot + 1);
    if (const UnitRow* row = FindUnit(bare)) return from_row(*row, bare);
    if (LibraryHasUnit(bare)) return {UnitFate::Mapped, {std::string(bare)}};
    return {UnitFate::Dropped, {}};
  }
  return {UnitFate::Kept, {}};
}

std::vector<std::string> TargetTable::NeededUnits(const std::vector<std::string>& classes) const {
  // Classes are marked first and their units gathered in a second pass, so the result follows the
  // order of the table, not that of the argument. Units of need rows come first, and a unit named
  // again keeps its first place.
  std::vector<bool> used(classes_.size(), false);
  for (const std::string& class_name : classes) {
    for (std::size_t i = 0; i < classes_.size(); ++i) {
      if (!used[i] && EqualsNoCase(classes_[i].key, class_name)) used[i] = true;
    }
  }
  std::vector<std::string> units;
  const auto add = [&](const std::string& unit) {
    if (std::none_of(units.begin(), units.end(),
                     [&](const std::string& u) { return EqualsNoCase(u, unit); })) {
      units.push_back(unit);
    }
  };
  for (const std::string& unit : needs_) add(unit);
  for (std::size_t i = 0; i < classes_.size(); ++i) {
    if (!used[i]) continue;
    for (const std::string& unit : classes_[i].units) add(unit);
  }
  return units;
}

const TargetTable::PropertyRule* TargetTable::FindProperty(std::string_view class_name,
                                                           std::string_view name) const {
  const PropertyRule* best = nullptr;
  std::tuple<bool, bool, std::size_t> best_rank;
  for (const PropertyRule& rule : properties_) {
    const bool of_class = rule.class_name != "*";
    if (of_class && !EqualsNoCase(rule.class_name, class_name)) continue;
    if (!NameMatches(rule.name, name)) continue;
    const bool whole = !rule.name.ends_with('*');
    // Compared from left to right: a row for the class beats one for "*", then a whole name beats
    // a pattern, then the longer one wins. For "Margins.Left", a class's own "Margins.*" (true,
    // false, 9) beats "Margins.Left" under "*" (false, true, 12). The condition is not tested
    // here; it goes to the caller with the rule.
    const std::tuple<bool, bool, std::size_t> rank{of_class, whole, rule.name.size()};
    if (best == nullptr || rank >= best_rank) {
      best = &rule;
      best_rank = rank;
    }
  }
  return best;
}

// True for a flag named by a property or set row of whatever class, so it does not tell that the
// flag matters to a particular one.
bool TargetTable::IsCondition(std::string_view name) const {
  return std::any_of(properties_.begin(), properties_.end(),
                     [&](const PropertyRule& rule) {
                       return !rule.condition.empty() && EqualsNoCase(rule.condition, name);
                     }) ||
         std::any_of(sets_.begin(), sets_.end(),
                     [&](const SetRow& row) { return EqualsNoCase(row.flag, name); });
}

std::vector<TargetTable::Setting> TargetTable::SettingsAfter(std::string_view class_name,
                                                             std::string_view flag) const {
  std::vector<Setting> settings;
  std::vector<bool> of_class;
  for (const SetRow& row : sets_) {
    const bool specific = row.class_name != "*";
    if (!EqualsNoCase(row.flag, flag) || (specific && !EqualsNoCase(row.class_name, class_name))) {
      continue;
    }
    std::size_t i = 0;
    while (i < settings.size() && !EqualsNoCase(settings[i].property, row.setting.property)) ++i;
    if (i == settings.size()) {
      settings.push_back(row.setting);
      // Runs parallel to the settings and records which came from a row for the class itself. With
      // "set * F = Width 1" and "set TFoo F = Width 2", TFoo gets 2 whichever row comes first, and
      // Width keeps the place where it first appeared.
      of_class.push_back(specific);
    } else if (specific || !of_class[i]) {
      settings[i] = row.setting;
      of_class[i] = specific;
    }
  }
  return settings;
}

}  // namespace lumivex
