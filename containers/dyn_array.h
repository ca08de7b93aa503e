#pragma once
// Growable array of fixed-size, untyped elements in one contiguous block.
// Every operation that can move the storage returns the storage pointer that
// is current afterwards (null while the array is empty); earlier pointers are
// stale. Elements are plain bytes, copied in and out and never interpreted
// except by Sort.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/exception.h"

namespace lumivex {

class EDynArrayException : public Exception {
 public:
  using Exception::Exception;
};
class EDynArrayCreateError : public EDynArrayException {
 public:
  EDynArrayCreateError();
};
class EDynArrayIndexBounds : public EDynArrayException {
 public:
  using EDynArrayException::EDynArrayException;
};
class EDynArrayResources : public EDynArrayException {
 public:
  EDynArrayResources();
};
class EDynArrayAddError : public EDynArrayException {
 public:
  EDynArrayAddError();
};
class EDynArrayInsError : public EDynArrayException {
 public:
  EDynArrayInsError();
};
class EDynArrayDelError : public EDynArrayException {
 public:
  EDynArrayDelError();
};
class EDynArraySwapError : public EDynArrayException {
 public:
  EDynArraySwapError();
};
class EDynArraySortError : public EDynArrayException {
 public:
  using EDynArrayException::EDynArrayException;
};

// Key types understood by TvxDynArray::Sort.
enum SortType : std::uint8_t {
  kSortShortStringNoCase = 0,  // length byte + characters, case-folded
  kSortPCharNoCase = 1,        // pointer to a zero-terminated string, case-folded
  kSortByte = 2,
  kSortByte2 = 3,
  kSortShortInt = 4,
  kSortWord = 5,
  kSortSmallInt = 6,
  kSortLongInt = 7,
  kSortSingle = 8,
  kSortDouble = 9,
  kSortReal48 = 10,
  kSortExtended = 11,
  kSortShortInt2 = 12,
  kSortLongInt2 = 13,
};

class TvxDynArray {
 public:
  static constexpr std::int32_t kMaxItemSize = 65519;

  explicit TvxDynArray(std::int32_t item_size);  // raises EDynArrayCreateError
  ~TvxDynArray();
  TvxDynArray(const TvxDynArray&) = delete;
  TvxDynArray& operator=(const TvxDynArray&) = delete;

  // Releases the block; returns null.
  void* Clear();
  // Appends a copy of the ItemSize bytes at item (which may lie inside this
  // array). EDynArrayResources when the block cannot grow (the array is then
  // unchanged); EDynArrayAddError for a null item.
  void* Add(const void* item);
  // Appends copies of the `count` elements at `items`, as `count` Adds would,
  // growing the block at most once per doubling. EDynArrayResources when the
  // block cannot hold them (the array is then unchanged); EDynArrayAddError
  // for null items or a negative count.
  void* AddRange(const void* items, std::int32_t count);
  // Inserts before index; index == Count appends. An empty array refuses
  // (EDynArrayInsError). A bad index raises EDynArrayIndexBounds after the
  // block has grown: the new zero-filled element stays at the end.
  void* Insert(std::int32_t index, const void* item);
  // Removes element index; an index at or past the last removes the last one.
  // EDynArrayDelError when empty, EDynArrayIndexBounds for a negative index.
  void* Delete(std::int32_t index);
  // Address of element index inside the block.
  void* Get(std::int32_t index);
  // Exchanges two distinct elements.
  void* Swap(std::int32_t index1, std::int32_t index2);
  // Stable ascending sort by the field of type sort_type (a SortType) at
  // offset in each element. Raises EDynArraySortError, before anything moves,
  // when offset >= ItemSize (always checked) and, with two or more elements,
  // for a sort type outside 0..13 or a field that overruns its element.
  // Floating-point NaNs keep their places and split the array into runs that
  // are sorted apart, as neighbour exchanges would leave them.
  void* Sort(std::uint16_t offset, std::uint8_t sort_type);

  std::int32_t Count() const { return count_; }
  std::int32_t ItemSize() const { return item_size_; }
  std::int32_t Size() const { return count_ * item_size_; }
  void* Data() const { return count_ > 0 ? data_.get() : nullptr; }

 private:
  void Grow();    // one more zero-filled element at the end, amortised
  void Expand();  // a larger block; EDynArrayResources when none can be had
  // A block of at least `capacity` elements; EDynArrayResources when none can be had.
  void ExpandTo(std::size_t capacity);
  unsigned char* At(std::int32_t index) const {
    return data_.get() + static_cast<std::size_t>(index) * static_cast<std::size_t>(item_size_);
  }
  bool Holds(const void* p) const;  // p points into the live elements

  std::unique_ptr<unsigned char[]> data_;
  std::int32_t item_size_ = 0;
  std::int32_t count_ = 0;
  std::size_t capacity_ = 0;  // elements the block can hold
};

}  // namespace lumivex
