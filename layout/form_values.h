#pragma once
// The values of a form text's properties, read as numbers, strings, names,
// sets and colours.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivex {

// "12", "-3", "$1F"; nullopt for anything else.
std::optional<std::int64_t> IntegerValue(std::string_view value);
// A string value ('text'#13#10'more', parts joined by "+" too) as UTF-8: quoted
// bytes as Windows-1252, #codes as code points. nullopt when it is no string.
std::optional<std::string> StringValue(std::string_view value);
// Bytes of Windows-1252 as UTF-8.
std::string Utf8FromWindows1252(std::string_view bytes);
// UTF-16 code units, least significant byte first, as UTF-8; a lone surrogate
// becomes U+FFFD and an odd last byte is dropped.
std::string Utf8FromUtf16(std::string_view bytes);
// True/False; nullopt for anything else.
std::optional<bool> BooleanValue(std::string_view value);
// The members of a set value "[a, b]"; empty for "[]" and anything else.
std::vector<std::string_view> SetMembers(std::string_view value);
bool SetHas(std::string_view value, std::string_view member);

// A colour as 0x00BBGGRR, or a system colour: kSystemColorFlag | index.
inline constexpr std::uint32_t kSystemColorFlag = 0xFF000000u;
// clRed, clBtnFace, $00FF8000, 255, -16777201 ... ; nullopt when it is none.
std::optional<std::uint32_t> ColorValue(std::string_view value);

}  // namespace lumivex
