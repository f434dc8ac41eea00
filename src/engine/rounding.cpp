#include "engine/rounding.h"

#include <cmath>
#include <cstdio>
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

}  // namespace

QString FormatDecimals(double x, int decimals, DecimalRounding rounding) {
  if (!std::isfinite(x)) return QString();
  if (decimals < 0) decimals = 0;
  const bool negative = std::signbit(x) && x != 0;
  std::string kept;  // digits of |x| * 10^decimals, before rounding
  bool roundAway = false;
  if (x != 0) {
    // d.dddddddddddddd e+XX: the 15 significant digits of the decimal text.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::abs(x));
    std::string mantissa;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') mantissa += *p;
    const int exponent = std::atoi(p + 1);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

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
  return QString::fromLatin1(kept.c_str());
}

bool CompValue(double a, double b, int16_t keta) {
  if (a == b) return true;
  const double scale = std::pow(10.0, keta);
  return std::nearbyint(a * scale) == std::nearbyint(b * scale);
}

double CompValueInt(double a, int16_t keta, int16_t compKeta) {
  if (keta == 0) keta = compKeta;
  return std::nearbyint(a * std::pow(10.0, keta));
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
