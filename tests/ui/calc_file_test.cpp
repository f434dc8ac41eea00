#include "ui/calc_file_commands.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <sys/stat.h>
#include <variant>

#include "formats/calc_file.h"
#include "platform/file_size_limit.h"
#include "ui/frm_main_widgets.h"
#include "ui/input_hints.h"
#include "ui/survey_table.h"
#include "window_fixture.h"

namespace {

// A control and the value the user gives it: a box's text, a slope box's
// unit (name ending in ".Subtext_Right"), an option's or list item's index,
// a check box's state.
struct Input {
  const char* control;
  std::variant<const char*, int, bool> value;
};

void ExpectSamePanel(const PanelModel& a, const PanelModel& b) {
  for (auto it = a.texts.cbegin(); it != a.texts.cend(); ++it)
    EXPECT_EQ(it.value(), b.texts.value(it.key())) << it.key().toStdString();
  EXPECT_EQ(a.texts, b.texts);
  EXPECT_EQ(a.rightSubtexts, b.rightSubtexts);
  EXPECT_EQ(a.options, b.options);
  EXPECT_EQ(a.checks, b.checks);
  EXPECT_EQ(a.lists, b.lists);
  EXPECT_EQ(a.listTexts, b.listTexts);
  EXPECT_EQ(a.enabled, b.enabled);
  EXPECT_EQ(a.tables, b.tables);
}

// What a run shows: the result lines, the three strips and the result store.
struct Shown {
  QStringList lines;
  QStringList errors, tips, info;
  QMap<QString, ResultValue> store;
  bool operator==(const Shown&) const = default;
};

// The window with every question answered by the test: the answers are set
// before a command, the questions asked are collected.
class CalcFileTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }

  frmMain& Start() {
    window = std::make_unique<frmMain>(store, &prompts);
    return Show();
  }
  CalcFileCommands& Files() const { return window->Files(); }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

  void Set(const Input& input) {
    const QString name = QString::fromUtf8(input.control);
    if (name == kSurveyPointsTable) {
      window->Panels().SurveyPoints()->PasteBlock(QString::fromUtf8(std::get<const char*>(input.value)));
    } else if (name.endsWith(u".Subtext_Right")) {
      u_TextBox* box = window->Panels().Box(name.section(u'.', 0, 0));
      if (box->Subtext_Right() != QString::fromUtf8(std::get<const char*>(input.value))) box->Button()->click();
    } else if (const char* const* text = std::get_if<const char*>(&input.value)) {
      window->Panels().Box(name)->SetText(QString::fromUtf8(*text));
    } else if (const bool* on = std::get_if<bool>(&input.value)) {
      window->Panels().Check(name)->setChecked(*on);
    } else if (QButtonGroup* group = window->Panels().OptionGroup(name)) {
      group->button(std::get<int>(input.value))->click();
    } else {
      window->Panels().List(name)->setCurrentIndex(std::get<int>(input.value));
    }
  }
  void Fill(SectionType section, const std::vector<Input>& inputs) {
    window->ShapeList()->setCurrentIndex(static_cast<int>(section));
    for (const Input& input : inputs) Set(input);
  }

  Shown WhatIsShown() const {
    Shown shown;
    for (const ResultLine& line : window->AnswerPanel()->Lines())
      shown.lines << line.label + u'|' + line.value + u'|' + line.regime;
    shown.errors = window->ErrorStrip()->Lines();
    shown.tips = window->TipStrip()->Lines();
    shown.info = window->InfoStrip()->Lines();
    if (window->ResultsShown() && window->Results()) shown.store = ResultStoreOf(*window->Results()).Values();
    return shown;
  }

  // Saves under a new name through the save dialog.
  void SaveAs(const QString& path) {
    saveName = path;
    ASSERT_TRUE(Files().SaveAs());
  }

  QTemporaryDir dir;
  SaveChangesAnswer& saveAnswer = prompts.saveChanges;
  bool& yes = prompts.yes;
  QString& openName = prompts.openFileName;
  QString& saveName = prompts.saveFileName;
  QStringList& questions = prompts.questions;
};

// One calculation of each section type with settings away from the
// defaults; the inputs are the worked cases of the README.
struct RoundTripRow {
  const char* name;
  SectionType section;
  CalcSettings settings;
  std::vector<Input> inputs;
};

const RoundTripRow kRoundTrips[] = {
    {"open channel, depth, slope in %, freeboard",
     SectionType::Open,
     {8, RoundUp, RoundDown, RoundDown, RoundUp, RoundNearest, 9.81},
     {{"optO_CalcType", 1},
      {"utxtO_Q", "4.605"},
      {"utxtO_I.Subtext_Right", "%"},
      {"utxtO_I", "0.1"},
      {"utxtO_Na_1", "0.015"},
      {"utxtO_Ma_1", "1"},
      {"utxtO_Ba", "2"},
      {"chkO_Fb", true},
      {"cboO_Fb_c", 3},
      {"chkO_Genkai", false}}},
    {"pipe, diameter, Ganguillet-Kutter",
     SectionType::Pipe,
     {13, RoundNearest, RoundUp, RoundNearest, RoundDown, RoundUp, 9.8},
     {{"optP_CalcType", 0},
      {"cboSiki", 1},
      {"cboP_H", 1},
      {"utxtP_Q", "0.5"},
      {"utxtP_I.Subtext_Right", "%"},
      {"utxtP_I", "0.2"},
      {"utxtP_N", "0.013"}}},
    {"hood, discharge",
     SectionType::Hood,
     {4, RoundDown, RoundDown, RoundDown, RoundDown, RoundDown, 9.7},
     {{"optH_CalcType", 0},
      {"utxtH_H", "1"},
      {"utxtH_I", "500"},
      {"utxtH_N1", "0.015"},
      {"utxtH_N2", "0.015"},
      {"utxtH_N3", "0.015"},
      {"utxtH_R1", "0.8"},
      {"utxtH_BH", "1.6"},
      {"utxtH_Y", "2"},
      {"utxtH_B", "1.2"},
      {"utxtH_K", "0"}}},
    {"horseshoe, slope, critical flow",
     SectionType::Horseshoe,
     {10, RoundNearest, RoundNearest, RoundNearest, RoundNearest, RoundNearest, 9.8},
     {{"optB_CalcType", 2},
      {"utxtB_Q", "1.2"},
      {"utxtB_H", "0.8"},
      {"utxtB_N1", "0.013"},
      {"utxtB_N2", "0.013"},
      {"utxtB_N3", "0.013"},
      {"utxtB_R1", "0.6"},
      {"utxtB_K", "2"},
      {"chkB_Genkai", true}}},
    {"egg, width at the depth of maximum discharge",
     SectionType::Egg,
     {6, RoundUp, RoundDown, RoundNearest, RoundUp, RoundNearest, 9.8},
     {{"optT_CalcType", 0},
      {"cboT_H", 1},
      {"utxtT_Q", "0.5"},
      {"utxtT_I.Subtext_Right", "%"},
      {"utxtT_I", "0.2"},
      {"utxtT_N", "0.013"}}},
    {"closed box, slope, haunches, Ganguillet-Kutter",
     SectionType::ClosedBox,
     {8, RoundNearest, RoundNearest, RoundUp, RoundDown, RoundNearest, 9.8},
     {{"optK_CalcType", 2},
      {"cboSiki", 1},
      {"utxtK_Q", "2"},
      {"utxtK_H", "0.9"},
      {"utxtK_N1", "0.013"},
      {"utxtK_N2", "0.014"},
      {"utxtK_N3", "0.015"},
      {"utxtK_B", "1.5"},
      {"utxtK_Y", "1.2"},
      {"utxtK_Hw", "0.2"},
      {"utxtK_Hh", "0.1"},
      {"chkK_Genkai", true}}},
    // The points as typed ("0.030" stays so), an empty row among them and the
    // last point's roughness left out.
    {"surveyed section, water level, banks, Lotter",
     SectionType::Surveyed,
     {7, RoundUp, RoundNearest, RoundDown, RoundNearest, RoundNearest, 9.8},
     {{"optS_CalcType", 1},
      {"utxtS_Q", "12"},
      {"utxtS_I", "800"},
      {"utxtS_LBank", "10"},
      {"utxtS_RBank", "28"},
      {"cboS_Method", 3},
      {"grdS_Points", "測点\t標高\tn\n0\t103\t0.035\n10\t101.2\t0.035\n14\t100.5\t0.030\n\t\t\n"
                      "16\t99.2\t0.030\n20\t99.0\t0.030\n28\t101.0\t0.040\n40\t102.5\n"}}},
};

// The window's outcome against rillo3calc's answer for the same file.
void ExpectSameAsCalculator(const Shown& shown, const QString& path) {
  QProcess calc;
  calc.start(QStringLiteral(RILLO3_CALC_EXE), {path});
  ASSERT_TRUE(calc.waitForFinished(30000));
  EXPECT_EQ(calc.exitCode(), 0) << calc.readAllStandardError().toStdString();
  const QJsonObject answer = QJsonDocument::fromJson(calc.readAllStandardOutput()).object();
  QStringList lines;
  for (const QJsonValue& line : answer["lines"].toArray())
    lines << line["label"].toString() + u'|' + line["value"].toString() + u'|' + line["regime"].toString();
  EXPECT_EQ(lines, shown.lines);
  const QJsonObject store = answer["store"].toObject();
  EXPECT_EQ(store.size(), shown.store.size());
  for (auto it = shown.store.cbegin(); it != shown.store.cend(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    if (const double* v = std::get_if<double>(&it.value())) {
      if (std::isfinite(*v)) EXPECT_EQ(store[it.key()].toDouble(), *v);
      else EXPECT_TRUE(store[it.key()].isNull());
    } else {
      EXPECT_EQ(store[it.key()].toString(), std::get<QString>(it.value()));
    }
  }
}

TEST_F(CalcFileTest, EachSectionComesBackAsSavedAndRunsTheSameInTheCalculator) {
  for (const RoundTripRow& row : kRoundTrips) {
    SCOPED_TRACE(row.name);
    frmMain& w = Start();
    static_cast<CalcSettings&>(w.SettingObject()) = row.settings;
    Fill(row.section, row.inputs);
    w.TitleBox()->SetText(QStringLiteral("第１号　水路"));
    ASSERT_TRUE(w.ResultsShown()) << w.ErrorStrip()->Lines().join(u'\n').toStdString();
    const PanelModel saved = w.BuildPanelModel();
    const Shown shown = WhatIsShown();
    const QString path = Path("calc.rillo3");
    SaveAs(path);

    Files().NewCalculation();
    EXPECT_NE(w.BuildPanelModel().texts, saved.texts);
    EXPECT_FALSE(w.ResultsShown());
    ASSERT_TRUE(Files().OpenFile(path));
    EXPECT_TRUE(questions.isEmpty()) << questions.join(u'\n').toStdString();
    EXPECT_EQ(w.CurrentSection(), row.section);
    ExpectSamePanel(w.BuildPanelModel(), saved);
    EXPECT_EQ(WhatIsShown(), shown);
    EXPECT_FALSE(Files().IsModified());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("calc.rillo3 - Rillo３"));
    ExpectSameAsCalculator(shown, path);
    EXPECT_TRUE(errorBoxes.isEmpty());
  }
}

// The points are inputs of the document as the boxes are: an edit of one
// cell marks a saved calculation changed.
TEST_F(CalcFileTest, AnEditedPointMarksTheSavedCalculationChanged) {
  frmMain& w = Start();
  Fill(SectionType::Surveyed, {{"grdS_Points", "0\t2\t0.03\n1\t0\t0.03\n3\t2\n"}});
  SaveAs(Path("points.rillo3"));
  EXPECT_FALSE(Files().IsModified());
  w.Panels().SurveyPoints()->item(1, 1)->setText(QStringLiteral("0.5"));
  EXPECT_TRUE(Files().IsModified());
  EXPECT_TRUE(w.windowTitle().startsWith(u'*'));
}

// The change mark follows the inputs alone: the answers runs write into
// their target boxes, by hand or automatically after each edit, change no
// file, and typing a box back to its saved text clears the mark again.
TEST_F(CalcFileTest, RunsWritingTheirAnswersLeaveTheChangeMarkToTheInputs) {
  frmMain& w = Start();
  FillOpenChannel();
  SaveAs(Path("run.rillo3"));
  ASSERT_FALSE(Files().IsModified());
  const struct {
    const char* name;
    bool automatic;
    const char* discharge;  // typed before the run; nullptr: nothing typed
    bool modified;
  } rows[] = {
      {"run by hand on the saved inputs", false, nullptr, false},
      {"automatic run after an edit", true, "2.6", true},
      {"automatic run after typing the saved text back", true, "2.5", false},
      {"run by hand after an edit", false, "3", true},
      {"run by hand after typing the saved text back", false, "2.5", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetAutoCalc(row.automatic);
    if (row.discharge) Type("utxtO_Q", row.discharge);
    if (!row.automatic) Action(QStringLiteral("mnuRun_Calc"))->trigger();
    ASSERT_TRUE(w.ResultsShown());
    EXPECT_FALSE(Text("utxtO_H").isEmpty());
    EXPECT_EQ(Files().IsModified(), row.modified);
    EXPECT_EQ(w.windowTitle().startsWith(u'*'), row.modified);
  }
}

// A request written by a script, without the keys of a saved file, opens
// too; the README's worked case gives h = 1.000 m.
TEST_F(CalcFileTest, RequestWrittenByAScriptOpens) {
  const QString path = Path("request.json");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"section": "OPEN", "panel": {"optO_CalcType": 1, "utxtO_Q": "4.605", "utxtO_I": "1000",
      "utxtO_Na_1": "0.015", "utxtO_Ma_1": "1", "utxtO_Ba": "2", "chkO_Genkai": false}})");
  file.close();
  frmMain& w = Start();
  ASSERT_TRUE(Files().OpenFile(path));
  EXPECT_TRUE(w.ResultsShown());
  EXPECT_EQ(Text("utxtO_H"), QStringLiteral("1.000"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("request.json - Rillo３"));
  EXPECT_TRUE(questions.isEmpty());
}

// After 新規作成 and 開く the focus is in the title and the status bar gives
// the title's hint, not that of the box the user was in before.
TEST_F(CalcFileTest, NewAndOpenLeaveNoStaleHint) {
  frmMain& w = Start();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const QString slopeHint = HintStatusText(QStringLiteral("utxtO_I"));
  const QString titleHint = HintStatusText(w.TitleBox()->objectName());
  ASSERT_NE(slopeHint, titleHint);
  SaveAs(Path("a.rillo3"));
  for (const char* command : {"new", "open"}) {
    SCOPED_TRACE(command);
    window->Panels().Box(QStringLiteral("utxtO_I"))->Editor()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(w.StatusText(), slopeHint);
    if (QByteArray(command) == "new") Files().NewCalculation();
    else ASSERT_TRUE(Files().OpenFile(Path("a.rillo3")));
    EXPECT_TRUE(w.TitleBox()->Editor()->hasFocus());
    EXPECT_EQ(w.StatusText(), titleHint);
  }
}

TEST_F(CalcFileTest, OtherSettingsInTheFileAreUsedOnlyWhenTheUserSaysSo) {
  for (const bool useFile : {true, false}) {
    SCOPED_TRACE(useFile ? "file's settings" : "current settings");
    frmMain& w = Start();
    w.SettingObject().CompKeta = 9;
    w.SettingObject().MarumeH = RoundDown;
    FillOpenChannel();
    const Shown withFileSettings = WhatIsShown();
    SaveAs(Path("settings.rillo3"));
    // The window writes its settings to the store when it goes.
    static_cast<CalcSettings&>(w.SettingObject()) = CalcSettings();
    window.reset();

    frmMain& again = Start();
    const CalcSettings current = again.Settings();
    FillOpenChannel();
    const Shown withCurrentSettings = WhatIsShown();
    ASSERT_NE(withCurrentSettings, withFileSettings);  // the rounding of h differs
    saveAnswer = SaveChangesAnswer::Discard;
    yes = useFile;
    questions.clear();
    ASSERT_TRUE(Files().OpenFile(Path("settings.rillo3")));
    ASSERT_EQ(questions.size(), 2);  // the typed inputs, then the settings
    EXPECT_TRUE(questions[1].contains(QStringLiteral("計算精度　ファイル: 9 桁　現在: 6 桁")));
    EXPECT_TRUE(questions[1].contains(QStringLiteral("丸め方法（水深）　ファイル: 切り下げ　現在: 切り上げ")));
    EXPECT_EQ(again.Settings().CompKeta, useFile ? 9 : current.CompKeta);
    EXPECT_EQ(WhatIsShown(), useFile ? withFileSettings : withCurrentSettings);
  }
}

// Each command that drops the inputs, with each answer to the question.
TEST_F(CalcFileTest, UnsavedInputsAreAskedForBeforeCloseOpenAndNew) {
  enum class Command { Close, Open, New };
  struct Row {
    const char* name;
    Command command;
    SaveChangesAnswer answer;
    bool proceeds;
    bool saved;
  } rows[] = {
      {"close, save", Command::Close, SaveChangesAnswer::Save, true, true},
      {"close, discard", Command::Close, SaveChangesAnswer::Discard, true, false},
      {"close, cancel", Command::Close, SaveChangesAnswer::Cancel, false, false},
      {"open, save", Command::Open, SaveChangesAnswer::Save, true, true},
      {"open, discard", Command::Open, SaveChangesAnswer::Discard, true, false},
      {"open, cancel", Command::Open, SaveChangesAnswer::Cancel, false, false},
      {"new, save", Command::New, SaveChangesAnswer::Save, true, true},
      {"new, discard", Command::New, SaveChangesAnswer::Discard, true, false},
      {"new, cancel", Command::New, SaveChangesAnswer::Cancel, false, false},
  };
  // The file the open command opens: the start-up state with a title.
  Start();
  window->TitleBox()->SetText(QStringLiteral("別の計算"));
  SaveAs(Path("other.rillo3"));
  window.reset();

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString unsaved = Path("unsaved.rillo3");
    QFile::remove(unsaved);
    frmMain& w = Start();
    // Unchanged inputs are dropped without a question.
    questions.clear();
    Files().NewCalculation();
    EXPECT_TRUE(questions.isEmpty());

    FillOpenChannel();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("*無題 - Rillo３"));
    const PanelModel typed = w.BuildPanelModel();
    saveAnswer = row.answer;
    saveName = unsaved;
    switch (row.command) {
      case Command::Close: w.close(); break;
      case Command::Open:
        openName = Path("other.rillo3");
        Files().OpenCalculation();
        break;
      case Command::New: Files().NewCalculation(); break;
    }
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], QStringLiteral("「無題」の変更内容を保存しますか？"));
    EXPECT_EQ(QFile::exists(unsaved), row.saved);
    if (row.command == Command::Close) {
      EXPECT_EQ(w.isVisible(), !row.proceeds);
    } else {
      EXPECT_EQ(w.BuildPanelModel().texts == typed.texts, !row.proceeds);
      EXPECT_EQ(w.TitleBox()->Text() == QStringLiteral("別の計算"), row.proceeds && row.command == Command::Open);
    }
    // A closed window keeps what it had; the others hold a file or the start-up state.
    EXPECT_EQ(Files().IsModified(), row.command == Command::Close ? !row.saved : !row.proceeds);
    if (row.saved) {
      CalcRequest written;
      QString reason;
      ASSERT_TRUE(ReadCalcFile(unsaved, written, reason)) << reason.toStdString();
      EXPECT_EQ(written.panel.Text(QStringLiteral("utxtO_Q")), QStringLiteral("2.5"));
    }
  }
}

TEST_F(CalcFileTest, TitleShowsTheFileAndItsChanges) {
  frmMain& w = Start();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Rillo３"));
  w.TitleBox()->SetText(QStringLiteral("用水路"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("*無題 - Rillo３"));
  // The first name offered is the report title's.
  SaveAs(Path("a.rillo3"));
  ASSERT_FALSE(prompts.fileDialogs.isEmpty());
  EXPECT_TRUE(prompts.fileDialogs.last().start.endsWith(QStringLiteral("用水路.rillo3")));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("a.rillo3 - Rillo３"));
  Type("utxtO_Ba", "1.2");
  EXPECT_EQ(w.windowTitle(), QStringLiteral("*a.rillo3 - Rillo３"));
  Type("utxtO_Ba", "");
  EXPECT_EQ(w.windowTitle(), QStringLiteral("a.rillo3 - Rillo３"));
  // A unit toggle on an empty box is a change too.
  Box("utxtO_I")->Button()->click();
  EXPECT_TRUE(Files().IsModified());
  ASSERT_TRUE(Files().Save());
  EXPECT_FALSE(Files().IsModified());
  // Settings belong to the program: changing them changes no file.
  w.SettingObject().CompKeta = 12;
  w.ResetResult(true);
  EXPECT_FALSE(Files().IsModified());

  // A name typed without the extension gets it.
  SaveAs(Path("b"));
  EXPECT_TRUE(QFile::exists(Path("b.rillo3")));
  EXPECT_EQ(Files().FilePath(), Path("b.rillo3"));

  // The file menu starts with the file commands and their usual keys.
  QMenu* menu = w.menuBar()->actions().first()->menu();
  const QList<QAction*> items = menu->actions();
  const struct {
    const char* name;
    QKeySequence key;
  } expected[] = {{"mnuFile_New", QKeySequence(QStringLiteral("Ctrl+N"))},
                  {"mnuFile_Open", QKeySequence(QStringLiteral("Ctrl+O"))},
                  {"mnuFile_Save", QKeySequence(QStringLiteral("Ctrl+S"))},
                  {"mnuFile_SaveAs", QKeySequence(QStringLiteral("Ctrl+Shift+S"))}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(items.at(static_cast<int>(i))->objectName(), QLatin1String(expected[i].name));
    EXPECT_EQ(items.at(static_cast<int>(i))->shortcut(), expected[i].key);
  }
}

TEST_F(CalcFileTest, RecentFilesKeepTheLastFiveNewestFirst) {
  frmMain& w = Start();
  for (int i = 1; i <= 7; ++i) SaveAs(Path(QStringLiteral("f%1.rillo3").arg(i).toUtf8().constData()));
  const QStringList newestFirst = {Path("f7.rillo3"), Path("f6.rillo3"), Path("f5.rillo3"), Path("f4.rillo3"),
                                   Path("f3.rillo3")};
  EXPECT_EQ(Files().RecentFiles(), newestFirst);
  EXPECT_EQ(store.GetSetting(QStringLiteral("RecentFiles"), QStringLiteral("File1")), Path("f7.rillo3"));

  // Opening one moves it to the top once; the menu follows.
  ASSERT_TRUE(Files().OpenFile(Path("f5.rillo3")));
  const QStringList reordered = {Path("f5.rillo3"), Path("f7.rillo3"), Path("f6.rillo3"), Path("f4.rillo3"),
                                 Path("f3.rillo3")};
  EXPECT_EQ(Files().RecentFiles(), reordered);
  auto* first = w.findChild<QAction*>(QStringLiteral("mnuFile_Recent1"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->data().toString(), Path("f5.rillo3"));
  EXPECT_TRUE(first->text().startsWith(QStringLiteral("&1 ")));

  // The list outlives the window; a file that is gone leaves it.
  window.reset();
  Start();
  EXPECT_EQ(Files().RecentFiles(), reordered);
  QFile::remove(Path("f6.rillo3"));
  window->findChild<QAction*>(QStringLiteral("mnuFile_Recent3"))->trigger();
  ASSERT_EQ(errorBoxes.size(), 1);
  EXPECT_FALSE(Files().RecentFiles().contains(Path("f6.rillo3")));
  EXPECT_FALSE(window->findChild<QAction*>(QStringLiteral("mnuFile_Recent5"))->isVisible());
}

// Files that cannot be used: the message names the file and the problem,
// and the window keeps its inputs, its file and its settings.
TEST_F(CalcFileTest, BadFilesLeaveTheWindowAsItWas) {
  struct Row {
    const char* name;
    const char* content;  // nullptr: no such file
    const char* problem;
  } rows[] = {
      {"missing", nullptr, "ファイルを読み込めません"},
      {"not JSON", "{\"section\": \"OPEN\",", "JSON として読めません"},
      {"not an object", "[1, 2]", "オブジェクト"},
      {"another format", R"({"format": "spreadsheet", "section": "OPEN"})", "Rillo３ の計算ファイルではありません"},
      {"newer version", R"({"format": "rillo3-calculation", "version": 2, "section": "OPEN"})", "version 2"},
      {"unknown section", R"({"section": "ROUND"})", "断面の種類"},
      {"unknown control", R"({"section": "OPEN", "panel": {"utxtO_X": "1"}})", "不明なコントロール「utxtO_X」"},
      {"box with a number", R"({"section": "OPEN", "panel": {"utxtO_Q": 1}})", "「utxtO_Q」の値は文字列"},
      {"list index too large", R"({"section": "OPEN", "panel": {"cboSiki": 2}})", "「cboSiki」の値は項目の番号（0 から 1）"},
      {"title a number", R"({"section": "OPEN", "title": 5})", "「title」"},
      {"setting out of range", R"({"section": "OPEN", "settings": {"CompKeta": 14}})", "CompKeta"},
      {"letters in a number box", R"({"section": "OPEN", "panel": {"utxtO_Ba": "abc"}})",
       "「utxtO_Ba」の値「abc」は数値ではありません"},
  };
  frmMain& w = Start();
  FillOpenChannel();
  SaveAs(Path("good.rillo3"));
  Type("utxtO_Q", "3");
  const PanelModel before = w.BuildPanelModel();
  const Shown shown = WhatIsShown();
  const QString title = w.windowTitle();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = Path("bad.rillo3");
    QFile::remove(path);
    if (row.content) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(row.content);
    }
    errorBoxes.clear();
    questions.clear();
    EXPECT_FALSE(Files().OpenFile(path));
    ASSERT_EQ(errorBoxes.size(), 1);
    EXPECT_TRUE(errorBoxes[0].contains(QDir::toNativeSeparators(path))) << errorBoxes[0].toStdString();
    EXPECT_TRUE(errorBoxes[0].contains(QString::fromUtf8(row.problem))) << errorBoxes[0].toStdString();
    EXPECT_TRUE(questions.isEmpty());
    ExpectSamePanel(w.BuildPanelModel(), before);
    EXPECT_EQ(WhatIsShown(), shown);
    EXPECT_EQ(w.windowTitle(), title);
    EXPECT_EQ(Files().FilePath(), Path("good.rillo3"));
    EXPECT_EQ(w.Settings().CompKeta, CalcSettings().CompKeta);
  }
}

// What is not a regular file of at most 1 MiB is refused before it is read:
// a named pipe without a writer and an endless device would hold the window
// for ever, a huge file would fill the boxes with whatever it holds.
TEST_F(CalcFileTest, OnlyARegularFileWithinTheCapIsRead) {
  const QString fifo = Path("pipe.rillo3");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString large = Path("large.rillo3");
  {
    // Valid JSON but for its size: the cap alone refuses it.
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"section": "OPEN", "title": ")" + QByteArray(1 << 20, 'x') + "\"}");
  }
  const struct Row {
    const char* name;
    QString path;
    const char* problem;
  } rows[] = {
      {"named pipe", fifo, "通常のファイルではありません"},
      {"endless device", QStringLiteral("/dev/zero"), "通常のファイルではありません"},
      {"folder", dir.path(), "通常のファイルではありません"},
      {"over 1 MiB", large, "ファイルが大きすぎます"},
  };
  frmMain& w = Start();
  FillOpenChannel();
  const PanelModel before = w.BuildPanelModel();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    errorBoxes.clear();
    EXPECT_FALSE(Files().OpenFile(row.path));
    ASSERT_EQ(errorBoxes.size(), 1);
    EXPECT_TRUE(errorBoxes[0].startsWith(
        QStringLiteral("ファイル「%1」を開けませんでした。").arg(QDir::toNativeSeparators(row.path))));
    EXPECT_TRUE(errorBoxes[0].contains(QString::fromUtf8(row.problem))) << errorBoxes[0].toStdString();
    ExpectSamePanel(w.BuildPanelModel(), before);
  }
}

// A save over a file on a full disc leaves the file as it was, says so and
// keeps the change mark.
TEST_F(CalcFileTest, SaveOnAFullDiscKeepsTheSavedFile) {
  frmMain& w = Start();
  FillOpenChannel();
  const QString path = Path("calc.rillo3");
  SaveAs(path);
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray before = saved.readAll();
  saved.close();
  Type("utxtO_Q", "3");
  ASSERT_TRUE(Files().IsModified());
  {
    const FileSizeLimit limit(0);
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(Files().Save());
  }
  ASSERT_EQ(errorBoxes.size(), 1);
  EXPECT_TRUE(errorBoxes[0].startsWith(
      QStringLiteral("ファイル「%1」に保存できませんでした。").arg(QDir::toNativeSeparators(path))));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), before);
  EXPECT_TRUE(Files().IsModified());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("*calc.rillo3 - Rillo３"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"calc.rillo3"});
}

TEST_F(CalcFileTest, FailedSaveSaysSoAndKeepsTheChanges) {
  frmMain& w = Start();
  FillOpenChannel();
  saveName = Path("no such folder/calc.rillo3");
  EXPECT_FALSE(Files().SaveAs());
  ASSERT_EQ(errorBoxes.size(), 1);
  EXPECT_TRUE(errorBoxes[0].startsWith(QStringLiteral("ファイル「%1」に保存できませんでした。")
                                           .arg(QDir::toNativeSeparators(saveName))));
  EXPECT_TRUE(Files().IsModified());
  EXPECT_TRUE(Files().FilePath().isEmpty());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("*無題 - Rillo３"));
}

TEST_F(CalcFileTest, DroppedCalculationFileOpens) {
  frmMain& w = Start();
  FillOpenChannel();
  SaveAs(Path("dropped.rillo3"));
  Files().NewCalculation();

  // Dropped on a numeric box, which takes no drops, and on the title box,
  // which would otherwise take the file's name as text.
  QFile::copy(Path("dropped.rillo3"), Path("dropped.txt"));
  for (QWidget* target : {Box("utxtO_Q")->Editor(), w.TitleBox()->Editor()}) {
    SCOPED_TRACE(target->parentWidget()->parentWidget()->objectName().toStdString());
    Files().NewCalculation();
    const QPoint at = target->rect().center();
    auto drop = [&](const QString& file, bool withText) {
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(file)});
      if (withText) data.setText(file);
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &enter);
      const bool accepted = enter.isAccepted();
      QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &dropped);
      QCoreApplication::processEvents();
      return accepted;
    };
    drop(Path("dropped.txt"), false);
    EXPECT_TRUE(Files().FilePath().isEmpty());

    EXPECT_TRUE(drop(Path("dropped.rillo3"), true));
    EXPECT_EQ(Files().FilePath(), Path("dropped.rillo3"));
    EXPECT_EQ(Text("utxtO_Q"), QStringLiteral("2.5"));
    EXPECT_TRUE(w.TitleBox()->Text().isEmpty());
    EXPECT_TRUE(w.ResultsShown());
  }
}

}  // namespace
