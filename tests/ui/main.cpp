// Widget tests need one QApplication for the whole run; without a display
// they draw on the offscreen platform. Standard locations point at a test
// folder, so that nothing reaches the user's own files (n.csv). The
// windows get the faces the program gives them, so that widths measured
// here are the widths a user sees, and Qt's own texts are Japanese as there.
#include <QApplication>
#include <QFont>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "platform/fonts.h"
#include "ui/qt_japanese.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  RegisterFontSubstitutions();
  InstallQtJapanese(app);
  QApplication::setFont(QFont(QStringLiteral("MS UI Gothic"), 9));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
