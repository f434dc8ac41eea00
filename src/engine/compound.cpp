#include "engine/compound.h"

#include <cmath>

#include "engine/trapezoid.h"

namespace {
const QString kUnknownError = QStringLiteral("不明なエラー");

double p15(double n) { return std::pow(n, 1.5); }

bool finitePart(const SectionPart& p) {
  return std::isfinite(p.A) && std::isfinite(p.P) && std::isfinite(p.T) && std::isfinite(p.n);
}

// Composite roughness from sum Pi*ni^1.5; false for a zero perimeter.
bool roughness(double sum, double P, double& n) {
  if (P == 0) return false;
  n = std::pow(sum / P, 2.0 / 3.0);
  return std::isfinite(n);
}

// A berm over depth hb: a bottom of width Bw and an outer slope 1:M.
bool berm(double hb, double Bw, double M, double nSlope, double nBottom, SectionPart& part) {
  const double x = hb * M;
  const double s = std::sqrt(hb * hb + x * x);
  part.T = Bw + x;
  part.A = (Bw + part.T) / 2.0 * hb;
  part.P = Bw + s;
  return roughness(s * p15(nSlope) + Bw * p15(nBottom), part.P, part.n);
}
}  // namespace

QString CompoundSection(double h, double Ba, double m1, double m2, double Hw, double Hh,
                        double n1, double n2, double n3, double Sh,
                        double Bb, double Mb, double Nb1, double Nb2,
                        double Bc, double Mc, double Nc1, double Nc2,
                        CompoundParts& parts) {
  parts = CompoundParts{};
  SectionPart a, b, c;

  if (h <= Hh) {
    // Water within the haunches: exactly the single section's haunch case.
    const QString err = TrapezoidSection(h, Ba, m1, m2, Hw, Hh, n1, n2, n3, a.A, a.P, a.T, a.n);
    if (!err.isEmpty()) return kUnknownError;
    parts.a = a;
    return QString();
  }

  const bool haunches = !(Hw == 0 || Hh == 0);
  const double bottom = Ba - 2.0 * Hw;  // between the haunches
  const double d = std::sqrt(Hw * Hw + Hh * Hh);
  // Within the channel the wetted sides reach the water; over the berms they
  // end at the berm level and the channel is topped by a rectangle.
  const bool overBerms = h > Sh;
  const double y = overBerms ? Sh : h;
  a.T = Ba + y * m1 + y * m2;
  double sum = 0;
  if (!haunches) {
    const double S1 = std::sqrt((y * m1) * (y * m1) + y * y);
    const double S2 = std::sqrt((y * m2) * (y * m2) + y * y);
    a.A = (Ba + a.T) / 2.0 * y;
    a.P = Ba + S1 + S2;
    sum = S1 * p15(n1) + S2 * p15(n3) + Ba * p15(n2);
  } else {
    const double side = y - Hh + d;
    a.A = Ba * y - Hh * Hw;
    a.P = 2.0 * y + Ba - 2.0 * (Hw + Hh) + 2.0 * d;
    sum = side * p15(n1) + side * p15(n3) + bottom * p15(n2);
  }
  if (!roughness(sum, a.P, a.n)) return kUnknownError;

  if (overBerms) {
    const double hb = h - Sh;
    // The rectangle over the channel: its width at the berm level, without
    // haunches; with haunches the channel's own width Ba.
    a.A += (haunches ? Ba : a.T) * hb;
    if (!berm(hb, Bb, Mb, Nb1, Nb2, b) || !berm(hb, Bc, Mc, Nc1, Nc2, c)) return kUnknownError;
  }
  if (!finitePart(a) || !finitePart(b) || !finitePart(c)) return kUnknownError;
  parts.a = a;
  parts.b = b;
  parts.c = c;
  return QString();
}
