#pragma once
// Maps and sets keyed by names in any letter case: a name is found by a
// string_view in the case it is written, with no lower-case copy made.

#include <cstddef>
#include <cstdint>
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
// Keyed by views of text that outlives the map (the form text): one flat
// table probed in order, each slot holding its key's hash, so that a lookup
// touches one or two cache lines and an insertion allocates nothing.
template <typename Value>
class NameViewMap {
 public:
  using value_type = std::pair<std::string_view, Value>;

  std::size_t size() const { return size_; }
  // Room for `count` names without growing.
  void reserve(std::size_t count) {
    std::size_t capacity = 16;
    while (capacity / 4 * 3 < count) capacity *= 2;
    if (capacity > slots_.size()) Rehash(capacity);
  }
  // Adds `key` with `value` unless it is there; the entry of `key`, and whether it was added.
  std::pair<const value_type*, bool> try_emplace(std::string_view key, Value value) {
    if ((size_ + 1) > slots_.size() / 4 * 3) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
    const std::size_t hash = NoCaseHash()(key);
    Slot* slot = Probe(key, hash);
    if (slot->used) return {&slot->entry, false};
    *slot = Slot{hash, true, value_type(key, std::move(value))};
    ++size_;
    return {&slot->entry, true};
  }
  // The entry of `key`, or end().
  const value_type* find(std::string_view key) const {
    if (slots_.empty()) return end();
    const Slot* slot = Probe(key, NoCaseHash()(key));
    return slot->used ? &slot->entry : end();
  }
  const value_type* end() const { return nullptr; }
  bool contains(std::string_view key) const { return find(key) != end(); }

 private:
  struct Slot {
    std::size_t hash = 0;
    bool used = false;
    value_type entry;
  };

  std::size_t Home(std::size_t hash) const {
    // The high bits of a multiplicative mix: the slots' count is a power of two.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15u) >>
                                    shift_);
  }
  // The slot that holds `key`, or the free one where it would go.
  template <typename Self>
  static auto ProbeIn(Self& self, std::string_view key, std::size_t hash)
      -> decltype(&self.slots_[0]) {
    const std::size_t mask = self.slots_.size() - 1;
    for (std::size_t i = self.Home(hash);; i = (i + 1) & mask) {
      auto* slot = &self.slots_[i];
      if (!slot->used || (slot->hash == hash && EqualsNoCase(slot->entry.first, key))) return slot;
    }
  }
  Slot* Probe(std::string_view key, std::size_t hash) { return ProbeIn(*this, key, hash); }
  const Slot* Probe(std::string_view key, std::size_t hash) const {
    return ProbeIn(*this, key, hash);
  }
  void Rehash(std::size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot{});
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c /= 2) --shift_;
    for (Slot& slot : old) {
      if (slot.used) *Probe(slot.entry.first, slot.hash) = std::move(slot);
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
  int shift_ = 64;
};
using NameSet = std::unordered_set<std::string, NoCaseHash, NoCaseEqual>;

}  // namespace lumivex
