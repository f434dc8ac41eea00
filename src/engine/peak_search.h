#pragma once
// The refining scan shared by the maximum-discharge searches of the closed
// sections.

#include <functional>

// Finds the ratio x in [start, 1] where discharge(x, Q) peaks: scans upwards
// in steps of 0.01 until the discharge stops rising, then rescans from one
// step below the best ratio with a step ten times smaller, down to steps
// below 1e-11. The ratio advances by repeated addition, as the step sizes
// assume. discharge gives false when its section fails; false is returned
// then, and also when a pass never rises above zero.
bool RefinePeakRatio(double start, const std::function<bool(double x, double& Q)>& discharge,
                     double& best);
