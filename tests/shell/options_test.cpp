/*
 * Checks that default-constructed options equal the design state and that ApplyDefaults brings
 * differently set options back to it.
 */
#include "shell/options.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

TEST(ConversionOptions, DefaultsGiveTheDesignStateFromAnyState) {
  const ConversionOptions design{true, 0, 0, false, true, true};
  EXPECT_EQ(ConversionOptions{}, design);
  ConversionOptions options{false, ConversionOptions::kNoItem, 2, true, false, false};
  options.ApplyDefaults();
  EXPECT_EQ(options, design);
}

}  // namespace
}  // namespace lumivex
