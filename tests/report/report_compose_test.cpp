#include "drawing/recording_view.h"
#include "drawing/toolkit.h"
#include "report/report_composer.h"
#include "report_fixture.h"

TEST_F(ReportRunTest, OnePageWithTitleDrawingFrameAndTheRuleAtItsBottomEdge) {
  ASSERT_TRUE(Run(kReadmeDepth));
  std::vector<int> progress;
  ReportSources sources = Sources();
  sources.progress = [&](int p) { progress.push_back(p); };
  const auto pages = ComposeReport(sources, 0, "水路 Pa1^2");
  ASSERT_TRUE(pages);
  ASSERT_EQ(pages->size(), 1u);
  const RecordingView v = View(pages->front());
  ASSERT_NE(v.Label("計算書タイトル：水路 Pa1^2"), nullptr);
  EXPECT_EQ(v.Label("計算書タイトル：水路 Pa1^2")->p, QPoint(0, 0));
  // The frame of the drawing: 105 x 65 mm at (103, 15) mm.
  ASSERT_FALSE(v.rectangles.empty());
  EXPECT_EQ(v.rectangles.front().topLeft(), QPoint(MmToDevice(103), MmToDevice(15)));
  EXPECT_EQ(ReportDrawingHeightMm(73), 65);
  EXPECT_EQ(ReportDrawingHeightMm(60), 79);
  // The dotted rule closing the input block lies on the frame's bottom edge.
  bool ruleAt80 = false;
  for (const SegmentView& s : v.segments)
    if (!s.defaultPen && s.pen.style == LinePenStyle::Dot && s.a == QPoint(0, MmToDevice(80)) && s.b.x() == 794)
      ruleAt80 = true;
  EXPECT_TRUE(ruleAt80);
  EXPECT_EQ(progress, (std::vector<int>{1, 2, 5}));
}

TEST_F(ReportRunTest, ConduitTypesWithoutABodyFailWithTheAbandonMessage) {
  ASSERT_TRUE(Run(kReadmeDepth));
  ErrorBoxLog errors;
  EXPECT_FALSE(ComposeReport(Sources(), 1, "t"));
  ASSERT_FALSE(errors.shown.isEmpty());
  EXPECT_EQ(errors.shown.back(), kReportFailedMessage);
}
