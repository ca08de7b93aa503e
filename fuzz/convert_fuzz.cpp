// libFuzzer target: any form text must convert or fail with an exception of
// the system's own, never crash or hang.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/exception.h"
#include "engine/convert.h"

namespace {

class FuzzHost : public lumivex::ConversionHost {
 public:
  explicit FuzzHost(std::uint8_t bits) : bits_(bits) {}
  lumivex::ConversionOptions Options() const override {
    lumivex::ConversionOptions options;
    options.parent_left_top = bits_ & 1;
    options.strings = static_cast<lumivex::ValueChoice>((bits_ >> 1) % 4);
    options.binaries = static_cast<lumivex::ValueChoice>((bits_ >> 3) % 4);
    options.field_prefix = bits_ & 32;
    options.events_commented = bits_ & 64;
    options.text_height_commented = bits_ & 128;
    // A quarter of the runs decide classes in no list from the form.
    options.unlisted_from_form = (bits_ & 1) && (bits_ & 2);
    return options;
  }
  bool ClassListContains(lumivex::ClassList list, std::string_view name) const override {
    return list == lumivex::ClassList::WinControls && name.starts_with("TW");
  }
  void AppendToClassList(lumivex::ClassList, const std::string&) override {}
  std::optional<std::string> AskClassName(const std::string&) override { return std::nullopt; }
  std::optional<int> AskAddComponent(const std::string& name) override {
    if (name.empty()) return std::nullopt;
    return static_cast<unsigned char>(name.back()) % 4 == 3
               ? std::nullopt
               : std::optional<int>(static_cast<unsigned char>(name.back()) % 4);
  }
  bool AskIncludeValue(const std::string& q) override { return q.size() % 2 == 0; }
  bool AskCompanionMissing(const std::string&) override { return false; }
  std::string ChooseCompanionFile() override { return {}; }

 private:
  std::uint8_t bits_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  FuzzHost host(data[0]);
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
  try {
    lumivex::ConvertForm(input, host);
  } catch (const lumivex::Exception&) {
  }
  return 0;
}
