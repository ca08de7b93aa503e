/*
 * Fixes the behaviour of a dynamic array of equal-sized raw elements, from creation limits through
 * adding, inserting, deleting, fetching and swapping to the errors raised. Many tests fill an
 * array of 4-byte integers through Fill, change it, and read the whole block back through Values,
 * so damage to neighbouring elements shows too. ExpectShape ties count, byte size and data pointer
 * together, with a null pointer meaning empty. Refused calls leave the contents as they were,
 * except an insert at a bad index into a filled array, which leaves one extra zeroed element.
 */
#include "containers/dyn_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "raises.h"

namespace lumivex {
namespace {

// The two texts differ only in the case of one letter. Insert, Delete and Swap use this one and
// Get uses the other, so merging the constants would break one group.
constexpr const char* kUpperBounds = "Dynamic Array: Index out of Bounds.";
constexpr const char* kLowerBounds = "Dynamic Array: Index out of bounds.";

using Ints = std::vector<std::int32_t>;

// Appends to whatever is already there. Add takes only an address, and the item size decides how
// many bytes it reads, so the array must have 4-byte items.
void Fill(TvxDynArray& a, const Ints& values) {
  for (std::int32_t v : values) a.Add(&v);
}

// Copies raw bytes, so it also needs 4-byte items. An empty array is skipped because its Data is
// null.
Ints Values(const TvxDynArray& a) {
  Ints out(static_cast<std::size_t>(a.Count()));
  if (!out.empty()) std::memcpy(out.data(), a.Data(), out.size() * sizeof(std::int32_t));
  return out;
}

// Size is in bytes and covers only the elements in use: three 4-byte items give 12, whatever spare
// room the block has.
void ExpectShape(const TvxDynArray& a, std::int32_t count) {
  EXPECT_EQ(a.Count(), count);
  EXPECT_EQ(a.Size(), count * a.ItemSize());
  EXPECT_EQ(a.Data() == nullptr, count == 0);
}

TEST(DynArrayCreate, RejectsItemSizesOutsideOneTo65519) {
  // 0 and 65520 lie just outside the two ends of the range, and the 32-bit extremes would catch a
  // check made on a narrowed value.
  for (std::int32_t size : {0, -1, 65520, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max()}) {
    // The array is declared inside the lambda so that the constructor itself is the call expected
    // to raise.
    EXPECT_TRUE(Raises<EDynArrayCreateError>([&] { TvxDynArray a(size); },
                                             "Dynamic Array: Invalid Item Size"))
        << size;
  }
}

TEST(DynArrayCreate, AcceptsBoundarySizesAndStartsEmpty) {
  for (std::int32_t size : {1, 68, 65519}) {
    TvxDynArray a(size);
    EXPECT_EQ(a.ItemSize(), size);
    ExpectShape(a, 0);
  }
}

TEST(DynArrayClear, ReleasesEverythingAndReturnsNull) {
  TvxDynArray a(4);
  EXPECT_EQ(a.Clear(), nullptr);
  ExpectShape(a, 0);

  Fill(a, {1, 2, 3});
  EXPECT_EQ(a.Clear(), nullptr);
  ExpectShape(a, 0);

  // A cleared array keeps its item size and can be filled again.
  Fill(a, {7});
  ExpectShape(a, 1);
  EXPECT_EQ(Values(a), Ints{7});
}

TEST(DynArrayAdd, AppendsCopiesThatSurviveGrowth) {
  TvxDynArray a(4);
  Ints expected;
  for (std::int32_t i = 0; i < 10000; ++i) {
    const std::int32_t v = i * 7 - 3;
    // Growth may move the block, so each Add must return the current address. One kept from an
    // earlier call can go stale.
    void* data = a.Add(&v);
    ASSERT_EQ(data, a.Data());
    expected.push_back(v);
  }
  ExpectShape(a, 10000);
  EXPECT_EQ(Values(a), expected);
}

TEST(DynArrayAdd, ItemMayComeFromTheArrayItself) {
  TvxDynArray a(4);
  Ints expected;
  for (std::int32_t i = 0; i < 100; ++i) {
    // The first three adds store 0, 1 and 2, and later ones copy one of those from inside the
    // array, so the contents repeat 0, 1, 2. Releasing the old block before reading the item would
    // store garbage whenever the array grows.
    const std::int32_t pick = i % 3;
    expected.push_back(i < 3 ? i : expected[static_cast<std::size_t>(pick)]);
    if (i < 3) {
      a.Add(&i);
    } else {
      a.Add(a.Get(pick));  // also when Add has to move the block
    }
  }
  EXPECT_EQ(Values(a), expected);
}

TEST(DynArrayAdd, ElementsMayExceedSixtyFourKilobytesInTotal) {
  TvxDynArray a(TvxDynArray::kMaxItemSize);
  std::vector<unsigned char> item(TvxDynArray::kMaxItemSize);
  for (int i = 0; i < 3; ++i) {
    std::memset(item.data(), 'a' + i, item.size());
    // The first and last bytes carry different marks, so a short copy or an element offset cut to
    // 16 bits would show at one end or the other.
    item.back() = static_cast<unsigned char>(i);
    a.Add(item.data());
  }
  ExpectShape(a, 3);
  for (int i = 0; i < 3; ++i) {
    const auto* e = static_cast<const unsigned char*>(a.Get(i));
    EXPECT_EQ(e[0], 'a' + i);
    EXPECT_EQ(e[TvxDynArray::kMaxItemSize - 1], i);
  }
}

TEST(DynArrayAdd, NullItemRaisesAddError) {
  TvxDynArray a(4);
  EXPECT_TRUE(
      Raises<EDynArrayAddError>([&] { a.Add(nullptr); }, "Dynamic Array: Unable to add element."));
  // The refusal must come before the count changes.
  ExpectShape(a, 0);
}

TEST(DynArrayInsert, EmptyArrayRefusesEveryIndex) {
  TvxDynArray a(4);
  const std::int32_t x = 9;
  // Index 0 equals the count here, yet it is refused too. The first element has to come in through
  // Add.
  for (std::int32_t index : {0, 1, -1}) {
    EXPECT_TRUE(Raises<EDynArrayInsError>([&] { a.Insert(index, &x); },
                                          "Dynamic Array: Unable to insert element."));
    ExpectShape(a, 0);
  }
}

TEST(DynArrayInsert, PutsTheItemBeforeIndexOrAppendsAtCount) {
  const struct {
    std::int32_t index;
    Ints expected;
  } cases[] = {
      {0, {9, 1, 2, 3}},
      {1, {1, 9, 2, 3}},
      {2, {1, 2, 9, 3}},
      {3, {1, 2, 3, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    TvxDynArray a(4);
    Fill(a, {1, 2, 3});
    const std::int32_t x = 9;
    EXPECT_EQ(a.Insert(c.index, &x), a.Data());
    EXPECT_EQ(Values(a), c.expected);
    ExpectShape(a, 4);
  }
}

// Unlike a refused Delete or Swap, this failure changes the array: the count goes from 3 to 4 and
// the new last element is zero. Code that catches the error has to expect that element.
TEST(DynArrayInsert, BadIndexRaisesAndKeepsAZeroElementAtTheEnd) {
  for (std::int32_t index : {-1, 4, 1000, std::numeric_limits<std::int32_t>::min()}) {
    TvxDynArray a(4);
    Fill(a, {1, 2, 3});
    const std::int32_t x = 9;
    EXPECT_TRUE(Raises<EDynArrayIndexBounds>([&] { a.Insert(index, &x); }, kUpperBounds)) << index;
    EXPECT_EQ(Values(a), (Ints{1, 2, 3, 0})) << index;
    ExpectShape(a, 4);
  }
}

TEST(DynArrayInsert, GrownSpaceIsZeroedEvenAfterDeletes) {
  TvxDynArray a(4);
  Fill(a, {1, 2, 3, 4});
  a.Delete(3);  // leaves the old bytes of 4 in spare space
  const std::int32_t x = 9;
  // Index 7 is refused, which leaves the added slot visible at the end. It must read 0, not the
  // deleted 4.
  EXPECT_TRUE(Raises<EDynArrayIndexBounds>([&] { a.Insert(7, &x); }, kUpperBounds));
  EXPECT_EQ(Values(a), (Ints{1, 2, 3, 0}));
}

TEST(DynArrayInsert, ItemMayComeFromTheArrayItself) {
  TvxDynArray a(4);
  Ints expected;
  for (std::int32_t i = 0; i < 16; ++i) expected.push_back(i);
  Fill(a, expected);
  // Capacity is full: the block moves and the source element shifts.
  a.Insert(0, a.Get(15));
  expected.insert(expected.begin(), 15);
  // The array now starts 15, 0, 1, 2, 3, 4, so element 5 holds 4 and the result starts 15, 0, 4,
  // 1, 2, 3, 4. The source lies behind the gap and shifts as it opens, so reading place 5 after
  // the shift would give 3.
  a.Insert(2, a.Get(5));
  // std::vector::insert also accepts a reference into itself, so the model can make the same call.
  expected.insert(expected.begin() + 2, expected[5]);
  EXPECT_EQ(Values(a), expected);
}

// An index past the end is not an error here, even at the largest 32-bit value: the last element
// goes instead. Only negative indexes are refused, which a later test covers.
TEST(DynArrayDelete, RemovesIndexOrTheLastElementBeyondIt) {
  const struct {
    std::int32_t index;
    Ints expected;
  } cases[] = {
      {0, {2, 3}}, {1, {1, 3}}, {2, {1, 2}}, {3, {1, 2}}, {5, {1, 2}}, {0x7FFFFFFF, {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    TvxDynArray a(4);
    Fill(a, {1, 2, 3});
    EXPECT_EQ(a.Delete(c.index), a.Data());
    EXPECT_EQ(Values(a), c.expected);
    ExpectShape(a, 2);
  }
}

TEST(DynArrayDelete, OnlyElementLeavesAnEmptyArrayThatAcceptsAdd) {
  TvxDynArray a(4);
  Fill(a, {1});
  // Removing the only element returns null, as Clear does, because no data is left to point at.
  EXPECT_EQ(a.Delete(0), nullptr);
  ExpectShape(a, 0);
  Fill(a, {5, 6});
  EXPECT_EQ(Values(a), (Ints{5, 6}));
}

TEST(DynArrayDelete, EmptyArrayRaisesDelError) {
  TvxDynArray a(4);
  EXPECT_TRUE(
      Raises<EDynArrayDelError>([&] { a.Delete(0); }, "Dynamic Array: Unable to delete element."));
  // This time the array becomes empty through a delete, and that must raise just as a new array
  // does.
  Fill(a, {1});
  a.Delete(0);
  EXPECT_TRUE(
      Raises<EDynArrayDelError>([&] { a.Delete(0); }, "Dynamic Array: Unable to delete element."));
}

TEST(DynArrayDelete, NegativeIndexRaisesAndChangesNothing) {
  TvxDynArray a(4);
  Fill(a, {1, 2, 3});
  EXPECT_TRUE(Raises<EDynArrayIndexBounds>([&] { a.Delete(-1); }, kUpperBounds));
  EXPECT_EQ(Values(a), (Ints{1, 2, 3}));
}

TEST(DynArrayGet, ReturnsTheWritableAddressOfTheElement) {
  TvxDynArray a(4);
  Fill(a, {1, 2, 3});
  auto* base = static_cast<unsigned char*>(a.Data());
  EXPECT_EQ(a.Get(0), base);
  // Element 2 of 4-byte items starts 2 * 4 = 8 bytes into the block.
  EXPECT_EQ(a.Get(2), base + 8);
  const std::int32_t v = 42;
  std::memcpy(a.Get(1), &v, sizeof v);
  EXPECT_EQ(Values(a), (Ints{1, 42, 3}));
}

TEST(DynArrayGet, OutOfRangeRaisesWithLowerCaseMessage) {
  TvxDynArray a(4);
  EXPECT_TRUE(Raises<EDynArrayIndexBounds>([&] { a.Get(0); }, kLowerBounds));
  Fill(a, {1, 2, 3});
  // Index 3 equals the count, which Insert accepts as an append but Get refuses.
  for (std::int32_t index : {-1, 3, 4, std::numeric_limits<std::int32_t>::min()}) {
    EXPECT_TRUE(Raises<EDynArrayIndexBounds>([&] { a.Get(index); }, kLowerBounds)) << index;
  }
}

TEST(DynArraySwap, ExchangesWholeElements) {
  TvxDynArray a(5);  // odd size: every byte must travel
  const char items[3][5] = {
      {'a', 'a', 'a', 'a', 'A'}, {'b', 'b', 'b', 'b', 'B'}, {'c', 'c', 'c', 'c', 'C'}};
  for (const auto& item : items) a.Add(item);
  EXPECT_EQ(a.Swap(0, 2), a.Data());
  EXPECT_EQ(std::memcmp(a.Get(0), items[2], 5), 0);
  EXPECT_EQ(std::memcmp(a.Get(1), items[1], 5), 0);
  EXPECT_EQ(std::memcmp(a.Get(2), items[0], 5), 0);
  // The order is now c, b, a, and this makes it c, a, b. The larger index comes first to show that
  // the argument order does not matter.
  a.Swap(2, 1);
  EXPECT_EQ(std::memcmp(a.Get(1), items[0], 5), 0);
  EXPECT_EQ(std::memcmp(a.Get(2), items[1], 5), 0);
}

TEST(DynArraySwap, EmptyArrayRaisesSwapError) {
  TvxDynArray a(4);
  // These indexes are out of range as well, so getting the swap error proves that emptiness is
  // checked first.
  EXPECT_TRUE(
      Raises<EDynArraySwapError>([&] { a.Swap(0, 1); }, "Dynamic Array: Unable to swap elements."));
}

TEST(DynArraySwap, BadOrEqualIndexesRaiseAndChangeNothing) {
  const struct { std::int32_t i, j; } cases[] = {{2, 2}, {0, 0}, {0, 3}, {3, 0}, {-1, 0}, {0, -1}};
  // One array serves all the cases because each refused swap must leave it unchanged. Equal
  // indexes are refused even when they are in range, so callers have to test for that before
  // swapping.
  TvxDynArray a(4);
  Fill(a, {1, 2, 3});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
    EXPECT_TRUE(Raises<EDynArrayIndexBounds>([&] { a.Swap(c.i, c.j); }, kUpperBounds));
    EXPECT_EQ(Values(a), (Ints{1, 2, 3}));
  }
}

static_assert(std::is_base_of_v<Exception, EDynArrayException>);

TEST(DynArrayExceptions, FormOneFamilyWithFixedMessages) {
  // exception_ptr lets one table hold errors of different types. Rethrowing restores the real
  // type, and the handler takes the shared base, so an error outside that family would escape and
  // fail the test.
  const struct {
    std::exception_ptr error;
    const char* message;
  } cases[] = {
      {std::make_exception_ptr(EDynArrayCreateError()), "Dynamic Array: Invalid Item Size"},
      {std::make_exception_ptr(EDynArrayResources()),
       "Dynamic Array: Out of resources during Add."},
      {std::make_exception_ptr(EDynArrayAddError()), "Dynamic Array: Unable to add element."},
      {std::make_exception_ptr(EDynArrayInsError()), "Dynamic Array: Unable to insert element."},
      {std::make_exception_ptr(EDynArrayDelError()), "Dynamic Array: Unable to delete element."},
      {std::make_exception_ptr(EDynArraySwapError()), "Dynamic Array: Unable to swap elements."},
      {std::make_exception_ptr(EDynArrayIndexBounds(kUpperBounds)), kUpperBounds},
      {std::make_exception_ptr(EDynArraySortError("x")), "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      std::rethrow_exception(c.error);
    } catch (const EDynArrayException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

}  // namespace
}  // namespace lumivex
