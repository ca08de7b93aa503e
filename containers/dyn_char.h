#pragma once
// Typed dynamic arrays built on TvxDynArray.

#include <cstdint>
#include <memory>

#include "containers/dyn_array.h"

namespace lumivex {

class EDynArrayTypeException : public Exception {
 public:
  using Exception::Exception;
};
class EDynArrayTypeAccessError : public EDynArrayTypeException {
 public:
  EDynArrayTypeAccessError();
};

class TvxCustomDynarray {
 public:
  std::int32_t Count() const { return store_->Count(); }
  void Delete(std::int32_t index);

 protected:
  explicit TvxCustomDynarray(std::int32_t item_size);
  std::unique_ptr<TvxDynArray> store_;
  void* data_ = nullptr;  // storage pointer last returned by Add or Delete
};

class TvxDynChar : public TvxCustomDynarray {
 public:
  TvxDynChar();
  void Add(char c);
  // Appends the `count` characters at `chars` at once.
  void Add(const char* chars, std::int32_t count);
  char Items(std::int32_t index) const;  // raises EDynArrayTypeAccessError
};

}  // namespace lumivex
