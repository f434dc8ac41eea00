#pragma once
// Section values of a single open channel: a trapezoid (side slopes 1:m1 on
// the left, 1:m2 on the right), a rectangle (both slopes 0), or a rectangle
// with a triangular haunch Hw wide and Hh high in each lower corner.
//
// Legend for the section files of the engine: h water depth (m), A flow area
// (m2), P wetted perimeter (m), T water-surface width (m), n composite
// roughness of the wetted perimeter, (sum Pi*ni^1.5 / P)^(2/3).

#include <QString>

// n1 roughens the left side (slope, or wall and left haunch face), n2 the
// bottom, n3 the right side. Without haunches Hw = Hh = 0; haunches are only
// meaningful with vertical walls and the haunched cases ignore m1 and m2.
//
// Returns "" on success, "不明なエラー" when the arithmetic fails (h = 0
// without haunches divides by Hh, a zero perimeter, any non-finite value).
// Every output is set to 0 first, so a failure leaves zeros.
QString TrapezoidSection(double h, double B, double m1, double m2, double Hw, double Hh,
                         double n1, double n2, double n3,
                         double& A, double& P, double& T, double& n);
