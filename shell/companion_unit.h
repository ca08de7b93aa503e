#pragma once
// The companion unit of a form, read for the engine in pieces.

#include <functional>
#include <string>
#include <string_view>

namespace lumivex {

// Hands the file `name` to `piece` in pieces until `piece` returns false or
// the file ends; false when there is no such regular file. Raises when the
// file cannot be opened or read.
bool ReadCompanionUnit(const std::string& name, const std::function<bool(std::string_view)>& piece);

}  // namespace lumivex
