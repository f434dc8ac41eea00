#include "engine/rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <charconv>
#include <limits>
#include <string>

#include "engine/number_text.h"

QString ShortestText(double x) {
  if (!std::isfinite(x)) return QString();
  return QString::number(x, 'g', 15);
}

namespace {

// Adds one to a string of decimal digits.
void increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// d.dddddddddddddd e+XX: the first `significant` digits of x's decimal text
// (correctly rounded, as printf writes them), without the point and the
// trailing zeros, and the exponent. x is finite and not 0.
void significantDigits(double x, int significant, std::string& mantissa, int& exponent) {
  char buf[48];
  const auto end = std::to_chars(buf, buf + sizeof buf, std::abs(x), std::chars_format::scientific,
                                 std::clamp(significant, 1, 17) - 1).ptr;
  mantissa.clear();
  const char* p = buf;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') mantissa += *p;
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
}

}  // namespace

int ShortDecimals(double x) {
  if (!std::isfinite(x)) return -1;
  if (x == 0) return 0;
  if (std::abs(x) < std::numeric_limits<double>::min()) {
    // Below the normal range a double holds fewer digits than 15: its
    // 15-digit text is longer than its shortest and is read back itself.
    std::string mantissa;
    int exponent = 0;
    significantDigits(x, 15, mantissa, exponent);
    const std::string text = mantissa.substr(0, 1) + "." + mantissa.substr(1) + "e" + std::to_string(exponent);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    if (back != std::abs(x)) return -1;
    return std::max(0, static_cast<int>(mantissa.size()) - 1 - exponent);
  }
  // The shortest digits that read back as x decide without reading back:
  // when there are at most 15 of them, x lies within half a unit of its
  // last binary place of them, far less than half a unit of the 15th
  // digit, so they are its 15-digit text (less trailing zeros); when x
  // needs 16 or 17, no text of 15 digits reads back as x.
  char buf[48];
  const char* const end = std::to_chars(buf, buf + sizeof buf, std::abs(x), std::chars_format::scientific).ptr;
  int digits = 0;
  const char* p = buf;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') ++digits;
  if (digits > 15) return -1;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
  return std::max(0, digits - 1 - exponent);
}

QString FormatDecimals(double x, int decimals, DecimalRounding rounding, int significantDigits) {
  if (!std::isfinite(x)) return QString();
  return QString::fromLatin1(FormatDecimalsAscii(x, decimals, rounding, significantDigits));
}

std::string FormatDecimalsAscii(double x, int decimals, DecimalRounding rounding, int significant) {
  if (!std::isfinite(x)) return std::string();
  if (decimals < 0) decimals = 0;
  const bool negative = std::signbit(x) && x != 0;
  std::string kept;  // digits of |x| * 10^decimals, before rounding
  bool roundAway = false;
  if (x != 0) {
    std::string mantissa;
    int exponent = 0;
    significantDigits(x, significant, mantissa, exponent);

    const long keepCount = static_cast<long>(exponent) + decimals + 1;
    const long length = static_cast<long>(mantissa.size());
    std::string rest;
    if (keepCount >= length) {
      kept = mantissa + std::string(static_cast<size_t>(keepCount - length), '0');
    } else if (keepCount <= 0) {
      rest = std::string(static_cast<size_t>(-keepCount), '0') + mantissa;
    } else {
      kept = mantissa.substr(0, static_cast<size_t>(keepCount));
      rest = mantissa.substr(static_cast<size_t>(keepCount));
    }
    const bool inexact = rest.find_first_not_of('0') != std::string::npos;
    if (inexact) {
      const bool restAfterFirstZero = rest.find_first_not_of('0', 1) == std::string::npos;
      switch (rounding) {
        case DecimalRounding::Up: roundAway = !negative; break;
        case DecimalRounding::Down: roundAway = negative; break;
        case DecimalRounding::HalfAwayFromZero: roundAway = rest[0] >= '5'; break;
        case DecimalRounding::NearestEven:
          if (rest[0] > '5' || (rest[0] == '5' && !restAfterFirstZero)) {
            roundAway = true;
          } else if (rest[0] == '5') {
            const int last = kept.empty() ? 0 : kept.back() - '0';
            roundAway = last % 2 == 1;
          }
          break;
      }
    }
  }
  if (kept.empty()) kept = "0";
  if (roundAway) increment(kept);
  kept.erase(0, std::min(kept.find_first_not_of('0'), kept.size() - 1));
  const bool isZero = kept == "0";
  if (kept.size() < static_cast<size_t>(decimals) + 1)
    kept.insert(0, static_cast<size_t>(decimals) + 1 - kept.size(), '0');
  if (decimals > 0) kept.insert(kept.size() - static_cast<size_t>(decimals), 1, '.');
  if (negative && !isZero) kept.insert(0, 1, '-');
  return kept;
}

namespace {

// a*10^keta rounded to an integer, ties to even, judged on the exact product.
// At 12 or 13 decimals a*10^keta nears 2^53, where the product's own rounding
// (up to 1/16 at 1e15) can land on a half and tip the result into the next
// integer: two values equal at the precision would then compare unequal and
// a search would refine past what a double resolves.
// 10^keta; exact up to 10^22.
double powerOfTen(int keta) {
  static const auto table = [] {
    std::array<double, 23> t{};
    double p = 1;
    for (double& v : t) {
      v = p;
      p *= 10;
    }
    return t;
  }();
  return keta >= 0 && keta < static_cast<int>(table.size()) ? table[static_cast<size_t>(keta)] : std::pow(10.0, keta);
}

double roundScaled(double a, int16_t keta) {
  const double scale = powerOfTen(keta);
  const double p = a * scale;
  if (!std::isfinite(p)) return p;
  const double error = std::fma(a, scale, -p);  // exact product = p + error
  const double below = std::floor(p);
  if (p - below == 0.5 && error != 0) return error > 0 ? below + 1 : below;
  return std::nearbyint(p);
}

// The decimals CompValue compares a with b at: 13 below 1, one fewer per
// integer digit of the larger.
int16_t comparedDecimals(double a, double b, int16_t keta) {
  const double larger = std::max(std::abs(a), std::abs(b));
  while (keta > 0 && larger >= powerOfTen(14 - keta)) --keta;
  return keta;
}

}  // namespace

bool CompValue(double a, double b, int16_t keta) {
  if (a == b) return true;
  // A double holds 15 to 16 significant digits, and a search steps its value
  // by at least one unit of the last: a steep relation (A^3/T of a compound
  // section just above its berms changes some twenty times faster than the
  // depth) then moves the compared value by more than a unit of the 15th
  // digit per step. Digits beyond the 14th are therefore not compared (800
  // m3/s at 13 decimals would ask for 16).
  const int16_t k = comparedDecimals(a, b, keta);
  return roundScaled(a, k) == roundScaled(b, k);
}

bool CompValueDiffers(double a, double margin, double b, int16_t keta) {
  if (!std::isfinite(a) || !std::isfinite(margin) || !std::isfinite(b) || margin < 0) return false;
  const double low = a - margin, high = a + margin;
  if (!(low > 0 || high < 0) || (b >= low && b <= high)) return false;
  // Between low and high (one sign) the decimals compared change only where
  // the larger magnitude crosses a power of ten; when both ends give the
  // same, rounding, which never decreases, puts every value between them in
  // the integers between theirs.
  const int16_t k = comparedDecimals(low, b, keta);
  if (k != comparedDecimals(high, b, keta)) return false;
  const double lowInt = roundScaled(low, k), highInt = roundScaled(high, k), bInt = roundScaled(b, k);
  return bInt < lowInt || bInt > highInt;
}

double CompValueInt(double a, int16_t keta, int16_t compKeta) {
  if (keta == 0) keta = compKeta;
  return roundScaled(a, keta);
}

QString RoundTextMode(double x, int mode) {
  switch (mode) {
    case RoundUp: return FormatDecimals(x, 3, DecimalRounding::Up);
    case RoundDown: return FormatDecimals(x, 3, DecimalRounding::Down);
    case RoundNearest: return FormatDecimals(x, 3, DecimalRounding::NearestEven);
    default: return QString();
  }
}

QString RoundText3(double x) { return FormatDecimals(x, 3, DecimalRounding::NearestEven); }

QString RoundText3Mark(double x) {
  const QString t = RoundText3(x);
  if (t.isEmpty()) return t;
  return LocaleVal(t) != x ? t + QStringLiteral("…") : t;
}

QString RoundText_D(double x, const CalcSettings& s) { return RoundTextMode(x, s.MarumeD); }
QString RoundText_Q(double x, const CalcSettings& s) { return RoundTextMode(x, s.MarumeQ); }

QString RoundText_H(double x, const CalcSettings& s, bool reversed) {
  int mode = s.MarumeH;
  if (reversed && mode == RoundUp) mode = RoundDown;
  else if (reversed && mode == RoundDown) mode = RoundUp;
  return RoundTextMode(x, mode);
}

QString RoundText_I(double x, const CalcSettings& s) { return RoundTextMode(x, s.MarumeI); }
QString RoundText_Fb(double x, const CalcSettings& s) { return RoundTextMode(x, s.MarumeFb); }

QString FormatSearchH(double x, int searchDecimalsH) {
  return FormatDecimals(x, searchDecimalsH > 2 ? searchDecimalsH : 3, DecimalRounding::HalfAwayFromZero);
}

QString FormatSearchD(double x, int searchDecimalsD) {
  return FormatDecimals(x, searchDecimalsD > 2 ? searchDecimalsD : 3, DecimalRounding::HalfAwayFromZero);
}
