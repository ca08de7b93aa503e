#pragma once
// Maps and sets keyed by names in any letter case: a name is found by a
// string_view in the case it is written, with no lower-case copy made.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/ascii.h"

namespace lumivex {

struct NoCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const {
    // FNV-1a over words of the bytes with bit 5 set: the two cases of a
    // letter become one byte (a few other bytes meet too, which costs only a
    // comparison). Eight bytes at a time while they fill a word; the last
    // one to seven in one word, from two loads that may overlap.
    constexpr std::uint64_t kPrime = 1099511628211u;
    std::uint64_t h = 14695981039346656037u;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, s.data() + i, 8);
      h = (h ^ (word | 0x2020202020202020u)) * kPrime;
    }
    const std::size_t rest = s.size() - i;
    if (rest == 0) return static_cast<std::size_t>(h);
    const char* const tail = s.data() + i;
    std::uint64_t word;
    if (rest >= 4) {
      std::uint32_t head = 0, end = 0;
      std::memcpy(&head, tail, 4);
      std::memcpy(&end, tail + rest - 4, 4);
      word = head | std::uint64_t{end} << 32;
    } else {
      word = static_cast<unsigned char>(tail[0]) |
             std::uint64_t{static_cast<unsigned char>(tail[rest / 2])} << 8 |
             std::uint64_t{static_cast<unsigned char>(tail[rest - 1])} << 16;
    }
    return static_cast<std::size_t>((h ^ (word | 0x2020202020202020u) ^ rest) * kPrime);
  }
};

struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return EqualsNoCase(a, b); }
};

// Names as they are spelled, letter case and all (hashed as NoCaseHash does).
struct SameSpelling {
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

template <typename Value>
using NameMap = std::unordered_map<std::string, Value, NoCaseHash, NoCaseEqual>;
// Keyed by views of text that outlives the map (the form text), in any letter
// case unless `Equal` says otherwise: the entries in one array, found through
// a table of 64-bit slots probed in order, each the entry's index and 32 bits
// of its hash. A lookup reads one slot and the entry it names; an insertion
// allocates nothing once room is reserved.
template <typename Value, typename Equal = NoCaseEqual>
class NameViewMap {
 public:
  using value_type = std::pair<std::string_view, Value>;

  std::size_t size() const { return entries_.size(); }
  // Room for `count` names without growing.
  void reserve(std::size_t count) {
    entries_.reserve(count);
    std::size_t capacity = 16;
    while (capacity / 4 * 3 < count) capacity *= 2;
    if (capacity > slots_.size()) Rehash(capacity);
  }
  // Adds `key` with `value` unless it is there; the entry of `key` (valid
  // until the next insertion), and whether it was added.
  std::pair<const value_type*, bool> try_emplace(std::string_view key, Value value) {
    if (entries_.size() + 1 > slots_.size() / 4 * 3) {
      Rehash(slots_.empty() ? 16 : slots_.size() * 2);
    }
    const std::uint64_t tag = Tag(key);
    std::uint64_t& slot = slots_[Probe(key, tag)];
    if (slot != 0) return {&entries_[Index(slot)], false};
    entries_.emplace_back(key, std::move(value));
    slot = tag | entries_.size();
    return {&entries_.back(), true};
  }
  // The entry of `key`, or end().
  const value_type* find(std::string_view key) const {
    if (slots_.empty()) return end();
    const std::uint64_t slot = slots_[Probe(key, Tag(key))];
    return slot != 0 ? &entries_[Index(slot)] : end();
  }
  const value_type* end() const { return nullptr; }
  bool contains(std::string_view key) const { return find(key) != end(); }

 private:
  // A slot: the hash's upper 32 bits, then the entry's index plus one (0: free).
  static constexpr std::uint64_t kIndexBits = 0xFFFFFFFFu;
  static std::uint64_t Tag(std::string_view key) {
    return static_cast<std::uint64_t>(NoCaseHash()(key)) & ~kIndexBits;
  }
  static std::size_t Index(std::uint64_t slot) {
    return static_cast<std::size_t>((slot & kIndexBits) - 1);
  }
  // The slot that holds `key`, or the free one where it would go.
  std::size_t Probe(std::string_view key, std::uint64_t tag) const {
    const std::size_t mask = slots_.size() - 1;
    // The tag's bits mixed once more: the slots' count is a power of two.
    for (std::size_t i = static_cast<std::size_t>((tag * 0x9E3779B97F4A7C15u) >> shift_);;
         i = (i + 1) & mask) {
      const std::uint64_t slot = slots_[i];
      if (slot == 0 || ((slot & ~kIndexBits) == tag && Equal()(entries_[Index(slot)].first, key))) {
        return i;
      }
    }
  }
  void Rehash(std::size_t capacity) {
    slots_.assign(capacity, 0);
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c /= 2) --shift_;
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      const std::uint64_t tag = Tag(entries_[k].first);
      slots_[Probe(entries_[k].first, tag)] = tag | (k + 1);
    }
  }

  std::vector<value_type> entries_;
  std::vector<std::uint64_t> slots_;
  int shift_ = 64;
};
using NameSet = std::unordered_set<std::string, NoCaseHash, NoCaseEqual>;

}  // namespace lumivex
