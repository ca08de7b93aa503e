// Any bytes either load or raise EFormFileError; what loads is text in the
// grammar, so that text loads again exactly as it stands, and converts into
// a unit of whole Pascal text or fails with the system's own error.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_lines.h"
#include "formfile/form_file.h"
#include "unit_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lumivex::Lines lines;
  try {
    lines = lumivex::FormTextFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const lumivex::EFormFileError&) {
    return 0;
  }
  if (lumivex::FormTextFromBytes(lumivex::CrLfText(lines)) != lines) __builtin_trap();
  lumivex::ConversionInput input;
  input.form_text = lines;
  lumivex_fuzz::ConvertAndCheck(input, size > 0 ? data[size - 1] : 0);
  return 0;
}
