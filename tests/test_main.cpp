// The main of every GoogleTest executable without a toolkit: runs the tests
// and says nothing of its own.

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
