#pragma once
// One conversion run: form text in, unit text out.

#include "engine/conversion_host.h"
#include "engine/conversion_input.h"
#include "engine/unit_text.h"

namespace lumivex {

// Runs one conversion and returns the lines of the generated unit (the first
// line is "unit"). Raises on failure; nothing partial is returned.
Lines ConvertForm(const ConversionInput& input, ConversionHost& host);

// The same run, its unit kept as written: lines in a few buffers, binary values
// read again from `input.form_text`, which its readers are handed.
UnitText ConvertFormUnit(const ConversionInput& input, ConversionHost& host);

}  // namespace lumivex
