#pragma once
// The questions and file dialogs of the file commands, behind handlers in the
// way of the alerts: the program installs dialogs at start-up, tests install
// answers. Without a handler every question is cancelled, so nothing is
// saved, discarded or overwritten that nobody agreed to.

#include <QString>
#include <functional>

// "保存する" / "保存しない" / "キャンセル".
enum class SaveChangesAnswer { Save, Discard, Cancel };

// A file dialog: its caption, the file or folder it starts at, the filter
// ("Rillo３ 計算ファイル (*.rillo3)") and the extension a save dialog adds to
// a name typed without one, before it asks whether to replace a file.
struct FileDialogRequest {
  QString caption;
  QString start;
  QString filter;
  QString defaultSuffix;
};

using SaveChangesHandler = std::function<SaveChangesAnswer(const QString& text)>;
using YesNoHandler = std::function<bool(const QString& text)>;
using FileNameHandler = std::function<QString(const FileDialogRequest& request)>;

// Whether to save changes before they would be lost; Cancel without a handler.
SaveChangesAnswer AskSaveChanges(const QString& text);
SaveChangesHandler SetSaveChangesHandler(SaveChangesHandler handler);

// A question answered "はい" (true) or "いいえ"; false without a handler.
bool AskYesNo(const QString& text);
YesNoHandler SetYesNoHandler(YesNoHandler handler);

// The file to open or to save to; empty when cancelled or without a handler.
QString AskOpenFileName(const FileDialogRequest& request);
FileNameHandler SetOpenFileNameHandler(FileNameHandler handler);
QString AskSaveFileName(const FileDialogRequest& request);
FileNameHandler SetSaveFileNameHandler(FileNameHandler handler);
