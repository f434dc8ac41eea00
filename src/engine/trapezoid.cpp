#include "engine/trapezoid.h"

#include <cmath>

namespace {
const QString kUnknownError = QStringLiteral("不明なエラー");

bool allFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// (sum Pi*ni^1.5 / P)^(2/3); the caller has checked P.
double weighted(double sum, double P) { return std::pow(sum / P, 2.0 / 3.0); }
}  // namespace

QString TrapezoidSection(double h, double B, double m1, double m2, double Hw, double Hh,
                         double n1, double n2, double n3,
                         double& A, double& P, double& T, double& n) {
  A = P = T = n = 0;
  const double k1 = std::pow(n1, 1.5), k2 = std::pow(n2, 1.5), k3 = std::pow(n3, 1.5);
  const double a = B - 2.0 * Hw;  // bottom between the haunches

  double a_ = 0, p_ = 0, t_ = 0, sum = 0;
  if (h <= Hh) {
    // Water within the haunches: the haunch faces are the side walls.
    if (Hh == 0) return kUnknownError;
    const double x = h * Hw / Hh;
    const double s = std::sqrt(x * x + h * h);
    t_ = a + 2.0 * x;
    a_ = (a + x) * h;
    p_ = a + 2.0 * s;
    sum = s * k1 + s * k3 + a * k2;
  } else if (Hh > 0 && Hw > 0) {
    // Water above the haunches: vertical walls over the haunch faces.
    const double d = std::sqrt(Hh * Hh + Hw * Hw);
    const double side = h - Hh + d;
    t_ = B;
    a_ = B * h - Hh * Hw;
    p_ = a + 2.0 * (h - Hh) + 2.0 * d;
    sum = side * k1 + side * k3 + a * k2;
  } else {
    const double S1 = std::sqrt((h * m1) * (h * m1) + h * h);
    const double S2 = std::sqrt((h * m2) * (h * m2) + h * h);
    t_ = B + h * m1 + h * m2;
    a_ = (B + t_) / 2.0 * h;
    p_ = B + S1 + S2;
    sum = S1 * k1 + S2 * k3 + B * k2;
  }
  if (p_ == 0 || !allFinite({a_, p_, t_, sum})) return kUnknownError;
  const double n_ = weighted(sum, p_);
  if (!std::isfinite(n_)) return kUnknownError;
  A = a_;
  P = p_;
  T = t_;
  n = n_;
  return QString();
}
