#include "drawing/toolkit.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "drawing/recording_view.h"
#include "drawing/section_image.h"

namespace {

using Stroke = std::pair<std::pair<int, int>, std::pair<int, int>>;

std::set<Stroke> Strokes(const RecordingView& v) {
  std::set<Stroke> out;
  for (const SegmentView& s : v.segments)
    out.insert({{s.a.x(), s.a.y()}, {s.b.x(), s.b.y()}});
  return out;
}

}  // namespace

// mm x 56.7 / 15, rounded halves to even: the offsets the drawings use.
TEST(Toolkit, MillimetresToDeviceUnits) {
  struct Row {
    double mm;
    int units;
  };
  const Row rows[] = {{0.5, 2}, {1, 4}, {2, 8}, {3, 11}, {5, 19}, {10, 38}, {15, 57}, {0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mm);
    EXPECT_EQ(MmToDevice(r.mm), r.units);
  }
  // 105 x 56.7 / 15 = 396.9 and 65 x 56.7 / 15 = 245.7.
  EXPECT_EQ(CanvasSize(105, 65), QSize(397, 246));
}

// Barb ends by hand with a = 8: 8 sin 15° = 2.07 -> 2, 8 cos 15° = 7.73 -> 8.
TEST(Toolkit, ArrowBarbsRunBackAlongTheLine) {
  struct Row {
    const char* name;
    QPoint from, to;
    std::set<Stroke> strokes;
  };
  const Row rows[] = {
      {"vertical, top to bottom",
       {10, 10},
       {10, 50},
       {{{10, 10}, {10, 50}},
        {{10, 10}, {12, 18}},
        {{10, 10}, {8, 18}},
        {{10, 50}, {12, 42}},
        {{10, 50}, {8, 42}}}},
      {"horizontal, left to right",
       {10, 10},
       {50, 10},
       {{{10, 10}, {50, 10}},
        {{10, 10}, {18, 12}},
        {{10, 10}, {18, 8}},
        {{50, 10}, {42, 12}},
        {{50, 10}, {42, 8}}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto s = CreateRecordingSurface(100, 100);
    DrawArrowLine(*s, r.from.x(), r.from.y(), r.to.x(), r.to.y(), true, true);
    EXPECT_EQ(Strokes(View(s->Finish())), r.strokes);
  }

  auto one = CreateRecordingSurface(100, 100);
  DrawArrowLine(*one, 10, 10, 10, 50, false, true);
  EXPECT_EQ(View(one->Finish()).segments.size(), 3u);
}

TEST(Toolkit, SlopedArrowIsTheSameDrawnEitherWay) {
  auto forward = CreateRecordingSurface(100, 100);
  DrawArrowLine(*forward, 10, 60, 70, 20, true, true);
  auto backward = CreateRecordingSurface(100, 100);
  DrawArrowLine(*backward, 70, 20, 10, 60, true, true);
  std::set<Stroke> a = Strokes(View(forward->Finish()));
  std::set<Stroke> b = Strokes(View(backward->Finish()));
  // The main line runs the other way; the four barbs must match.
  a.erase({{10, 60}, {70, 20}});
  b.erase({{70, 20}, {10, 60}});
  EXPECT_EQ(a.size(), 4u);
  EXPECT_EQ(a, b);
  // Each barb is 8 units long and lies toward the other end of the line.
  for (const Stroke& st : a) {
    const double dx = st.second.first - st.first.first, dy = st.second.second - st.first.second;
    EXPECT_NEAR(std::hypot(dx, dy), 8, 0.8);
    const bool atStart = st.first == std::make_pair(10, 60);
    EXPECT_EQ(dx > 0, atStart);
  }
}

// -round(round(round(10 x pt) x 96 / 72) / 10): 9 pt 120 -> -12; 8 pt
// 106.7 -> 107 -> -11; 10.5 pt 140 -> -14.
TEST(Toolkit, LabelFontRecordAndTextColour) {
  struct Row {
    double pt;
    int height;
  };
  const Row rows[] = {{9, -12}, {8, -11}, {10.5, -14}, {12, -16}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pt);
    auto s = CreateRecordingSurface(10, 10);
    const GdiHandle f = CreateLabelFont(*s, QStringLiteral("ＭＳ Ｐゴシック"), r.pt, true, false, true,
                                        90, qRgb(50, 50, 50));
    const LogFont lf = s->FontOf(f);
    EXPECT_EQ(lf.height, r.height);
    EXPECT_EQ(lf.width, 0);
    EXPECT_EQ(lf.escapement, 900);
    EXPECT_EQ(lf.orientation, 0);
    EXPECT_EQ(lf.weight, 700);
    EXPECT_TRUE(lf.underline);
    EXPECT_FALSE(lf.italic);
    EXPECT_EQ(lf.quality, 2);
    EXPECT_EQ(lf.face, QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(s->TextColor(), qRgb(50, 50, 50));
    EXPECT_EQ(s->SelectedFont(), kStockSystemFont);  // created, not selected
  }
}

TEST(Toolkit, PenStylesWidthsAndDeviceDpi) {
  struct Row {
    int style;
    LinePenStyle expected;
  };
  const Row rows[] = {{1, LinePenStyle::Solid},     {2, LinePenStyle::Dash},
                      {3, LinePenStyle::Dot},       {4, LinePenStyle::DashDot},
                      {5, LinePenStyle::DashDotDot}, {0, LinePenStyle::Null},
                      {6, LinePenStyle::Null}};
  auto s = CreateRecordingSurface(10, 10);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.style);
    CreateStylePen(*s, r.style, 1, qRgb(1, 2, 3));
    const auto& op = std::get<rec::CreatePen>(s->recording().ops.back());
    EXPECT_EQ(op.pen.style, r.expected);
    EXPECT_EQ(op.pen.color, qRgb(1, 2, 3));
  }
  CreateStylePen(*s, 1, 2.5, 0);  // halves to even
  EXPECT_EQ(std::get<rec::CreatePen>(s->recording().ops.back()).pen.width, 2);
  CreateStylePen(*s, 1, 1.5, 0);
  EXPECT_EQ(std::get<rec::CreatePen>(s->recording().ops.back()).pen.width, 2);
  EXPECT_EQ(GetDeviceDpi(*s, 0), 96);
  EXPECT_EQ(GetDeviceDpi(*s, 1), 96);
  EXPECT_EQ(GetDeviceDpi(*s, 2), 0);
}

// With u(0.5) = 2, u(1) = 4, u(2) = 8, u(3) = 11, u(5) = 19.
TEST(Toolkit, WaterMarkIsATriangleOverTwoBars) {
  auto s = CreateRecordingSurface(200, 100);
  DrawWaterMark(*s, 100, 50);
  const RecordingView v = View(s->Finish());
  const std::set<Stroke> expected = {{{100, 50}, {96, 42}},
                                     {{100, 50}, {104, 42}},
                                     {{96, 42}, {104, 42}},
                                     {{81, 52}, {119, 52}},
                                     {{89, 54}, {111, 54}}};
  EXPECT_EQ(Strokes(v), expected);
  for (const SegmentView& seg : v.segments) EXPECT_TRUE(seg.defaultPen);
}

TEST(Toolkit, LabelTexts) {
  EXPECT_EQ(LengthLabel(QStringLiteral("B"), 1.5, true), QStringLiteral("B=1.500m"));
  EXPECT_EQ(LengthLabel(QStringLiteral("B"), 1.5, false), QStringLiteral("B"));
  EXPECT_EQ(AngleLabel(QStringLiteral("θ"), 0.5, true), QStringLiteral("θ=0.500(rad)"));
  EXPECT_EQ(SlopeLabel(QStringLiteral("m"), 1.25, true), QStringLiteral("1:1.25"));
  EXPECT_EQ(SlopeLabel(QStringLiteral("m"), 0.5, true), QStringLiteral("1:0.5"));
  EXPECT_EQ(SlopeLabel(QStringLiteral("m1"), 0.5, false), QStringLiteral("1:m1"));
  EXPECT_EQ(RoughnessLabel(QStringLiteral("n"), 0.015, true), QStringLiteral("n=0.015"));
}

// Coordinates a user can push out of range are clamped before they become
// integers; non-finite values give 0 (callers leave such elements out).
TEST(Toolkit, DeviceCoordinatesAreClampedBeforeConversion) {
  struct Row {
    double v;
    int expected;
  };
  const Row rows[] = {{2.5, 2},
                      {3.5, 4},
                      {-2.5, -2},
                      {1e9 * 283, kDeviceLimit},
                      {-1e39, -kDeviceLimit},
                      {std::numeric_limits<double>::infinity(), 0},
                      {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.v);
    EXPECT_EQ(RoundDevice(r.v), r.expected);
  }
  EXPECT_EQ(MmToDevice(1e300), kDeviceLimit);

  // Elements with a coordinate that is not finite are left out.
  auto s = CreateRecordingSurface(100, 100);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  DrawLine(*s, QPointF(nan, 1), QPointF(2, 3));
  DrawArrowLine(*s, QPointF(1, 1), QPointF(2, nan), true, true);
  DrawArcAround(*s, QPointF(50, 50), nan, QPointF(1, 1), QPointF(2, 2));
  DrawLabel(*s, StandardDrawingStyle().DimFont, 0, 0, QPointF(nan, 0), QStringLiteral("x"));
  EXPECT_TRUE(s->Finish().ops.empty());
}
