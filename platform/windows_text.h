#pragma once
// Narrow strings in the system code page and the wide strings of the Windows API.

#include <string>
#include <string_view>

namespace lumivex {

std::wstring WideFromSystem(std::string_view text);
std::string SystemFromWide(std::wstring_view text);

}  // namespace lumivex
