/*
 * Keeps elements of one fixed byte size, known only at run time, in a single growing block, and
 * sorts them by a field inside each element. Elements are raw bytes that are copied and moved
 * without constructors or destructors. Adding goes through ExpandTo, which may replace the block,
 * so pointers handed out earlier do not survive growth. Sorting decodes the field of each element
 * into a key, works out an order of indexes from the keys, and only then rearranges the elements.
 * Misuse and lack of memory are reported by the exceptions defined first.
 */
#include "containers/dyn_array.h"

#include <algorithm>
#include <bit>
#include <compare>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <numeric>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/ascii.h"
#include "base/little_endian.h"

namespace lumivex {

EDynArrayCreateError::EDynArrayCreateError()
    : EDynArrayException("Dynamic Array: Invalid Item Size") {}
EDynArrayResources::EDynArrayResources()
    : EDynArrayException("Dynamic Array: Out of resources during Add.") {}
EDynArrayAddError::EDynArrayAddError()
    : EDynArrayException("Dynamic Array: Unable to add element.") {}
EDynArrayInsError::EDynArrayInsError()
    : EDynArrayException("Dynamic Array: Unable to insert element.") {}
EDynArrayDelError::EDynArrayDelError()
    : EDynArrayException("Dynamic Array: Unable to delete element.") {}
EDynArraySwapError::EDynArraySwapError()
    : EDynArrayException("Dynamic Array: Unable to swap elements.") {}

namespace {

constexpr const char* kIndexOutOfBounds = "Dynamic Array: Index out of Bounds.";
// Differs from the text above only in the case of one letter; Get raises this one, while Insert,
// Delete and Swap raise the other.
constexpr const char* kGetOutOfBounds = "Dynamic Array: Index out of bounds.";
constexpr const char* kSortFailed = "Dynamic Array: Error sorting array.";
constexpr const char* kBadSortType = "Dynamic Array: Invalid sort type";

// Smallest first block, so that tiny elements do not regrow on every early Add.
constexpr std::size_t kMinBlockBytes = 64;

// ---- Sort keys ------------------------------------------------------------
// Fields are stored little-endian, whatever the host.

std::int64_t ReadSigned(const unsigned char* p, std::size_t bytes) {
  // Moves the field's sign bit to bit 63, so that the signed shift back copies it downwards. For
  // one byte 0xFE the shift is 56 and the result is -2.
  const std::size_t shift = 64 - 8 * bytes;
  return static_cast<std::int64_t>(LoadLittleEndian(p, bytes) << shift) >> shift;
}

// A floating-point value decoded exactly. A finite non-zero value is
// mant * 2^(exp - 63) with the top bit of mant set; zeros of either sign are
// equal. Unordered values (NaNs and encodings the x87 rejects) compare
// neither greater nor less than anything.
struct Real {
  enum class Class : std::uint8_t { Zero, Finite, Infinite, Unordered };
  Class cls = Class::Zero;
  bool negative = false;
  std::int32_t exp = 0;
  std::uint64_t mant = 0;
};

Real Finite(bool negative, std::uint64_t m, std::int32_t e) {  // m * 2^e
  // A zero drops its sign here, which is what makes both zeros equal.
  if (m == 0) return {};
  // Shifting the top set bit to bit 63 gives each value a single form, so exponents and then
  // mantissas can be compared directly. For m = 3, e = 0 the shift is 62 and exp becomes 1, which
  // reads as 1.5 * 2.
  const int shift = std::countl_zero(m);
  return {Real::Class::Finite, negative, e + 63 - shift, m << shift};
}

Real Infinite(bool negative) {
  return {Real::Class::Infinite, negative, 0, 0};
}
constexpr Real kUnordered{Real::Class::Unordered, false, 0, 0};

bool IsUnordered(const Real& r) {
  return r.cls == Real::Class::Unordered;
}

bool Greater(const Real& a, const Real& b) {
  if (IsUnordered(a) || IsUnordered(b)) return false;
  // Negative, zero and positive rank as -1, 0 and 1, which settles every pair of different sign
  // without looking at the magnitude.
  auto sign = [](const Real& r) { return r.cls == Real::Class::Zero ? 0 : (r.negative ? -1 : 1); };
  const int sa = sign(a);
  const int sb = sign(b);
  if (sa != sb) return sa > sb;
  // The class comes first and relies on the order of the enumerators: Infinite follows Finite, so
  // an infinity beats any finite value although its exp is 0. For two negatives the result is
  // turned round: -3 has the larger magnitude than -2 and so is not greater.
  const auto magnitude = std::tie(a.cls, a.exp, a.mant) <=> std::tie(b.cls, b.exp, b.mant);
  return sa > 0 ? magnitude > 0 : magnitude < 0;
}

Real DecodeSingle(const unsigned char* p) {
  const std::uint64_t bits = LoadLittleEndian(p, 4);
  const bool negative = (bits >> 31) != 0;
  const auto e = static_cast<std::int32_t>((bits >> 23) & 0xFF);
  const std::uint64_t f = bits & 0x7FFFFF;
  if (e == 0xFF) return f != 0 ? kUnordered : Infinite(negative);
  // Denormals have no hidden bit and share the scale of exponent 1, which is 1 - 150 = -149. A
  // zero fraction becomes Zero inside Finite.
  if (e == 0) return Finite(negative, f, -149);
  // Restores the hidden bit and counts the 23 fraction bits into the exponent. For 1.0, e is 127
  // and f is 0, giving 2^23 * 2^(127 - 150) = 1.
  return Finite(negative, f | (1u << 23), e - 150);
}

Real DecodeDouble(const unsigned char* p) {
  const std::uint64_t bits = LoadLittleEndian(p, 8);
  const bool negative = (bits >> 63) != 0;
  const auto e = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  const std::uint64_t f = bits & ((std::uint64_t{1} << 52) - 1);
  if (e == 0x7FF) return f != 0 ? kUnordered : Infinite(negative);
  if (e == 0) return Finite(negative, f, -1074);
  // The same scheme with 52 fraction bits: 1.0 has e = 1023, giving 2^52 * 2^(1023 - 1075) = 1.
  return Finite(negative, f | (std::uint64_t{1} << 52), e - 1075);
}

// Exponent byte biased by 129 (0: the value is 0), 39 fraction bits, sign.
Real DecodeReal48(const unsigned char* p) {
  // The other five bytes are ignored here, so a zero exponent byte means zero whatever the sign
  // and fraction hold. This format yields no infinite or unordered keys.
  if (p[0] == 0) return {};
  const std::uint64_t rest = LoadLittleEndian(p + 1, 5);
  const bool negative = (rest >> 39) != 0;
  const std::uint64_t f = rest & ((std::uint64_t{1} << 39) - 1);
  return Finite(negative, f | (std::uint64_t{1} << 39), p[0] - 129 - 39);
}

// 64-bit mantissa with explicit integer bit, then sign and 15-bit exponent.
// Pseudo-denormals are read by value; unnormals, pseudo-infinities and NaNs
// are unordered, as the x87 treats them as invalid operands.
Real DecodeExtended(const unsigned char* p) {
  constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  const std::uint64_t m = LoadLittleEndian(p, 8);
  const std::uint64_t se = LoadLittleEndian(p + 8, 2);
  const bool negative = (se >> 15) != 0;
  const auto e = static_cast<std::int32_t>(se & 0x7FFF);
  if (e == 0x7FFF) return m == kIntegerBit ? Infinite(negative) : kUnordered;
  // Has to come before the test of the integer bit, which denormals lack and which would make them
  // unordered.
  if (e == 0) return Finite(negative, m, -16445);
  if ((m & kIntegerBit) == 0) return kUnordered;
  // The integer bit is already in m, so none is added. For 1.0, m is 2^63 and e is 16383, giving
  // 2^63 * 2^(16383 - 16446) = 1.
  return Finite(negative, m, e - 16446);
}

bool GreaterNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Held as unsigned, so that bytes from 0x80 up sort after the ASCII letters whatever the sign
    // of char.
    const unsigned char ca = AsciiUpper(a[i]);
    const unsigned char cb = AsciiUpper(b[i]);
    if (ca != cb) return ca > cb;
  }
  // With equal beginnings the longer string is greater, and equal strings are not greater than
  // each other, which keeps their sort stable.
  return a.size() > b.size();
}

// The order a bubble sort that exchanges neighbours when greater(A, B) would
// leave, found stably in O(n log n). An unordered key is never exchanged with
// a neighbour, so it stays where it is and nothing passes it: each run between
// unordered keys is sorted on its own.
template <typename Key, typename GreaterFn, typename UnorderedFn>
std::vector<std::size_t> BubbleOrder(const std::vector<Key>& keys, GreaterFn greater,
                                     UnorderedFn unordered) {
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Swapping the arguments turns greater into the less that stable_sort expects; equal keys give
  // false both ways and keep their order.
  const auto less = [&](std::size_t i, std::size_t j) { return greater(keys[j], keys[i]); };
  for (auto first = order.begin(); first != order.end();) {
    const auto last =
        std::find_if(first, order.end(), [&](std::size_t i) { return unordered(keys[i]); });
    // An unordered key inside the range would seem equal to all others and break the ordering
    // stable_sort requires. Keys 3, 1, NaN, 2, 0 are sorted as two runs and end as 1, 3, NaN, 0,
    // 2.
    std::stable_sort(first, last, less);
    first = last == order.end() ? last : last + 1;
  }
  return order;
}

template <typename Key, typename GreaterFn>
std::vector<std::size_t> BubbleOrder(const std::vector<Key>& keys, GreaterFn greater) {
  return BubbleOrder(keys, greater, [](const Key&) { return false; });
}

// Width of a fixed-size field; 0 for the length-prefixed string.
std::size_t FieldWidth(std::uint8_t sort_type) {
  switch (sort_type) {
    case kSortShortStringNoCase:
      return 0;
    case kSortPCharNoCase:
      return sizeof(const char*);
    case kSortByte:
    case kSortByte2:
    case kSortShortInt:
    case kSortShortInt2:
      return 1;
    case kSortWord:
    case kSortSmallInt:
      return 2;
    case kSortLongInt:
    case kSortLongInt2:
    case kSortSingle:
      return 4;
    case kSortDouble:
      return 8;
    case kSortReal48:
      return 6;
    default:  // kSortExtended
      return 10;
  }
}

// A view of one field across all elements. It does not own the block, which must stay in place
// while the view or any key pointing into it is used.
struct Fields {
  const unsigned char* data;
  std::size_t count;
  std::size_t item_size;
  std::size_t offset;

  // With 12-byte elements and offset 4, the field of element 2 starts at byte 2 * 12 + 4 = 28.
  const unsigned char* operator[](std::size_t i) const { return data + i * item_size + offset; }

  template <typename Decode>
  auto Map(Decode decode) const {
    std::vector<decltype(decode(data))> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i) keys.push_back(decode((*this)[i]));
    return keys;
  }
};

// Returns, for each place in the sorted array, the index of the element that belongs there; no
// element is moved.
std::vector<std::size_t> SortOrder(const Fields& f, std::uint8_t sort_type) {
  const auto integers = [&](std::size_t bytes, bool is_signed) {
    return BubbleOrder(f.Map([=](const unsigned char* p) {
      return is_signed ? ReadSigned(p, bytes)
                       : static_cast<std::int64_t>(LoadLittleEndian(p, bytes));
    }),
                       std::greater<>());
  };
  const auto reals = [&](Real (*decode)(const unsigned char*)) {
    return BubbleOrder(f.Map(decode), Greater, IsUnordered);
  };
  switch (sort_type) {
    case kSortShortStringNoCase:
      return BubbleOrder(f.Map([&](const unsigned char* p) {
        const std::size_t length = p[0];
        // The length byte comes from the data, so the text must be checked to end within its
        // element. With 8-byte elements and offset 2, a length of 5 just fits and 6 raises.
        if (f.offset + 1 + length > f.item_size) {
          throw EDynArraySortError(kSortFailed);
        }
        return std::string_view(reinterpret_cast<const char*>(p + 1), length);
      }),
                         GreaterNoCase);
    case kSortPCharNoCase:
      return BubbleOrder(f.Map([](const unsigned char* p) {
        const char* s = nullptr;
        // Copied bytewise because the offset need not be aligned for a pointer. The strings
        // pointed to must end in a zero byte and stay alive during the sort; null counts as empty.
        std::memcpy(&s, p, sizeof s);
        return s != nullptr ? std::string_view(s) : std::string_view();
      }),
                         GreaterNoCase);
    case kSortByte:
    case kSortByte2:
      return integers(1, false);
    case kSortShortInt:
    case kSortShortInt2:
      return integers(1, true);
    case kSortWord:
      return integers(2, false);
    case kSortSmallInt:
      return integers(2, true);
    case kSortLongInt:
    case kSortLongInt2:
      return integers(4, true);
    case kSortSingle:
      return reals(DecodeSingle);
    case kSortDouble:
      return reals(DecodeDouble);
    case kSortReal48:
      return reals(DecodeReal48);
    default:  // kSortExtended
      return reals(DecodeExtended);
  }
}

}  // namespace

// ---- TvxDynArray ----------------------------------------------------------

TvxDynArray::TvxDynArray(std::int32_t item_size) : item_size_(item_size) {
  if (item_size < 1 || item_size > kMaxItemSize) throw EDynArrayCreateError();
}

TvxDynArray::~TvxDynArray() = default;

bool TvxDynArray::Holds(const void* p) const {
  if (count_ == 0) return false;
  const auto* q = static_cast<const unsigned char*>(p);
  // The function objects order even unrelated pointers, which the built-in operators do not
  // promise. The end is exclusive.
  return std::greater_equal<>()(q, data_.get()) && std::less<>()(q, At(count_));
}

void TvxDynArray::Grow() {
  if (static_cast<std::size_t>(count_) == capacity_) Expand();
  // New blocks come uninitialised, and a slot may still hold bytes of a deleted element.
  std::memset(At(count_), 0, static_cast<std::size_t>(item_size_));
  ++count_;
}

void TvxDynArray::Expand() {
  ExpandTo(static_cast<std::size_t>(count_) + 1);
}

void TvxDynArray::ExpandTo(std::size_t needed) {
  const auto item = static_cast<std::size_t>(item_size_);
  // Size() is a signed 32-bit byte count.
  const std::size_t max_count = std::numeric_limits<std::int32_t>::max() / item;
  if (needed > max_count) throw EDynArrayResources();
  // The first block holds 64 / 12 = 5 elements of 12 bytes, or one element when that is larger
  // than 64 bytes. Later sizes double, so a need of 6 gives 10.
  std::size_t wanted = capacity_ == 0 ? std::max<std::size_t>(1, kMinBlockBytes / item) : capacity_;
  while (wanted < needed) wanted = 2 * wanted;
  // The cap cannot fall below needed, which was checked against max_count above.
  const std::size_t capacity = std::min(wanted, max_count);
  std::unique_ptr<unsigned char[]> block;
  try {
    // Members change only after the allocation has succeeded, so a failure leaves the array as it
    // was.
    block = std::make_unique_for_overwrite<unsigned char[]>(capacity * item);
  } catch (const std::bad_alloc&) {
    throw EDynArrayResources();
  }
  if (count_ > 0) std::memcpy(block.get(), data_.get(), static_cast<std::size_t>(count_) * item);
  data_ = std::move(block);
  capacity_ = capacity;
}

void* TvxDynArray::Clear() {
  data_.reset();
  capacity_ = 0;
  count_ = 0;
  return nullptr;
}

void* TvxDynArray::Add(const void* item) {
  if (item_size_ <= 0 || item == nullptr) throw EDynArrayAddError();
  if (static_cast<std::size_t>(count_) == capacity_) {
    // Expand keeps every byte at its offset: an item inside the block is
    // found again by its offset. The copy below fills the whole new element.
    const auto* p = static_cast<const unsigned char*>(item);
    const std::ptrdiff_t inside = Holds(p) ? p - data_.get() : -1;
    Expand();
    if (inside >= 0) item = data_.get() + inside;
  }
  std::memcpy(At(count_), item, static_cast<std::size_t>(item_size_));
  ++count_;
  return data_.get();
}

void* TvxDynArray::AddRange(const void* items, std::int32_t count) {
  if (item_size_ <= 0 || items == nullptr || count < 0) throw EDynArrayAddError();
  const auto item = static_cast<std::size_t>(item_size_);
  // Summed as std::size_t because two 32-bit signed counts could overflow their own type.
  // Reserving the total at once means one reallocation at most: 3 elements plus 4 need 7, so a
  // capacity of 5 goes straight to 10.
  const std::size_t needed = static_cast<std::size_t>(count_) + static_cast<std::size_t>(count);
  if (needed > capacity_) {
    const auto* p = static_cast<const unsigned char*>(items);
    const std::ptrdiff_t inside = Holds(p) ? p - data_.get() : -1;
    ExpandTo(needed);
    if (inside >= 0) items = data_.get() + inside;
  }
  if (count > 0) {
    std::memmove(At(count_), items, static_cast<std::size_t>(count) * item);
    count_ += count;
  }
  return Data();
}

void* TvxDynArray::Insert(std::int32_t index, const void* item) {
  const std::int32_t n = count_;
  if (n <= 0 || item == nullptr) throw EDynArrayInsError();
  const auto bytes = static_cast<std::size_t>(item_size_);
  // The move below may shift the bytes of an item inside the block.
  std::vector<unsigned char> staged;
  // The staged copy is also needed because Grow may free the block the item points into.
  if (Holds(item)) {
    const auto* p = static_cast<const unsigned char*>(item);
    staged.assign(p, p + bytes);
    item = staged.data();
  }
  Grow();
  if (index < 0 || index > n) throw EDynArrayIndexBounds(kIndexOutOfBounds);
  // An index equal to n appends and needs no move. With n = 4 and index 1, elements 1 to 3 move up
  // one place; the ranges overlap, hence memmove.
  if (index < n) {
    std::memmove(At(index + 1), At(index), static_cast<std::size_t>(n - index) * bytes);
  }
  std::memcpy(At(index), item, bytes);
  return Data();
}

void* TvxDynArray::Delete(std::int32_t index) {
  if (count_ <= 0) throw EDynArrayDelError();
  if (index < 0) throw EDynArrayIndexBounds(kIndexOutOfBounds);
  if (index < count_ - 1) {
    std::memmove(
        At(index), At(index + 1),
        static_cast<std::size_t>(count_ - 1 - index) * static_cast<std::size_t>(item_size_));
  }
  // Removing the last remaining element also releases the block, so the next Add allocates afresh.
  if (--count_ == 0) Clear();
  return Data();
}

void* TvxDynArray::Get(std::int32_t index) {
  if (index < 0 || index > count_ - 1) throw EDynArrayIndexBounds(kGetOutOfBounds);
  // The caller gets the element itself, not a copy; the pointer holds only until the block is
  // replaced or released.
  return At(index);
}

void* TvxDynArray::Swap(std::int32_t index1, std::int32_t index2) {
  if (count_ <= 0) throw EDynArraySwapError();
  const auto valid = [this](std::int32_t i) { return i >= 0 && i < count_; };
  if (!valid(index1) || !valid(index2) || index1 == index2) {
    throw EDynArrayIndexBounds(kIndexOutOfBounds);
  }
  // Exchanges the bytes in place without a buffer; this needs separate ranges, which two different
  // valid indexes guarantee.
  std::swap_ranges(At(index1), At(index1 + 1), At(index2));
  return Data();
}

void* TvxDynArray::Sort(std::uint16_t offset, std::uint8_t sort_type) {
  if (offset >= item_size_) throw EDynArraySortError(kSortFailed);
  if (count_ < 2) return Data();
  if (sort_type > kSortLongInt2) throw EDynArraySortError(kBadSortType);
  const auto item = static_cast<std::size_t>(item_size_);
  // For strings the width is 0, so SortOrder checks their length for each element. A double at
  // offset 8 of a 12-byte element would need 16 bytes and is refused.
  if (offset + FieldWidth(sort_type) > item) throw EDynArraySortError(kSortFailed);

  const Fields fields{data_.get(), static_cast<std::size_t>(count_), item, offset};
  // The result is built aside, since string keys may point into the block and a failure on the way
  // must leave the elements untouched.
  std::vector<unsigned char> sorted;
  try {
    const std::vector<std::size_t> order = SortOrder(fields, sort_type);
    sorted.resize(order.size() * item);
    for (std::size_t i = 0; i < order.size(); ++i) {
      std::memcpy(sorted.data() + i * item, At(static_cast<std::int32_t>(order[i])), item);
    }
  } catch (const std::bad_alloc&) {
    throw EDynArraySortError(kSortFailed);
  }
  std::memcpy(data_.get(), sorted.data(), sorted.size());
  return Data();
}

}  // namespace lumivex
