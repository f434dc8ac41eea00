#include <gtest/gtest.h>

#include <cmath>

#include "engine/compound.h"
#include "engine/trapezoid.h"
#include "qstring_printer.h"

namespace {

struct TrapezoidRow {
  const char* name;
  double h, B, m1, m2, Hw, Hh, n1, n2, n3;
  double A, P, T, n;
};

// Expected values by hand: A = (B + T)/2*h, slope lengths h*sqrt(1 + m^2),
// haunch faces sqrt(Hw^2 + Hh^2) reached in proportion to the depth, and
// n = (sum Pi*ni^1.5 / P)^(2/3) worked out on a calculator.
const TrapezoidRow kTrapezoidRows[] = {
    {"trapezoid, two roughnesses", 1, 2, 1, 1, 0, 0, 0.02, 0.015, 0.02,
     3, 2 + 2 * std::sqrt(2.0), 4, 0.0180142073},
    {"unequal slopes, one roughness", 1, 2, 1, 0.5, 0, 0, 0.015, 0.015, 0.015,
     2.75, 2 + std::sqrt(2.0) + std::sqrt(1.25), 3.5, 0.015},
    {"rectangle", 0.5, 1.5, 0, 0, 0, 0, 0.015, 0.015, 0.015, 0.75, 2.5, 1.5, 0.015},
    {"within the haunches", 0.1, 2, 0, 0, 0.2, 0.2, 0.015, 0.015, 0.015,
     0.17, 1.6 + 2 * std::sqrt(0.02), 1.8, 0.015},
    {"at the haunch top", 0.2, 2, 0, 0, 0.2, 0.2, 0.015, 0.015, 0.015,
     0.36, 1.6 + 2 * std::sqrt(0.08), 2, 0.015},
    {"above the haunches", 1, 2, 0, 0, 0.2, 0.2, 0.015, 0.015, 0.015,
     1.96, 3.2 + 2 * std::sqrt(0.08), 2, 0.015},
};

TEST(TrapezoidSection, EdgeValues) {
  for (const TrapezoidRow& r : kTrapezoidRows) {
    SCOPED_TRACE(r.name);
    double A = -1, P = -1, T = -1, n = -1;
    EXPECT_EQ(TrapezoidSection(r.h, r.B, r.m1, r.m2, r.Hw, r.Hh, r.n1, r.n2, r.n3, A, P, T, n), "");
    EXPECT_NEAR(A, r.A, 1e-12);
    EXPECT_NEAR(P, r.P, 1e-12);
    EXPECT_NEAR(T, r.T, 1e-12);
    EXPECT_NEAR(n, r.n, 1e-10);
  }
}

// Both haunch cases meet at h = Hh: the face is then fully wetted either way.
TEST(TrapezoidSection, HaunchCasesMeetAtHaunchTop) {
  const double Hh = 0.3, Hw = 0.25, eps = 1e-10;
  double A1, P1, T1, n1, A2, P2, T2, n2;
  ASSERT_EQ(TrapezoidSection(Hh, 2, 0, 0, Hw, Hh, 0.02, 0.015, 0.018, A1, P1, T1, n1), "");
  ASSERT_EQ(TrapezoidSection(Hh + eps, 2, 0, 0, Hw, Hh, 0.02, 0.015, 0.018, A2, P2, T2, n2), "");
  EXPECT_NEAR(A1, A2, 1e-9);
  EXPECT_NEAR(P1, P2, 1e-9);
  EXPECT_NEAR(T1, T2, 1e-9);
  EXPECT_NEAR(n1, n2, 1e-9);
}

// h = 0 without haunches falls into the haunch case and divides by Hh = 0;
// the outputs are zeroed, never left as they were.
TEST(TrapezoidSection, FailuresGiveTheTextAndZeros) {
  double A = 5, P = 5, T = 5, n = 5;
  EXPECT_EQ(TrapezoidSection(0, 2, 1, 1, 0, 0, 0.015, 0.015, 0.015, A, P, T, n), "不明なエラー");
  EXPECT_EQ(A, 0);
  EXPECT_EQ(P, 0);
  EXPECT_EQ(T, 0);
  EXPECT_EQ(n, 0);
  // A zero perimeter: no bottom and no depth above the haunch case.
  EXPECT_EQ(TrapezoidSection(0, 0, 0, 0, 0, 0.1, 0.015, 0.015, 0.015, A, P, T, n), "不明なエラー");
  EXPECT_EQ(TrapezoidSection(NAN, 2, 1, 1, 0, 0, 0.015, 0.015, 0.015, A, P, T, n), "不明なエラー");
}

struct Compound {
  double Ba = 2, m1 = 1, m2 = 1, Hw = 0, Hh = 0, n1 = 0.015, n2 = 0.015, n3 = 0.015, Sh = 1.5;
  double Bb = 3, Mb = 2, Nb1 = 0.015, Nb2 = 0.015, Bc = 3, Mc = 2, Nc1 = 0.015, Nc2 = 0.015;
  QString At(double h, CompoundParts& p) const {
    return CompoundSection(h, Ba, m1, m2, Hw, Hh, n1, n2, n3, Sh, Bb, Mb, Nb1, Nb2, Bc, Mc, Nc1,
                           Nc2, p);
  }
};

void ExpectPart(const SectionPart& got, double A, double P, double T, double n) {
  EXPECT_NEAR(got.A, A, 1e-12);
  EXPECT_NEAR(got.P, P, 1e-12);
  EXPECT_NEAR(got.T, T, 1e-12);
  EXPECT_NEAR(got.n, n, 1e-10);
}

// Over the berms (h = 2, Sh = 1.5): channel 5 wide at the berm level,
// Aa = (2 + 5)/2*1.5 + 5*0.5; each berm 3 + 0.5*2 wide at the surface with
// an outer slope of length sqrt(0.5^2 + 1^2).
TEST(CompoundSection, OverTheBerms) {
  Compound c;
  CompoundParts p;
  ASSERT_EQ(c.At(2, p), "");
  ExpectPart(p.a, 7.75, 2 + 3 * std::sqrt(2.0), 5, 0.015);
  ExpectPart(p.b, 1.75, 3 + std::sqrt(1.25), 4, 0.015);
  ExpectPart(p.c, 1.75, 3 + std::sqrt(1.25), 4, 0.015);
}

// Within the channel the low-water channel is the single trapezoid and the
// berms are dry, up to and including h = Sh.
TEST(CompoundSection, WithinTheChannelMatchesTheSingleSection) {
  Compound c;
  for (double h : {1.0, 1.5}) {
    SCOPED_TRACE(h);
    CompoundParts p;
    p.b.A = 9;  // stale values must not survive
    ASSERT_EQ(c.At(h, p), "");
    double A, P, T, n;
    ASSERT_EQ(TrapezoidSection(h, 2, 1, 1, 0, 0, 0.015, 0.015, 0.015, A, P, T, n), "");
    ExpectPart(p.a, A, P, T, n);
    ExpectPart(p.b, 0, 0, 0, 0);
    ExpectPart(p.c, 0, 0, 0, 0);
  }
  CompoundParts p;
  ASSERT_EQ(c.At(1, p), "");
  ExpectPart(p.a, 3, 2 + 2 * std::sqrt(2.0), 4, 0.015);
}

// Haunched channel with vertical walls at h = 2: Aa = 2*1.5 + 2*0.5 - 0.2*0.2,
// Pa = 2*1.5 + 2 - 2*(0.2 + 0.2) + 2*sqrt(0.08); left berm roughness
// ((sqrt(1.25)*0.03^1.5 + 3*0.02^1.5)/(3 + sqrt(1.25)))^(2/3).
TEST(CompoundSection, HaunchesAndBermRoughness) {
  Compound c;
  c.m1 = c.m2 = 0;
  c.Hw = c.Hh = 0.2;
  c.Nb1 = 0.03;
  c.Nb2 = 0.02;
  CompoundParts p;
  ASSERT_EQ(c.At(2, p), "");
  ExpectPart(p.a, 3.96, 3 + 2 - 0.8 + 2 * std::sqrt(0.08), 2, 0.015);
  ExpectPart(p.b, 1.75, 3 + std::sqrt(1.25), 4, 0.0229258029);
  ExpectPart(p.c, 1.75, 3 + std::sqrt(1.25), 4, 0.015);
  // Within the haunches the low-water channel is the haunch case.
  ASSERT_EQ(c.At(0.1, p), "");
  ExpectPart(p.a, 0.17, 1.6 + 2 * std::sqrt(0.02), 1.8, 0.015);
}

// Crossing the berm level changes nothing abruptly in the low-water channel.
TEST(CompoundSection, ContinuousAtTheBermLevel) {
  for (bool haunched : {false, true}) {
    SCOPED_TRACE(haunched ? "haunched" : "plain");
    Compound c;
    if (haunched) {
      c.m1 = c.m2 = 0;
      c.Hw = c.Hh = 0.2;
    }
    CompoundParts below, above;
    ASSERT_EQ(c.At(c.Sh, below), "");
    ASSERT_EQ(c.At(c.Sh + 1e-10, above), "");
    EXPECT_NEAR(below.a.A, above.a.A, 1e-9);
    EXPECT_NEAR(below.a.P, above.a.P, 1e-9);
    EXPECT_NEAR(below.a.T, above.a.T, 1e-9);
    EXPECT_NEAR(above.b.A, 0, 1e-9);
    EXPECT_NEAR(above.b.P, c.Bb, 1e-9);  // the berm floor is wetted at once
  }
}

TEST(CompoundSection, FailuresGiveTheText) {
  Compound c;
  CompoundParts p;
  EXPECT_EQ(c.At(0, p), "不明なエラー");  // h = 0 with Hh = 0 divides by Hh
  // A negative roughness has no power 1.5: NaN must not pass as a result.
  c.Nb1 = -0.015;
  EXPECT_EQ(c.At(2, p), "不明なエラー");
  EXPECT_EQ(p.a.A, 0);
  EXPECT_EQ(c.At(1, p), "");  // the dry berm does not matter
}

}  // namespace
