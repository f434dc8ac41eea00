#include "drawing/section_image.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "drawing/drawing_fixture.h"
#include "platform/alerts.h"

namespace {

class SectionImageTest : public DrawingTest {
 protected:
  void SetUp() override {
    Set("utxtO_H", "1.2");
    Set("utxtO_Ma_1", "0.5");
    Set("utxtO_Ba", "1.5");
    Set("utxtO_Na_1", "0.015");
  }
};

const QRgb kWater = qRgb(227, 239, 255);

}  // namespace

TEST_F(SectionImageTest, FrameOnlyInReportMode) {
  const RecordingView report = ViewOf(DrawMode::Report);
  ASSERT_EQ(report.rectangles.size(), 1u);
  EXPECT_EQ(report.rectangles[0], QRect(QPoint(0, 0), QPoint(397 - 2, 246 - 1)));
  EXPECT_EQ(report.rectanglePens[0].width, 1);
  EXPECT_EQ(report.rectanglePens[0].color, qRgb(0, 0, 0));
  EXPECT_TRUE(ViewOf(DrawMode::Sketch).rectangles.empty());
  EXPECT_TRUE(ViewOf(DrawMode::Result).rectangles.empty());
}

TEST_F(SectionImageTest, ReportIsBlackAndWhiteWithWaterMarkByDefault) {
  const RecordingView bw = ViewOf(DrawMode::Report);  // "ImageColor" defaults to "0"
  EXPECT_EQ(bw.brushesCreated, 0);
  EXPECT_TRUE(bw.polygons.empty());
  // The mark's triangle: two slanted strokes meeting at the tip on the surface.
  const std::vector<SegmentView> surface = bw.SegmentsWithPenWidth(1);
  ASSERT_FALSE(surface.empty());
  const int yw = surface.back().a.y();
  int strokesFromTip = 0;
  for (const SegmentView& s : bw.segments)
    if (s.defaultPen && s.a.y() == yw && s.b.y() == yw - MmToDevice(2)) ++strokesFromTip;
  EXPECT_EQ(strokesFromTip, 2);

  SetPrint("ImageColor", "1");
  const RecordingView colour = ViewOf(DrawMode::Report);
  ASSERT_EQ(colour.polygons.size(), 1u);
  EXPECT_FALSE(colour.polygons[0].hollow);
  EXPECT_EQ(colour.polygons[0].brush.color, kWater);

  // The result panel always fills, whatever the print settings say.
  SetPrint("ImageColor", "0");
  EXPECT_EQ(ViewOf(DrawMode::Result).polygons.size(), 1u);
}

TEST_F(SectionImageTest, EveryObjectIsReleasedAndDeselected) {
  Check("chkO_Hanti");
  Set("utxtO_Ma_1", "0");
  Set("utxtO_Hh", "0.2");
  Set("utxtO_Hw", "0.2");
  for (DrawMode mode : {DrawMode::Sketch, DrawMode::Result, DrawMode::Report}) {
    SCOPED_TRACE(int(mode));
    const RecordingView v = ViewOf(mode);
    EXPECT_GT(v.created, 10);
    EXPECT_EQ(v.created, v.deleted);
    EXPECT_TRUE(v.endsWithStockObjects);
  }
}

// Every section type has its drawing; an unknown one is a development
// error and leaves only the frame.
TEST_F(SectionImageTest, EachSectionTypeDrawsAndUnknownOnesAreDevelopmentErrors) {
  QStringList boxes;
  const ErrorBoxHandler previous = SetErrorBoxHandler([&](const QString& t) { boxes << t; });
  for (int type : {1, 2, 3}) {
    SCOPED_TRACE(type);
    const RecordingView v = ViewOf(DrawMode::Sketch, type);
    EXPECT_EQ(v.created, v.deleted);
    EXPECT_TRUE(v.endsWithStockObjects);
    EXPECT_FALSE(v.labels.empty());
  }
  Check("chkO_Hukudanmen");
  EXPECT_EQ(ViewOf(DrawMode::Sketch, 0).Texts().count(QStringLiteral("Sh")), 1);
  EXPECT_TRUE(boxes.isEmpty());

  const RecordingView v = ViewOf(DrawMode::Report, 4);
  EXPECT_EQ(boxes, QStringList{QStringLiteral("Err:開発エラー")});
  EXPECT_EQ(v.rectangles.size(), 1u);  // the frame, nothing else
  EXPECT_TRUE(v.segments.empty() && v.labels.empty());
  SetErrorBoxHandler(previous);
}

TEST_F(SectionImageTest, PlayedIntoAPageAtItsPositionInMillimetres) {
  auto page = CreateRecordingSurface(794, 1123);
  const DrawingSources sources{0, panel, results, settings, calc};
  DrawSectionImage(*page, 10, 20, 105, 65, DrawMode::Report, sources);
  const RecordingView v = View(page->Finish());
  ASSERT_EQ(v.rectangles.size(), 1u);
  // 10 mm -> 38 units, 20 mm -> 76 units, each converted by itself.
  EXPECT_EQ(v.rectangles[0], QRect(QPoint(38, 76), QPoint(38 + 395, 76 + 245)));
  EXPECT_EQ(v.created, v.deleted);
}
