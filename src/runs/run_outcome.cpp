#include "runs/run_outcome.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/number_text.h"
#include "engine/rounding.h"

void RunAlerts::Note(const PeakDepth& peak) {
  beeps += peak.arcsOutOfRange;
  for (int i = 0; i < peak.neighboursFailed; ++i) errorBoxes << QStringLiteral("Err");
}

void RunAlerts::Note(const RunAlerts& other) {
  beeps += other.beeps;
  errorBoxes << other.errorBoxes;
}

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
double readBack(const std::string& text) {
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// The usual step, without texts: x already has at most j = max(keta, 1)
// decimals and x + s lies on a j-decimal number (to floating-point noise).
// Then k = j and x + s rounded to k decimals is n / 10^k for the nearest
// integer n, which the division gives exactly as the text would read back
// (both round the decimal to the nearest double). False when the values are
// not of that kind; the text route then decides.
bool stepOnDecimals(double x, double s, int keta, double& result) {
  const int j = std::max(keta, 1);
  if (j > 13) return false;
  // 10^j, exact in a double: what pow gives, without its cost at every step.
  constexpr double kPowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};
  const double scale = kPowersOfTen[j];
  // Below 10^13 the j-decimal text of n / 10^j has at most 13 digits, so it
  // is x's own text exactly when it reads back as x, and the texts' own
  // rounding stays far below the half unit that decides.
  constexpr double kLimit = 1e13;
  const double n = std::nearbyint(x * scale);
  if (!(std::abs(n) < kLimit) || n / scale != x) return false;
  const double t = (x + s) * scale;
  const double m = std::nearbyint(t);
  if (!(std::abs(m) < kLimit) || std::abs(t - m) > 1e-3) return false;
  result = m / scale;
  return true;
}

}  // namespace

double StepDecimal(double x, double s, int keta) {
  if (keta == 0 && x == 0) return x + s;  // no decimals to keep
  if (double result = 0; stepOnDecimals(x, s, keta, result)) return result;
  // d: the fewest decimals (at least 1) whose text reads back as x, searched
  // up to 12 (13 when none does) or, from keta 14, up to keta - 1 (keta when
  // none does). A text of at most 15 significant digits reads back as one
  // double only, so d is the decimals of x's 15-digit text when that reads
  // back as x.
  int d = 0;
  if (x != 0) {
    const int last = keta < 14 ? 12 : keta - 1;
    const int decimals = ShortDecimals(x);
    d = decimals >= 0 && decimals <= last ? std::max(1, decimals) : last + 1;
  }
  const int k = std::max(keta, d);
  if (k == 0) return x + s;
  // The 15-digit text keeps k decimals only while the integer digits leave
  // room (at 20.9… it holds 13). Beyond that x + s would read back as x and
  // the search would stall, so the text that reads back as the same double is
  // rounded instead.
  const double sum = x + s;
  const int leading = sum == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::abs(sum))));
  const int digits = k <= 14 - leading ? 15 : 17;
  return readBack(FormatDecimalsAscii(sum, k, DecimalRounding::HalfAwayFromZero, digits));
}

bool DecimalSearch::Up(double& x) const {
  const double next = StepDecimal(x, s_, decimals_);
  if (next == x) return false;
  x = next;
  return true;
}

bool DecimalSearch::Refine(double& x) {
  const double back = StepDecimal(x, -s_, decimals_);
  s_ /= 10;
  ++decimals_;
  const double next = StepDecimal(back, s_, decimals_);
  if (next == x) return false;
  x = next;
  return true;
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
  // As the pattern ^限界水深.*です$ reads it (its $ also before a final line
  // feed), without a shared expression that every thread's match counts
  // itself in.
  const QStringView line = infoLine.endsWith(u'\n') ? QStringView(infoLine).chopped(1) : QStringView(infoLine);
  return line.size() >= 6 && line.startsWith(u"限界水深") && line.endsWith(u"です");
}

QString SlopeText(double I, const CalcSettings& s) {
  return QStringLiteral("1/") + RoundText_I(1 / I, s) + QStringLiteral(" = ") + RoundText_I(100 * I, s) +
         QStringLiteral(" %");
}

QString UnknownError(const char* code) {
  return QStringLiteral("不明なエラー(") + QLatin1String(code) + QStringLiteral(")");
}
