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

  // std::out_of_range for a value that is none of the three.
  std::vector<std::string>& operator[](ClassList list) {
    return lists_.at(static_cast<std::size_t>(list));
  }
  const std::vector<std::string>& operator[](ClassList list) const {
    return lists_.at(static_cast<std::size_t>(list));
  }

  bool Contains(ClassList list, std::string_view class_name) const;
  void Append(ClassList list, std::string class_name);
  void Clear();

  bool operator==(const ClassLists&) const = default;

 private:
  std::array<std::vector<std::string>, kCount> lists_;
};

// The built-in rows of `list`, add-on rows last; an empty list for a value
// that is none of the three.
const std::vector<std::string>& DefaultClassList(ClassList list);

// Empties `list` of `lists` and refills it with its built-in rows; a value
// that is none of the three does nothing. The two other lists are not touched.
void LoadDefaultList(ClassList list, ClassLists& lists);
// All three lists with their built-in rows.
void LoadDefaultLists(ClassLists& lists);

}  // namespace lumivex
