#include "containers/dyn_char.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "raises.h"

namespace lumivex {
namespace {

constexpr const char* kCharBounds = "Dynamic Char Array: Index out of bounds";

static_assert(std::is_base_of_v<EDynArrayTypeException, EDynArrayTypeAccessError>);
static_assert(std::is_base_of_v<Exception, EDynArrayTypeException>);
static_assert(!std::is_base_of_v<EDynArrayException, EDynArrayTypeException>);

TEST(DynChar, StartsEmptyAndReadsBackWhatWasAdded) {
  TvxDynChar chars;
  EXPECT_EQ(chars.Count(), 0);
  for (char c : {'A', 'B', '\0', '\xff'}) chars.Add(c);
  EXPECT_EQ(chars.Count(), 4);
  EXPECT_EQ(chars.Items(0), 'A');
  EXPECT_EQ(chars.Items(1), 'B');
  EXPECT_EQ(chars.Items(2), '\0');
  EXPECT_EQ(chars.Items(3), '\xff');
}

TEST(DynChar, ItemsOutsideTheArrayRaiseAccessError) {
  TvxDynChar chars;
  EXPECT_TRUE(Raises<EDynArrayTypeAccessError>([&] { chars.Items(0); }, kCharBounds));
  chars.Add('A');
  chars.Add('B');
  for (std::int32_t index : {2, 3, -1, std::numeric_limits<std::int32_t>::min()}) {
    EXPECT_TRUE(Raises<EDynArrayTypeAccessError>([&] { chars.Items(index); }, kCharBounds))
        << index;
  }
  EXPECT_EQ(chars.Count(), 2);
}

TEST(DynChar, DeleteFollowsTheInnerArray) {
  TvxDynChar chars;
  for (char c : {'A', 'B', 'C'}) chars.Add(c);
  chars.Delete(0);
  EXPECT_EQ(chars.Count(), 2);
  EXPECT_EQ(chars.Items(0), 'B');
  chars.Delete(9);  // past the end: the last goes
  EXPECT_EQ(chars.Count(), 1);
  EXPECT_EQ(chars.Items(0), 'B');
  chars.Delete(0);
  EXPECT_EQ(chars.Count(), 0);
  EXPECT_TRUE(Raises<EDynArrayTypeAccessError>([&] { chars.Items(0); }, kCharBounds));
  chars.Add('Z');
  EXPECT_EQ(chars.Items(0), 'Z');
}

TEST(DynChar, DeleteOnEmptyRaisesTheInnerDelError) {
  TvxDynChar chars;
  EXPECT_TRUE(Raises<EDynArrayDelError>([&] { chars.Delete(0); },
                                        "Dynamic Array: Unable to delete element."));
}

// The hex digits of a large form file: far beyond 64 KB, with a run of
// leading deletes.
TEST(DynChar, HoldsFiftyMegabytesAndDropsLeadingDigitsCheaply) {
  constexpr std::int32_t kCount = 50 * 1024 * 1024;
  const auto digit = [](std::int32_t i) { return "0123456789ABCDEF"[i % 16]; };
  TvxDynChar chars;
  for (std::int32_t i = 0; i < kCount; ++i) chars.Add(digit(i));
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 24; ++i) chars.Delete(0);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(chars.Count(), kCount - 24);
  EXPECT_EQ(chars.Items(0), digit(24));
  EXPECT_EQ(chars.Items(kCount - 25), digit(kCount - 1));
  EXPECT_LT(elapsed, std::chrono::seconds(2));
}

}  // namespace
}  // namespace lumivex
