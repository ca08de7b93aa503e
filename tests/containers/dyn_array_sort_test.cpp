/*
 * Checks the in-place sort of a raw-byte dynamic array for the field type codes 0 to 13. Fields
 * are built as byte strings, placed in tagged elements, sorted, and read back as a list of tags,
 * so one comparison proves both order and stability. Expected orders come from hand-written tables
 * or from a plain bubble sort over the same keys, which also settles where unordered values such
 * as NaN end up. The remaining tests sort whole records by an integer key and fix which errors are
 * raised and which check comes first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "containers/dyn_array.h"
#include "raises.h"

namespace lumivex {
namespace {

// Both failures use the same exception type, EDynArraySortError, so the message alone tells a bad
// field position from an unknown sort type.
constexpr const char* kSortFailed = "Dynamic Array: Error sorting array.";
constexpr const char* kBadSortType = "Dynamic Array: Invalid sort type";

using Bytes = std::vector<unsigned char>;
using Tags = std::vector<int>;

// Takes the low n bytes of v, least significant first: LE(0x0100, 2) gives 00 01. Higher bits are
// dropped by the cast. n must not exceed 8, because shifting a 64-bit value by 64 or more is
// undefined.
Bytes LE(std::uint64_t v, int n) {
  Bytes b;
  for (int i = 0; i < n; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
  return b;
}

// bit_cast keeps the exact bit pattern, so the sign of -0.0f reaches the field.
Bytes F32(float f) {
  return LE(std::bit_cast<std::uint32_t>(f), 4);
}
Bytes F64(double d) {
  return LE(std::bit_cast<std::uint64_t>(d), 8);
}

// Puts the exponent byte first, then 40 bits with the sign in bit 39 above a 39-bit fraction. The
// fraction must stay below 2^39 or it would run into the sign. The leading one is implied:
// exponent 129 with fraction 0 is 1.0, and with fraction 2^38 it is 1.5.
Bytes Real48(bool negative, int exponent, std::uint64_t fraction) {
  Bytes b{static_cast<unsigned char>(exponent)};
  const Bytes rest = LE(fraction | (std::uint64_t{negative} << 39), 5);
  b.insert(b.end(), rest.begin(), rest.end());
  return b;
}

// Writes the 64-bit mantissa, then a 16-bit word with the sign in bit 15 above the 15-bit
// exponent, ten bytes in all. The top mantissa bit is stored rather than implied, so callers can
// also build malformed encodings, such as a nonzero exponent with that bit clear.
Bytes Ext(bool negative, int exponent, std::uint64_t mantissa) {
  Bytes b = LE(mantissa, 8);
  const Bytes se = LE(static_cast<std::uint64_t>(exponent) | (std::uint64_t{negative} << 15), 2);
  b.insert(b.end(), se.begin(), se.end());
  return b;
}

Bytes Ext(double d) {  // exact for every double
  // Zero has exponent field 0, which the formula below would not give. signbit is needed because
  // -0.0 < 0 is false.
  if (d == 0) return Ext(std::signbit(d), 0, 0);
  int e = 0;
  const double m = std::frexp(std::fabs(d), &e);
  // frexp returns m in [0.5, 1), and scaling by 2^64 makes an integer with bit 63 set. For 3.0, m
  // is 0.75 and e is 2, so the exponent is 16384 and the mantissa 0xC000000000000000. The tables
  // build infinities and NaN from raw fields instead.
  return Ext(d < 0, e - 1 + 16383, static_cast<std::uint64_t>(std::ldexp(m, 64)));
}

// string[7]: length byte, then characters, then stale bytes that must not count.
Bytes Short(const std::string& s) {
  // The buffer is fixed at 8 bytes and std::copy does not check the room, so the text may have at
  // most 7 characters.
  Bytes b(8, 'z');
  b[0] = static_cast<unsigned char>(s.size());
  std::copy(s.begin(), s.end(), b.begin() + 1);
  return b;
}

// Stores the address, not the text, so the field is as wide as a host pointer and the characters
// must outlive the sort. The string literals used here last for the whole program.
Bytes Pointer(const char* s) {
  Bytes b(sizeof s);
  std::memcpy(b.data(), &s, sizeof s);
  return b;
}

// Bit 63, the stored integer bit of an extended mantissa: set in normal numbers and clear in true
// denormals.
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// Elements are [tag][2 filler bytes][field][filler]: the field sits at the odd
// offset 3. Returns the tags in sorted order and checks that every element
// travelled whole.
Tags SortedTags(std::uint8_t sort_type, const std::vector<Bytes>& fields) {
  // The widest field sets the element size: three bytes before it and one after, so a 4-byte field
  // makes 8-byte elements.
  std::size_t width = 0;
  for (const Bytes& f : fields) width = std::max(width, f.size());
  const auto item = static_cast<std::int32_t>(width + 4);
  TvxDynArray a(item);
  std::vector<Bytes> elements;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    Bytes e(static_cast<std::size_t>(item), 0xEE);
    // The tag is a single byte, so tags would repeat beyond 256 fields.
    e[0] = static_cast<unsigned char>(i);
    std::fill_n(e.begin() + 3, width, 0xCD);
    std::copy(fields[i].begin(), fields[i].end(), e.begin() + 3);
    a.Add(e.data());
    elements.push_back(e);
  }
  EXPECT_EQ(a.Sort(3, sort_type), a.Data());
  Tags tags;
  for (std::int32_t i = 0; i < a.Count(); ++i) {
    const auto* e = static_cast<const unsigned char*>(a.Get(i));
    tags.push_back(e[0]);
    // The tag leads back to the original bytes, so a sort that moved the tag but left other bytes
    // behind fails here.
    EXPECT_EQ(std::memcmp(e, elements[e[0]].data(), elements[e[0]].size()), 0);
  }
  return tags;
}

// Reference model that carries tags along with their keys and exchanges neighbours only when
// greater says so. Equal keys are not exchanged, which makes it stable, and neither is a pair with
// a NaN, since that comparison is false. Keys 3, 1, NaN, 2 give tags 1, 0, 2, 3.
template <typename Key, typename Greater>
Tags BubbleTags(std::vector<Key> keys, Greater greater) {
  Tags tags(keys.size());
  std::iota(tags.begin(), tags.end(), 0);
  for (std::size_t pass = 0; pass < keys.size(); ++pass) {
    // Written as j + 1 < size because size - 1 would wrap around for an empty list.
    for (std::size_t j = 0; j + 1 < keys.size(); ++j) {
      if (greater(keys[j], keys[j + 1])) {
        std::swap(keys[j], keys[j + 1]);
        std::swap(tags[j], tags[j + 1]);
      }
    }
  }
  return tags;
}

// A string's position here is its tag in the expected results. The fold has to be to upper case,
// since '_' would come before the letters if they were lower case, and bytes must compare as
// unsigned for \xe9 to come last.
const char* const kStrings[] = {"abc", "ABD", "ab", "AB1", "ABC", "_", "a", "\xe9", ""};

// One table row: type codes that must all give the same order, the raw fields, and the resulting
// tags. Fields are numbered from 0 as listed, so an expected order starting with 2 means the third
// field sorts first.
struct SortCase {
  const char* name;
  std::vector<std::uint8_t> types;
  std::vector<Bytes> fields;
  Tags expected;
};

std::vector<SortCase> SortCases() {
  // The smallest denormal checks that a value right next to zero still sorts apart from both
  // zeros.
  const float fmin = std::numeric_limits<float>::denorm_min();
  const float finf = std::numeric_limits<float>::infinity();
  const double dinf = std::numeric_limits<double>::infinity();
  std::vector<Bytes> shorts, pointers;
  for (const char* s : kStrings) {
    shorts.push_back(Short(s));
    pointers.push_back(Pointer(s));
  }
  // Null becomes tag 9, right after the empty string's tag 8. The expected order starts 8, 9,
  // which shows that the two compare equal and keep their order.
  pointers.push_back(Pointer(nullptr));
  return {
      // Folded: ABC ABD AB AB1 ABC _ A \xe9 (empty); '_' lies above the letters.
      {"short string, case-folded", {0}, shorts, {8, 6, 2, 3, 0, 4, 1, 5, 7}},
      {"pointer to string, null as empty", {1}, pointers, {8, 9, 6, 2, 3, 0, 4, 1, 5, 7}},
      {"unsigned byte",
       {2, 3},
       {LE(200, 1), LE(1, 1), LE(0, 1), LE(255, 1), LE(1, 1)},
       {2, 1, 4, 0, 3}},
      {"signed byte",
       {4, 12},
       {LE(0x80, 1), LE(0x7F, 1), LE(0xFF, 1), LE(0, 1), LE(0xFF, 1)},
       {0, 2, 4, 3, 1}},
      {"unsigned 16-bit",
       {5},
       {LE(0x8000, 2), LE(0x00FF, 2), LE(0x0100, 2), LE(0xFFFF, 2)},
       {1, 2, 0, 3}},
      {"signed 16-bit",
       {6},
       {LE(0x8000, 2), LE(0x00FF, 2), LE(0x0100, 2), LE(0xFFFF, 2)},
       {0, 3, 1, 2}},
      {"signed 32-bit",
       {7, 13},
       {LE(0x80000000, 4), LE(0xFF, 4), LE(0x100, 4), LE(0xFFFFFFFF, 4), LE(0x7FFFFFFF, 4),
        LE(0xFF, 4)},
       {0, 3, 1, 5, 2, 4}},
      {"single",
       {8},
       {F32(1.5f), F32(-0.0f), F32(0.0f), F32(-finf), F32(fmin), F32(-2.5f), F32(finf), F32(-fmin),
        F32(std::numeric_limits<float>::max()), F32(-0.0f)},
       {3, 5, 7, 1, 2, 9, 4, 0, 8, 6}},
      {"double",
       {9},
       {F64(1.0), F64(std::nextafter(1.0, 2.0)), F64(-0.0), F64(0.0), F64(-dinf), F64(5e-324),
        F64(1.0), F64(-1e300), F64(dinf), F64(-0.0)},
       {4, 7, 2, 3, 9, 5, 0, 6, 1, 8}},
      {"6-byte real",
       {10},
       {Real48(false, 129, 1), Real48(true, 0, 0x12345),  // 1 + 2^-39; 0 whatever the other bits
        Real48(false, 129, 0), Real48(true, 129, 0),      // 1.0; -1.0
        Real48(false, 130, 0), Real48(true, 128, std::uint64_t{1} << 38),  // 2.0; -0.75
        Real48(false, 1, 0), Real48(false, 0, 0),                          // 2^-128; 0
        Real48(false, 255, (std::uint64_t{1} << 39) - 1),
        Real48(false, 129, std::uint64_t{1} << 38), Real48(true, 0, 0x777)},  // largest; 1.5; 0
       {3, 5, 1, 7, 10, 6, 2, 0, 9, 4, 8}},
      {"80-bit extended",
       {11},
       {Ext(false, 16383, kTop | 1), Ext(false, 16383, kTop),                 // 1 + 2^-63; 1.0
        Ext(true, 16383, kTop), Ext(false, 0, 0), Ext(true, 0, 0),            // -1.0; +0; -0
        Ext(false, 0, 1), Ext(false, 0x7FFF, kTop), Ext(true, 0x7FFF, kTop),  // denormal; ±inf
        Ext(false, 1, kTop), Ext(false, 0, kTop - 1),  // smallest normal; largest denormal
        Ext(false, 0, kTop),                           // pseudo-denormal, equal to 2^-16382
        Ext(false, 0x7FFE, ~std::uint64_t{0}), Ext(true, 16384, kTop),  // largest; -2.0
        Ext(false, 1, kTop), Ext(false, 0, 0)},                         // 2^-16382; +0
       {7, 12, 2, 3, 4, 14, 5, 9, 8, 10, 13, 1, 0, 11, 6}},
      // A bubble sort never exchanges an unordered value: it stays in place and
      // the runs on either side are sorted apart.
      {"single NaN splits the array",
       {8},
       {F32(3), F32(1), LE(0x7FC00000, 4), F32(2), F32(0), LE(0x7F800001, 4), F32(-1)},
       {1, 0, 2, 4, 3, 5, 6}},
      {"double NaNs at both ends",
       {9},
       {LE(0x7FF8000000000000, 8), F64(2), F64(1), LE(0xFFF0000000000001, 8)},
       {0, 2, 1, 3}},
      {"extended NaN, unnormal and pseudo-infinity",
       {11},
       {Ext(3), Ext(1), Ext(false, 0x7FFF, 0xC000000000000000), Ext(2), Ext(0),
        Ext(false, 16383, kTop >> 1), Ext(-1), Ext(-2), Ext(true, 0x7FFF, 0), Ext(5), Ext(4)},
       {1, 0, 2, 4, 3, 5, 7, 6, 8, 10, 9}},
  };
}

TEST(DynArraySort, OrdersEveryFieldTypeAscendingAndStably) {
  for (const SortCase& c : SortCases()) {
    for (std::uint8_t type : c.types) {
      // The type is printed as an int because a uint8_t would be streamed as a character.
      EXPECT_EQ(SortedTags(type, c.fields), c.expected) << c.name << ", type " << int{type};
    }
  }
}

// Random arrays over a pool of field values, checked against the bubble sort
// with the host's own comparison of the type.
void ExpectBubbleOrder(std::uint8_t sort_type, const std::vector<Bytes>& pool,
                       const std::function<bool(const Bytes&, const Bytes&)>& greater) {
  // Seeding with the sort type repeats the same arrays on each run, so a reported round can be
  // reproduced.
  std::mt19937 random(sort_type);
  for (int round = 0; round < 20; ++round) {
    // Lengths run from 1 to 200, which keeps the one-byte tags unique. Drawing from a limited pool
    // gives many duplicates, so stability is tested as well as order.
    std::vector<Bytes> fields(1 + random() % 200);
    for (Bytes& f : fields) f = pool[random() % pool.size()];
    ASSERT_EQ(SortedTags(sort_type, fields), BubbleTags(fields, greater))
        << "type " << int{sort_type} << ", round " << round;
  }
}

// T may be wider than the field, as a padded long double is with its ten value bytes, but must not
// be narrower, since the copy length comes from the field.
template <typename T>
T As(const Bytes& b) {
  T v{};
  std::memcpy(&v, b.data(), b.size());
  return v;
}

TEST(DynArraySort, MatchesBubbleSortForIeeeValuesIncludingNaN) {
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           0.5,
                           1e-310,
                           -1e-310,
                           3e38,
                           -3e38,
                           1e300,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  std::vector<Bytes> singles, doubles;
  for (double v : values) {
    // Narrowing changes some values: 1e-310 becomes zero and, under IEEE rules, 1e300 becomes
    // infinity, so the single pool holds extra duplicates.
    singles.push_back(F32(static_cast<float>(v)));
    doubles.push_back(F64(v));
  }
  singles.push_back(LE(0xFFC00001, 4));  // negative NaN
  ExpectBubbleOrder(8, singles,
                    [](const Bytes& a, const Bytes& b) { return As<float>(a) > As<float>(b); });
  ExpectBubbleOrder(9, doubles,
                    [](const Bytes& a, const Bytes& b) { return As<double>(a) > As<double>(b); });
}

TEST(DynArraySort, MatchesBubbleSortForRandomSixByteReals) {
  std::mt19937_64 random(10);
  std::vector<Bytes> pool;
  for (int i = 0; i < 60; ++i) {
    // The first four have exponent 0, which means zero whatever the sign and fraction. The next
    // four share exponent 129, so sign and fraction alone decide their order. The rest draw an
    // exponent from 0 to 255.
    const int exponent = i < 4 ? 0 : i < 8 ? 129 : static_cast<int>(random() % 256);
    pool.push_back(Real48(random() % 2 != 0, exponent, random() & ((std::uint64_t{1} << 39) - 1)));
  }
  const auto value = [](const Bytes& b) {  // exact as a double
    if (b[0] == 0) return 0.0;
    std::uint64_t rest = 0;
    // Reads from byte 5 down to byte 1, so the sign ends up in bit 39 above the fraction.
    for (int i = 5; i >= 1; --i) rest = (rest << 8) | b[static_cast<std::size_t>(i)];
    // Clears the sign bit and puts the implied leading one in its place.
    const std::uint64_t significand =
        (rest & ((std::uint64_t{1} << 39) - 1)) | (std::uint64_t{1} << 39);
    // Exponent 129 stands for values in [1, 2), and the extra 39 undoes the integer scaling. For
    // 1.5 the significand is 2^39 + 2^38, and scaling by 2^-39 gives 1.5.
    const double magnitude = std::ldexp(static_cast<double>(significand), b[0] - 129 - 39);
    return (rest >> 39) != 0 ? -magnitude : magnitude;
  };
  ExpectBubbleOrder(10, pool, [&](const Bytes& a, const Bytes& b) { return value(a) > value(b); });
}

TEST(DynArraySort, MatchesX87ComparisonForExtendedEncodings) {
  // The host's own comparison can serve as the reference only where long double has a 64-bit
  // mantissa. This function is not a template, so both branches must compile on every platform.
  if constexpr (std::numeric_limits<long double>::digits != 64) {
    GTEST_SKIP() << "long double is not the 80-bit extended format here";
  } else {
    std::vector<Bytes> pool;
    // Eight exponents, eight mantissas and two signs give 128 encodings. They include malformed
    // ones, such as a nonzero exponent with bit 63 clear, which must count as unordered just as
    // the processor treats them.
    for (int exponent : {0, 1, 2, 16382, 16383, 16384, 0x7FFE, 0x7FFF}) {
      for (std::uint64_t mantissa : {std::uint64_t{0}, std::uint64_t{1}, kTop, kTop | 1, ~kTop,
                                     ~std::uint64_t{0}, kTop >> 1, kTop | (kTop >> 1)}) {
        pool.push_back(Ext(false, exponent, mantissa));
        pool.push_back(Ext(true, exponent, mantissa));
      }
    }
    ExpectBubbleOrder(11, pool, [](const Bytes& a, const Bytes& b) {
      return As<long double>(a) > As<long double>(b);
    });
  }
}

// The key sits at offset 0 and there is no padding, so whole records can be compared with memcmp.
struct TabOrderRecord {
  std::int32_t order;
  char name[64];
};
static_assert(sizeof(TabOrderRecord) == 68);

// Works on copies: Add copies each record in and the sorted block is copied out, so the input
// stays available for comparison.
std::vector<TabOrderRecord> SortRecords(const std::vector<TabOrderRecord>& records) {
  TvxDynArray a(sizeof(TabOrderRecord));
  for (const TabOrderRecord& r : records) a.Add(&r);
  a.Sort(0, kSortLongInt);
  std::vector<TabOrderRecord> out(static_cast<std::size_t>(a.Count()));
  std::memcpy(out.data(), a.Data(), out.size() * sizeof(TabOrderRecord));
  return out;
}

TabOrderRecord Record(std::int32_t order, const std::string& name) {
  TabOrderRecord r{order, {}};
  std::memset(r.name, '#', sizeof r.name);  // bytes after the name travel too
  // Copies the terminator too, so a name may have at most 63 characters.
  std::memcpy(r.name, name.c_str(), name.size() + 1);
  return r;
}

TEST(DynArraySort, TabOrderRecordsKeepTheAddOrderOfEqualKeys) {
  const auto sorted = SortRecords(
      {Record(5, "first"), Record(-1, "minus"), Record(0, "zero"), Record(5, "second")});
  const std::pair<std::int32_t, std::string> expected[] = {
      {-1, "minus"}, {0, "zero"}, {5, "first"}, {5, "second"}};
  // Asserted rather than expected, because the loop below indexes four elements.
  ASSERT_EQ(sorted.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sorted[i].order, expected[i].first);
    EXPECT_EQ(sorted[i].name, expected[i].second);
  }
}

TEST(DynArraySort, ManyTabOrderRecordsMatchTheBubbleSort) {
  std::mt19937 random(7);
  std::vector<TabOrderRecord> records;
  for (int i = 0; i < 1500; ++i) {
    // Only nine keys, -4 to 4, are shared by 1500 records, so there are long runs of equal keys,
    // and the numbered names tell them apart. The cast comes before the subtraction because
    // unsigned arithmetic would wrap below zero.
    records.push_back(Record(static_cast<std::int32_t>(random() % 9) - 4, "c" + std::to_string(i)));
  }
  // order[i] is the input index of the record that must end up at place i.
  const Tags order = BubbleTags(
      records, [](const TabOrderRecord& a, const TabOrderRecord& b) { return a.order > b.order; });
  const auto sorted = SortRecords(records);
  for (std::size_t i = 0; i < records.size(); ++i) {
    ASSERT_EQ(std::memcmp(&sorted[i], &records[static_cast<std::size_t>(order[i])],
                          sizeof(TabOrderRecord)),
              0)
        << i;
  }
}

// Type 14 is invalid as well, so getting kSortFailed for it proves that the offset is checked
// first. Offset 4 in a 4-byte item is already outside, even with no element to read.
TEST(DynArraySort, OffsetAtOrPastItemSizeRaisesEvenWhenEmpty) {
  for (std::int32_t count : {0, 1, 3}) {
    TvxDynArray a(4);
    for (std::int32_t i = 0; i < count; ++i) a.Add(&i);
    for (const std::uint16_t offset : std::initializer_list<std::uint16_t>{4, 5, 65535}) {
      for (const std::uint8_t type :
           std::initializer_list<std::uint8_t>{7, 14}) {  // checked before the sort type
        EXPECT_TRUE(Raises<EDynArraySortError>([&] { a.Sort(offset, type); }, kSortFailed))
            << count << " elements, offset " << offset;
      }
    }
  }
}

TEST(DynArraySort, InvalidSortTypeRaisesOnlyWithTwoOrMoreElements) {
  for (const std::uint8_t type : std::initializer_list<std::uint8_t>{14, 255}) {
    TvxDynArray a(4);
    // With nothing to compare, the type is not looked at, and an empty array gives back null.
    EXPECT_EQ(a.Sort(0, type), nullptr);
    const std::int32_t first = 5;
    a.Add(&first);
    EXPECT_EQ(a.Sort(0, type), a.Data());
    const std::int32_t second = 1;
    a.Add(&second);
    EXPECT_TRUE(Raises<EDynArraySortError>([&] { a.Sort(0, type); }, kBadSortType));
    // The pair was added out of order, 5 before 1, so any sorting done before the error would
    // show.
    EXPECT_EQ(*static_cast<std::int32_t*>(a.Get(0)), 5);  // nothing moved
    EXPECT_EQ(*static_cast<std::int32_t*>(a.Get(1)), 1);
  }
}

TEST(DynArraySort, FieldOverrunningItsElementRaisesBeforeAnythingMoves) {
  // Each field ends one byte past its element: type 7 takes 4 bytes, so from offset 3 it ends at 7
  // in a 6-byte item. The row for type 1 counts on 8-byte pointers.
  const struct {
    std::uint8_t type;
    std::uint16_t offset;
    std::int32_t item_size;
  } cases[] = {{7, 3, 6}, {11, 0, 9}, {9, 1, 8}, {1, 0, 7}, {10, 2, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", offset " + std::to_string(c.offset) +
                 ", size " + std::to_string(c.item_size));
    TvxDynArray a(c.item_size);
    // The larger pattern is added first, so a sort that went ahead would exchange the two and
    // change the first byte.
    Bytes high(static_cast<std::size_t>(c.item_size), 0x7F), low(high.size(), 0x01);
    a.Add(high.data());
    EXPECT_EQ(a.Sort(c.offset, c.type), a.Data());  // one element: nothing compared
    a.Add(low.data());
    EXPECT_TRUE(Raises<EDynArraySortError>([&] { a.Sort(c.offset, c.type); }, kSortFailed))
        << "type " << int{c.type};
    EXPECT_EQ(*static_cast<unsigned char*>(a.Get(0)), 0x7F);
  }
  // A short string whose length byte reaches past the element.
  TvxDynArray a(4);
  // Length 3 plus its length byte fills the 4 bytes exactly, while length 4 would need 5. Only the
  // data shows this, so the offset check cannot catch it.
  const unsigned char fits[4] = {3, 'a', 'b', 'c'}, overruns[4] = {4, 'a', 'b', 'c'};
  a.Add(fits);
  a.Add(overruns);
  EXPECT_TRUE(Raises<EDynArraySortError>([&] { a.Sort(0, 0); }, kSortFailed));
}

}  // namespace
}  // namespace lumivex
