#pragma once
// Flow formulas and the vocabulary shared by every calculation.
//
// Units: lengths m, discharge m3/s, velocity m/s, slopes plain ratios
// (0.001), angles radians. n is the Manning roughness coefficient.

#include <QString>
#include <cstdint>
#include <initializer_list>

// Shape of the cross-section; equals the key index of the section list.
enum class SectionType : int { Open = 0, Pipe = 1, Hood = 2, Horseshoe = 3 };

// The quantity a run solves for.
enum class CalcTarget : int { Discharge, Depth, Slope, Diameter };

// Mean-velocity formula; the formula list maps index 0 to Manning and every
// other index to Ganguillet-Kutter.
enum class FlowFormula : int { Manning = 0, Kutter = 1 };

FlowFormula FormulaFromListIndex(int index);

// Section type from a section-list key ("OPEN", "PIPE", "HORO", "BATEI");
// any other key reads as the open channel.
SectionType SectionTypeFromKey(const QString& key);
QString SectionKey(SectionType type);

// Mean velocity for hydraulic radius R, slope I and roughness n.
// 0 when any of R, I, n is zero or negative. A formula other than 0 or 1
// shows "Err" and gives 0.
double GetV(double R, double I, double n, int formula);
inline double GetV(double R, double I, double n, FlowFormula f) {
  return GetV(R, I, n, static_cast<int>(f));
}

// Slope at which the formula gives velocity V. 0 when any of n, R, V is zero
// or negative; same rule for an unknown formula as GetV.
double GetI(double n, double R, double V, int formula);
inline double GetI(double n, double R, double V, FlowFormula f) {
  return GetI(n, R, V, static_cast<int>(f));
}

// Ganguillet-Kutter slope in closed form (the positive root of a cubic),
// without the guard of GetI.
double GetI_Kutter(double n, double R, double V);

// pi as 4*arctan(1).
double GetPI();

// x cut down (floor) or raised up (ceiling) to keta decimals; a negative keta
// counts places left of the decimal point.
double RoundDownKeta(double x, int16_t keta);
double RoundUpKeta(double x, int16_t keta);

// Arc sine and arc cosine in radians; 0 with a beep when |x| > 1.
double ASin(double x);
double ACos(double x);

// Hydraulic radius R = A/P.
double HydraulicRadius(double A, double P);

// One wetted part of a section: its perimeter and roughness.
struct WettedPart {
  double P;
  double n;
};
// n = (sum Pi*ni^1.5 / P)^(2/3) with P = sum Pi; 0 when P is 0.
double CompositeRoughness(std::initializer_list<WettedPart> parts);

// Froude number V / sqrt(g*A/T).
double FroudeNumber(double V, double g, double A, double T);
// The Froude number read back from its three-decimal text; every regime
// decision compares this value with 1.
double Fr3(double fr);
// "(常流)" below 1, "(射流)" above 1, "(限界流)" at 1.
QString RegimeText(double fr3);
