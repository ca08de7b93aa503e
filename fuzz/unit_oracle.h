#pragma once
// The oracle of the fuzz targets for generated units: a host whose options and
// answers come from one byte, and a conversion whose unit must be whole
// Pascal text. The engine's own last check must never fire, and an
// independent reader of the unit must find every string and comment closed
// and the body of CreateForm1 made of whole statements.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/exception.h"
#include "engine/convert.h"
#include "engine/target_table.h"
#include "unit_check.h"

namespace lumivex_fuzz {

// A table with a row of every kind, for the runs for a target library.
inline const lumivex::TargetTable& FuzzTable() {
  static const lumivex::TargetTable table = [] {
    lumivex::TargetTable t;
    t.Read(
        "uses Windows = LCLIntf, LCLType\nuses SysUtils\nuses DBTables =\nscope Vcl\n"
        "need Classes\nneed Forms\nclass TWButton = StdCtrls\nclass TPanel = ExtCtrls, Buttons\n"
        "property * Ctl3D\nproperty TWPanel Caption = Text\nproperty * Explicit*\n"
        "property * AlignWithMargins\n"
        "property * Margins.* = BorderSpacing.* if AlignWithMargins\n"
        "set * AlignWithMargins = BorderSpacing.Left 3\nset * Visible = Tag -1\n",
        "fuzz");
    return t;
  }();
  return table;
}

class FuzzHost : public lumivex::ConversionHost {
 public:
  FuzzHost(std::uint8_t bits, const lumivex::TargetTable* target) : bits_(bits), target_(target) {}
  const lumivex::TargetTable* Target() const override { return target_; }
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
  std::optional<lumivex::ClassList> AskAddComponent(const std::string& name) override {
    static constexpr lumivex::ClassList kLists[] = {lumivex::ClassList::Components,
                                                    lumivex::ClassList::Controls,
                                                    lumivex::ClassList::WinControls};
    if (name.empty() || static_cast<unsigned char>(name.back()) % 4 == 3) return std::nullopt;
    return kLists[static_cast<unsigned char>(name.back()) % 4];
  }
  bool AskIncludeValue(const std::string& q) override { return q.size() % 2 == 0; }
  bool AskCompanionMissing(const std::string&) override { return false; }
  std::string ChooseCompanionFile() override { return {}; }

 private:
  std::uint8_t bits_;
  const lumivex::TargetTable* target_;
};

// Converts `input` with a host made from `bits`, for the form's own library
// and for a target library; aborts on a unit that is not whole Pascal text.
// Errors of the system's own are an answer too.
inline void ConvertAndCheck(const lumivex::ConversionInput& input, std::uint8_t bits) {
  for (const lumivex::TargetTable* target :
       {static_cast<const lumivex::TargetTable*>(nullptr), &FuzzTable()}) {
    FuzzHost host(bits, target);
    lumivex::Lines unit;
    try {
      unit = lumivex::ConvertForm(input, host);
    } catch (const lumivex::EUnitCheckError& e) {
      std::fprintf(stderr, "%s\n", e.Message().c_str());
      std::abort();
    } catch (const lumivex::Exception&) {
      continue;
    }
    for (const std::string& fault :
         {lumivex::testing::CheckUnitText(unit, ""), lumivex::testing::CheckCreateForm1(unit)}) {
      if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
      }
    }
  }
}

}  // namespace lumivex_fuzz
