#pragma once
// The refining scan shared by the maximum-discharge searches of the closed
// sections.

#include <functional>

// Discharge at a ratio of the section's height; false when the section fails.
using RatioDischarge = std::function<bool(double x, double& Q)>;

// Finds the ratio x in [start, 1] where discharge(x, Q) peaks: scans upwards
// in steps of 0.01 until the discharge stops rising, then rescans from one
// step below the best ratio with a step ten times smaller, down to steps
// below 1e-11. The ratio advances by repeated addition, as the step sizes
// assume. discharge gives false when its section fails; false is returned
// then, and also when a pass never rises above zero.
bool RefinePeakRatio(double start, const RatioDischarge& discharge, double& best);

// The largest discharge over the whole range above the bed ratio `bed`: a
// scan in steps of 0.01 that goes on past every fall (a rough crown makes the
// discharge peak near the springing and may let it rise again higher up),
// then the refining passes of RefinePeakRatio around its best ratio. For
// sections whose peak lies below the start of RefinePeakRatio.
bool WholeRangePeakRatio(double bed, const RatioDischarge& discharge, double& best);

// How the discharges 1 mm below and above a peak depth compare with the
// peak's, at the calculation precision.
enum class PeakCheck { Holds, LowerIsLarger, UpperIsLarger };
PeakCheck ComparePeakNeighbours(double qLow, double qBest, double qHigh, int compKeta);
