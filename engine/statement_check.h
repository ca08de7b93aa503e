#pragma once
// The last look at a generated unit before any byte of it is written: every
// line is lexed as Pascal and must be one of the shapes that the converter
// writes (internal to the engine).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/unit_text.h"

namespace lumivex {

struct StatementFault {
  std::size_t unit_line = 0;  // 0-based
  std::int32_t origin = kNoOrigin;
  std::string reason;
  std::string text;  // the line, or its beginning
};

// The first line of `unit`, made from `form_text`, that is not whole Pascal
// text of a shape the converter writes, or nullopt. The first line may be
// "unit" or "unit NAME;".
std::optional<StatementFault> FindStatementFault(const UnitText& unit, const TextLines& form_text);

// The same check for a unit whose lines behind its last mark leave memory as
// it is made (UnitText::SpillTail): those lines are checked as they go, on
// the assumption that the lines in front of the marks, not all known yet,
// leave `depth` blocks open; Finish checks those lines, the assumption and the
// lines still held, and finds what FindStatementFault would.
class TailCheck {
 public:
  explicit TailCheck(int depth);
  TailCheck(const TailCheck&) = delete;
  TailCheck& operator=(const TailCheck&) = delete;
  ~TailCheck();

  // The blocks left open by the lines in front of the marks as they stand
  // (their array lines left out).
  static int DepthBefore(const UnitText& unit);

  // The first `origins.size()` lines of `lines`, with their origins.
  void Lines(const TextLines& lines, std::span<const std::int32_t> origins);
  std::optional<StatementFault> Finish(const UnitText& unit, const TextLines& form_text);

 private:
  struct State;
  std::unique_ptr<State> state_;
  int depth_;
};

}  // namespace lumivex
