#pragma once
// The few places where pure code must reach the user: the system beep and a
// bare error box. The window installs real handlers at start-up; tests
// install counting handlers. Without a handler both do nothing.

#include <QString>
#include <functional>
#include <utility>

using BeepHandler = std::function<void()>;
using ErrorBoxHandler = std::function<void(const QString&)>;

// Sounds the system's default beep through the installed handler.
void SoundBeep();
// Installs a beep handler and returns the previous one.
BeepHandler SetBeepHandler(BeepHandler handler);

// Silences the beep for its lifetime. Code that only shows inputs (a
// drawing) calls the same geometry as a run, whose arcsine beeps on an
// argument out of range; only the run may tell the user about bad input.
class QuietBeeps {
 public:
  QuietBeeps() : saved_(SetBeepHandler({})) {}
  ~QuietBeeps() { SetBeepHandler(std::move(saved_)); }
  QuietBeeps(const QuietBeeps&) = delete;
  QuietBeeps& operator=(const QuietBeeps&) = delete;

 private:
  BeepHandler saved_;
};

// Shows a message box with an OK button through the installed handler.
void ShowErrorBox(const QString& text);
ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler);
