#pragma once
// The three class lists that decide which components get a Parent and keep
// Left and Top, and their built-in contents.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion_host.h"

namespace lumivex {

// The lists of non-visual components, graphic controls and windowed controls:
// ordered, duplicates allowed, compared exactly (letter case counts).
class ClassLists {
 public:
  static constexpr int kCount = 3;

  // Index 0 components, 1 controls, 2 windowed controls; std::out_of_range
  // for any other index.
  // (A negative index converts to one past the end.)
  std::vector<std::string>& operator[](int index) {
    return lists_.at(static_cast<std::size_t>(index));
  }
  const std::vector<std::string>& operator[](int index) const {
    return lists_.at(static_cast<std::size_t>(index));
  }
  std::vector<std::string>& operator[](ClassList list) { return (*this)[static_cast<int>(list)]; }
  const std::vector<std::string>& operator[](ClassList list) const {
    return (*this)[static_cast<int>(list)];
  }

  bool Contains(ClassList list, std::string_view class_name) const;
  void Append(ClassList list, std::string class_name);
  void Clear();

  bool operator==(const ClassLists&) const = default;

 private:
  std::array<std::vector<std::string>, kCount> lists_;
};

// The built-in rows of list `index` (0, 1 or 2), add-on rows last; an empty
// list for any other index.
const std::vector<std::string>& DefaultClassList(int index);

// Empties list `index` of `lists` and refills it with its built-in rows. Any
// other index does nothing. The two other lists are not touched.
void LoadDefaultList(int index, ClassLists& lists);

}  // namespace lumivex
