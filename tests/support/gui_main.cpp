/*
 * Sets Qt's platform and optional scale before QApplication reads them, then runs the tests.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
#ifdef PP_SCALE_FACTOR
  setenv("QT_SCALE_FACTOR", PP_SCALE_FACTOR, 1);
#endif
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
