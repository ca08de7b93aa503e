/*
 * Adds char typing on top of the untyped store: each mutating call saves the storage pointer the
 * store returns in data_, and Items reads through it.
 */
#include "containers/dyn_char.h"

namespace lumivex {

EDynArrayTypeAccessError::EDynArrayTypeAccessError()
    : EDynArrayTypeException("Dynamic Char Array: Index out of bounds") {}

TvxCustomDynarray::TvxCustomDynarray(std::int32_t item_size)
    : store_(std::make_unique<TvxDynArray>(item_size)) {}

void TvxCustomDynarray::Delete(std::int32_t index) {
  data_ = store_->Delete(index);
}

TvxDynChar::TvxDynChar() : TvxCustomDynarray(1) {}

void TvxDynChar::Add(char c) {
  data_ = store_->Add(&c);
}

void TvxDynChar::Add(const char* chars, std::int32_t count) {
  data_ = store_->AddRange(chars, count);
}

char TvxDynChar::Items(std::int32_t index) const {
  // An empty array has Count() 0, so this check also keeps a null data_ from being indexed.
  if (index < 0 || index >= Count()) throw EDynArrayTypeAccessError();
  return static_cast<const char*>(data_)[index];
}

}  // namespace lumivex
