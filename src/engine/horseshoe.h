#pragma once
// Geometry of the horseshoe section and the depth of its largest discharge.
//
// Shape: a semicircular roof of radius r above the springline (height r),
// two side arcs and an invert arc of radius K*r (K >= 1). Each side arc has
// its centre on the springline at (K - 1)*r from the axis on the opposite
// side; the invert arc has its centre on the axis at height K*r. The side
// arcs meet the invert at height H2 where the section is B wide. K = 1 is a
// circle of radius r. Roughness n1 of the invert, n2 of the side arcs, n3 of
// the roof. Legend of A, P, T, n as in engine/trapezoid.h.

#include <QString>
#include <cstdint>

#include "engine/formulas.h"

// Values of the section at one depth; every field starts at 0.
struct HorseshoeValues {
  double A = 0;
  double P = 0;
  double T = 0;
  double n = 0;       // composite roughness
  double ShitaB = 0;  // half-angle of the invert arc, also the angle each
                      // side arc spans
  double Shitah = 0;  // water-surface angle of the zone; 0 for the full
                      // section
  double B = 0;       // width where side arcs meet the invert
  double H1 = 0;      // height of the side arcs, junction to springline
  double H2 = 0;      // height of the junction above the lowest point
};

// Section at depth h. Zones, a boundary depth belonging to the lower zone:
// invert (h <= H2), side arcs (h <= r), roof (h < 2r), full (h = 2r).
// Returns "" on success, "水深が全高より大きいです。" when h > 2r,
// "不明なエラー" when the arithmetic fails (h = 0 has a zero perimeter). The
// shape values ShitaB, B, H1, H2 are filled before the depth is judged.
QString HorseshoeSection(double h, double r, double K, double n1, double n2, double n3,
                         HorseshoeValues& out);

// Depth of maximum discharge, searched over x = h/(2r) from 0.8 in eleven
// passes (steps 1e-2 to about 1e-12), then checked against the discharges
// 1 mm below and above at compKeta decimals; a neighbour whose section fails
// shows the error box "Err" and counts as no discharge.
// Returns "" on success, "不明なエラー" for a failed section or a pass without
// a rising discharge, "最大流下水深の計算エラー" when the check fails. h is 0
// unless the search succeeds.
QString HorseshoeMaxFlowDepth(double r, double K, double n1, double n2, double n3, double I,
                              FlowFormula formula, int16_t compKeta, double& h);
