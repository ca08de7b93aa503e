#include "base/number_syntax.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace lumivex {
namespace {

TEST(ParseInt32, TakesTheWholeTextWithinThirtyTwoBits) {
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"42", 42},
      {"+7", 7},
      {"-7", -7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},   // one past the largest
      {"-2147483649", std::nullopt},  // one past the smallest
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},  // one sign only
      {"--1", std::nullopt},
      {" 1", std::nullopt},  // no blanks on either side
      {"1 ", std::nullopt},
      {"1x", std::nullopt},
      {"0x10", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInt32(c.text), c.value);
  }
}

TEST(ScanDecimal, FindsTheLongestNumberAtTheStart) {
  struct Case {
    std::string_view text;
    std::size_t length;
    bool is_float;
  };
  const Case cases[] = {
      {"12", 2, false},        {"-12;", 3, false},
      {"+12", 0, false},  // no plus sign in front
      {"", 0, false},          {"-", 0, false},
      {"x1", 0, false},        {".5", 0, false},  // digits come first
      {"1.5", 3, true},        {"1.", 1, false},  // a full stop without digits is not part of it
      {"1.x", 1, false},       {"1.5.6", 3, true},
      {"2E10", 4, true},       {"2e-3)", 4, true},
      {"2E+3", 4, true},       {"2E", 1, false},  // an exponent marker without digits is not either
      {"2E+", 1, false},       {"2.5E", 3, true},
      {"-0.25e+08 ", 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DecimalPrefix number = ScanDecimal(c.text);
    EXPECT_EQ(number.length, c.length);
    EXPECT_EQ(number.is_float, c.is_float);
  }
}

}  // namespace
}  // namespace lumivex
