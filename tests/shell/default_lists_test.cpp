#include "shell/default_lists.h"

#include <gtest/gtest.h>

#include <set>

namespace lumivex {
namespace {

TEST(DefaultClassList, HoldsTheBuiltInRowsThenTheAddOns) {
  struct Case {
    int index;
    std::size_t size;
    const char* first;
    const char* last_built_in;
    std::size_t built_in;
  };
  for (const Case& c :
       {Case{0, 30, "TMainMenu", "TVCSpeller", 26}, Case{1, 12, "TLabel", "TGauge", 9},
        Case{2, 74, "TEdit", "TCalendar", 58}}) {
    SCOPED_TRACE(c.index);
    const auto& rows = DefaultClassList(c.index);
    ASSERT_EQ(rows.size(), c.size);
    EXPECT_EQ(rows.front(), c.first);
    EXPECT_EQ(rows[c.built_in - 1], c.last_built_in);
  }
}

TEST(DefaultClassList, KeepsTheSpellingAndPlacementOfTheRows) {
  const auto& win = DefaultClassList(2);
  EXPECT_EQ(win[7], "TScrollbar");
  EXPECT_EQ(win[12], "TSpeedButton");
  EXPECT_EQ(win[21], "TRichText");
  EXPECT_EQ(DefaultClassList(0)[19], "TReplaceDialog");
  EXPECT_EQ(DefaultClassList(1)[4], "THeaderControl");
}

TEST(DefaultClassList, MenuItemIsAnAddOnOfTheComponentList) {
  const auto& comp = DefaultClassList(0);
  EXPECT_NE(std::find(comp.begin() + 26, comp.end(), "TMenuItem"), comp.end());
}

TEST(DefaultClassList, NamesAreClassIdentifiersAndAppearOnce) {
  std::set<std::string> seen;
  for (int index = 0; index < ClassLists::kCount; ++index) {
    for (const auto& name : DefaultClassList(index)) {
      EXPECT_EQ(name[0], 'T') << name;
      for (char ch : name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << name;
      EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
    }
  }
}

TEST(DefaultClassList, OtherIndexesHaveNoRows) {
  EXPECT_TRUE(DefaultClassList(-1).empty());
  EXPECT_TRUE(DefaultClassList(3).empty());
}

ClassLists UserLists() {
  ClassLists lists;
  lists[0] = {"TMine", "TMine"};
  lists[1] = {"TOwnControl"};
  lists[2] = {"tedit", ""};
  return lists;
}

TEST(LoadDefaultList, ReplacesOnlyTheChosenList) {
  for (int index = 0; index < ClassLists::kCount; ++index) {
    SCOPED_TRACE(index);
    ClassLists lists = UserLists();
    LoadDefaultList(index, lists);
    for (int other = 0; other < ClassLists::kCount; ++other) {
      EXPECT_EQ(lists[other], other == index ? DefaultClassList(index) : UserLists()[other]);
    }
    LoadDefaultList(index, lists);
    EXPECT_EQ(lists[index], DefaultClassList(index));
  }
}

TEST(LoadDefaultList, OtherIndexesChangeNothing) {
  for (int index : {-1, 3, 100}) {
    ClassLists lists = UserLists();
    LoadDefaultList(index, lists);
    EXPECT_EQ(lists, UserLists()) << index;
  }
}

TEST(ClassLists, LookupIsExactAndAppendsAtTheEnd) {
  ClassLists lists;
  lists.Append(ClassList::Controls, "TLabel");
  lists.Append(ClassList::Controls, "TLabel");
  EXPECT_EQ(lists[1], (std::vector<std::string>{"TLabel", "TLabel"}));
  EXPECT_TRUE(lists.Contains(ClassList::Controls, "TLabel"));
  EXPECT_FALSE(lists.Contains(ClassList::Controls, "tlabel"));
  EXPECT_FALSE(lists.Contains(ClassList::Components, "TLabel"));
  EXPECT_THROW(lists[3], std::out_of_range);
}

}  // namespace
}  // namespace lumivex
