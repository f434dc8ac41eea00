// The scroll bars and the toolbar that keep their painted look show exactly
// what Qt's own show, in every state a user can put them in: at rest, with
// the pointer over a part, pressed, dragged, released, and after the program
// changed their range or value.

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMainWindow>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

#include "ui/frm_main_widgets.h"
#include "window_fixture.h"

namespace {

// The centre of a part of a bar (its handle, an arrow, the page below the
// handle), as the style places it.
QPoint PartCentre(const QScrollBar& bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = bar.orientation();
  option.minimum = bar.minimum();
  option.maximum = bar.maximum();
  option.sliderPosition = bar.sliderPosition();
  option.sliderValue = bar.value();
  option.singleStep = bar.singleStep();
  option.pageStep = bar.pageStep();
  return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar).center();
}

struct BarStep {
  const char* name;
  std::function<void(QScrollBar&)> act;
};

// A user's steps with a bar, each a state the bar is painted in.
std::vector<BarStep> BarSteps() {
  const auto over = [](QStyle::SubControl part) {
    return [part](QScrollBar& bar) { QTest::mouseMove(&bar, PartCentre(bar, part)); };
  };
  const auto press = [](QStyle::SubControl part) {
    return [part](QScrollBar& bar) { QTest::mousePress(&bar, Qt::LeftButton, {}, PartCentre(bar, part)); };
  };
  const auto release = [](QStyle::SubControl part) {
    return [part](QScrollBar& bar) { QTest::mouseRelease(&bar, Qt::LeftButton, {}, PartCentre(bar, part)); };
  };
  return {
      {"at rest", [](QScrollBar&) {}},
      {"pointer over the handle", over(QStyle::SC_ScrollBarSlider)},
      {"handle pressed", press(QStyle::SC_ScrollBarSlider)},
      {"handle dragged",
       [](QScrollBar& bar) { QTest::mouseMove(&bar, PartCentre(bar, QStyle::SC_ScrollBarSlider) + QPoint(0, 30)); }},
      {"handle released", release(QStyle::SC_ScrollBarSlider)},
      {"pointer over the down arrow", over(QStyle::SC_ScrollBarAddLine)},
      {"down arrow pressed", press(QStyle::SC_ScrollBarAddLine)},
      {"down arrow released", release(QStyle::SC_ScrollBarAddLine)},
      {"pointer gone", [](QScrollBar& bar) { QTest::mouseMove(bar.window(), QPoint(150, 120)); }},
      {"value set", [](QScrollBar& bar) { bar.setValue(70); }},
      {"range grown", [](QScrollBar& bar) { bar.setRange(0, 400); }},
      {"page grown", [](QScrollBar& bar) { bar.setPageStep(200); }},
      {"disabled", [](QScrollBar& bar) { bar.setEnabled(false); }},
  };
}

// The bar's pixels after each step, in a window of its own.
std::vector<QImage> PixelsThroughSteps(QScrollBar* bar) {
  QWidget host;
  auto* layout = new QHBoxLayout(&host);
  bar->setRange(0, 100);
  bar->setPageStep(20);
  bar->setFixedSize(18, 220);
  layout->addWidget(bar);
  layout->addStretch(1);
  host.resize(200, 240);
  host.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
  std::vector<QImage> pixels;
  for (const BarStep& step : BarSteps()) {
    step.act(*bar);
    QApplication::processEvents();
    pixels.push_back(bar->grab().toImage());
  }
  return pixels;
}

TEST(KeptLooksTest, ScrollBarLooksAsAPlainOneInEveryState) {
  const std::vector<QImage> plain = PixelsThroughSteps(new QScrollBar(Qt::Vertical));
  const std::vector<QImage> still = PixelsThroughSteps(new StillScrollBar(Qt::Vertical));
  const std::vector<BarStep> steps = BarSteps();
  ASSERT_EQ(plain.size(), steps.size());
  ASSERT_EQ(still.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i].name);
    EXPECT_EQ(DifferingPixels(plain[i], still[i]), 0);
  }
  // The steps show the bar in different states, or the comparison proves
  // little.
  EXPECT_NE(DifferingPixels(plain[0], plain[2]), 0);
  EXPECT_NE(DifferingPixels(plain[0], plain[9]), 0);
}

TEST(KeptLooksTest, ToolBarLooksAsAPlainOne) {
  // The window's toolbar: docked at the top of a main window, where the
  // style gives it its bevel.
  const auto pixels = [](QToolBar* bar) {
    QMainWindow window;
    bar->setMovable(false);
    for (const char* text : {"A", "B", "C"}) bar->addAction(QString::fromLatin1(text));
    window.addToolBar(bar);
    window.resize(320, 120);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage docked = bar->grab().toImage();
    window.resize(260, 120);
    QApplication::processEvents();
    return std::pair{docked, bar->grab().toImage()};
  };
  const auto [plainWide, plainNarrow] = pixels(new QToolBar);
  const auto [stillWide, stillNarrow] = pixels(new StillToolBar(QStringLiteral("bar")));
  EXPECT_EQ(DifferingPixels(plainWide, stillWide), 0);
  EXPECT_EQ(DifferingPixels(plainNarrow, stillNarrow), 0);
}

}  // namespace
