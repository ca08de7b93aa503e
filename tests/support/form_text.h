#pragma once
// Form texts made up by the tests.

#include "base/text_lines.h"

namespace lumivex::testing {

// `lines` as the components of a form Form1, two blanks deeper.
inline Lines InForm(const Lines& lines) {
  Lines text = {"object Form1: TForm1"};
  for (const auto& line : lines) text.push_back("  " + line);
  text.push_back("end");
  return text;
}

}  // namespace lumivex::testing
