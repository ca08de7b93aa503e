/*
 * Pins the built-in class lists by row counts, boundary rows and odd spellings, then checks how
 * they are copied into a user's ClassLists. The loading tests take DefaultClassList as their
 * expected value, so a wrong row shows up in the first tests and not in the loading ones.
 */
#include "shell/default_lists.h"

#include <gtest/gtest.h>

#include <set>

namespace lumivex {
namespace {

TEST(DefaultClassList, HoldsTheBuiltInRowsThenTheAddOns) {
  struct Case {
    ClassList list;
    std::size_t size;
    const char* first;
    const char* last_built_in;
    std::size_t built_in;
  };
  for (const Case& c : {Case{ClassList::Components, 30, "TMainMenu", "TVCSpeller", 26},
                        Case{ClassList::Controls, 12, "TLabel", "TGauge", 9},
                        Case{ClassList::WinControls, 74, "TEdit", "TCalendar", 58}}) {
    SCOPED_TRACE(static_cast<int>(c.list));
    const auto& rows = DefaultClassList(c.list);
    // An assertion, since the indexing below would run past the end of a shorter list.
    ASSERT_EQ(rows.size(), c.size);
    EXPECT_EQ(rows.front(), c.first);
    // built_in is a count: with 26 component rows the last built-in one is at index 25, and the
    // add-ons fill 26 to 29.
    EXPECT_EQ(rows[c.built_in - 1], c.last_built_in);
  }
}

TEST(DefaultClassList, KeepsTheSpellingAndPlacementOfTheRows) {
  const auto& win = DefaultClassList(ClassList::WinControls);
  EXPECT_EQ(win[7], "TScrollbar");
  EXPECT_EQ(win[12], "TSpeedButton");
  EXPECT_EQ(win[21], "TRichText");
  EXPECT_EQ(DefaultClassList(ClassList::Components)[19], "TReplaceDialog");
  EXPECT_EQ(DefaultClassList(ClassList::Controls)[4], "THeaderControl");
}

TEST(DefaultClassList, MenuItemIsAnAddOnOfTheComponentList) {
  const auto& comp = DefaultClassList(ClassList::Components);
  // The search starts behind the 26 built-in component rows, so a TMenuItem among those would not
  // count.
  EXPECT_NE(std::find(comp.begin() + 26, comp.end(), "TMenuItem"), comp.end());
}

TEST(DefaultClassList, NamesAreClassIdentifiersAndAppearOnce) {
  // One set serves all the lists, so a name that stands in two different lists fails too.
  std::set<std::string> seen;
  for (const ClassList list : kClassLists) {
    for (const auto& name : DefaultClassList(list)) {
      EXPECT_EQ(name[0], 'T') << name;
      for (char ch : name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << name;
      EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
    }
  }
}

TEST(DefaultClassList, OtherValuesHaveNoRows) {
  EXPECT_TRUE(DefaultClassList(static_cast<ClassList>(-1)).empty());
  EXPECT_TRUE(DefaultClassList(static_cast<ClassList>(3)).empty());
}

// Duplicates, a lower-case name and an empty item: lists that cannot be mistaken for the built-in
// ones.
ClassLists UserLists() {
  ClassLists lists;
  lists[ClassList::Components] = {"TMine", "TMine"};
  lists[ClassList::Controls] = {"TOwnControl"};
  lists[ClassList::WinControls] = {"tedit", ""};
  return lists;
}

TEST(LoadDefaultList, ReplacesOnlyTheChosenList) {
  for (const ClassList list : kClassLists) {
    SCOPED_TRACE(static_cast<int>(list));
    ClassLists lists = UserLists();
    LoadDefaultList(list, lists);
    for (const ClassList other : kClassLists) {
      EXPECT_EQ(lists[other], other == list ? DefaultClassList(list) : UserLists()[other]);
    }
    // Loading a second time shows that the rows are replaced and not appended.
    LoadDefaultList(list, lists);
    EXPECT_EQ(lists[list], DefaultClassList(list));
  }
}

TEST(LoadDefaultList, OtherValuesChangeNothing) {
  for (int index : {-1, 3, 100}) {
    ClassLists lists = UserLists();
    LoadDefaultList(static_cast<ClassList>(index), lists);
    EXPECT_EQ(lists, UserLists()) << index;
  }
}

TEST(ClassLists, LookupIsExactAndAppendsAtTheEnd) {
  ClassLists lists;
  lists.Append(ClassList::Controls, "TLabel");
  lists.Append(ClassList::Controls, "TLabel");
  EXPECT_EQ(lists[ClassList::Controls], (std::vector<std::string>{"TLabel", "TLabel"}));
  EXPECT_TRUE(lists.Contains(ClassList::Controls, "TLabel"));
  EXPECT_FALSE(lists.Contains(ClassList::Controls, "tlabel"));
  EXPECT_FALSE(lists.Contains(ClassList::Components, "TLabel"));
  EXPECT_THROW(lists[static_cast<ClassList>(3)], std::out_of_range);
}

}  // namespace
}  // namespace lumivex
