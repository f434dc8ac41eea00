#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/closed_section.h"
#include "engine/rounding.h"
#include "qstring_printer.h"

namespace {

const double kPi = std::acos(-1.0);

// ---------------------------------------------------------------------------
// Properties over a table of hood and horseshoe shapes.

struct Shape {
  const char* name;
  ClosedSection section;
  // 0, the zone boundaries, the top; computed from the geometry here, not
  // read back from the code under test.
  std::vector<double> edges;
  double n;  // the one roughness of every wetted part
};

Shape HoodShape(const char* name, double H, double r, double K, double B, double BH, double n) {
  const bool semicircular = BH == 0 || BH == 2 * r;
  const double rise = semicircular ? r : r - std::sqrt(r * r - BH * BH / 4);  // hood arc height
  const double Kr = K * r;
  const double H2 = K > 0 ? Kr - std::sqrt(Kr * Kr - B * B / 4) : 0;
  std::vector<double> edges{0};
  if (K > 0) edges.push_back(H2);
  edges.push_back(H - rise);
  edges.push_back(H);
  return {name, Hood{H, r, K, B, BH, n, n, n}, edges, n};
}

Shape HorseshoeShape(const char* name, double r, double K, double n) {
  const double B = r * (1 - K + std::sqrt(K * K + 2 * K - 1));
  return {name, Horseshoe{r, K, n, n, n}, {0, r - B / 2, r, 2 * r}, n};
}

Shape EggShape(const char* name, double B, double n) {
  const double r = B / 2;
  return {name, Egg{B, n}, {0, r / 5, 2 * r, 1.5 * B}, n};
}

std::vector<Shape> Shapes() {
  return {
      HoodShape("hood: semicircle, flat invert", 2.0, 0.8, 0, 1.2, 1.6, 0.014),
      HoodShape("hood: semicircle (BH = 0), arched invert", 2.0, 0.8, 2, 1.2, 0, 0.015),
      HoodShape("hood: partial arc, flat invert", 1.8, 1.0, 0, 1.0, 1.6, 0.013),
      HoodShape("hood: partial arc, arched invert", 2.2, 1.0, 1.2, 1.4, 1.8, 0.016),
      HorseshoeShape("horseshoe: K = 1", 1.0, 1, 0.013),
      HorseshoeShape("horseshoe: K = 2", 1.0, 2, 0.014),
      HorseshoeShape("horseshoe: K = 3.5", 0.7, 3.5, 0.015),
      EggShape("egg: B = 1", 1.0, 0.013),
      EggShape("egg: B = 0.45", 0.45, 0.016),
  };
}

SectionResult At(const Shape& s, double h) {
  const SectionResult v = SectionAt(s.section, h);
  EXPECT_TRUE(v.Valid()) << "h = " << h;
  EXPECT_EQ(v.arcsOutOfRange, 0) << "h = " << h;
  return v;
}

// A, P and T do not jump where one zone formula hands over to the next.
TEST(ConduitSections, ContinuousAcrossZoneBoundaries) {
  const double eps = 1e-9;
  for (const Shape& s : Shapes()) {
    for (size_t i = 1; i + 1 < s.edges.size(); ++i) {
      const double b = s.edges[i];
      SCOPED_TRACE(testing::Message() << s.name << ", boundary " << b);
      const SectionResult below = At(s, b - eps), at = At(s, b), above = At(s, b + eps);
      for (const SectionResult& v : {at, above}) {
        EXPECT_NEAR(v.A, below.A, 1e-7);
        EXPECT_NEAR(v.P, below.P, 1e-7);
        EXPECT_NEAR(v.T, below.T, 1e-7);
      }
    }
    // The full section closes the last zone.
    SCOPED_TRACE(s.name);
    const double top = s.edges.back();
    EXPECT_EQ(FullDepth(s.section), top);
    const SectionResult nearTop = At(s, top - eps), full = At(s, top);
    EXPECT_NEAR(full.A, nearTop.A, 1e-7);
    EXPECT_NEAR(full.P, nearTop.P, 1e-4);  // the crown closes like sqrt(eps)
    EXPECT_NEAR(full.T, 0, 1e-15);
  }
}

// Inside every zone dA/dh = T: Simpson's rule over the surface width must
// give the growth of the area. This checks each zone's area formula against
// its own width formula, which are derived independently.
TEST(ConduitSections, AreaGrowsByTheSurfaceWidth) {
  for (const Shape& s : Shapes()) {
    for (size_t i = 0; i + 1 < s.edges.size(); ++i) {
      // Keep clear of the square-root behaviour of T at the invert and crown.
      const double lo = s.edges[i] + (i == 0 ? 1e-3 : 0);
      const double hi = s.edges[i + 1] - (i + 2 == s.edges.size() ? 1e-3 : 0);
      SCOPED_TRACE(testing::Message() << s.name << ", zone " << lo << " to " << hi);
      const int steps = 2000;
      const double dh = (hi - lo) / steps;
      double integral = 0;
      for (int k = 0; k <= steps; ++k) {
        const double w = (k == 0 || k == steps) ? 1 : (k % 2 ? 4 : 2);
        integral += w * At(s, lo + k * dh).T;
      }
      integral *= dh / 3;
      EXPECT_NEAR(At(s, hi).A - At(s, lo).A, integral, 1e-8);
    }
  }
}

// One roughness on every wetted part gives back that roughness in every zone.
TEST(ConduitSections, CompositeRoughnessOfOneRoughness) {
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.name);
    for (size_t i = 0; i + 1 < s.edges.size(); ++i) {
      for (double f : {0.25, 0.5, 1.0}) {
        const double h = s.edges[i] + f * (s.edges[i + 1] - s.edges[i]);
        EXPECT_NEAR(At(s, h).n, s.n, 1e-15) << "h = " << h;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Hood edge values.

// H = 2, r = 0.8, B = 1.2, BH = 1.6 = 2r (semicircle), flat invert: walls
// 1.2 high widening from 1.2 to 1.6. At the wall top A = (1.2 + 1.6)/2*1.2,
// P = 1.2 + 2*sqrt(0.2^2 + 1.2^2); full: plus the half circle.
TEST(HoodSection, SemicircleOnFlatInvert) {
  for (double BH : {1.6, 0.0}) {  // both mean a semicircular hood
    SCOPED_TRACE(BH);
    HoodSection v;
    ASSERT_TRUE((v = SectionAt(Hood{2.0, 0.8, 0, 1.2, BH, 0.015, 0.015, 0.015}, 1.2)).Valid());
    EXPECT_NEAR(v.A, 1.68, 1e-12);
    EXPECT_NEAR(v.P, 1.2 + 2 * std::sqrt(1.48), 1e-12);  // 3.633
    EXPECT_NEAR(v.T, 1.6, 1e-12);
    EXPECT_NEAR(v.H1, 1.2, 1e-12);
    EXPECT_EQ(v.H2, 0);
    EXPECT_EQ(v.ShitaB, 0);
    EXPECT_NEAR(v.Shita, kPi / 2, 1e-15);

    ASSERT_TRUE((v = SectionAt(Hood{2.0, 0.8, 0, 1.2, BH, 0.015, 0.015, 0.015}, 2.0)).Valid());
    EXPECT_NEAR(v.A, 1.68 + kPi * 0.64 / 2, 1e-12);                         // 2.685
    EXPECT_NEAR(v.P, 1.2 + 2 * std::sqrt(1.48) + kPi * 0.8, 1e-12);         // 6.146
    EXPECT_NEAR(v.T, 0, 1e-12);
    EXPECT_NEAR(v.Shitah, 0, 1e-12);
  }
}

// The same with an invert arc of radius K*r = 1.6 under the chord 1.2:
// thetaB = asin(0.375), H2 = 1.6 - sqrt(2.2) = 0.117, the invert segment
// 1.6^2*thetaB - 0.6*sqrt(2.2), walls H1 = 1.2 - H2 from 1.2 to 1.6 wide.
TEST(HoodSection, SemicircleOnArchedInvert) {
  const double thetaB = std::asin(0.375), H2 = 1.6 - std::sqrt(2.2), H1 = 1.2 - H2;
  const double segment = 2.56 * thetaB - 0.6 * std::sqrt(2.2);
  HoodSection v;
  ASSERT_TRUE((v = SectionAt(Hood{2.0, 0.8, 2, 1.2, 1.6, 0.015, 0.015, 0.015}, 1.2)).Valid());
  EXPECT_NEAR(v.ShitaB, thetaB, 1e-12);
  EXPECT_NEAR(v.H2, H2, 1e-12);
  EXPECT_NEAR(v.H1, H1, 1e-12);
  EXPECT_NEAR(v.A, segment + 1.4 * H1, 1e-12);                          // 1.611
  EXPECT_NEAR(v.P, 3.2 * thetaB + 2 * std::sqrt(0.04 + H1 * H1), 1e-12);  // 3.433
  EXPECT_NEAR(v.T, 1.6, 1e-12);
}

// In the hood zone each wetted length carries its own roughness: invert n1,
// walls n2, hood n3, weighted by length^1 and n^1.5.
// The zone is the one whose formulas gave the values: a depth on a boundary
// belongs to the lower zone, the full horseshoe to its roof.
TEST(ConduitSections, ZoneOfTheDepth) {
  const Hood hood{2.0, 0.8, 2, 1.2, 1.6, 0.015, 0.015, 0.015};
  const double H2 = SectionAt(hood, 0.05).H2, wallsTop = 1.2;  // about 0.117; H - r
  for (const auto& [h, zone] : std::vector<std::pair<double, HoodZone>>{
           {0.05, HoodZone::Invert}, {H2, HoodZone::Invert}, {std::nextafter(H2, 1.0), HoodZone::Walls},
           {wallsTop, HoodZone::Walls}, {1.5, HoodZone::Hood}, {2.0, HoodZone::Hood}}) {
    SCOPED_TRACE(h);
    const HoodSection v = SectionAt(hood, h);
    EXPECT_TRUE(v.Valid());
    EXPECT_EQ(v.zone, zone);
  }
  // r = 1, K = 2: the side arcs meet the invert at H2 = (3 - sqrt(7))/2,
  // about 0.177, read off the shape itself.
  const Horseshoe horseshoe{1.0, 2.0, 0.013, 0.013, 0.013};
  const double junction = SectionAt(horseshoe, 0.5).H2;
  for (const auto& [h, zone] : std::vector<std::pair<double, HorseshoeZone>>{
           {junction / 2, HorseshoeZone::Invert}, {junction, HorseshoeZone::Invert},
           {0.9, HorseshoeZone::SideArcs}, {1.0, HorseshoeZone::SideArcs}, {1.5, HorseshoeZone::Roof},
           {2.0, HorseshoeZone::Roof}}) {
    SCOPED_TRACE(h);
    const HorseshoeSection v = SectionAt(horseshoe, h);
    EXPECT_TRUE(v.Valid());
    EXPECT_EQ(v.zone, zone);
  }
}

// Each fault of the dimensions is found on its own, so that the run can name
// every one; the usable shapes of the sections above have none.
TEST(ConduitSections, FaultsOfTheDimensions) {
  struct Row {
    Hood hood;
    std::vector<HoodFault> faults;
  };
  const Row rows[] = {
      {{2.0, 0.8, 0, 1.2, 1.6}, {}},
      {{2.0, 0.8, 2, 1.2, 1.6}, {}},
      {{2.0, 0.5, 0, 1.2, 1.0}, {HoodFault::BottomWiderThanHood, HoodFault::HoodWidthOutOfRange}},
      {{0.0, 0.8, 0, 0.0, 1.6}, {HoodFault::BottomNotPositive, HoodFault::HeightNotPositive}},
      {{2.0, 0.8, 0.5, 1.2, 1.6}, {HoodFault::InvertTooTight}},  // K*r = 0.4 < B/2
      {{2.0, 0.8, 2, 1.2, 1.7}, {HoodFault::HoodWidthOutOfRange}},
  };
  const HoodFault all[] = {HoodFault::BottomWiderThanHood, HoodFault::BottomNotPositive, HoodFault::HeightNotPositive,
                           HoodFault::InvertTooTight, HoodFault::HoodWidthOutOfRange};
  for (const Row& row : rows) {
    const FaultSet<HoodFault> found = CheckShape(row.hood);
    EXPECT_EQ(found.Empty(), row.faults.empty());
    for (HoodFault f : all)
      EXPECT_EQ(found.Has(f), std::find(row.faults.begin(), row.faults.end(), f) != row.faults.end())
          << "B " << row.hood.B << " fault " << static_cast<int>(f);
  }
  EXPECT_TRUE(CheckShape(Horseshoe{1.0, 2.0}).Empty());
  EXPECT_TRUE(CheckShape(Horseshoe{0.0, 2.0}).Has(HorseshoeFault::RadiusNotPositive));
  EXPECT_TRUE(CheckShape(Horseshoe{1.0, 0.9}).Has(HorseshoeFault::RadiusFactorBelowOne));
  EXPECT_FALSE(CheckShape(Horseshoe{1.0, 0.9}).Has(HorseshoeFault::RadiusNotPositive));
}

TEST(HoodSection, RoughnessOfEachWettedPart) {
  const double n1 = 0.012, n2 = 0.016, n3 = 0.02, h = 1.6;
  HoodSection v;
  ASSERT_TRUE((v = SectionAt(Hood{2.0, 0.8, 2, 1.2, 1.6, n1, n2, n3}, h)).Valid());
  const double thetaB = std::asin(0.375), H1 = 1.2 - (1.6 - std::sqrt(2.2));
  const double theta = std::acos((h - 2.0 + 0.8) / 0.8);
  const double P1 = 3.2 * thetaB, P2 = 2 * std::sqrt(0.04 + H1 * H1), P3 = 0.8 * (kPi - 2 * theta);
  EXPECT_NEAR(v.Shitah, theta, 1e-12);
  EXPECT_NEAR(v.P, P1 + P2 + P3, 1e-12);
  const double n = std::pow(
      (P1 * std::pow(n1, 1.5) + P2 * std::pow(n2, 1.5) + P3 * std::pow(n3, 1.5)) / v.P, 2.0 / 3);
  EXPECT_NEAR(v.n, n, 1e-15);
}

TEST(HoodSection, EmptyAndOverfullSections) {
  HoodSection v;
  // Flat invert, no water: the bottom alone is the perimeter.
  ASSERT_TRUE((v = SectionAt(Hood{2.0, 0.8, 0, 1.2, 1.6, 0.015, 0.015, 0.015}, 0)).Valid());
  EXPECT_EQ(v.A, 0);
  EXPECT_NEAR(v.P, 1.2, 1e-15);
  EXPECT_NEAR(v.T, 1.2, 1e-15);
  struct Row {
    double h, K;
    SectionFault fault;
  } rows[] = {
      {0, 2, SectionFault::Arithmetic},  // arched invert, no water: zero perimeter
      {-0.1, 0, SectionFault::BelowBed},
      {NAN, 0, SectionFault::Arithmetic},
      {2.0 + 1e-9, 0, SectionFault::AboveTop},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "h = " << row.h << ", K = " << row.K);
    EXPECT_EQ(SectionAt(Hood{2.0, 0.8, row.K, 1.2, 1.6, 0.015, 0.015, 0.015}, row.h).fault, row.fault);
  }
}

// A total height too small for hood and invert shows as a negative wall
// height, which the run reports; the section still answers at mid-height.
TEST(HoodSection, NegativeWallHeightIsReported) {
  const HoodSection v = SectionAt(Hood{0.9, 0.8, 2, 1.2, 1.6, 0.015, 0.015, 0.015}, 0.45);
  EXPECT_TRUE(v.Valid());
  EXPECT_NEAR(v.H1, 0.9 - 0.8 - (1.6 - std::sqrt(2.2)), 1e-12);  // -0.0168
  EXPECT_EQ(v.arcsOutOfRange, 0);
}

// A hood wider than its circle or an invert chord longer than its arc's
// diameter cannot be built: each arcsine out of range is counted (and taken
// as 0) for the run to tell, on every section it gives.
TEST(HoodSection, DimensionsThatDoNotFitAreCounted) {
  struct Row {
    const char* name;
    Hood hood;
    int arcs;
  } rows[] = {
      {"fits", {2.0, 0.8, 2, 1.2, 1.4, 0.015, 0.015, 0.015}, 0},
      {"hood wider than 2r", {2.0, 0.8, 0, 1.2, 1.7, 0.015, 0.015, 0.015}, 1},
      {"invert chord above 2Kr", {2.0, 0.8, 0.5, 1.2, 1.4, 0.015, 0.015, 0.015}, 1},
      {"both", {2.0, 0.8, 0.5, 1.2, 1.7, 0.015, 0.015, 0.015}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (double h : {0.5, 1.5, 3.0}) EXPECT_EQ(SectionAt(row.hood, h).arcsOutOfRange, row.arcs) << "h = " << h;
  }
}

// ---------------------------------------------------------------------------
// Horseshoe edge values.

// K = 1 is a circle of diameter 2r: every depth agrees with the pipe.
TEST(HorseshoeSection, CircleAgreesWithThePipe) {
  const double r = 0.75;
  HorseshoeSection v;
  ASSERT_TRUE((v = SectionAt(Horseshoe{r, 1, 0.013, 0.013, 0.013}, 0.3)).Valid());
  EXPECT_NEAR(v.B, std::sqrt(2.0) * r, 1e-15);
  EXPECT_NEAR(v.H2, (1 - std::sqrt(2.0) / 2) * r, 1e-15);
  EXPECT_NEAR(v.ShitaB, kPi / 4, 1e-15);
  for (double h : {0.05, 0.2, v.H2, 0.5, r, 1.0, 1.4, 2 * r}) {
    SCOPED_TRACE(h);
    const PipeSection pipe = SectionAt(Pipe{2 * r, 0.013}, h);
    ASSERT_TRUE(pipe.Valid());
    ASSERT_TRUE((v = SectionAt(Horseshoe{r, 1, 0.013, 0.013, 0.013}, h)).Valid());
    EXPECT_NEAR(v.A, pipe.A, 1e-12);
    EXPECT_NEAR(v.P, pipe.P, 1e-12);
    EXPECT_NEAR(v.T, pipe.T, 1e-12);
  }
  EXPECT_NEAR(v.A, kPi * r * r, 1e-12);
  EXPECT_NEAR(v.P, 2 * kPi * r, 1e-12);
}

// K = 2, r = 1: B = sqrt(7) - 1, thetaB = asin(B/4); the stated four-decimal
// values of the full section.
TEST(HorseshoeSection, RadiusFactorTwo) {
  HorseshoeSection v;
  ASSERT_TRUE((v = SectionAt(Horseshoe{1.0, 2, 0.015, 0.015, 0.015}, 2.0)).Valid());
  EXPECT_NEAR(v.B, std::sqrt(7.0) - 1, 1e-15);
  EXPECT_NEAR(v.B, 1.6458, 5e-5);
  EXPECT_NEAR(v.H1, 0.8229, 5e-5);
  EXPECT_NEAR(v.H2, 0.1771, 5e-5);
  EXPECT_NEAR(v.ShitaB, 0.4240, 5e-5);
  EXPECT_NEAR(v.A, 3.3173, 5e-5);
  EXPECT_NEAR(v.P, 6.5338, 5e-5);
  EXPECT_NEAR(v.T, 0, 1e-15);
  ASSERT_TRUE((v = SectionAt(Horseshoe{1.0, 2, 0.015, 0.015, 0.015}, 1.0)).Valid());
  EXPECT_NEAR(v.T, 2.0, 1e-15);  // the springline is 2r wide
}

// The full section writes the roof angle 0 instead of keeping an old one.
TEST(HorseshoeSection, FullSectionWritesItsAngle) {
  HorseshoeSection v;
  ASSERT_TRUE((v = SectionAt(Horseshoe{1.0, 2, 0.015, 0.015, 0.015}, 1.5)).Valid());
  ASSERT_GT(v.Shitah, 0);
  ASSERT_TRUE((v = SectionAt(Horseshoe{1.0, 2, 0.015, 0.015, 0.015}, 2.0)).Valid());
  EXPECT_EQ(v.Shitah, 0);
}

TEST(HorseshoeSection, EmptyAndOverfullSections) {
  struct Row {
    double r, h;
    SectionFault fault;
  } rows[] = {
      {1.0, 0, SectionFault::Arithmetic},  // zero perimeter
      {1.0, 2.0 + 1e-9, SectionFault::AboveTop},
      {0, 0.5, SectionFault::AboveTop},
      {1.0, NAN, SectionFault::Arithmetic},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "r = " << row.r << ", h = " << row.h);
    EXPECT_EQ(SectionAt(Horseshoe{row.r, 2, 0.015, 0.015, 0.015}, row.h).fault, row.fault);
  }
}

// ---------------------------------------------------------------------------
// Depths of maximum discharge.

// Discharge of a closed section by Manning, for checking a found peak.
double ManningQ(double A, double P, double n) { return A * GetV(A / P, 0.001, n, FlowFormula::Manning); }

// A horseshoe with K = 1 is a pipe of diameter 2r: the same optimum depth
// ratio 0.9381812162 (see the pipe tests).
TEST(HorseshoeMaxFlowDepth, CircleHasThePipeOptimum) {
  const PeakDepth peak = MaxDischargeDepth(Horseshoe{0.6, 1, 0.013, 0.013, 0.013}, 0.001, FlowFormula::Manning, 6);
  ASSERT_TRUE(peak.Valid());
  EXPECT_NEAR(peak.h / 1.2, 0.9381812161606071, 1e-7);
}

// The estimate of a pipe's peak discharge may only answer where the search
// for the peak's depth answers the same: discharges around the one at the
// depth MaxDischargeDepth finds, from far off to the last digit, at several
// precisions. Far from the peak it must answer, or the diameter search
// gains nothing.
TEST(ConduitMaxFlowDepth, PipePeakEstimateAgreesWithTheSearch) {
  struct Row {
    const char* name;
    double D, n, I;
    FlowFormula formula;
  } rows[] = {
      {"small, Manning", 0.05, 0.013, 0.002, FlowFormula::Manning},
      {"medium, Manning", 1.2, 0.013, 0.002, FlowFormula::Manning},
      {"large, rough, steep, Manning", 6.0, 0.03, 0.05, FlowFormula::Manning},
      {"small, Kutter", 0.05, 0.013, 0.002, FlowFormula::Kutter},
      {"medium, Kutter, flat", 1.2, 0.011, 0.0001, FlowFormula::Kutter},
      {"large, rough, steep, Kutter", 6.0, 0.03, 0.05, FlowFormula::Kutter},
  };
  const double offsets[] = {-1e-1, -1e-3, -1e-5, -1e-7, -1e-9, -1e-11, -1e-13, 0,
                            1e-13, 1e-11, 1e-9,  1e-7,  1e-5,  1e-3,   1e-1};
  for (const Row& row : rows) {
    const Pipe pipe{row.D, row.n};
    for (const int16_t keta : {int16_t{3}, int16_t{6}, int16_t{13}}) {
      const PeakDepth peak = MaxDischargeDepth(pipe, row.I, row.formula, keta);
      ASSERT_TRUE(peak.Valid());
      const SectionResult v = SectionAt(ClosedSection{pipe}, peak.h);
      const double peakQ = v.A * GetV(v.A / v.P, row.I, v.n, row.formula);
      for (const double offset : offsets) {
        const double Q = peakQ * (1 + offset);
        SCOPED_TRACE(testing::Message() << row.name << ", keta " << keta << ", Q = peak * (1 + " << offset << ")");
        double ratio = 0.94;
        const PeakVersus versus = PipePeakVersus(pipe, row.I, row.formula, Q, keta, ratio);
        if (versus == PeakVersus::Unsure) {
          // Only near the peak, or within a unit or two of the last decimal.
          EXPECT_TRUE(std::abs(offset) < 1e-3 || std::abs(CompValueInt(Q, 0, keta) - CompValueInt(peakQ, 0, keta)) < 2);
          continue;
        }
        EXPECT_FALSE(CompValue(peakQ, Q, keta));
        EXPECT_EQ(versus == PeakVersus::Below, peakQ < Q);
        EXPECT_NEAR(ratio, peak.h / row.D, 1e-3);
      }
    }
  }
}

// For other shapes the found depth is the peak of a fine independent scan.
TEST(ConduitMaxFlowDepth, FindsThePeak) {
  struct Row {
    const char* name;
    ClosedSection shape;
    std::function<double(double)> discharge;
    double lo, hi;  // scan range
  };
  const auto hoodQ = [](double H, double r, double K, double B, double BH) {
    return [=](double h) {
      HoodSection v;
      EXPECT_TRUE((v = SectionAt(Hood{H, r, K, B, BH, 0.013, 0.015, 0.017}, h)).Valid());
      return v.A * GetV(v.A / v.P, 0.001, v.n, FlowFormula::Manning);
    };
  };
  const auto shoeQ = [](double r, double K) {
    return [=](double h) {
      HorseshoeSection v;
      EXPECT_TRUE((v = SectionAt(Horseshoe{r, K, 0.013, 0.015, 0.017}, h)).Valid());
      return ManningQ(v.A, v.P, v.n);
    };
  };
  const auto eggQ = [](double B) {
    return [=](double h) {
      EggSection v;
      EXPECT_TRUE((v = SectionAt(Egg{B, 0.013}, h)).Valid());
      return ManningQ(v.A, v.P, v.n);
    };
  };
  const auto boxQ = [](const ClosedBox& box) {
    return [=](double h) {
      ClosedBoxSection v;
      EXPECT_TRUE((v = SectionAt(box, h, AtTheTop::FreeSurface)).Valid());
      return ManningQ(v.A, v.P, v.n);
    };
  };
  const Row rows[] = {
      {"hood, semicircle on flat invert", Hood{2.0, 0.8, 0, 1.2, 1.6, 0.013, 0.015, 0.017}, hoodQ(2.0, 0.8, 0, 1.2, 1.6), 1.5, 2.0},
      {"hood, partial arc on arched invert", Hood{2.2, 1.0, 1.2, 1.4, 1.8, 0.013, 0.015, 0.017}, hoodQ(2.2, 1.0, 1.2, 1.4, 1.8), 1.6, 2.2},
      // A hood radius of 4 over a total height of 1.2: the search starts
      // below the invert, where nothing flows.
      {"hood, shallow roof on a low box", Hood{1.2, 4.0, 0, 1.0, 1.6, 0.013, 0.015, 0.017}, hoodQ(1.2, 4.0, 0, 1.0, 1.6), 0.8, 1.2},
      {"horseshoe, K = 2", Horseshoe{1.0, 2, 0.013, 0.015, 0.017}, shoeQ(1.0, 2), 1.6, 2.0},
      {"egg, B = 1.2", Egg{1.2, 0.013}, eggQ(1.2), 1.2, 1.5 * 1.2},
      // The box's discharge below the top, the top not wetted: without
      // haunches it peaks at the top; deep haunches bring the peak lower.
      {"box, no haunches", ClosedBox{2.0, 1.5, 0, 0, 0.013, 0.015, 0.017}, boxQ(ClosedBox{2.0, 1.5, 0, 0, 0.013, 0.015, 0.017}), 1.2, 1.5},
      {"box, deep haunches", ClosedBox{2.0, 1.5, 0.9, 0.9, 0.013, 0.015, 0.017}, boxQ(ClosedBox{2.0, 1.5, 0.9, 0.9, 0.013, 0.015, 0.017}), 0.6, 1.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const PeakDepth found = MaxDischargeDepth(row.shape, 0.001, FlowFormula::Manning, 6);
    ASSERT_TRUE(found.Valid());
    const double h = found.h;
    EXPECT_EQ(found.arcsOutOfRange, 0);
    EXPECT_EQ(found.neighboursFailed, 0);
    double peak = row.lo, peakQ = 0;
    const int steps = 40000;
    for (int k = 0; k <= steps; ++k) {
      const double x = row.lo + (row.hi - row.lo) * k / steps;
      const double q = row.discharge(x);
      if (q > peakQ) {
        peakQ = q;
        peak = x;
      }
    }
    EXPECT_NEAR(h, peak, 2 * (row.hi - row.lo) / steps);
    EXPECT_GE(row.discharge(h), peakQ * (1 - 1e-12));
  }
}

// A rough roof makes the discharge peak near the springing, below the
// depths the search starts from; the whole height is then searched. The
// expected peak is the largest discharge of a fine independent scan from the
// bed to the crown, whatever the slope and formula.
TEST(ConduitMaxFlowDepth, RoughRoofPeaksBelowTheSearchStart) {
  struct Row {
    const char* name;
    bool hood;
    double K;   // invert radius factor (hood: 0 flat)
    double n3;  // roof
    FlowFormula formula;
  } rows[] = {
      {"hood, flat invert, n3 0.045", true, 0, 0.045, FlowFormula::Manning},
      {"hood, arched invert, n3 0.045", true, 2, 0.045, FlowFormula::Manning},
      {"hood, arched invert, n3 0.08, Kutter", true, 2, 0.08, FlowFormula::Kutter},
      {"hood, flat invert, n3 0.5", true, 0, 0.5, FlowFormula::Manning},
      {"horseshoe, K 2, n3 0.05", false, 2, 0.05, FlowFormula::Manning},
      {"horseshoe, K 3, n3 0.08, Kutter", false, 3, 0.08, FlowFormula::Kutter},
      {"horseshoe, K 2, n3 0.5", false, 2, 0.5, FlowFormula::Manning},
  };
  const double I = 1.0 / 500;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Hood H 2, r 0.8, B 1.2, semicircle; horseshoe r 0.6. n1 = n2 = 0.013.
    const double top = row.hood ? 2.0 : 1.2;
    const auto discharge = [&](double h) {
      double A = 0, P = 0, n = 0;
      if (row.hood) {
        HoodSection v;
        EXPECT_TRUE((v = SectionAt(Hood{2.0, 0.8, row.K, 1.2, 1.6, 0.013, 0.013, row.n3}, h)).Valid());
        A = v.A, P = v.P, n = v.n;
      } else {
        HorseshoeSection v;
        EXPECT_TRUE((v = SectionAt(Horseshoe{0.6, row.K, 0.013, 0.013, row.n3}, h)).Valid());
        A = v.A, P = v.P, n = v.n;
      }
      return A * GetV(A / P, I, n, row.formula);
    };
    const ClosedSection shape = row.hood ? ClosedSection(Hood{2.0, 0.8, row.K, 1.2, 1.6, 0.013, 0.013, row.n3})
                                         : ClosedSection(Horseshoe{0.6, row.K, 0.013, 0.013, row.n3});
    const PeakDepth found = MaxDischargeDepth(shape, I, row.formula, 6);
    ASSERT_TRUE(found.Valid());
    const double h = found.h;
    EXPECT_LT(h, 0.8 * top);  // below where the first search starts
    double scanQ = 0;
    const int steps = 20000;
    for (int k = 1; k <= steps; ++k) scanQ = std::max(scanQ, discharge(top * k / steps));
    EXPECT_GE(discharge(h), scanQ * (1 - 1e-12));
  }
}

// A hood far taller than its radius puts its bed ratio (1 - H/2r) thousands
// of units below the crown; with a rough roof the whole range is searched.
// The search must end, and find the peak of a fine scan over the top, where
// it lies (below the springing the walls only add discharge).
TEST(ConduitMaxFlowDepth, HoodFarTallerThanItsRadius) {
  for (const double H : {1000.0, 1e9}) {
    SCOPED_TRACE(H);
    const Hood hood{H, 0.8, 0, 1.2, 1.6, 0.013, 0.013, 0.5};
    const double I = 1.0 / 500;
    const auto discharge = [&](double h) {
      HoodSection v;
      EXPECT_TRUE((v = SectionAt(hood, h)).Valid());
      return v.A * GetV(v.A / v.P, I, v.n, FlowFormula::Manning);
    };
    const PeakDepth found = MaxDischargeDepth(hood, I, FlowFormula::Manning, 6);
    ASSERT_TRUE(found.Valid());
    EXPECT_GT(found.h, H - 4 * hood.r);
    EXPECT_LE(found.h, H);
    double scanQ = 0;
    const int steps = 20000;
    for (int k = 0; k <= steps; ++k) scanQ = std::max(scanQ, discharge(H - 4 * hood.r * (1 - double(k) / steps)));
    EXPECT_GE(discharge(found.h), scanQ * (1 - 1e-12));
  }
}

// In a horseshoe 1 cm high the check 1 mm above the optimum lies above the
// crown: that section fails, is counted (the run shows the error box "Err"
// for it) and carries nothing, so the optimum stands. In a horseshoe 1 mm
// high the check below lies under the invert as well, whose arccosine is out
// of range.
TEST(HorseshoeMaxFlowDepth, FailedNeighboursCountAsNoDischarge) {
  struct Row {
    double r;
    int neighboursFailed, arcs;
  } rows[] = {{0.005, 1, 0}, {0.0005, 2, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.r);
    const PeakDepth peak = MaxDischargeDepth(Horseshoe{row.r, 1, 0.013, 0.013, 0.013}, 0.001, FlowFormula::Manning, 6);
    ASSERT_TRUE(peak.Valid());
    EXPECT_NEAR(peak.h / (2 * row.r), 0.9381812161606071, 1e-6);
    EXPECT_EQ(peak.neighboursFailed, row.neighboursFailed);
    EXPECT_EQ(peak.arcsOutOfRange, row.arcs);
  }
}

// The pipe and the hood fail instead.
TEST(ConduitMaxFlowDepth, FailedNeighbourFailsPipeAndHood) {
  // A hood 1 cm high: the check above the peak lies above H.
  const PeakDepth hood = MaxDischargeDepth(Hood{0.01, 0.005, 0, 0.008, 0, 0.013, 0.013, 0.013}, 0.001,
                                           FlowFormula::Manning, 6);
  EXPECT_EQ(hood.fault, PeakFault::SectionFailed);
  EXPECT_EQ(hood.h, 0);
  // The pipe keeps its neighbours inside: a pipe 1 cm wide has its peak.
  const PeakDepth pipe = MaxDischargeDepth(Pipe{0.01, 0.013}, 0.001, FlowFormula::Manning, 6);
  ASSERT_TRUE(pipe.Valid());
  EXPECT_NEAR(pipe.h / 0.01, 0.9381812161606071, 1e-6);
}

TEST(ConduitMaxFlowDepth, NoDischargeFails) {
  const ClosedSection shapes[] = {Pipe{1.0, 0.013}, Hood{2.0, 0.8, 0, 1.2, 1.6, 0.013, 0.013, 0.013},
                                  Horseshoe{1.0, 2, 0.013, 0.013, 0.013}, Egg{1.0, 0.013},
                                  ClosedBox{2.0, 1.5, 0.2, 0.2, 0.013, 0.013, 0.013}};
  for (const ClosedSection& shape : shapes) {
    SCOPED_TRACE(shape.index());
    const PeakDepth peak = MaxDischargeDepth(shape, 0, FlowFormula::Manning, 6);
    EXPECT_EQ(peak.fault, PeakFault::NoRise);
    EXPECT_EQ(peak.h, 0);
  }
}

}  // namespace
