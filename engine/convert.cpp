/*
 * Runs a conversion on a ConversionRun made for that one call, handing back its unit or its lines.
 */
#include "engine/convert.h"

#include "engine/conversion_run.h"

namespace lumivex {

Lines ConvertForm(const ConversionInput& input, ConversionHost& host) {
  return ConvertFormUnit(input, host).Lines(input.form_text);
}

UnitText ConvertFormUnit(const ConversionInput& input, ConversionHost& host) {
  ConversionRun run(input, host);
  return run.Run();
}

}  // namespace lumivex
