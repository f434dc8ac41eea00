// The window after a run of keystrokes in a discharge box looks exactly as
// a window opened afresh on the final inputs: whatever the result panel and
// the message strips keep between repaints must follow every edit, every
// change of width and every change between a result and an error.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

#include "platform/settings_store.h"
#include "platform/user_prompts.h"
#include "runs/field_table.h"
#include "ui/frm_main.h"
#include "ui/input_panels.h"
#include "ui/survey_table.h"
#include "ui/u_textbox.h"
#include "window_fixture.h"

namespace {

struct Inputs {
  SectionType section;
  const char* discharge;
  std::vector<std::pair<const char*, const char*>> texts;
  std::vector<std::pair<const char*, int>> options;
  std::vector<const char*> checks;
  // The points of a surveyed section: station, elevation, roughness.
  QList<QStringList> points = {};
};

// A step of the user's: keys typed at the end of the discharge box (a
// backspace as '\b'), the window's width or height changed to this many
// pixels, or the input panels or the points table scrolled to this many
// pixels (rows for the table) from their top.
struct Step {
  const char* keys = "";
  int width = 0;
  int height = 0;
  int scroll = -1;
  int tableScroll = -1;
};

struct Case {
  const char* name;
  Inputs inputs;
  std::vector<Step> steps;
};

PanelModel ModelOf(const Inputs& in, const QString& discharge) {
  PanelModel model = InitialPanelModel(in.section);
  for (const auto& [name, text] : in.texts) model.texts.insert(QLatin1String(name), QString::fromLatin1(text));
  model.texts.insert(QLatin1String(in.discharge), discharge);
  for (const auto& [name, index] : in.options) {
    if (QLatin1String(name).startsWith(QLatin1String("opt"))) model.options.insert(QLatin1String(name), index);
    else model.lists.insert(QLatin1String(name), index);
  }
  for (const char* name : in.checks) model.checks.insert(QLatin1String(name), true);
  if (!in.points.isEmpty()) model.tables.insert(kSurveyPointsTable, in.points);
  return model;
}

class Window {
 public:
  Window(const Inputs& in, const QString& discharge, QSize size = {}) : window_(store_, &prompts_) {
    if (size.isValid()) window_.resize(size);
    window_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
    window_.ApplyPanelModel(in.section, ModelOf(in, discharge));
    QAction* automatic = window_.findChild<QAction*>(QStringLiteral("mnuRun_Auto"));
    if (!automatic->isChecked()) automatic->trigger();
    window_.RunCalc(false);
    editor_ = window_.Panels().Box(QLatin1String(in.discharge))->Editor();
    editor_->setFocus(Qt::OtherFocusReason);
    editor_->end(false);
  }

  void Do(const Step& step) {
    if (step.width != 0 || step.height != 0) {
      window_.resize(step.width != 0 ? step.width : window_.width(), step.height != 0 ? step.height : window_.height());
      QApplication::processEvents();
    }
    if (step.scroll >= 0) ScrollInputs(step.scroll);
    if (step.tableScroll >= 0) ScrollTable(step.tableScroll);
    for (const char* key = step.keys; *key; ++key) {
      if (*key == '\b') QTest::keyClick(editor_, Qt::Key_Backspace);
      else QTest::keyClick(editor_, *key);
    }
  }

  void ScrollInputs(int pixels) { window_.Panels().verticalScrollBar()->setValue(pixels); }
  int InputsScroll() const { return window_.Panels().verticalScrollBar()->value(); }
  void ScrollTable(int rows) {
    // The table sets its scroll range once it has laid its rows out.
    QApplication::processEvents();
    window_.Panels().SurveyPoints()->verticalScrollBar()->setValue(rows);
  }
  int TableScroll() const { return window_.Panels().SurveyPoints()->verticalScrollBar()->value(); }
  QString Discharge() const { return editor_->text(); }
  frmMain& Main() { return window_; }

  // Only the active window shows the caret in its box.
  QImage Pixels() {
    window_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
    QApplication::processEvents();
    QImage image(window_.size() * window_.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(window_.devicePixelRatio());
    window_.render(&image);
    return image;
  }

 private:
  MemorySettingsStore store_;
  ScriptedPrompts prompts_;
  frmMain window_;
  QLineEdit* editor_ = nullptr;
};

const Inputs kCompound{SectionType::Open, "utxtO_Q",
                       {{"utxtO_I", "1000"}, {"utxtO_Na_1", "0.015"}, {"utxtO_Ma_1", "0"}, {"utxtO_Ba", "2"},
                        {"utxtO_Hw", "0.2"}, {"utxtO_Hh", "0.2"}, {"utxtO_Sh", "1.2"}, {"utxtO_Nb1", "0.03"},
                        {"utxtO_Nb2", "0.03"}, {"utxtO_Mb", "1.5"}, {"utxtO_Bb", "1.5"}},
                       {{"optO_CalcType", 1}},
                       {"chkO_Hanti", "chkO_Hukudanmen", "chkO_Fb", "chkO_Genkai"}};
const Inputs kPipe{SectionType::Pipe, "utxtP_Q",
                   {{"utxtP_I", "500"}, {"utxtP_N", "0.013"}},
                   {{"optP_CalcType", 0}, {"cboP_H", 1}},
                   {"chkP_Genkai"}};
const Inputs kHood{SectionType::Hood, "utxtH_Q",
                   {{"utxtH_I", "300"}, {"utxtH_N1", "0.015"}, {"utxtH_N2", "0.015"}, {"utxtH_N3", "0.045"},
                    {"utxtH_R1", "0.9"}, {"utxtH_BH", "1.6"}, {"utxtH_Y", "2.2"}, {"utxtH_B", "1.4"},
                    {"utxtH_K", "2"}},
                   {{"optH_CalcType", 1}},
                   {"chkH_Genkai"}};
const Inputs kHorseshoe{SectionType::Horseshoe, "utxtB_Q",
                        {{"utxtB_I", "1000"}, {"utxtB_N1", "0.013"}, {"utxtB_N2", "0.013"}, {"utxtB_N3", "0.013"},
                         {"utxtB_R1", "1"}, {"utxtB_K", "2"}},
                        {{"optB_CalcType", 1}},
                        {"chkB_Genkai"}};
const Inputs kEgg{SectionType::Egg, "utxtT_Q",
                  {{"utxtT_I", "500"}, {"utxtT_N", "0.013"}},
                  {{"optT_CalcType", 0}, {"cboT_H", 1}},
                  {"chkT_Genkai"}};
const Inputs kBox{SectionType::ClosedBox, "utxtK_Q",
                  {{"utxtK_I", "500"}, {"utxtK_N1", "0.015"}, {"utxtK_N2", "0.015"}, {"utxtK_N3", "0.015"},
                   {"utxtK_B", "2"}, {"utxtK_Y", "2"}, {"utxtK_Hw", "0.2"}, {"utxtK_Hh", "0.2"}},
                  {{"optK_CalcType", 1}},
                  {"chkK_Genkai"}};
const Inputs kSurveyed{SectionType::Surveyed, "utxtS_Q",
                       {{"utxtS_I", "1000"}},
                       {{"optS_CalcType", 1}},
                       {"chkS_Genkai"},
                       {{"0", "10", "0.04"}, {"4", "8.5", "0.04"}, {"8", "8.2", "0.03"}, {"10", "6.1", "0.03"},
                        {"14", "5.8", "0.03"}, {"17", "6.4", "0.04"}, {"20", "8.4", "0.04"}, {"24", "10", "0.04"}}};

// A river bed surveyed at more points than the table shows at once.
QList<QStringList> ManyPoints() {
  QList<QStringList> points;
  for (int i = 0; i < 30; ++i) {
    const double bed = 4.0 + 0.02 * (i - 15) * (i - 15) + 0.1 * (i % 3);
    points.append({QString::number(2 * i), QString::number(bed, 'f', 2), i < 8 || i > 22 ? "0.04" : "0.03"});
  }
  return points;
}
const Inputs kRiver{SectionType::Surveyed, "utxtS_Q", {{"utxtS_I", "1000"}}, {{"optS_CalcType", 1}}, {}, ManyPoints()};

// Each case starts from a discharge of "6" (a result) and ends where its
// steps leave the box; a new width makes the message strips cut their rows
// anew, also when nothing is typed after it; a new height gives the drawing
// a new size with the same result; the empty box and the lone point turn
// the result into an error and back.
const std::vector<Case> kCases = {
    {"compound typed", kCompound, {{"5"}, {"\b"}, {".2"}, {"\b5"}}},
    {"compound narrowed and widened", kCompound, {{"5"}, {"", 700}, {"\b"}, {"", 1000}, {".5"}}},
    {"compound error and back", kCompound, {{"\b"}, {"."}, {"\b7"}}},
    {"pipe typed", kPipe, {{"\b0.5"}, {"5"}, {"\b"}, {"", 760}, {"1"}}},
    {"pipe widened after typing", kPipe, {{"", 700}, {"5"}, {"", 1100}}},
    {"hood typed", kHood, {{"\b3"}, {"5"}, {"", 720}, {"\b"}}},
    {"hood narrowed after typing", kHood, {{"\b3"}, {"", 680}}},
    {"hood taller and shorter", kHood, {{"\b3"}, {"", 0, 760}, {"", 0, 560}}},
    {"horseshoe typed", kHorseshoe, {{"\b3"}, {"\b"}, {"2"}, {"", 740}, {".4"}}},
    {"egg typed", kEgg, {{"\b1.5"}, {"5"}, {"", 720}, {"\b"}}},
    {"closed box typed", kBox, {{"\b3"}, {"5"}, {"", 720}, {"\b"}}},
    {"closed box taller after an error", kBox, {{"\b"}, {"", 0, 760}, {"3"}}},
    {"surveyed typed", kSurveyed, {{"5"}, {"\b"}, {"", 0, 740}, {"\b9"}}},
    // The scroll bars of a short window: the result area's comes and goes,
    // both change their range, and the input panels' moves.
    {"compound shorter, scrolled and taller", kCompound,
     {{"5", 0, 480}, {"", 0, 0, 80}, {"\b"}, {"", 0, 0, 20}, {"", 0, 620}, {"2"}}},
    {"surveyed shorter and scrolled", kSurveyed, {{"", 0, 460}, {"", 0, 0, 120}, {"5"}, {"", 0, 520}}},
    {"river's table scrolled", kRiver, {{"5"}, {"", 0, 0, -1, 12}, {"\b"}, {"", 0, 0, -1, 4}}},
};

TEST(FrmMainRepaintTest, WindowAfterEditsMatchesAFreshWindow) {
  // A caret that blinks would differ between the two windows by when it
  // was last painted.
  QApplication::setCursorFlashTime(0);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Window edited(c.inputs, QStringLiteral("6"));
    // Paint once before the edits, so that whatever is kept is kept from
    // the first inputs.
    edited.Pixels();
    for (const Step& step : c.steps) {
      edited.Do(step);
      edited.Pixels();
    }
    Window fresh(c.inputs, edited.Discharge(), edited.Main().size());
    fresh.ScrollInputs(edited.InputsScroll());
    fresh.ScrollTable(edited.TableScroll());
    ASSERT_EQ(fresh.Main().size(), edited.Main().size());
    EXPECT_EQ(fresh.Main().ResultsShown(), edited.Main().ResultsShown());
    EXPECT_EQ(DifferingPixels(edited.Pixels(), fresh.Pixels()), 0) << "discharge " << edited.Discharge().toStdString();
  }
}

}  // namespace
