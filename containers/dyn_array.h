#pragma once
// Growable array of fixed-size, untyped elements in one contiguous block.
// Every operation that can move the storage returns the storage pointer that
// is current afterwards (null while the array is empty).

#include <cstdint>
#include <memory>

#include "containers/exception.h"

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

  void* Clear();
  void* Add(const void* item);
  void* Insert(std::int32_t index, const void* item);
  void* Delete(std::int32_t index);
  void* Get(std::int32_t index);
  void* Swap(std::int32_t index1, std::int32_t index2);
  void* Sort(std::uint16_t offset, std::uint8_t sort_type);

  std::int32_t Count() const { return count_; }
  std::int32_t ItemSize() const { return item_size_; }
  std::int32_t Size() const { return count_ * item_size_; }
  void* Data() const { return count_ > 0 ? data_.get() : nullptr; }

 private:
  void Grow();  // one more zero-filled element, amortised

  std::unique_ptr<unsigned char[]> data_;
  std::int32_t item_size_ = 0;
  std::int32_t count_ = 0;
  std::size_t capacity_ = 0;  // elements the block can hold
};

}  // namespace lumivex
