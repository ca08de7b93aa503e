/*
 * Checks a growable array of single characters that sits on top of a raw element array. Reading
 * outside it raises an access error from its own family, while deleting from an empty one lets the
 * inner array's error through, so callers can meet both kinds. Later tests cover a very large
 * array and adding many elements in one call, including from the array's own memory and with
 * arguments that must be refused.
 */
#include "containers/dyn_char.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "raises.h"

namespace lumivex {
namespace {

constexpr const char* kCharBounds = "Dynamic Char Array: Index out of bounds";

static_assert(std::is_base_of_v<EDynArrayTypeException, EDynArrayTypeAccessError>);
static_assert(std::is_base_of_v<Exception, EDynArrayTypeException>);
// The families meet only at Exception, so a handler for EDynArrayException does not catch
// EDynArrayTypeException.
static_assert(!std::is_base_of_v<EDynArrayException, EDynArrayTypeException>);

TEST(DynChar, StartsEmptyAndReadsBackWhatWasAdded) {
  TvxDynChar chars;
  EXPECT_EQ(chars.Count(), 0);
  // The zero byte must count as an ordinary character rather than end the data, and 0xFF must come
  // back unchanged.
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
  // Index 2 equals the count and is already outside.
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
  // Only the deletes are timed, not the long fill. If each one shifts everything behind it, the 24
  // deletes move about 1.2 GB in total.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 24; ++i) chars.Delete(0);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(chars.Count(), kCount - 24);
  // The character once at index 24 is now first: 24 % 16 is 8, so it is '8'. The last valid index
  // is kCount - 25.
  EXPECT_EQ(chars.Items(0), digit(24));
  EXPECT_EQ(chars.Items(kCount - 25), digit(kCount - 1));
  EXPECT_LT(elapsed, std::chrono::seconds(2));
}

}  // namespace
}  // namespace lumivex

namespace lumivex {
namespace {

// Adding many characters at once leaves what adding them one by one would,
// also from inside the array itself while it grows.
TEST(DynChar, BulkAddMatchesSingleAdds) {
  const std::string text = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF+";
  TvxDynChar one, bulk;
  for (const char c : text) one.Add(c);
  // The 65 characters go in as parts of 10, 0 and 55, and the empty part must change nothing.
  bulk.Add(text.data(), 10);
  bulk.Add(text.data() + 10, 0);
  bulk.Add(text.data() + 10, static_cast<std::int32_t>(text.size() - 10));
  ASSERT_EQ(bulk.Count(), one.Count());
  for (std::int32_t i = 0; i < one.Count(); ++i) EXPECT_EQ(bulk.Items(i), one.Items(i)) << i;

  TvxDynArray array(2);
  // The count is in elements, not bytes: three 2-byte elements take all six letters. Each round
  // doubles the array, so five rounds lead from 3 to 96 elements, or 192 bytes repeating the same
  // six.
  array.AddRange("abcdef", 3);
  for (int round = 0; round < 5; ++round) {
    array.AddRange(array.Data(), array.Count());  // the block moves under its own items
  }
  ASSERT_EQ(array.Count(), 3 * 32);
  const auto* bytes = static_cast<const char*>(array.Data());
  for (std::int32_t i = 0; i < array.Size(); ++i) EXPECT_EQ(bytes[i], "abcdef"[i % 6]) << i;
}

TEST(DynChar, BulkAddRefusesNullAndNegativeCounts) {
  TvxDynArray array(1);
  EXPECT_TRUE(Raises<EDynArrayAddError>([&] { array.AddRange(nullptr, 1); },
                                        "Dynamic Array: Unable to add element."));
  EXPECT_TRUE(Raises<EDynArrayAddError>([&] { array.AddRange("x", -1); },
                                        "Dynamic Array: Unable to add element."));
  EXPECT_EQ(array.Count(), 0);
  // Items of 2^15 bytes times a count of 2^16 make 2^31 bytes, one more than the largest signed
  // 32-bit value.
  TvxDynArray wide(1 << 15);
  // Holds a single element although 65536 are announced, so the call must refuse before it reads
  // the source.
  const std::vector<char> item(1 << 15, 'w');
  // More elements than a 32-bit size counts: refused before any memory is taken.
  EXPECT_TRUE(Raises<EDynArrayResources>([&] { wide.AddRange(item.data(), 1 << 16); },
                                         "Dynamic Array: Out of resources during Add."));
  EXPECT_EQ(wide.Count(), 0);
}

}  // namespace
}  // namespace lumivex
