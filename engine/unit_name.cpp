#include "engine/unit_name.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "base/ascii.h"

namespace lumivex {

namespace {

// The words no unit or class can be named.
constexpr std::string_view kReservedWords[] = {"and",
                                               "array",
                                               "as",
                                               "asm",
                                               "begin",
                                               "case",
                                               "class",
                                               "const",
                                               "constructor",
                                               "destructor",
                                               "dispinterface",
                                               "div",
                                               "do",
                                               "downto",
                                               "else",
                                               "end",
                                               "except",
                                               "exports",
                                               "file",
                                               "finalization",
                                               "finally",
                                               "for",
                                               "function",
                                               "goto",
                                               "if",
                                               "implementation",
                                               "in",
                                               "inherited",
                                               "initialization",
                                               "inline",
                                               "interface",
                                               "is",
                                               "label",
                                               "library",
                                               "mod",
                                               "nil",
                                               "not",
                                               "object",
                                               "of",
                                               "or",
                                               "packed",
                                               "procedure",
                                               "program",
                                               "property",
                                               "raise",
                                               "record",
                                               "repeat",
                                               "resourcestring",
                                               "set",
                                               "shl",
                                               "shr",
                                               "string",
                                               "then",
                                               "threadvar",
                                               "to",
                                               "try",
                                               "type",
                                               "unit",
                                               "until",
                                               "uses",
                                               "var",
                                               "while",
                                               "with",
                                               "xor"};

}  // namespace

bool IsPascalIdentifier(std::string_view name) {
  return IsIdentifier(name) &&
         std::none_of(std::begin(kReservedWords), std::end(kReservedWords),
                      [name](std::string_view word) { return EqualsNoCase(name, word); });
}

std::string UnitNameFromFileName(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace lumivex
