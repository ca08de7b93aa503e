#pragma once
// Maps and sets keyed by names in any letter case: a name is found by a
// string_view in the case it is written, with no lower-case copy made.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/ascii.h"

namespace lumivex {

struct NoCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const {
    std::uint64_t h = 14695981039346656037u;  // FNV-1a
    for (const char c : s) h = (h ^ AsciiLower(c)) * 1099511628211u;
    return static_cast<std::size_t>(h);
  }
};

struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return EqualsNoCase(a, b); }
};

template <typename Value>
using NameMap = std::unordered_map<std::string, Value, NoCaseHash, NoCaseEqual>;
// Keyed by views of text that outlives the map (the form text).
template <typename Value>
using NameViewMap = std::unordered_map<std::string_view, Value, NoCaseHash, NoCaseEqual>;
using NameSet = std::unordered_set<std::string, NoCaseHash, NoCaseEqual>;

}  // namespace lumivex
