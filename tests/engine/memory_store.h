#pragma once
// A store for a unit's last lines in memory, as the converter's scratch file
// keeps them.

#include <string>
#include <string_view>

#include "engine/unit_text.h"

namespace lumivex::testing {

class MemoryStore : public UnitStore {
 public:
  void Put(std::string_view piece) override {
    bytes += piece;
    ++puts;
  }
  void Replay(const ByteSink& sink) const override { sink(bytes); }

  std::string bytes;
  int puts = 0;
};

}  // namespace lumivex::testing
