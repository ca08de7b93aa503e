#pragma once
// The last look at a generated unit before any byte of it is written: every
// line is lexed as Pascal and must be one of the shapes that the converter
// writes (internal to the engine).

#include <cstdint>
#include <optional>
#include <string>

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

}  // namespace lumivex
