#include "platform/print_setting.h"

#include <iterator>

#include "platform/alerts.h"
#include "platform/settings_store.h"

namespace {

struct Entry {
  const char* key;
  const char* defaultText;
};

constexpr Entry kEntries[] = {
    {"PaperSize", "A4"},      {"ImageColor", "0"},   {"ValuePrintWithPrint", "1"},
    {"Margin_Left", "15"},    {"Margin_Right", "15"}, {"Margin_Top", "15"},
    {"Margin_Bottom", "15"},  {"AspectRatio", "1"},  {"PageRowCount", "73"},
};
constexpr int kEntryCount = int(std::size(kEntries));

void DevelopmentError() { ShowErrorBox(QStringLiteral("Err:開発エラー")); }

// A row count as the dialog writes it: a whole number, blanks around allowed.
bool IsValidRowCount(const QString& text) {
  bool ok = false;
  const int rows = text.trimmed().toInt(&ok);
  return ok && rows >= kPageRowCountMin && rows <= kPageRowCountMax;
}

}  // namespace

QString ReadPrintSetting(const SettingsStore& store, int number) {
  if (number < 0 || number >= kEntryCount) {
    DevelopmentError();
    return QString();
  }
  const Entry& e = kEntries[number];
  const QString text = store.GetSetting(QString::fromLatin1(kPrintSettingSection),
                                        QString::fromLatin1(e.key), QString::fromLatin1(e.defaultText));
  if (number == PrintPageRowCount && !IsValidRowCount(text))
    return QString::number(kPageRowCountDefault);
  return text;
}

void SavePrintSetting(SettingsStore& store, int number, const QString& value) {
  if (number < 0 || number >= kEntryCount || number == PrintAspectRatio) {
    DevelopmentError();
    return;
  }
  store.SaveSetting(QString::fromLatin1(kPrintSettingSection),
                    QString::fromLatin1(kEntries[number].key), value);
}
