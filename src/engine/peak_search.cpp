#include "engine/peak_search.h"

bool RefinePeakRatio(double start, const std::function<bool(double, double&)>& discharge,
                     double& best) {
  double step = 0.01;
  best = start;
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
