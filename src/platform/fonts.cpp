#include "platform/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

void RegisterFontSubstitutions() {
  // The reports align columns with half- and full-width spaces, so the
  // stand-ins must be fixed-pitch with full width = 2 x half width, as the
  // IPA faces are.
  struct Pair {
    const char16_t* face;
    const char16_t* standIn;
  };
  static const Pair pairs[] = {
      {u"ＭＳ ゴシック", u"IPAGothic"},
      {u"ＭＳ 明朝", u"IPAMincho"},
      {u"ＭＳ Ｐゴシック", u"IPAPGothic"},
      {u"MS UI Gothic", u"IPAPGothic"},
      {u"MS Gothic", u"IPAGothic"},
      {u"MS Mincho", u"IPAMincho"},
  };
  const QStringList installed = QFontDatabase::families();
  for (const Pair& p : pairs) {
    const QString face = QString::fromUtf16(p.face);
    if (!installed.contains(face)) QFont::insertSubstitution(face, QString::fromUtf16(p.standIn));
  }
}
