#include "engine/hood.h"

#include <cmath>

#include "engine/peak_search.h"
#include "engine/rounding.h"

namespace {
const QString kError = QStringLiteral("エラー");
const QString kAboveTop = QStringLiteral("水深がほろ高より大きいです。");
const QString kUnknownError = QStringLiteral("不明なエラー");
const QString kCheckError = QStringLiteral("最大流下水深の計算エラー");

bool finiteValues(const HoodValues& v) {
  for (double x : {v.A, v.P, v.T, v.n, v.ShitaB, v.Shitah, v.Shita, v.H1, v.H2})
    if (!std::isfinite(x)) return false;
  return true;
}

struct Shape {
  double H, r, K, B, n1, n2, n3, BH;
};

// Discharge at depth h; false when the section fails. The search variable
// maps to depths below the invert when the hood radius is large against the
// total height; no water flows there.
bool discharge(const Shape& s, double h, double I, FlowFormula formula, double& Q) {
  HoodValues v;
  Q = 0;
  if (h < 0) return true;
  if (!HoodSection(h, s.H, s.r, s.K, s.B, s.n1, s.n2, s.n3, s.BH, v).isEmpty()) return false;
  Q = v.A * GetV(v.A / v.P, I, v.n, formula);
  return true;
}
}  // namespace

QString HoodSection(double h, double H, double r, double K, double B, double n1, double n2,
                    double n3, double BH, HoodValues& out) {
  out = HoodValues{};
  const double pi = GetPI();
  const bool semicircular = BH == 0 || BH == 2.0 * r;
  const bool arched = K > 0;
  const double W = semicircular ? 2.0 * r : BH;  // width at the top of the walls
  const double Kr = K * r;

  out.Shita = semicircular ? pi / 2.0 : ASin(BH / (2.0 * r));
  double Ainv = 0;  // the full invert segment
  if (arched) {
    out.ShitaB = ASin(B / (2.0 * Kr));
    out.H2 = Kr * (1.0 - std::cos(out.ShitaB));
    Ainv = Kr * Kr * out.ShitaB - Kr * std::sin(out.ShitaB) * (Kr - out.H2);
  }
  out.H1 = semicircular ? H - r - out.H2 : H - r * (1.0 - std::cos(out.Shita)) - out.H2;
  const double H1 = out.H1, H2 = out.H2, thetaS = out.Shita;

  if (h > H) return kAboveTop;
  if (h < 0) return kError;

  // The invert (or flat bottom) always counts with n1, once the water has
  // covered it.
  const double fullInvert = arched ? 2.0 * Kr * out.ShitaB : B;
  double P1 = 0, P2 = 0, P3 = 0;
  if (arched && h <= H2) {
    const double theta = ACos((Kr - h) / Kr);
    out.Shitah = theta;
    out.T = 2.0 * Kr * std::sin(theta);
    out.A = Kr * Kr * theta - Kr * std::sin(theta) * (Kr - h);
    P1 = 2.0 * Kr * theta;
  } else if (h <= H1 + H2) {
    const double y = h - H2;
    // Walls of zero height only meet the water at y = 0.
    out.T = y == 0 ? B : B + (W - B) * y / H1;
    out.A = Ainv + (out.T + B) / 2.0 * y;
    P1 = fullInvert;
    const double half = (out.T - B) / 2.0;
    P2 = 2.0 * std::sqrt(half * half + y * y);
  } else {
    // Water in the hood; theta is measured at the hood centre (height H - r)
    // from the vertical to the end of the water line.
    const double theta = ACos((h - H + r) / r);
    out.Shitah = theta;
    out.T = 2.0 * r * std::sin(theta);
    const double walls = Ainv + (W + B) / 2.0 * H1;
    if (semicircular) {
      out.A = walls + r * r * (pi / 2.0 - theta) + r * (h - H + r) * std::sin(theta);
      P3 = r * (pi - 2.0 * theta);
    } else {
      out.A = walls + r * r * (thetaS - theta) +
              r * r * (std::sin(2.0 * theta) - std::sin(2.0 * thetaS)) / 2.0;
      P3 = 2.0 * r * (thetaS - theta);
    }
    P1 = fullInvert;
    const double half = (W - B) / 2.0;
    P2 = 2.0 * std::sqrt(half * half + H1 * H1);
  }
  out.P = P1 + P2 + P3;
  if (out.P == 0) return kError;
  out.n = std::pow((P1 * std::pow(n1, 1.5) + P2 * std::pow(n2, 1.5) + P3 * std::pow(n3, 1.5)) /
                       out.P,
                   2.0 / 3.0);
  if (!finiteValues(out)) return kError;
  return QString();
}

QString HoodMaxFlowDepth(double H, double r, double K, double B, double n1, double n2, double n3,
                         double BH, double I, FlowFormula formula, int16_t compKeta, double& h) {
  h = 0;
  const Shape shape{H, r, K, B, n1, n2, n3, BH};
  const auto depth = [&](double x) { return H - 2.0 * r * (1.0 - x); };
  const RatioDischarge ratioDischarge = [&](double x, double& Q) {
    return discharge(shape, depth(x), I, formula, Q);
  };
  // No clamping here: a neighbour above H fails the section.
  const auto checkAt = [&](double ratio, PeakCheck& check) {
    const double hBest = depth(ratio);
    double qLow = 0, qBest = 0, qHigh = 0;
    if (!discharge(shape, hBest - 0.001, I, formula, qLow) ||
        !discharge(shape, hBest, I, formula, qBest) ||
        !discharge(shape, hBest + 0.001, I, formula, qHigh))
      return false;
    check = ComparePeakNeighbours(qLow, qBest, qHigh, compKeta);
    return true;
  };
  double best = 0;
  PeakCheck check = PeakCheck::Holds;
  if (!RefinePeakRatio(0.8, ratioDischarge, best) || !checkAt(best, check)) return kUnknownError;
  if (check == PeakCheck::LowerIsLarger) {
    // A rough hood makes the discharge peak below 0.8 of the height, near
    // the springing: the whole height from the bed is searched.
    if (!WholeRangePeakRatio(1.0 - H / (2.0 * r), ratioDischarge, best) || !checkAt(best, check))
      return kUnknownError;
  }
  if (check != PeakCheck::Holds) return kCheckError;
  h = depth(best);
  return QString();
}
