#include <gtest/gtest.h>

#include <cmath>

#include "engine/pipe.h"
#include "qstring_printer.h"

namespace {

const double kPi = std::acos(-1.0);

// Half and full pipe against the circle: A = pi*D^2/8 and pi*D^2/4,
// P = pi*D/2 and pi*D, T = D and 0.
TEST(PipeSection, HalfAndFullPipe) {
  for (double D : {0.3, 1.0, 2.4}) {
    SCOPED_TRACE(D);
    double A = -1, P = -1, T = -1, phi = -1;
    ASSERT_EQ(PipeSection(D / 2, D, A, P, T, phi), "");
    EXPECT_NEAR(phi, kPi, 1e-14);
    EXPECT_NEAR(A, kPi * D * D / 8, 1e-14);
    EXPECT_NEAR(P, kPi * D / 2, 1e-14);
    EXPECT_NEAR(T, D, 1e-14);

    ASSERT_EQ(PipeSection(D, D, A, P, T, phi), "");
    EXPECT_NEAR(phi, 2 * kPi, 1e-14);
    EXPECT_NEAR(A, kPi * D * D / 4, 1e-14);
    EXPECT_NEAR(P, kPi * D, 1e-14);
    EXPECT_NEAR(T, 0, 1e-14);
  }
}

// A partly filled pipe against the chord geometry: at h = D/4 the surface is
// a chord at D/4 below the centre, half-width sqrt(r^2 - (r/2)^2), and the
// wetted angle is 2*acos(1/2) = 2*pi/3.
TEST(PipeSection, QuarterDepthMatchesTheChord) {
  const double D = 2, r = 1;
  double A, P, T, phi;
  ASSERT_EQ(PipeSection(0.5, D, A, P, T, phi), "");
  EXPECT_NEAR(phi, 2 * kPi / 3, 1e-14);
  EXPECT_NEAR(T, 2 * std::sqrt(r * r - 0.25), 1e-14);
  EXPECT_NEAR(P, r * 2 * kPi / 3, 1e-14);
  EXPECT_NEAR(A, r * r * kPi / 3 - 0.5 * std::sqrt(0.75), 1e-14);  // sector minus triangle
}

// The empty pipe succeeds with zeros rather than leaving stale outputs.
TEST(PipeSection, EmptyPipeWritesZeros) {
  double A = 7, P = 7, T = 7, phi = 7;
  EXPECT_EQ(PipeSection(0, 1.2, A, P, T, phi), "");
  EXPECT_EQ(A, 0);
  EXPECT_EQ(P, 0);
  EXPECT_EQ(T, 0);
  EXPECT_EQ(phi, 0);
}

TEST(PipeSection, DepthsOutsideThePipeFail) {
  struct Row {
    const char* name;
    double h, D;
  };
  const Row rows[] = {
      {"just above the crown", 1.0 + 1e-9, 1.0},
      {"negative depth", -0.01, 1.0},
      {"zero diameter", 0.5, 0.0},
      {"not a number", NAN, 1.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    double A = 7, P = 7, T = 7, phi = 7;
    EXPECT_EQ(PipeSection(r.h, r.D, A, P, T, phi), "不明なエラー");
    EXPECT_EQ(A, 0);
    EXPECT_EQ(phi, 0);
  }
}

// With Manning, Q ~ (phi - sin phi)^(5/3) / phi^(2/3) whatever D, n and I; its
// maximum solves 5*phi*(1 - cos phi) = 2*(phi - sin phi), phi = 5.2781071379,
// h/D = (1 - cos(phi/2))/2 = 0.9381812162 (solved to 30 digits offline).
TEST(PipeMaxFlowDepth, ManningOptimumForAnyPipe) {
  const double ratio = 0.9381812161606071;
  struct Row {
    double D, I, n;
  };
  const Row rows[] = {{1.0, 0.001, 0.013}, {0.25, 0.02, 0.010}, {3.7, 0.0005, 0.025}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.D);
    double h = -1;
    ASSERT_EQ(PipeMaxFlowDepth(r.D, r.I, r.n, FlowFormula::Manning, 6, h), "");
    EXPECT_NEAR(h / r.D, ratio, 1e-7);
  }
}

// Ganguillet-Kutter moves the optimum with D, n and I; for D = 1, n = 0.013,
// I = 0.01 an independent scan of Q(h) in steps of 1e-6 peaks at 0.937388.
TEST(PipeMaxFlowDepth, KutterOptimumDependsOnThePipe) {
  double h = -1;
  ASSERT_EQ(PipeMaxFlowDepth(1.0, 0.01, 0.013, FlowFormula::Kutter, 6, h), "");
  EXPECT_NEAR(h, 0.937388, 2e-6);

  // The result really is the peak: 1 mm either side carries less.
  double A, P, T, phi;
  const auto Q = [&](double depth) {
    EXPECT_EQ(PipeSection(depth, 1.0, A, P, T, phi), "");
    return A * GetV(A / P, 0.01, 0.013, FlowFormula::Kutter);
  };
  EXPECT_LT(Q(h - 0.001), Q(h));
  EXPECT_LT(Q(h + 0.001), Q(h));
}

// Without a positive discharge no pass ever rises: I = 0, n = 0, or a pipe
// of zero diameter.
TEST(PipeMaxFlowDepth, NoDischargeFails) {
  struct Row {
    const char* name;
    double D, I, n;
  };
  const Row rows[] = {{"zero slope", 1, 0, 0.013},
                      {"zero roughness", 1, 0.001, 0},
                      {"zero diameter", 0, 0.001, 0.013}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    double h = 5;
    EXPECT_EQ(PipeMaxFlowDepth(r.D, r.I, r.n, FlowFormula::Manning, 6, h), "不明なエラー");
    EXPECT_EQ(h, 0);
  }
}

}  // namespace
