#include "engine/pipe.h"

#include <algorithm>
#include <cmath>

#include "engine/peak_search.h"
#include "engine/rounding.h"

namespace {
const QString kUnknownError = QStringLiteral("不明なエラー");
const QString kCheckError = QStringLiteral("最大流下水深の計算エラー");

// Discharge of the pipe at depth h; false when the section fails. An empty
// section carries nothing.
bool discharge(double h, double D, double I, double n, FlowFormula formula, double& Q) {
  double A = 0, P = 0, T = 0, phi = 0;
  Q = 0;
  if (!PipeSection(h, D, A, P, T, phi).isEmpty()) return false;
  if (P > 0) Q = A * GetV(A / P, I, n, formula);
  return true;
}
}  // namespace

QString PipeSection(double h, double D, double& A, double& P, double& T, double& phi) {
  A = P = T = phi = 0;
  double angle = 0;
  if (h != D) {
    const double x = 1.0 - 2.0 * h / D;
    const double root = std::sqrt(1.0 - x * x);
    if (!std::isfinite(root)) return kUnknownError;
    if (root == 0) {
      // x = 1 is the empty pipe. x = -1 can only come from an h that differs
      // from D by rounding: that is the full pipe, not an empty one.
      if (x > 0) return QString();
      angle = 2.0 * GetPI();
    } else {
      angle = 2.0 * (std::atan(-x / root) + 2.0 * std::atan(1.0));
    }
  } else {
    angle = 2.0 * GetPI();
  }
  const double radius = D / 2.0;
  const double a = 0.5 * radius * radius * (angle - std::sin(angle));
  const double p = radius * angle;
  const double t = D * std::sin(angle / 2.0);
  if (!std::isfinite(a) || !std::isfinite(p) || !std::isfinite(t)) return kUnknownError;
  A = a;
  P = p;
  T = t;
  phi = angle;
  return QString();
}

QString PipeMaxFlowDepth(double D, double I, double n, FlowFormula formula, int16_t compKeta,
                         double& h) {
  h = 0;
  const RatioDischarge ratioDischarge = [&](double x, double& Q) {
    return discharge(D * x, D, I, n, formula, Q);
  };
  // The optimum must not be beaten 1 mm either side (clamped to the pipe).
  const auto checkAt = [&](double ratio, PeakCheck& check) {
    const double hBest = D * ratio;
    const double hLow = std::max(hBest - 0.001, 0.0);
    const double hHigh = std::min(hBest + 0.001, D);
    double qLow = 0, qBest = 0, qHigh = 0;
    if (!discharge(hLow, D, I, n, formula, qLow) || !discharge(hBest, D, I, n, formula, qBest) ||
        !discharge(hHigh, D, I, n, formula, qHigh))
      return false;
    check = ComparePeakNeighbours(qLow, qBest, qHigh, compKeta);
    return true;
  };
  double best = 0;
  PeakCheck check = PeakCheck::Holds;
  if (!RefinePeakRatio(0.9, ratioDischarge, best) || !checkAt(best, check)) return kUnknownError;
  // One roughness all round puts the peak near 0.94 of the diameter; should
  // it lie below the start all the same, the whole diameter is searched.
  if (check == PeakCheck::LowerIsLarger &&
      (!WholeRangePeakRatio(0.0, ratioDischarge, best) || !checkAt(best, check)))
    return kUnknownError;
  if (check != PeakCheck::Holds) return kCheckError;
  h = D * best;
  return QString();
}
