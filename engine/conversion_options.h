#pragma once
// The six options of a conversion, as the Options page, the settings file and
// the converter's flags hold them.

namespace lumivex {

// Items of the string and binary radio groups (stringGroup, binaryGroup).
enum class ValueChoice {
  AlwaysAdd,
  NeverAdd,
  PromptMe,
  None,  // no item selected; the values are left out, as with NeverAdd
};

struct ConversionOptions {
  // The members start in the controls' design state, which is also the state
  // after the Defaults button.
  bool parent_left_top = true;                    // ckParentLeftTop
  ValueChoice strings = ValueChoice::AlwaysAdd;   // stringGroup
  ValueChoice binaries = ValueChoice::AlwaysAdd;  // binaryGroup
  bool field_prefix = false;                      // ckField
  bool events_commented = true;                   // ckEvents
  bool text_height_commented = true;              // ckTextHeight

  static ConversionOptions Defaults() { return {}; }
  // The Defaults button (btnOptionsDefaultClick).
  void ApplyDefaults() { *this = Defaults(); }

  bool operator==(const ConversionOptions&) const = default;
};

}  // namespace lumivex
