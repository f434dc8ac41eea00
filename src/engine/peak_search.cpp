#include "engine/peak_search.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/rounding.h"

namespace {

// Discharge at a ratio of the section's height; false when the section fails.
using RatioDischarge = std::function<bool(double x, double& Q)>;

// The passes after the first: from one step below the best ratio with a step
// ten times smaller, until the step is below 1e-11. The ratio advances by
// repeated addition, as the step sizes assume. False when discharge fails or
// a pass never rises above zero.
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

// Scans upwards in steps of 0.01 until the discharge stops rising, then
// refines.
bool refinePeakRatio(double start, const RatioDischarge& discharge, double& best) {
  best = start;
  return refine(start, 0.01, discharge, best);
}

// The largest discharge over the whole range above the bed ratio: a scan in
// steps of 0.01 that goes on past every fall (a rough crown makes the
// discharge peak near the springing and may let it rise again higher up),
// then the refining passes around its best ratio. A hood far taller than
// its radius has a range of many units (its bed ratio is 1 - H/2r); past a
// hundred units the scan takes ten thousand steps over it instead, which
// the refining passes then narrow, so that it ends at all.
bool wholeRangePeakRatio(double bed, const RatioDischarge& discharge, double& best) {
  constexpr double kMostSteps = 10000;
  const double step = std::max(0.01, (1.0 - bed) / kMostSteps);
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

// How the discharges 1 mm below and above a peak depth compare with the
// peak's, at the calculation precision.
enum class PeakCheck { Holds, LowerIsLarger, UpperIsLarger };

PeakCheck compareNeighbours(double qLow, double qBest, double qHigh, int16_t compKeta) {
  const double iBest = CompValueInt(qBest, 0, compKeta);
  if (CompValueInt(qLow, 0, compKeta) > iBest) return PeakCheck::LowerIsLarger;
  if (CompValueInt(qHigh, 0, compKeta) > iBest) return PeakCheck::UpperIsLarger;
  return PeakCheck::Holds;
}

}  // namespace

PeakDepth SearchPeakDepth(const PeakSearchRules& rules, double I, FlowFormula formula, int16_t compKeta) {
  PeakDepth out;
  bool sectionFailed = false;
  // Each pass starts one step below the best ratio of the last, which that
  // pass has mostly tried already, and the check starts at the best ratio
  // itself: the last few depths are kept with what their section gave.
  struct Tried {
    bool used = false;
    double h = 0;
    double Q = 0;
    int arcs = 0;
    bool valid = false;
  };
  std::array<Tried, 4> tried;
  size_t nextTried = 0;
  // Discharge at depth h; false when the section fails. An empty section
  // carries nothing.
  const auto discharge = [&](double h, double& Q) {
    Q = 0;
    if (rules.dryBelowBed && h < 0) return true;
    Tried* known = nullptr;
    for (Tried& t : tried)
      if (t.used && std::memcmp(&t.h, &h, sizeof h) == 0) known = &t;
    if (!known) {
      const SectionResult v = rules.section(h);
      known = &tried[nextTried];
      nextTried = (nextTried + 1) % tried.size();
      *known = Tried{true, h, 0, v.arcsOutOfRange, v.Valid()};
      if (v.Valid() && v.P > 0) known->Q = v.A * GetV(v.A / v.P, I, v.n, formula);
    }
    out.arcsOutOfRange += known->arcs;
    if (!known->valid) {
      sectionFailed = true;
      return false;
    }
    Q = known->Q;
    return true;
  };
  const RatioDischarge ratioDischarge = [&](double x, double& Q) { return discharge(rules.depthAt(x), Q); };
  const auto neighbour = [&](double h, double& Q) {
    const bool failedBefore = sectionFailed;
    if (discharge(h, Q)) return true;
    if (!rules.failedNeighbourIsDry) return false;
    sectionFailed = failedBefore;
    ++out.neighboursFailed;
    Q = 0;
    return true;
  };
  // The peak must not be beaten 1 mm either side.
  const auto checkAt = [&](double ratio, PeakCheck& check) {
    const double hBest = rules.depthAt(ratio);
    double hLow = hBest - 0.001, hHigh = hBest + 0.001;
    if (rules.clampNeighbours) {
      hLow = std::max(hLow, 0.0);
      hHigh = std::min(hHigh, rules.top);
    }
    double qLow = 0, qBest = 0, qHigh = 0;
    if (!neighbour(hLow, qLow) || !neighbour(hBest, qBest) || !neighbour(hHigh, qHigh)) return false;
    check = compareNeighbours(qLow, qBest, qHigh, compKeta);
    return true;
  };
  const auto failed = [&](PeakFault fault) {
    out.fault = fault;
    return out;
  };
  const auto scanFailed = [&] { return failed(sectionFailed ? PeakFault::SectionFailed : PeakFault::NoRise); };

  double best = 0;
  PeakCheck check = PeakCheck::Holds;
  if (!refinePeakRatio(rules.start, ratioDischarge, best)) return scanFailed();
  if (!checkAt(best, check)) return failed(PeakFault::SectionFailed);
  if (check == PeakCheck::LowerIsLarger) {
    if (!wholeRangePeakRatio(rules.bed, ratioDischarge, best)) return scanFailed();
    if (!checkAt(best, check)) return failed(PeakFault::SectionFailed);
  }
  if (check != PeakCheck::Holds) return failed(PeakFault::NeighbourLarger);
  out.h = rules.depthAt(best);
  return out;
}
