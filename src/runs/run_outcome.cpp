#include "runs/run_outcome.h"

#include <cmath>

#include <QRegularExpression>

#include "engine/number_text.h"
#include "engine/rounding.h"

void RunOutcome::AddLine(const QString& label, const QString& value, const QString& regime) {
  ResultLine line{label, value, regime, 5.0 + 5.0 * static_cast<double>(lines.size())};
  lines.append(line);
}

void RunOutcome::FailIncomplete() {
  messages.errors << QStringLiteral("入力が未完了");
  inputsComplete = false;
}

void RunOutcome::FailUnreadable() { messages.errors << QStringLiteral("入力値エラー"); }

QString RunOutcome::Written(const QString& control) const {
  for (auto it = writes.crbegin(); it != writes.crend(); ++it)
    if (it->first == control) return it->second;
  return QString();
}

namespace {
double readBack(const QString& text) { return LocaleVal(text); }
}  // namespace

double StepDecimal(double x, double s, int keta) {
  int d = 0;
  if (x != 0) {
    const int last = keta < 14 ? 12 : keta - 1;
    d = keta < 14 ? 13 : keta;
    for (int i = 1; i <= last; ++i) {
      if (readBack(FormatDecimals(x, i, DecimalRounding::HalfAwayFromZero)) == x) {
        d = i;
        break;
      }
    }
  }
  const int k = std::max(keta, d);
  if (k == 0) return x + s;
  return readBack(FormatDecimals(x + s, k, DecimalRounding::HalfAwayFromZero));
}

bool ReachedResolution(double before, double after, double judged) {
  return after == before && !std::isnan(judged);
}

QString CriticalLine(double hc, double cV, double cI) {
  return QStringLiteral("限界水深 cH は ") + RoundText3Mark(hc) + QStringLiteral("(m)、") +
         QStringLiteral("限界流速 cV は ") + RoundText3(cV) + QStringLiteral("(m/sec)、") +
         QStringLiteral("限界勾配 cI は ") + RoundText3Mark(100 * cI) + QStringLiteral(" (%)") +
         QStringLiteral(" = ") + QStringLiteral("1/") + RoundText3Mark(1 / cI) + QStringLiteral(" です");
}

QString CriticalOmittedLine() {
  return QStringLiteral(
      "\"入力値による計算結果\" が限界流のため、\"参考値としての限界流の計算結果\" の表示は割愛されます");
}

bool IsCriticalLine(const QString& infoLine) {
  static const QRegularExpression pattern(QStringLiteral("^限界水深.*です$"),
                                          QRegularExpression::DotMatchesEverythingOption);
  return pattern.match(infoLine).hasMatch();
}

QString SlopeText(double I, const CalcSettings& s) {
  return QStringLiteral("1/") + RoundText_I(1 / I, s) + QStringLiteral(" = ") + RoundText_I(100 * I, s) +
         QStringLiteral(" %");
}

QString UnknownError(const char* code) {
  return QStringLiteral("不明なエラー(") + QLatin1String(code) + QStringLiteral(")");
}
