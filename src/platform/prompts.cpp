#include "platform/prompts.h"

#include <utility>

namespace {

// One installed handler per question; the tag keeps the two file-name
// handlers, which share a type, apart.
template <typename Tag, typename Handler>
Handler& Slot() {
  static Handler handler;
  return handler;
}
struct SaveChangesTag {};
struct YesNoTag {};
struct OpenTag {};
struct SaveTag {};

}  // namespace

SaveChangesAnswer AskSaveChanges(const QString& text) {
  const auto& handler = Slot<SaveChangesTag, SaveChangesHandler>();
  return handler ? handler(text) : SaveChangesAnswer::Cancel;
}

SaveChangesHandler SetSaveChangesHandler(SaveChangesHandler handler) {
  return std::exchange(Slot<SaveChangesTag, SaveChangesHandler>(), std::move(handler));
}

bool AskYesNo(const QString& text) {
  const auto& handler = Slot<YesNoTag, YesNoHandler>();
  return handler && handler(text);
}

YesNoHandler SetYesNoHandler(YesNoHandler handler) {
  return std::exchange(Slot<YesNoTag, YesNoHandler>(), std::move(handler));
}

QString AskOpenFileName(const FileDialogRequest& request) {
  const auto& handler = Slot<OpenTag, FileNameHandler>();
  return handler ? handler(request) : QString();
}

FileNameHandler SetOpenFileNameHandler(FileNameHandler handler) {
  return std::exchange(Slot<OpenTag, FileNameHandler>(), std::move(handler));
}

QString AskSaveFileName(const FileDialogRequest& request) {
  const auto& handler = Slot<SaveTag, FileNameHandler>();
  return handler ? handler(request) : QString();
}

FileNameHandler SetSaveFileNameHandler(FileNameHandler handler) {
  return std::exchange(Slot<SaveTag, FileNameHandler>(), std::move(handler));
}
