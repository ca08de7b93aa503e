#pragma once
// The six conversion options of the Options page.

namespace lumivex {

struct ConversionOptions {
  // Radio group item index when no item is selected.
  static constexpr int kNoItem = -1;

  // The members start in the controls' design state, which is also the state
  // after the Defaults button.
  bool parent_left_top = true;        // ckParentLeftTop
  int string_group = 0;               // stringGroup: 0 Always, 1 Never, 2 Prompt, or kNoItem
  int binary_group = 0;               // binaryGroup: as string_group
  bool field_prefix = false;          // ckField
  bool events_commented = true;       // ckEvents
  bool text_height_commented = true;  // ckTextHeight

  static ConversionOptions Defaults() { return {}; }
  // The Defaults button (btnOptionsDefaultClick).
  void ApplyDefaults() { *this = Defaults(); }

  bool operator==(const ConversionOptions&) const = default;
};

}  // namespace lumivex
