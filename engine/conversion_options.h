#pragma once
// The seven options of a conversion, as the converter's flags hold them; the
// Options page and the settings file hold the first six.

namespace lumivex {

// What to do with string-list and binary property values: the items of the
// two radio groups of the Options page.
enum class ValueChoice {
  AlwaysAdd,
  NeverAdd,
  PromptMe,
  None,  // no item selected; the values are left out, as with NeverAdd
};

struct ConversionOptions {
  // The members start in their default state, which is also the state after
  // the Defaults button of the Options page.

  // Components of a class in no list (and not added to one) get Parent and
  // keep Left and Top.
  bool parent_left_top = true;
  ValueChoice strings = ValueChoice::AlwaysAdd;   // string-list values
  ValueChoice binaries = ValueChoice::AlwaysAdd;  // binary values (pictures, glyphs)
  bool field_prefix = false;                      // form and component names get "F"
  bool events_commented = true;                   // event properties become comments
  bool text_height_commented = true;              // TextHeight becomes a comment, else dropped
  // Components of a class in no list (and not added to one) are decided from
  // their object instead: controls when it stores a size or holds a child
  // control, else non-visual. parent_left_top is then not used. Neither the
  // settings file nor the Options page holds it.
  bool unlisted_from_form = false;

  static ConversionOptions Defaults() { return {}; }
  // The Defaults button.
  void ApplyDefaults() { *this = Defaults(); }

  bool operator==(const ConversionOptions&) const = default;
};

}  // namespace lumivex
