#pragma once
// Geometry of the hood section: a flat or arched invert, two straight side
// walls and an arched roof (the hood), and the depth of its largest
// discharge.
//
// Shape: H total height from the lowest point of the invert to the crown, r
// hood radius, K invert radius factor (invert arc of radius K*r; K <= 0 is a
// flat invert), B bottom width (chord of the invert arc or the flat bottom),
// BH hood width where the hood meets the walls (0 or exactly 2r is a
// semicircular hood). Roughness n1 of the invert or bottom, n2 of the walls,
// n3 of the hood. Legend of A, P, T, n as in engine/trapezoid.h.

#include <QString>
#include <cstdint>

#include "engine/formulas.h"

// Values of the section at one depth; every field starts at 0 and stays 0
// where the zone of the water level does not define it.
struct HoodValues {
  double A = 0;
  double P = 0;
  double T = 0;
  double n = 0;       // composite roughness
  double ShitaB = 0;  // half-angle of the invert arc; 0 for a flat invert
  double Shitah = 0;  // water-surface angle: at the invert centre in the
                      // invert zone, at the hood centre in the hood zone; 0
                      // in the wall zone
  double Shita = 0;   // half-angle of the hood arc; pi/2 when semicircular
  double H1 = 0;      // height of the straight walls (negative when H is too
                      // small for hood and invert)
  double H2 = 0;      // height of the invert arc; 0 for a flat invert
};

// Section at depth h. Zones by water level, a boundary depth belonging to the
// lower zone: invert (K > 0, h <= H2), walls (up to H1 + H2), hood (up to H).
// Returns "" on success, "水深がほろ高より大きいです。" when h > H, "エラー"
// when the arithmetic fails (a zero perimeter as at h = 0 under an arched
// invert, a negative depth, a non-finite value). The shape values ShitaB,
// Shita, H1, H2 are filled before the depth is judged.
QString HoodSection(double h, double H, double r, double K, double B, double n1, double n2,
                    double n3, double BH, HoodValues& out);

// Depth of maximum discharge, searched over x with h = H - 2r*(1 - x) from
// x = 0.8 in eleven passes (steps 1e-2 to about 1e-12), then checked against
// the discharges 1 mm below and above at compKeta decimals. With a hood
// radius above 2.5*H the first values of x lie below the invert; they count
// as no discharge.
// Returns "" on success, "不明なエラー" for a failed section or a pass without
// a rising discharge, "最大流下水深の計算エラー" when the check fails. h is 0
// unless the search succeeds.
QString HoodMaxFlowDepth(double H, double r, double K, double B, double n1, double n2, double n3,
                         double BH, double I, FlowFormula formula, int16_t compKeta, double& h);
