// GoogleTest main for the widget tests: the QApplication exists only when tests run, not when
// they are merely listed. What the toolkit keeps of its own (the file dialog's folders and
// columns) goes to its test folders, not to the user's settings.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>
#include <memory>

#include "widget_test_support.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QApplication::setPalette(lumivex::test::TestPalette());
  return RUN_ALL_TESTS();
}
