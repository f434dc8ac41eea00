#pragma once
// The button row of the small dialogs: "OK" (the default button) and
// "キャンセル" at the right, any further buttons at the left; OK accepts and
// キャンセル rejects the dialog.

#include <QString>
#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QPushButton;

// A push button with its object name that Enter does not press.
QPushButton* CreateDialogButton(const QString& text, const char* name);

struct OkCancelRow {
  QHBoxLayout* row = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};
OkCancelRow CreateOkCancelRow(QDialog& dialog, std::initializer_list<QPushButton*> left = {});
