/*
 * The options under test start with a value unlike the design state in each of the six fields, so
 * a field that ApplyDefaults leaves alone fails the comparison.
 */
#include <gtest/gtest.h>

#include "engine/conversion_options.h"

namespace lumivex {
namespace {

TEST(ConversionOptions, DefaultsGiveTheDesignStateFromAnyState) {
  const ConversionOptions design{true, ValueChoice::AlwaysAdd, ValueChoice::AlwaysAdd, false, true,
                                 true};
  EXPECT_EQ(ConversionOptions{}, design);
  ConversionOptions options{false, ValueChoice::None, ValueChoice::PromptMe, true, false, false};
  options.ApplyDefaults();
  EXPECT_EQ(options, design);
}

}  // namespace
}  // namespace lumivex
