#pragma once
// What both form readers check before they hand a name to the writer.

#include <string_view>

namespace lumivex {

// Deeper nesting of objects, lists and collections is taken for a broken file.
constexpr int kMaxFormNesting = 128;

// Raises EFormFileError("Invalid stream format").
[[noreturn]] void ThrowInvalidStreamFormat();

inline bool IsIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

inline bool IsIdentifierChar(char c) {
  return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

inline bool IsIdentifier(std::string_view text) {
  if (text.empty() || !IsIdentifierStart(text[0])) return false;
  for (const char c : text) {
    if (!IsIdentifierChar(c)) return false;
  }
  return true;
}

// "Font.Name", "DataModule1.Table1": identifiers joined by single dots.
inline bool IsDottedIdentifier(std::string_view text) {
  for (;;) {
    const size_t dot = text.find('.');
    if (!IsIdentifier(text.substr(0, dot))) return false;
    if (dot == std::string_view::npos) return true;
    text.remove_prefix(dot + 1);
  }
}

}  // namespace lumivex
