#pragma once
// Where bytes made in pieces go: each piece is handed over in order, so that
// the whole need not be held at once.

#include <functional>
#include <string_view>

namespace lumivex {

using ByteSink = std::function<void(std::string_view)>;

}  // namespace lumivex
