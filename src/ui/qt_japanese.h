#pragma once
// Qt's own texts (the buttons of standard dialogs, the context menu of a
// text field) in Japanese, like every other text of the program.

class QCoreApplication;

// Installs Qt's Japanese translation (qtbase_ja) on the application: from
// the folder "translations" beside the program where the program ships it,
// otherwise from Qt's own translations folder, with the few words of the
// file dialogs that Qt's catalogue lacks. False when neither has it;
// the program then runs with Qt's English texts.
bool InstallQtJapanese(QCoreApplication& app);
