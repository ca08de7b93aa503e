// The uses clause, copied from the form's companion unit: the "uses" keyword
// of its interface section, outside comments and strings, up to its own ";".
// The host reads the unit; it is taken in pieces and only up to the clause's
// end.

#include <unordered_set>

#include "base/ascii.h"
#include "engine/conversion_run.h"

namespace lumivex {

namespace {

// The longest clause copied; a longer one is no uses clause of a form's unit.
constexpr std::size_t kMaxClauseBytes = std::size_t{1} << 20;

// Finds the clause in a unit handed over byte by byte, keeping nothing of the
// unit but the clause (and the blanks that begin the current line).
class UsesClauseScanner {
 public:
  // Takes the next byte; false once the clause is complete or cannot come.
  bool Next(char c) {
    if (ended_) return StepAfterClause(c);
    const bool was_capturing = capturing_;
    if (capturing_) {
      if (clause_.size() >= kMaxClauseBytes) return Stop(false);
      clause_ += c;
    }
    const bool line_end = c == '\n' || c == '\r';
    switch (state_) {
      case State::Brace:
        if (c == '}') state_ = State::Code;
        break;
      case State::ParenStar:
        if (c == ')' && previous_ == '*') state_ = State::Code;
        break;
      case State::LineComment:
        if (line_end) state_ = State::Code;
        break;
      case State::String:
        if (c == '\'' || line_end) state_ = State::Code;  // '' closes and opens again
        break;
      case State::Code:
        if (!Code(c)) return false;
        if (capturing_ && !was_capturing) clause_ += c;  // the byte after "uses"
        break;
    }
    previous_ = state_ == State::ParenStar && c == '*' && previous_ == '(' ? ' ' : c;
    if (line_end) {
      line_blank_ = true;
      indentation_.clear();
    } else if (c != ' ' && c != '\t') {
      line_blank_ = false;
    } else if (line_blank_ && indentation_.size() < 256) {
      indentation_ += c;
    }
    return true;
  }

  // The end of the unit.
  void Finish() {
    if (!ended_ && state_ == State::Code) EndWord();
    if (ended_) Stop(true);
  }

  bool Found() const { return found_; }
  const std::string& Clause() const { return clause_; }
  // The first part of each unit name of the clause, in lower case.
  const std::vector<std::string>& Units() const { return units_; }
  // Each unit name of the clause whole, dotted parts joined, as spelled.
  std::vector<std::string>& Names() { return names_; }

 private:
  enum class State { Code, Brace, ParenStar, LineComment, String };

  bool Code(char c) {
    if (IsIdentifierStart(c) || (!word_.empty() && IsIdentifierChar(c))) {
      if (word_.empty()) word_began_line_ = line_blank_;
      if (word_.size() < 256) word_ += c;
      return true;
    }
    if (!EndWord()) return false;
    if (c == '{') {
      state_ = State::Brace;
    } else if (c == '*' && previous_ == '(') {
      state_ = State::ParenStar;
    } else if (c == '/' && previous_ == '/') {
      state_ = State::LineComment;
    } else if (c == '\'') {
      state_ = State::String;
    } else if (capturing_ && c == '.') {
      dot_ = true;
    } else if (capturing_ && (c == ';' || c == ',')) {
      unit_name_ended_ = true;
      dot_ = false;
      if (c == ';') {
        ended_ = true;  // the rest of the line decides how much of it is copied
        capturing_ = false;
      }
    }
    return true;
  }

  // A word ends; false when the interface has shown that it has no clause.
  bool EndWord() {
    if (word_.empty()) return true;
    const std::string word = AsciiLowered(word_);
    const std::string spelled = word_;
    word_.clear();
    if (capturing_) {
      // The first word of each unit name; "in" and a file name may follow it.
      if (unit_name_ended_) {
        units_.push_back(word);
        names_.push_back(spelled);
      } else if (dot_ && !names_.empty()) {
        names_.back() += '.';
        names_.back() += spelled;
      }
      unit_name_ended_ = false;
      dot_ = false;
      return true;
    }
    if (word == "interface") {
      in_interface_ = true;
    } else if (word == "implementation") {
      return Stop(false);
    } else if (word == "uses" && in_interface_) {
      capturing_ = true;
      unit_name_ended_ = true;
      // The line keeps its own indentation when the clause begins it.
      clause_ = (word_began_line_ ? indentation_ : std::string()) + spelled;
    } else if (in_interface_) {
      return Stop(false);  // the interface goes on without a clause
    }
    return true;
  }

  // After the clause's ";": blanks up to the line's end are the line's own,
  // anything else on that line is cut off.
  bool StepAfterClause(char c) {
    if (c == ' ' || c == '\t') {
      if (rest_.size() < 256) rest_ += c;
      return true;
    }
    if (c == '\r' || c == '\n') clause_ += rest_;
    return Stop(true);
  }

  bool Stop(bool found) {
    found_ = found;
    if (!found) clause_.clear();
    ended_ = false;
    capturing_ = false;
    return false;
  }

  State state_ = State::Code;
  char previous_ = '\n';
  bool line_blank_ = true;   // only blanks so far on the current line
  std::string indentation_;  // those blanks
  std::string word_;         // the word being read (its first 256 characters)
  bool word_began_line_ = false;
  bool in_interface_ = false;
  bool capturing_ = false;
  bool ended_ = false;  // the ";" was read
  bool found_ = false;
  bool unit_name_ended_ = false;  // the next word begins a unit name
  bool dot_ = false;              // a "." after the last word of a unit name
  std::string clause_;
  std::string rest_;
  std::vector<std::string> units_;
  std::vector<std::string> names_;
};

// Reads the companion unit `companion` through the host (asking for it while
// it is missing) up to the end of its clause; false when there is no clause.
bool ScanCompanion(ConversionHost& host, std::string name, UsesClauseScanner& scanner) {
  bool more = true;  // the scanner takes more of the unit
  const auto feed = [&](std::string_view piece) {
    for (std::size_t i = 0; i < piece.size() && more; ++i) more = scanner.Next(piece[i]);
    return more;
  };
  while (!host.ReadCompanion(name, feed)) {
    if (!host.AskCompanionMissing("File not found: " + name)) return false;
    name = host.ChooseCompanionFile();
  }
  if (more) scanner.Finish();
  return scanner.Found();  // false: no clause, or one that never ends
}

// The width the target's uses clause is wrapped to.
constexpr std::size_t kUsesWidth = 78;

}  // namespace

void ConversionRun::CopyUsesClause() {
  UsesClauseScanner scanner;
  const bool found = input_.companion_file && ScanCompanion(host_, *input_.companion_file, scanner);
  if (target_ != nullptr) {
    WriteTargetUses(found ? scanner.Names() : std::vector<std::string>());
    return;
  }
  if (!found) return;
  companion_units_ = scanner.Units();
  // Its lines as they stand: split at CR LF, LF or CR.
  unit_.SetOrigin(kCompanionOrigin);
  const std::string& clause = scanner.Clause();
  std::size_t at = 0;
  while (at < clause.size()) {
    std::size_t end = clause.find_first_of("\r\n", at);
    if (end == std::string::npos) end = clause.size();
    unit_.Append(std::string_view(clause).substr(at, end - at));
    at = end;
    if (at < clause.size() && clause[at] == '\r') ++at;
    if (at < clause.size() && clause[at] == '\n') ++at;
  }
  unit_.SetOrigin(kNoOrigin);
}

std::vector<std::string> ConversionRun::CreatedClasses() const {
  std::vector<std::string> classes;
  std::unordered_set<std::string> seen;
  for (int i = 1; i < LineCount(); ++i) {
    const std::string_view line = Line(i);
    if (ClassifyLine(line) != LineKind::Object) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view rest = Trimmed(line.substr(colon + 1));
    std::size_t end = 0;
    while (end < rest.size() && IsIdentifierChar(rest[end])) ++end;
    rest = rest.substr(0, end);
    if (!rest.empty() && seen.insert(AsciiLowered(rest)).second) classes.emplace_back(rest);
  }
  return classes;
}

void ConversionRun::WriteTargetUses(const std::vector<std::string>& spelled) {
  std::vector<std::string> units;
  std::unordered_set<std::string> seen;  // in lower case
  const auto add = [&](const std::string& unit) {
    if (seen.insert(AsciiLowered(unit)).second) units.push_back(unit);
  };
  std::string dropped;
  for (const std::string& name : spelled) {
    const TargetTable::UnitMapping mapping = target_->MapUnit(name);
    switch (mapping.fate) {
      case TargetTable::UnitFate::Kept:
        add(name);
        break;
      case TargetTable::UnitFate::Mapped:
        for (const std::string& unit : mapping.units) add(unit);
        break;
      case TargetTable::UnitFate::Dropped:
        if (!dropped.empty()) dropped += ", ";
        dropped += name;
        break;
    }
  }
  for (const std::string& unit : target_->NeededUnits(CreatedClasses())) add(unit);
  if (!dropped.empty()) {
    Warn(-1, "The companion unit's units " + dropped +
                 " have no counterpart in the target library; they were left out of the uses "
                 "clause.");
  }
  for (const std::string& unit : units) {
    companion_units_.push_back(AsciiLowered(unit.substr(0, unit.find('.'))));
  }
  if (units.empty()) return;
  // Its lines go through the check of a companion's clause: names, "," and ";".
  unit_.SetOrigin(kCompanionOrigin);
  unit_.Append("uses");
  std::string line;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!line.empty() && line.size() + 2 + units[i].size() > kUsesWidth) {
      unit_.Append(line);
      line.clear();
    }
    line.append(line.empty() ? "  " : " ");
    line.append(units[i]);
    line.push_back(i + 1 == units.size() ? ';' : ',');
  }
  unit_.Append(line);
  unit_.SetOrigin(kNoOrigin);
}

}  // namespace lumivex
