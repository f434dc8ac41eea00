// Reads the bytes as a box's text, then formats what it read in every way a
// result is shown: the texts must read back as finite numbers, or be empty.
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/number_text.h"
#include "engine/rounding.h"
#include "engine/setting.h"

namespace {

void CheckText(const QString& text) {
  if (text.contains(u"nan", Qt::CaseInsensitive) || text.contains(u"inf", Qt::CaseInsensitive)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  double value = 0;
  const bool found = TryLocaleVal(text, value);
  const double plain = LocaleVal(text);
  if (!found && plain != 0) std::abort();
  if (found && !(std::isnan(value) && std::isnan(plain)) && value != plain) std::abort();
  if (!std::isfinite(value)) return 0;

  CalcSettings settings;
  for (int mode = 0; mode <= 2; ++mode) {
    settings.MarumeD = settings.MarumeQ = settings.MarumeH = settings.MarumeI = settings.MarumeFb = mode;
    CheckText(RoundText_D(value, settings));
    CheckText(RoundText_Q(value, settings));
    CheckText(RoundText_H(value, settings));
    CheckText(RoundText_I(value, settings));
    CheckText(RoundText_Fb(value, settings));
  }
  CheckText(RoundText3(value));
  CheckText(RoundText3Mark(value));
  for (int decimals = 0; decimals <= 15; decimals += 5) {
    CheckText(FormatSearchH(value, decimals));
    CheckText(FormatSearchD(value, decimals));
  }
  for (int16_t keta = 4; keta <= 13; ++keta) {
    if (!CompValue(value, value, keta)) std::abort();
    (void)CompValueInt(value, 3, keta);
  }
  return 0;
}
