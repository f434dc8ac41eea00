#include <gtest/gtest.h>

#include "conduit_report_fixture.h"
#include "report/report_conduit.h"
#include "report/report_horseshoe.h"

namespace {


// r = 1, K = 2, n = 0.013, I = 1/1000: B = 1.646, H1 = 0.823, H2 = 0.177.
ConduitCase Horseshoe(int target, std::map<QString, QString> quantities) {
  std::map<QString, QString> texts{{"utxtB_R1", "1"},      {"utxtB_K", "2"},        {"utxtB_N1", "0.013"},
                                   {"utxtB_N2", "0.013"}, {"utxtB_N3", "0.013"}};
  texts.insert(quantities.begin(), quantities.end());
  return ConduitCase{SectionType::Horseshoe, target, texts};
}
ConduitCase HorseshoeQ(const char* h) { return Horseshoe(0, {{"utxtB_H", h}, {"utxtB_I", "1000"}}); }

// The formula texts of the report format: the section constants, then each zone.
const Lines kConstants = {{u"底　　幅     B  = r{1-K+(K^2+2K-1)^(1/2)}", "B"},
                          {u"側 壁 高     H1 = B/2", "H1"},
                          {u"ｲﾝバーﾄ高    H2 = r-H1", "H2"},
                          {u"底板・側壁角ShitaB = sin^(-1){B/(2K・r)}", "ShitaB"}};
const Lines kInvert = {{u"水 面 角    Shitah = cos^(-1){(K・r-h)/(K・r)}", "Shitah"},
                       {u"水 面 幅     T  = 2K・r・sinShitah", "T"},
                       {u"面　　積     A  = (K・r)^2Shitah-K・r・sinShitah(K・r-h)", "A"},
                       {u"潤　　辺     P  = 2K・r・Shitah", "P"}};
const Lines kSideArcs = {
    {u"水 面 角    Shitah = sin^(-1){(r-h)/(K・r)}", "Shitah"},
    {u"水 面 幅     T  = r(2-2K+2K・cosShitah)", "T"},
    {u"面　　積     A  = 2H1^2+2(K・r)^2ShitaB-2K・r・sinShitaB(K・r-H2)-T(r-h)-{(K・r)^2Shitah-K・r・cosShitah(r-h)}", "A"},
    {u"潤　　辺     P  = P1+P2 = 2K・r・ShitaB + 2K・r(ShitaB-Shitah)", "P"}};
const Lines kTop = {
    {u"水 面 角    Shitah = cos^(-1)(h-r)/r)", "Shitah"},
    {u"水 面 幅     T  = 2r・sinShitah", "T"},
    {u"面　　積     A  = 2H1^2+2(K・r)^2ShitaB-2K・r・sinShitaB(K・r-H2)+r^2(π/2-Shitah)+r(h-r)sinShitah", "A"},
    {u"潤　　辺     P  = P1+P2+P3 = 2K・r・ShitaB + 2K・r・ShitaB + r(π-2Shitah)", "P"}};

// Each zone, its boundaries (a depth of exactly H2 is in the invert, of
// exactly r in the side arcs), the crown, and the targets depth and slope.
TEST(HorseshoeReport, EachZoneAndTheCrown) {
  struct Row {
    const char* name;
    ConduitCase in;
    Lines zone;
    bool critical;
  };
  ConduitCase slope = Horseshoe(2, {{"utxtB_Q", "1.5"}, {"utxtB_H", "1.2"}});
  slope.formula = 1;
  const Row rows[] = {
      {"invert", HorseshoeQ("0.1"), kInvert, false},
      {"at H2", HorseshoeQ("0.177"), kInvert, false},
      {"side arcs", HorseshoeQ("0.5"), kSideArcs, false},
      {"at r", HorseshoeQ("1"), kSideArcs, false},
      {"top", HorseshoeQ("1.5"), kTop, false},
      {"crown", HorseshoeQ("2"), kTop, false},
      {"depth", Horseshoe(1, {{"utxtB_Q", "1"}, {"utxtB_I", "1000"}}), kSideArcs, true},
      {"slope, Ganguillet-Kutter", slope, kTop, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkedReport w;
    Work(row.in, BuildReportHorseshoe, w);
    EXPECT_EQ(w.RuleRow(), 22);
    ExpectSection(w, "径　　深", kConstants + row.zone);
    ExpectTail(w, "     ", true, row.critical);
  }
}

// Zones follow the depth the run computed with, against the boundaries as
// the section computes them: 0.1772 lies above H2 = 0.17712 although it
// shows as 0.177 (= H2 at three decimals) when rounded down or to nearest.
TEST(HorseshoeReport, ZoneFollowsTheComputedDepth) {
  for (int mode : {RoundUp, RoundDown, RoundNearest}) {
    SCOPED_TRACE(mode);
    CalcSettings settings;
    settings.MarumeH = mode;
    WorkedReport w;
    Work(HorseshoeQ("0.1772"), BuildReportHorseshoe, w, settings);
    ExpectSection(w, "径　　深", kConstants + kSideArcs);
  }
}

// At the crown the section is full: the top zone's angle cos^(-1)((h-r)/r)
// is 0 there and the Froude number is not computed.
TEST(HorseshoeReport, CrownPrintsAZeroAngle) {
  WorkedReport w;
  Work(HorseshoeQ("2"), BuildReportHorseshoe, w);
  EXPECT_EQ(w.ValueAfter("水 面 角    Shitah = cos^(-1)(h-r)/r)"), "=    0.000  (rad)");
  EXPECT_TRUE(w.sink.Has(ReportLineKind::Sentence, "ﾌﾙｰﾄﾞ 数 Fr = 満流であるから計算しない"));
}

// The input block of a depth run, as the report format lists it.
TEST(HorseshoeReport, InputBlock) {
  WorkedReport w;
  ConduitCase c = Horseshoe(1, {{"utxtB_Q", "1"}, {"utxtB_I", "0.1"}});
  c.percent = true;
  Work(c, BuildReportHorseshoe, w);
  const QStringList expected{
      "流　　量        Q  =          1  (m^3/sec)",
      "水路勾配        I  =        0.1% = 1/1000.000",
      "粗度係数        n1 =      0.013　　(底)",
      "　　　　        n2 =      0.013　　(側壁)",
      "　　　　        n3 =      0.013　　(上部)",
      "半　　径        r  =          1",
      "ｲﾝバーﾄ半径倍率 K  =          2",
      "",
      "重力加速度      g  =        9.8  (m/sec^2)",
  };
  ASSERT_GE(w.sink.lines.size(), static_cast<size_t>(expected.size()));
  for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(w.sink.lines[static_cast<size_t>(i)].text, expected[i]);
  EXPECT_EQ(w.RuleRow(), 22);
}

// Zone tops made of sums: 0.7 + 0.1 is below 0.8 in binary, yet a depth of
// 0.8 lies on that boundary and belongs to the lower zone.
TEST(ConduitZones, BoundaryDepthBelongsToTheLowerZone) {
  struct Row {
    double h, top;
    bool below;
  };
  const Row rows[] = {{0.8, 0.7 + 0.1, true}, {0.3, 0.1 + 0.2, true}, {0.801, 0.8, false}, {0.799, 0.8, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.h);
    EXPECT_EQ(DepthAtOrBelow(row.h, row.top), row.below);
  }
}

}  // namespace
