#pragma once
// The few places where pure code must reach the user: the system beep and a
// bare error box. The window installs real handlers at start-up; tests
// install counting handlers. Without a handler both do nothing.

#include <QString>
#include <functional>

using BeepHandler = std::function<void()>;
using ErrorBoxHandler = std::function<void(const QString&)>;

// Sounds the system's default beep through the installed handler.
void SoundBeep();
// Installs a beep handler and returns the previous one.
BeepHandler SetBeepHandler(BeepHandler handler);

// Shows a message box with an OK button through the installed handler.
void ShowErrorBox(const QString& text);
ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler);
