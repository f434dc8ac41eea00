#include "ui/qt_japanese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

namespace {

// The file dialogs' type column takes its texts from a context that Qt's
// Japanese catalogue does not have, so a folder would be listed as "Folder"
// among Japanese texts. The words follow the catalogue's own ("新しいフォルダ").
class FileTypeTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    if (!context || !source || std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
    static const struct {
      const char* source;
      const char16_t* text;
    } words[] = {{"Folder", u"フォルダ"}, {"File Folder", u"フォルダ"}, {"Drive", u"ドライブ"},
                 {"Shortcut", u"ショートカット"}, {"Alias", u"エイリアス"}, {"Unknown", u"不明"}};
    for (const auto& word : words)
      if (std::strcmp(source, word.source) == 0) return QString::fromUtf16(word.text);
    return {};
  }
};

}  // namespace

bool InstallQtJapanese(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  const QString name = QStringLiteral("qtbase_ja");
  for (const QString& folder : {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
    if (translator->load(name, folder)) {
      QCoreApplication::installTranslator(new FileTypeTranslator(&app));
      return QCoreApplication::installTranslator(translator);
    }
  }
  delete translator;
  return false;
}
