// libFuzzer target: any form text must convert or fail with an exception of
// the system's own, never crash or hang, and every unit must be whole Pascal
// text (unit_oracle.h).

#include <cstddef>
#include <cstdint>
#include <string>

#include "unit_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  lumivex::ConversionInput input;
  std::string line;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == '\n') {
      input.form_text.push_back(std::move(line));
      line.clear();
    } else {
      line += static_cast<char>(data[i]);
    }
  }
  input.form_text.push_back(std::move(line));
  lumivex_fuzz::ConvertAndCheck(input, data[0]);
  return 0;
}
