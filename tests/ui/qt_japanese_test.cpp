#include "ui/qt_japanese.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

bool HasJapanese(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x3040 && c.unicode() <= 0x9fff) return true;
  return false;
}

}  // namespace

// Qt's own texts, as the test program loads them the way the program does:
// the standard buttons and the context menu of a text field (the report
// title box) are Japanese.
TEST(QtJapanese, StandardButtonsAndTheTextFieldMenuAreJapanese) {
  ASSERT_TRUE(InstallQtJapanese(*qApp)) << "qtbase_ja not found (qt6-translations-l10n)";
  QMessageBox box(QMessageBox::Question, QStringLiteral("Rillo３"), QStringLiteral("?"),
                  QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));

  QLineEdit title;
  const std::unique_ptr<QMenu> menu(title.createStandardContextMenu());
  int entries = 0;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    EXPECT_TRUE(HasJapanese(action->text())) << action->text().toStdString();
    ++entries;
  }
  EXPECT_GE(entries, 6);
}

// The type column of the file dialogs, whose text Qt's own catalogue lacks.
TEST(QtJapanese, FileDialogsCallAFolderAFolderInJapanese) {
  ASSERT_TRUE(InstallQtJapanese(*qApp));
  QTemporaryDir folder;
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(folder.path())), QStringLiteral("フォルダ"));
}
