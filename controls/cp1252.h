#pragma once
// Windows-1252, the code page in which list items are shown.

#include <string>
#include <string_view>

namespace lumivex {

// The code point of a byte. The five bytes the code page leaves undefined map to the control
// characters of the same value.
char16_t Windows1252ToUnicode(unsigned char byte);

// Characters outside the code page become '?'.
std::string EncodeWindows1252(std::u16string_view text);

}  // namespace lumivex
