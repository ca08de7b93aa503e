/*
 * Runs a callable and turns the way it ends into a gtest result, so that a failed check prints
 * what happened instead.
 */
#pragma once
// Checks that an operation raises exception type E with an exact message.

#include <gtest/gtest.h>

#include <exception>
#include <string_view>
#include <typeinfo>

template <typename E, typename F>
::testing::AssertionResult Raises(F&& operation, std::string_view message) {
  // An exception derived from neither E nor std::exception passes through to the caller.
  try {
    operation();
  } catch (const E& e) {
    if (e.Message() == message) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "message \"" << e.Message() << "\", expected \"" << message << "\"";
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure()
           << "raised " << typeid(e).name() << " (\"" << e.what() << "\") instead";
  }
  return ::testing::AssertionFailure() << "nothing raised";
}
