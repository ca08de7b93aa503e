#pragma once
// A conversion host that answers every question at once and shows nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/conversion_host.h"
#include "engine/convert.h"

namespace lumivex {

class QuietHost : public ConversionHost {
 public:
  ConversionOptions Options() const override { return {}; }
  bool ClassListContains(ClassList list, std::string_view name) const override {
    return list == ClassList::WinControls && name == "TButton";
  }
  void AppendToClassList(ClassList, const std::string&) override {}
  std::optional<std::string> AskClassName(const std::string&) override { return std::nullopt; }
  std::optional<ClassList> AskAddComponent(const std::string&) override { return std::nullopt; }
  bool AskIncludeValue(const std::string&) override { return true; }
  bool AskCompanionMissing(const std::string&) override { return false; }
  std::string ChooseCompanionFile() override { return {}; }
};

// Converts as the converter does, writing the unit to nowhere; its size.
inline std::size_t ConvertAndWrite(const ConversionInput& input, ConversionHost& host) {
  std::size_t bytes = 0;
  ConvertFormUnit(input, host).Write(input.form_text, [&bytes](std::string_view piece) {
    bytes += piece.size();
  });
  return bytes;
}

}  // namespace lumivex
