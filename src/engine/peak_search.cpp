#include "engine/peak_search.h"

#include <cstdint>

#include "engine/rounding.h"

namespace {

// The passes after the first: from one step below the best ratio with a step
// ten times smaller, until the step is below 1e-11.
bool refine(double start, double step, const RatioDischarge& discharge, double& best) {
  for (;;) {
    double bestQ = 0;
    bool rose = false;
    for (double x = start; x <= 1.0; x += step) {
      double Q = 0;
      if (!discharge(x, Q)) return false;
      if (Q > bestQ) {
        best = x;
        rose = true;
        bestQ = Q;
      } else if (rose) {
        break;
      }
    }
    if (!rose) return false;
    if (step < 1e-11) return true;
    start = best - step;
    step /= 10.0;
  }
}

}  // namespace

bool RefinePeakRatio(double start, const RatioDischarge& discharge, double& best) {
  best = start;
  return refine(start, 0.01, discharge, best);
}

bool WholeRangePeakRatio(double bed, const RatioDischarge& discharge, double& best) {
  constexpr double step = 0.01;
  double bestQ = 0;
  best = bed;
  for (double x = bed + step; x <= 1.0; x += step) {
    double Q = 0;
    if (!discharge(x, Q)) return false;
    if (Q > bestQ) {
      best = x;
      bestQ = Q;
    }
  }
  if (bestQ <= 0) return false;
  return refine(best - step, step / 10.0, discharge, best);
}

PeakCheck ComparePeakNeighbours(double qLow, double qBest, double qHigh, int compKeta) {
  const auto keta = static_cast<int16_t>(compKeta);
  const double iBest = CompValueInt(qBest, 0, keta);
  if (CompValueInt(qLow, 0, keta) > iBest) return PeakCheck::LowerIsLarger;
  if (CompValueInt(qHigh, 0, keta) > iBest) return PeakCheck::UpperIsLarger;
  return PeakCheck::Holds;
}
