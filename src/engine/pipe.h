#pragma once
// Geometry of a partly filled circular pipe and the depth at which it
// carries its largest discharge.
//
// D inside diameter (m), h depth from the invert (m, 0 <= h <= D), phi the
// central angle (rad) of the wetted wall: 0 empty, 2*pi full. A, P, T as in
// engine/trapezoid.h.

#include <QString>
#include <cstdint>

#include "engine/formulas.h"

// Section at depth h. Returns "" on success, "不明なエラー" for a depth
// outside 0..D or a zero diameter under a non-zero depth. An empty pipe
// (h = 0) succeeds with A = P = T = phi = 0; callers forming A/P treat P = 0
// as no discharge. Outputs are reset to 0 first.
QString PipeSection(double h, double D, double& A, double& P, double& T, double& phi);

// Depth of maximum discharge Q = A*GetV(A/P, I, n, formula): eleven passes
// over h/D from 0.9 with steps 1e-2 down to about 1e-12, then a check that
// the discharges 1 mm below and above, compared at compKeta decimals, are not
// larger. Manning gives h = 0.93818*D whatever D, n and I.
// Returns "" on success, "不明なエラー" for a failed section or a pass in
// which no discharge rose above 0 (I <= 0, n <= 0), "最大流下水深の計算エラー"
// when the check fails. h is 0 unless the search succeeds.
QString PipeMaxFlowDepth(double D, double I, double n, FlowFormula formula, int16_t compKeta,
                         double& h);
