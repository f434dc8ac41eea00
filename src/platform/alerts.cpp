#include "platform/alerts.h"

#include <utility>

namespace {
BeepHandler& beepHandler() {
  static BeepHandler handler;
  return handler;
}
ErrorBoxHandler& errorBoxHandler() {
  static ErrorBoxHandler handler;
  return handler;
}
}  // namespace

void SoundBeep() {
  if (beepHandler()) beepHandler()();
}

BeepHandler SetBeepHandler(BeepHandler handler) {
  return std::exchange(beepHandler(), std::move(handler));
}

void ShowErrorBox(const QString& text) {
  if (errorBoxHandler()) errorBoxHandler()(text);
}

ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler) {
  return std::exchange(errorBoxHandler(), std::move(handler));
}
