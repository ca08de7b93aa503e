// Any bytes either load or raise EFormFileError; what loads is text in the
// grammar, so that text loads again exactly as it stands.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formfile/form_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumivex::Lines lines;
  try {
    lines = lumivex::FormTextFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const lumivex::EFormFileError&) {
    return 0;
  }
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  if (lumivex::FormTextFromBytes(text) != lines) __builtin_trap();
  return 0;
}
