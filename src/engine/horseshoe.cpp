#include "engine/horseshoe.h"

#include <cmath>

#include "engine/peak_search.h"
#include "engine/rounding.h"
#include "platform/alerts.h"

namespace {
const QString kUnknownError = QStringLiteral("不明なエラー");
const QString kAboveTop = QStringLiteral("水深が全高より大きいです。");
const QString kCheckError = QStringLiteral("最大流下水深の計算エラー");

bool finiteValues(const HorseshoeValues& v) {
  for (double x : {v.A, v.P, v.T, v.n, v.ShitaB, v.Shitah, v.B, v.H1, v.H2})
    if (!std::isfinite(x)) return false;
  return true;
}

struct Shape {
  double r, K, n1, n2, n3;
};

bool discharge(const Shape& s, double h, double I, FlowFormula formula, double& Q) {
  HorseshoeValues v;
  Q = 0;
  if (!HorseshoeSection(h, s.r, s.K, s.n1, s.n2, s.n3, v).isEmpty()) return false;
  Q = v.A * GetV(v.A / v.P, I, v.n, formula);
  return true;
}
}  // namespace

QString HorseshoeSection(double h, double r, double K, double n1, double n2, double n3,
                         HorseshoeValues& out) {
  out = HorseshoeValues{};
  const double pi = GetPI();
  const double Kr = K * r;
  out.B = r * (1.0 - K + std::sqrt(K * K + 2.0 * K - 1.0));
  out.H1 = out.B / 2.0;
  out.H2 = r - out.H1;
  out.ShitaB = ASin(out.B / (2.0 * Kr));
  const double thetaB = out.ShitaB, H1 = out.H1, H2 = out.H2;
  const double Alow = 2.0 * H1 * H1 + 2.0 * Kr * Kr * thetaB -
                      2.0 * Kr * std::sin(thetaB) * (Kr - H2);  // below the springline

  if (h > 2.0 * r) return kAboveTop;

  double P1 = 0, P2 = 0, P3 = 0;
  if (h <= H2) {
    const double theta = ACos((Kr - h) / Kr);
    out.Shitah = theta;
    out.T = 2.0 * Kr * std::sin(theta);
    out.A = Kr * Kr * theta - Kr * std::sin(theta) * (Kr - h);
    P1 = 2.0 * Kr * theta;
  } else if (h <= r) {
    // theta at the side arc's centre, below the springline.
    const double theta = ASin((r - h) / Kr);
    out.Shitah = theta;
    out.T = r * (2.0 - 2.0 * K + 2.0 * K * std::cos(theta));
    out.A = Alow - out.T * (r - h) - (Kr * Kr * theta - Kr * std::cos(theta) * (r - h));
    P1 = 2.0 * Kr * thetaB;
    P2 = 2.0 * Kr * (thetaB - theta);
  } else if (h < 2.0 * r) {
    const double theta = ACos((h - r) / r);
    out.Shitah = theta;
    out.T = 2.0 * r * std::sin(theta);
    out.A = Alow + r * r * (pi / 2.0 - theta) + r * (h - r) * std::sin(theta);
    P1 = P2 = 2.0 * Kr * thetaB;
    P3 = r * (pi - 2.0 * theta);
  } else if (h == 2.0 * r) {
    // Full section: the roof formulas at theta = 0.
    out.Shitah = 0;
    out.T = 0;
    out.A = Alow + pi * r * r / 2.0;
    P1 = P2 = 2.0 * Kr * thetaB;
    P3 = pi * r;
  } else {
    return kUnknownError;  // not a number
  }
  out.P = P1 + P2 + P3;
  if (out.P == 0) return kUnknownError;
  out.n = std::pow((P1 * std::pow(n1, 1.5) + P2 * std::pow(n2, 1.5) + P3 * std::pow(n3, 1.5)) /
                       out.P,
                   2.0 / 3.0);
  if (!finiteValues(out)) return kUnknownError;
  return QString();
}

QString HorseshoeMaxFlowDepth(double r, double K, double n1, double n2, double n3, double I,
                              FlowFormula formula, int16_t compKeta, double& h) {
  h = 0;
  const Shape shape{r, K, n1, n2, n3};
  const RatioDischarge ratioDischarge = [&](double x, double& Q) {
    return discharge(shape, 2.0 * r * x, I, formula, Q);
  };
  // No clamping: a neighbour above the crown fails its section, which is
  // reported and counted as no discharge.
  const auto checked = [&](double depth) {
    double Q = 0;
    if (!discharge(shape, depth, I, formula, Q)) {
      ShowErrorBox(QStringLiteral("Err"));
      return 0.0;
    }
    return Q;
  };
  const auto checkAt = [&](double ratio) {
    const double hBest = 2.0 * r * ratio;
    return ComparePeakNeighbours(checked(hBest - 0.001), checked(hBest), checked(hBest + 0.001), compKeta);
  };
  double best = 0;
  if (!RefinePeakRatio(0.8, ratioDischarge, best)) return kUnknownError;
  PeakCheck check = checkAt(best);
  if (check == PeakCheck::LowerIsLarger) {
    // A rough roof makes the discharge peak below 0.8 of the height, near
    // the springline: the whole height from the invert is searched.
    if (!WholeRangePeakRatio(0.0, ratioDischarge, best)) return kUnknownError;
    check = checkAt(best);
  }
  if (check != PeakCheck::Holds) return kCheckError;
  h = 2.0 * r * best;
  return QString();
}
