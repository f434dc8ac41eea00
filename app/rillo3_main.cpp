#include <QApplication>
#include <QMainWindow>

#include "platform/fonts.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  RegisterFontSubstitutions();
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Rillo３"));
  window.resize(1000, 700);
  window.show();
  return app.exec();
}
