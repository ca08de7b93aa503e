#pragma once
// List item bytes as Qt text: Windows-1252 decoded, and encoded back.

#include <QString>
#include <string>
#include <string_view>

namespace lumivex {

// Windows-1252 bytes shown as text, and back.
QString FromWindows1252(std::string_view bytes);
std::string ToWindows1252(const QString& text);

}  // namespace lumivex
