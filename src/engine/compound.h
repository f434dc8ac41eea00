#pragma once
// Section values of a compound open channel: the low-water channel (part a,
// a trapezoid or rectangle of height Sh, optionally with haunches, extended
// upward by the rectangle above it) and the left and right high-water berms
// (parts b and c). Vertical lines at the top edges of the low-water channel
// divide the parts; they belong to no wetted perimeter.
// Legend as in engine/trapezoid.h.

#include <QString>

// A, P, T and composite roughness n of one part of a section; a dry part
// keeps all four at 0.
struct SectionPart {
  double A = 0;
  double P = 0;
  double T = 0;
  double n = 0;
};

struct CompoundParts {
  SectionPart a;  // low-water channel
  SectionPart b;  // left berm
  SectionPart c;  // right berm
};

// h depth above the bottom of the low-water channel. Low-water channel: Ba,
// m1, m2, Hw, Hh, n1 (left side), n2 (bottom), n3 (right side) as for
// TrapezoidSection, and its height Sh (the level of the berms). Left berm:
// width Bb, outer slope 1:Mb, roughness Nb1 of the slope and Nb2 of the
// bottom; right berm: Bc, Mc, Nc1 (slope), Nc2 (bottom).
//
// Returns "" on success and "不明なエラー" when the arithmetic fails. The
// parts are reset to 0 first; the berms stay 0 while h <= Sh.
QString CompoundSection(double h, double Ba, double m1, double m2, double Hw, double Hh,
                        double n1, double n2, double n3, double Sh,
                        double Bb, double Mb, double Nb1, double Nb2,
                        double Bc, double Mc, double Nc1, double Nc2,
                        CompoundParts& parts);
