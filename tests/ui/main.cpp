// Widget tests need one QApplication for the whole run; without a display
// they draw on the offscreen platform. Standard locations point at a test
// folder, so that nothing reaches the user's own files (n.csv). The
// windows get the faces the program gives them, so that widths measured
// here are the widths a user sees, and Qt's own texts are Japanese as there.
#include <QApplication>
#include <QFont>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include "platform/fonts.h"
#include "ui/qt_japanese.h"

int main(int argc, char** argv) {
  // The offscreen platform's own screen (800 x 600) is smaller than the
  // window as designed; the tests run on a common desktop screen instead,
  // so that placement is not cut to the screen.
  QTemporaryFile screens;
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if ((platform.isEmpty() || platform == "offscreen") && screens.open()) {
    screens.write(R"({"screens": [{"name": "screen0", "x": 0, "y": 0, "width": 1280, "height": 1024,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
  }
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  RegisterFontSubstitutions();
  InstallQtJapanese(app);
  QApplication::setFont(QFont(QStringLiteral("MS UI Gothic"), 9));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
