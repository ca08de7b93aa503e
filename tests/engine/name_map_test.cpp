// The map of names by views: found in any letter case (or by the spelling),
// the first value kept, every name still found after the table has grown many
// times.

#include "engine/name_map.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>

namespace lumivex::testing {
namespace {

TEST(NameViewMap, FindsNamesInAnyCaseAndKeepsTheFirstValue) {
  NameViewMap<int> map;
  EXPECT_FALSE(map.contains("Button1"));
  EXPECT_EQ(map.find("Button1"), map.end());
  struct Case {
    std::string_view key;
    int value;
    bool fresh;
    int kept;
  };
  const Case cases[] = {
      {"Button1", 1, true, 1},  {"BUTTON1", 2, false, 1}, {"button1", 3, false, 1},
      {"Button10", 4, true, 4}, {"", 5, true, 5},         {"", 6, false, 5},
      {"Label_1", 7, true, 7},  {"label_1", 8, false, 7},
  };
  for (const Case& c : cases) {
    const auto added = map.try_emplace(c.key, c.value);
    EXPECT_EQ(added.second, c.fresh) << c.key;
    EXPECT_EQ(added.first->second, c.kept) << c.key;
    ASSERT_NE(map.find(c.key), map.end()) << c.key;
    EXPECT_EQ(map.find(c.key)->second, c.kept) << c.key;
  }
  EXPECT_EQ(map.size(), 4u);
  EXPECT_FALSE(map.contains("Button"));
  EXPECT_FALSE(map.contains("Label1"));
}

// Names whose bytes differ only where letters differ in case hash alike;
// so do a few other pairs of bytes, which stay apart.
TEST(NameViewMap, BytesThatHashAlikeStayApart) {
  NameViewMap<int> map;
  const std::string_view keys[] = {"a[b", "a{b", "x@", "x`", "A_", "A\x7f", "Tab", "tAB"};
  const int values[] = {1, 2, 3, 4, 5, 6, 7, 7};
  for (std::size_t i = 0; i < std::size(keys); ++i)
    map.try_emplace(keys[i], static_cast<int>(i + 1));
  EXPECT_EQ(map.size(), 7u);
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    ASSERT_NE(map.find(keys[i]), map.end()) << keys[i];
    EXPECT_EQ(map.find(keys[i])->second, values[i]) << keys[i];
  }
}

// Keyed by the spelling: names of every length around the words compared at
// once, one letter's case changed at every place, each a key of its own.
TEST(NameViewMap, BySpellingEveryCaseApart) {
  const std::string base = "ItemsStringsCaptionText";
  for (std::size_t n = 1; n <= base.size(); ++n) {
    std::deque<std::string> names{base.substr(0, n)};
    NameViewMap<std::size_t, SameSpelling> map;
    EXPECT_TRUE(map.try_emplace(names.front(), n).second);
    for (std::size_t at = 0; at < n; ++at) {
      std::string other = names.front();
      other[at] = static_cast<char>(other[at] ^ 0x20);
      names.push_back(other);
      EXPECT_TRUE(map.try_emplace(names.back(), at).second) << other;
    }
    EXPECT_EQ(map.size(), n + 1);
    EXPECT_FALSE(map.try_emplace(base.substr(0, n), 0).second) << n;
    EXPECT_EQ(map.find(base.substr(0, n))->second, n);
    for (std::size_t at = 0; at < n; ++at) EXPECT_EQ(map.find(names[at + 1])->second, at);
  }
}

TEST(NameViewMap, KeepsEveryNameWhileItGrows) {
  for (const std::size_t reserved : {std::size_t{0}, std::size_t{100}, std::size_t{20000}}) {
    std::deque<std::string> names;
    NameViewMap<int> map;
    map.reserve(reserved);
    for (int i = 0; i < 20000; ++i) {
      names.push_back("Component" + std::to_string(i));
      EXPECT_TRUE(map.try_emplace(names.back(), i).second);
    }
    EXPECT_EQ(map.size(), 20000u);
    for (int i = 0; i < 20000; ++i) {
      const auto found = map.find("COMPONENT" + std::to_string(i));
      ASSERT_NE(found, map.end()) << i;
      EXPECT_EQ(found->second, i);
    }
    EXPECT_FALSE(map.contains("Component20000"));
  }
}

}  // namespace
}  // namespace lumivex::testing
