#include "engine/unit_name.h"

#include "base/ascii.h"

namespace lumivex {

namespace {

// The words no unit or class can be named, each between blanks.
constexpr std::string_view kReservedWords =
    " and array as asm begin case class const constructor destructor dispinterface div do"
    " downto else end except exports file finalization finally for function goto if"
    " implementation in inherited initialization inline interface is label library mod nil"
    " not object of or packed procedure program property raise record"
    " repeat resourcestring self set shl shr string then threadvar to try type"
    " unit until uses var while with xor ";

}  // namespace

bool IsReservedWord(std::string_view word) {
  if (word.empty() || word.size() > 14 || !IsIdentifier(word)) return false;
  return kReservedWords.find(" " + AsciiLowered(word) + " ") != std::string_view::npos;
}

bool IsPascalIdentifier(std::string_view name) {
  return IsIdentifier(name) && !IsReservedWord(name);
}

bool IsPascalUnitName(std::string_view name) {
  if (!IsDottedIdentifier(name)) return false;
  for (std::size_t at = 0;;) {
    const std::size_t dot = name.find('.', at);
    if (IsReservedWord(name.substr(at, dot == std::string_view::npos ? dot : dot - at))) {
      return false;
    }
    if (dot == std::string_view::npos) return true;
    at = dot + 1;
  }
}

std::string UnitNameFromFileName(const std::string& file_name) {
  return file_name.substr(0, file_name.rfind('.'));
}

}  // namespace lumivex
