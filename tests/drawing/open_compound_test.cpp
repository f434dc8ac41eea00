#include "drawing/open_compound.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "drawing/drawing_fixture.h"

namespace {

class OpenCompoundTest : public DrawingTest {
 protected:
  void SetUp() override {
    Check("chkO_Hukudanmen");
    Set("utxtO_Ma_1", "0.5");
    Set("utxtO_Ba", "2");
    Set("utxtO_Sh", "1");
    Set("utxtO_Mb", "1.5");
    Set("utxtO_Bb", "1.5");
    Set("utxtO_Na_1", "0.015");
    Set("utxtO_Nb1", "0.03");
  }
  // The dimension lines: vertical segments of the default pen that carry
  // arrowheads, by their x.
  static std::vector<int> DimensionXs(const RecordingView& v) {
    std::vector<int> xs;
    for (const SegmentView& s : v.segments)
      if (s.defaultPen && s.a.x() == s.b.x() && s.b.y() - s.a.y() > 20) xs.push_back(s.a.x());
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  // Single device units painted as (x, y)-(x, y - 1).
  static int DotsAt(const RecordingView& v, int x) {
    int n = 0;
    for (const SegmentView& s : v.segments)
      if (s.defaultPen && s.a.x() == x && s.b == s.a - QPoint(0, 1)) ++n;
    return n;
  }
};

}  // namespace

// Water 1.5 m deep over berms 1 m up, berms 1.5 m at slope 1:1.5, low channel
// 2 m at 1:0.5. By hand on the 397 x 246 canvas: drawn width 10.5 m, height
// 2.5 m; free width 321 binds, s = 321 / 10.5 = 30.5714 (single precision).
// x1 = 19 + 160.5 - 160.5 = 19, x2 = 19 + 68.79 -> 88, x3 = 88 + 45.86 -> 134,
// x4 = x5 = 134 + 15.29 -> 149, x6 = 149 + 61.14 -> 210, x8 = 225, x9 = 271,
// x10 = 340; y1 = 123 - 38.21 -> 85, y2 = 131, y5 = 131 + 30.57 -> 162.
// Water edges 88 - 15.29 x 1.5 -> 65 and 271 + 22.93 -> 294, surface at
// 162 - 45.86 -> 116.
TEST_F(OpenCompoundTest, WaterOverTheBermsFillsTheWholeSectionAndDividesTheZones) {
  Set("utxtO_H", "1.5");
  const RecordingView v = ViewOf(DrawMode::Result);

  const std::vector<SegmentView> outline = v.SegmentsWithPenWidth(2);
  ASSERT_EQ(outline.size(), 9u);
  const QList<QPoint> points = {{19, 85},   {88, 131},  {134, 131}, {149, 162}, {149, 162},
                                {210, 162}, {210, 162}, {225, 131}, {271, 131}, {340, 85}};
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(outline[size_t(k)].a, points[k]);
    EXPECT_EQ(outline[size_t(k)].b, points[k + 1]);
  }
  ASSERT_EQ(v.polygons.size(), 1u);
  QList<QPoint> water = points.mid(1, 8);
  water.prepend(QPoint(65, 116));
  water.append(QPoint(294, 116));
  EXPECT_EQ(v.polygons[0].points, water);
  EXPECT_EQ(v.polygons[0].brush.color, qRgb(227, 239, 255));

  EXPECT_EQ(Sorted(v.Texts()),
            Sorted({"Ba=2.000m", "Bb=1.500m", "Bb=1.500m", "h=1.500m", "Sh=1.000m", "1:0.5",
                    "1:0.5", "1:1.5", "1:1.5", "na=0.015", "na=0.015", "na=0.015", "nb=0.030",
                    "nb=0.030", "nb=0.030", "nb=0.030", "a", "b", "b"}));
  // Over the berms the depth stands 10 mm and the low-channel height 5 mm
  // right of the water's edge; labels at the middle of each.
  EXPECT_EQ(DimensionXs(v), (std::vector<int>{294 + 19, 294 + 38}));
  EXPECT_EQ(v.Label(QStringLiteral("h=1.500m"))->p, QPoint(332, 139));
  EXPECT_EQ(v.Label(QStringLiteral("Sh=1.000m"))->p, QPoint(313, 146));  // 146.5, halves to even

  // Division lines at x3 and x8 from y1 = 85 to y3 = 131, every other unit.
  EXPECT_EQ(DotsAt(v, 134), 24);
  EXPECT_EQ(DotsAt(v, 225), 24);
  // Zone letters hang from y1 in white circles 16 units across.
  const LabelView* a = v.Label(QStringLiteral("a"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->p, QPoint(180, 85));  // (149 + 210) / 2 = 179.5 -> 180
  EXPECT_EQ(a->font.weight, 700);
  ASSERT_EQ(v.ellipses.size(), 3u);
  EXPECT_EQ(v.ellipses[0].box, QRect(QPoint(172, 85), QPoint(188, 101)));
  EXPECT_EQ(v.ellipses[0].brush.color, qRgb(255, 255, 255));
  EXPECT_TRUE(v.ellipses[0].defaultPen);
}

TEST_F(OpenCompoundTest, WaterBelowTheBermStaysInTheLowChannel) {
  Set("utxtO_H", "0.8");
  const RecordingView v = ViewOf(DrawMode::Result);
  ASSERT_EQ(v.polygons.size(), 1u);
  ASSERT_EQ(v.polygons[0].points.size(), 6);
  const std::vector<SegmentView> outline = v.SegmentsWithPenWidth(2);
  // Between the water's edges: P4 to P7, the low channel's walls and bed.
  EXPECT_EQ(v.polygons[0].points.mid(1, 4),
            (QList<QPoint>{outline[2].b, outline[3].b, outline[4].b, outline[5].b}));
  const int xr = v.polygons[0].points.last().x();
  // The depth 5 mm, the low-channel height 10 mm right of the water.
  EXPECT_EQ(DimensionXs(v), (std::vector<int>{xr + 19, xr + 38}));
  EXPECT_EQ(v.Label(QStringLiteral("a")), nullptr);
  EXPECT_TRUE(v.ellipses.empty());
  EXPECT_EQ(DotsAt(v, outline[1].b.x()), 0);
}

// Placeholders: slopes 0.5, berms 1 m at 1:1, bottom 1 m, depth 1 m over a
// berm height of 0.5 m, so the zones show although no water is drawn.
TEST_F(OpenCompoundTest, SketchShowsSymbolsAndZonesOfThePlaceholderDepth) {
  panel.texts.clear();
  const RecordingView v = ViewOf(DrawMode::Sketch);
  EXPECT_TRUE(v.polygons.empty());
  EXPECT_EQ(Sorted(v.Texts()), Sorted({"Ba", "Bb", "Bb", "Sh", "1:ma1", "1:ma2", "1:mb", "1:mb",
                                       "na", "na", "na", "nb", "nb", "nb", "nb", "a", "b", "b"}));

  Check("chkO_Syousai");
  const RecordingView detailed = ViewOf(DrawMode::Sketch);
  EXPECT_EQ(Sorted(detailed.Texts()),
            Sorted({"Ba", "Bb", "Bc", "Sh", "1:ma1", "1:ma2", "1:mb1", "1:mb2", "na1", "na2", "na3",
                    "nb1", "nb2", "nc1", "nc2", "a", "b", "c"}));
}

TEST_F(OpenCompoundTest, HaunchDimensionsAndWaterWithinTheHaunches) {
  Check("chkO_Hanti");
  Set("utxtO_Ma_1", "0");
  Set("utxtO_Hh", "0.4");
  Set("utxtO_Hw", "0.3");
  Set("utxtO_H", "0.2");
  const RecordingView v = ViewOf(DrawMode::Result);
  ASSERT_EQ(v.polygons.size(), 1u);
  EXPECT_EQ(v.polygons[0].points.size(), 4);
  for (const char* text : {"Hh=0.400m", "Hw=0.300m", "Ba-2Hw=1.400m"})
    EXPECT_NE(v.Label(QString::fromLatin1(text)), nullptr) << text;
}

// A haunch taller than everything else sets the drawing's height, so that it
// stays on the canvas; without the haunch the berms alone set it.
TEST_F(OpenCompoundTest, TallHaunchStaysOnTheCanvas) {
  Check("chkO_Hanti");
  Set("utxtO_Ma_1", "0");
  Set("utxtO_Sh", "0.2");
  Set("utxtO_Hh", "10");
  Set("utxtO_Hw", "0.2");
  Set("utxtO_H", "0.1");
  const RecordingView v = ViewOf(DrawMode::Result);
  EXPECT_TRUE(QRect(0, 0, 397, 247).contains(v.Extent()))
      << v.Extent().top() << " " << v.Extent().bottom();
}
