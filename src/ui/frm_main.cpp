#include "ui/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include <QLocale>
#include "drawing/section_image.h"
#include "platform/app_title.h"
#include "platform/settings_store.h"
#include "runs/run_calc.h"
#include "runs/section_input.h"
#include "runs/section_keys.h"
#include "ui/about_box.h"
#include "ui/calc_file_commands.h"
#include "ui/calc_session.h"
#include "ui/dialog_prompts.h"
#include "ui/frm_main_widgets.h"
#include "ui/input_panels.h"
#include "ui/frm_option.h"
#include "ui/frm_rating.h"
#include "ui/help.h"
#include "ui/help_window.h"
#include "ui/input_hints.h"
#include "ui/run_alerts.h"
#include "ui/u_textbox.h"

namespace {

// The window as designed and its smallest size, in twips.
constexpr int kDefaultWidth = 15000;
constexpr int kDefaultHeight = 10000;
constexpr int kMinWidth = 10000;
constexpr int kMinHeight = 8000;

// A decimal text that reads back as the very same double, never in
// exponent form, so that the box holds the value the run found.
QString FullPrecisionText(double x) { return QString::number(x, 'f', QLocale::FloatingPointShortest); }

// The menu bar, when the keyboard has it (after Alt), leaves Enter, Up and
// Down to the window like every other control: they move the focus on
// rather than open a menu (Alt with a menu's letter still opens it).
class WindowMenuBar : public QMenuBar {
 public:
  explicit WindowMenuBar(QWidget* parent) : QMenuBar(parent) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (FocusMoveOf(*event)) {
      event->ignore();
      return;
    }
    QMenuBar::keyPressEvent(event);
  }
};

}  // namespace

frmMain::frmMain(SettingsStore& store, UserPrompts* prompts, QWidget* parent)
    : QMainWindow(parent),
      store_(store),
      session_(std::make_unique<CalcSession>(store)),
      dialogs_(prompts ? nullptr : std::make_unique<DialogPrompts>(this)),
      prompts_(prompts ? prompts : dialogs_.get()),
      nList_(*prompts_) {
  setWindowTitle(kAppTitle);
  setFont(QFont(QStringLiteral("MS UI Gothic"), 9));
  files_ = new CalcFileCommands(*this, store_);

  CreateCommands();
  CreateCentralArea();
  CreateStatusBar();
  ConnectSectionDrawing();
  ConnectControlReports();
  InstallReportDefaults();
  connect(session_.get(), &CalcSession::resultsValidChanged, this, &frmMain::UpdateCommands);
  connect(session_.get(), &CalcSession::autoCalcChanged, this, &frmMain::UpdateCommands);
  UpdateCommands();

  RestorePlacement();
  picCalc_->ApplyInitialStates();
  setMinimumSize(TwipsToPixels(this, kMinWidth), TwipsToPixels(this, kMinHeight));
  SetCalctype(0);
  // Every control reports its changes as one signal, whoever makes them.
  picCalc_->ConnectInputChanges();
  connect(picCalc_, &InputPanels::inputChanged, this, &frmMain::ReportInputChange);
  connect(icboDanmenType_, &QComboBox::currentIndexChanged, this, &frmMain::inputChanged);
  files_->Start();
  qApp->installEventFilter(this);
  constructed_ = true;
}

frmMain::~frmMain() {
  qApp->removeEventFilter(this);
  // Releasing the session writes the calculation settings.
  session_.reset();
}

// Every check box and list of the inputs reports to the window; the shape
// list has a handler of its own.
void frmMain::ConnectControlReports() {
  ControlReports reports;
  reports.gotFocus = [this](const QString& name) { SetTip_InControlGotFocus(name); };
  reports.lostFocus = [this] { ReSetTip_InControlLostFocus(); };
  reports.valueChanged = [this] { CalcReset_InValueChange(); };
  reports.suppressReset = &suppressReset_;
  wrappers_ = WrapControls(picCalc_->Checks(), picCalc_->Lists(), reports);
}

int frmMain::Px(int twips) const { return TwipsToPixels(this, twips); }

bool frmMain::ResultsShown() const { return session_->ResultsValid(); }

bool frmMain::AutoCalc() const { return session_->AutoCalc(); }

const std::optional<RunResult>& frmMain::Results() const { return session_->Results(); }

const CalcSettings& frmMain::Settings() const { return session_->Settings(); }

c_Setting& frmMain::SettingObject() { return session_->SettingObject(); }

// The drawing area shows the current section: a sketch while no result is
// shown, the section at the design depth after a successful run.
void frmMain::ConnectSectionDrawing() {
  picAnser_->Picture()->SetPainter([this](QPainter& painter, double widthMm, double heightMm,
                                          SectionPicture::Mode mode) {
    const SectionType section = CurrentSection();
    const SectionInput input = ReadSectionInput(section, BuildPanelModel());
    const RunResult* results = ResultsShown() && Results() ? &*Results() : nullptr;
    const DrawingSources sources{section, input, store_, Settings(), ErrorBoxOf(Prompts()), results};
    DrawSectionImage(painter, 0, 0, widthMm, heightMm,
                     mode == SectionPicture::Mode::Result ? DrawMode::Result : DrawMode::Sketch, sources);
  });
}

// --- Commands: actions, menus, toolbar ---

void frmMain::CreateCommands() {
  setMenuBar(new WindowMenuBar(this));
  auto add = [this](const char* name, const QString& text, const QKeySequence& key = {}) {
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) action->setShortcut(key);
    return action;
  };
  Actions& a = actions_;
  a.fileNew = add("mnuFile_New", QStringLiteral("新規作成(&N)"), QKeySequence::New);
  a.fileOpen = add("mnuFile_Open", QStringLiteral("開く(&O)…"), QKeySequence::Open);
  a.fileSave = add("mnuFile_Save", QStringLiteral("上書き保存(&S)"), QKeySequence::Save);
  a.fileSaveAs = add("mnuFile_SaveAs", QStringLiteral("名前を付けて保存(&A)…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  a.filePrintSetting = add("mnuFile_PrintSetting", QStringLiteral("印刷設定(&U)"));
  a.filePreview = add("mnuFile_Preview", QStringLiteral("印刷プレビュー(&V)"));
  a.filePrint = add("mnuFile_Print", QStringLiteral("印刷(&P)"), QKeySequence(Qt::CTRL | Qt::Key_P));
  a.fileExport = add("mnuFile_Export", QStringLiteral("計算書を画像ファイルとして保存(&E)"));
  a.fileClipboard = add("mnuFile_Clipboard", QStringLiteral("計算書を画像ファイルとしてクリップボードに転送(&C)"));
  a.filePdf = add("mnuFile_Pdf", QStringLiteral("計算書をPDFとして保存(&D)"));
  // (&X) as Windows programs close with it: (&C) is the clipboard's.
  a.fileClose = add("mnuFile_Close", QStringLiteral("閉じる(&X)"));
  a.runCalc = add("mnuRun_Calc", QStringLiteral("計算実行(&R)"), QKeySequence(Qt::Key_F9));
  a.runRating = add("mnuRun_Rating", QStringLiteral("水位流量表(&T)..."));
  a.runAuto = add("mnuRun_Auto", QStringLiteral("自動計算(&A)"));
  a.runAuto->setCheckable(true);
  a.roughnessEdit = add("mnuSetting_NList_Edit", QStringLiteral("編集(&E)"));
  a.roughnessOpenFolder = add("mnuSetting_NList_OpenFolder", QStringLiteral("保存フォルダを開く(&O)"));
  a.roughnessReset = add("mnuSetting_NList_Reset", QStringLiteral("リセット(&R)"));
  a.settingOptions = add("mnuSetting_Option", QStringLiteral("環境設定(&O)"));
  a.helpOnline = add("mnuHelp_Online", QStringLiteral("オンラインヘルプ(&H)"), QKeySequence(Qt::Key_F1));
  a.helpAbout = add("mnuHelp_About", QStringLiteral("バージョン情報(&V)"));

  // Toolbar buttons: the keys are their names, the captions their tool tips.
  auto button = [&](const char* key, const char16_t* tip, const QIcon& icon) {
    QAction* action = add(key, QString::fromUtf16(tip));
    action->setToolTip(QString::fromUtf16(tip));
    action->setIcon(icon);
    return action;
  };
  auto separator = [&](const char* key) {
    QAction* action = add(key, QString());
    action->setSeparator(true);
    return action;
  };
  QStyle* st = style();
  a.barRun = button("RUN_CALC", u"計算実行", st->standardIcon(QStyle::SP_MediaPlay));
  a.barSeparatorRun = separator("BAR1");
  a.barPrint = button("FILE_PRINT", u"印刷", QIcon::fromTheme(QStringLiteral("document-print"), ToolbarIcon(0)));
  a.barPreview = button("FILE_PREVIEW", u"プレビュー",
                        QIcon::fromTheme(QStringLiteral("document-print-preview"), ToolbarIcon(1)));
  a.barSeparatorOutput = separator("BAR2");
  a.barExport = button("FILE_EXPORT", u"計算書を画像ファイルとして保存", st->standardIcon(QStyle::SP_DialogSaveButton));
  a.barClipboard = button("FILE_CLIPBOARD", u"計算書を画像ファイルとしてクリップボードに転送",
                          QIcon::fromTheme(QStringLiteral("edit-copy"), ToolbarIcon(2)));

  connect(a.fileNew, &QAction::triggered, files_, &CalcFileCommands::NewCalculation);
  connect(a.fileOpen, &QAction::triggered, files_, &CalcFileCommands::OpenCalculation);
  connect(a.fileSave, &QAction::triggered, files_, &CalcFileCommands::Save);
  connect(a.fileSaveAs, &QAction::triggered, files_, &CalcFileCommands::SaveAs);
  connect(a.filePrintSetting, &QAction::triggered, this, &frmMain::Command_File_PrintSetting);
  for (QAction* preview : {a.filePreview, a.barPreview})
    connect(preview, &QAction::triggered, this, &frmMain::Command_File_Preview);
  for (QAction* print : {a.filePrint, a.barPrint}) connect(print, &QAction::triggered, this, &frmMain::Command_File_Print);
  for (QAction* exporting : {a.fileExport, a.barExport})
    connect(exporting, &QAction::triggered, this, &frmMain::Command_File_Export);
  for (QAction* clipboard : {a.fileClipboard, a.barClipboard})
    connect(clipboard, &QAction::triggered, this, &frmMain::Command_File_Clipboard);
  connect(a.filePdf, &QAction::triggered, this, &frmMain::Command_File_SavePdf);
  connect(a.fileClose, &QAction::triggered, this, &QWidget::close);
  for (QAction* run : {a.runCalc, a.barRun}) connect(run, &QAction::triggered, this, [this] { RunCalc(true); });
  connect(a.runRating, &QAction::triggered, this, &frmMain::OpenRatingTable);
  connect(a.runAuto, &QAction::triggered, this, [this](bool on) {
    session_->SetAutoCalc(on);
    if (on) RunCalc(false);
  });
  connect(a.roughnessEdit, &QAction::triggered, this, &frmMain::Command_Roughness_Edit);
  connect(a.roughnessOpenFolder, &QAction::triggered, this, &frmMain::Command_Roughness_OpenFolder);
  connect(a.roughnessReset, &QAction::triggered, this, &frmMain::Command_Roughness_Reset);
  connect(a.settingOptions, &QAction::triggered, this, &frmMain::Command_Setting_Options);
  connect(a.helpOnline, &QAction::triggered, this, &frmMain::Command_Help_Online);
  connect(a.helpAbout, &QAction::triggered, this, &frmMain::Command_Help_About);

  QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  file->addActions({a.fileNew, a.fileOpen, a.fileSave, a.fileSaveAs});
  file->addSeparator();
  files_->AddRecentFiles(file);
  file->addActions({a.filePrintSetting, a.filePreview, a.filePrint});
  file->addSeparator();
  file->addActions({a.fileExport, a.filePdf, a.fileClipboard});
  file->addSeparator();
  file->addAction(a.fileClose);

  QMenu* run = menuBar()->addMenu(QStringLiteral("実行(&R)"));
  run->addAction(a.runCalc);
  run->addSeparator();
  run->addAction(a.runAuto);
  run->addSeparator();
  run->addAction(a.runRating);

  QMenu* setting = menuBar()->addMenu(QStringLiteral("設定(&S)"));
  QMenu* roughness = setting->addMenu(QStringLiteral("粗度係数リスト(&N)"));
  roughness->addActions({a.roughnessEdit, a.roughnessOpenFolder, a.roughnessReset});
  setting->addAction(a.settingOptions);
  // The user's list may come or go behind the program's back.
  connect(setting, &QMenu::aboutToShow, this, &frmMain::UpdateCommands);

  QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
  help->addActions({a.helpOnline, a.helpAbout});

  auto* bar = new StillToolBar(QStringLiteral("tlbMain"), this);
  addToolBar(bar);
  bar->setObjectName(QStringLiteral("tlbMain"));
  bar->setMovable(false);
  bar->setIconSize(QSize(20, 20));
  bar->addActions({a.barRun, a.barSeparatorRun, a.barPrint, a.barPreview, a.barSeparatorOutput, a.barExport,
                   a.barClipboard});
}

void frmMain::UpdateCommands() {
  const Actions& a = actions_;
  const bool manual = !session_->AutoCalc();
  a.runAuto->setChecked(!manual);
  a.runCalc->setEnabled(manual);
  a.barRun->setEnabled(manual);
  a.barRun->setVisible(manual);
  a.barSeparatorRun->setVisible(manual);
  // Print preview, print, export, PDF and clipboard, menu items and toolbar
  // buttons together, and the rating table: enabled exactly while valid
  // results are shown.
  const bool results = session_->ResultsValid();
  for (QAction* output : {a.filePreview, a.filePrint, a.fileExport, a.filePdf, a.fileClipboard, a.barPreview,
                          a.barPrint, a.barExport, a.barClipboard, a.runRating})
    output->setEnabled(results);
  const bool userList = nList_.Exists();
  a.roughnessOpenFolder->setEnabled(userList);
  a.roughnessReset->setEnabled(userList);
}

// The rating table of the shown results, in a window of its own that keeps
// them while the inputs change; this window goes on taking input. Its
// messages sit over it: it asks through dialogs of its own unless a test
// answers for the window.
void frmMain::OpenRatingTable() {
  if (!Results()) return;
  auto* rating = new frmRating(CurrentSection(), BuildPanelModel(), Settings(), FlowOf(*Results()),
                               dialogs_ ? nullptr : prompts_, store_, this);
  // However it is closed (button, Esc, the window's frame).
  connect(rating, &QDialog::finished, rating, &QObject::deleteLater);
  rating->show();
}

// --- Status bar ---

void frmMain::CreateStatusBar() {
  stbText_ = new QLabel(kReadyText, this);
  stbText_->setObjectName(QStringLiteral("stbMain_Text"));
  statusBar()->setObjectName(QStringLiteral("stbMain"));
  statusBar()->addWidget(stbText_, 1);
  prgMain_ = new QProgressBar(this);
  prgMain_->setObjectName(QStringLiteral("prgMain"));
  prgMain_->setMaximumHeight(statusBar()->sizeHint().height() - 6);
  prgMain_->setMaximumWidth(Px(3000));
  prgMain_->setTextVisible(false);
  statusBar()->addPermanentWidget(prgMain_);
  prgMain_->hide();
}

void frmMain::SetStatusText(const QString& text) {
  stbText_->setText(text);
  stbText_->setToolTip(text);
  statusBar()->setToolTip(text);
}

QString frmMain::StatusText() const { return stbText_->text(); }

void frmMain::SetTip_InControlGotFocus(const QString& name) { SetStatusText(HintStatusText(name)); }

void frmMain::ReSetTip_InControlLostFocus() { SetStatusText(kReadyText); }

void frmMain::CalcReset_InValueChange() { ResetResult(true); }

// --- Section type ---

int frmMain::Calctype() const {
  return static_cast<int>(SectionTypeOfKey(icboDanmenType_->currentData().toString()).value_or(SectionType::Open));
}

SectionType frmMain::CurrentSection() const { return static_cast<SectionType>(Calctype()); }

void frmMain::SetCalctype(int type) {
  if (type < 0 || type >= static_cast<int>(kWindowSectionCount)) {
    picCalc_->UpdatePanelScroll();
    return;
  }
  picCalc_->setUpdatesEnabled(false);
  picCalc_->ShowPanel(type);
  {
    const QSignalBlocker blocker(icboDanmenType_);
    icboDanmenType_->setCurrentIndex(type);
  }
  picCalc_->UpdatePanelScroll();
  picCalc_->setUpdatesEnabled(true);
}

void frmMain::OnShapeChosen(int index) {
  if (shapeBusy_ || index < 0) return;
  shapeBusy_ = true;
  FocusTitle();
  SetCalctype(Calctype());
  picCalc_->UpdatePanelScroll();
  ResetResult(true);
  shapeBusy_ = false;
}

// The program moves the focus to the title after a run, a report or a
// choice of target; the title's text is then left unselected with the caret
// at its end, so that the next key (a Space meant for an option button)
// adds to the title instead of replacing it.
void frmMain::FocusTitle() {
  if (!utxtTitle_->isEnabled() || !utxtTitle_->isVisible()) return;
  utxtTitle_->setFocus(Qt::OtherFocusReason);
  utxtTitle_->Editor()->deselect();
  utxtTitle_->Editor()->end(false);
}

// --- Run machinery ---

void frmMain::ResetResult(bool rerun) {
  if (resetBusy_) return;
  // With automatic calculation the run that follows clears everything
  // itself before it runs.
  if (rerun && session_->AutoCalc()) {
    RunCalc(false);
    return;
  }
  ClearResults(true);
  if (rerun) picAnser_->Picture()->SetMode(SectionPicture::Mode::Sketch);
}

void frmMain::ClearResults(bool messages) {
  resetBusy_ = true;
  picAnser_->Clear();
  picAnser_->Picture()->SetMode(SectionPicture::Mode::Empty);
  session_->Invalidate();
  // The messages belong to the results: a critical value offered for
  // "入力へ反映" must not outlive the inputs it was computed from.
  if (messages) ClearMessages();
  // A solved value no longer belongs to the inputs: the target shows the
  // placeholder again.
  for (const QString& name : TargetBoxesToReset(CurrentSection(), BuildPanelModel()))
    picCalc_->Box(name)->SetTextQuietly(kAnswerPlaceholder);
  // The depth below the level is a run's answer too.
  if (QLabel* depth = picCalc_->Label(kSurveyDepthLabel)) depth->clear();
  resetBusy_ = false;
}

void frmMain::ClearMessages() {
  picRunError_->Clear();
  picRunTip_->Clear();
  picRunInfo_->Clear();
  cmdGenkaiToInput_->hide();
  cmdGenkaiToInput_->setProperty("row", -1);
}

void frmMain::ApplyWrites(const RunOutcome& outcome) {
  for (const auto& [control, text] : outcome.writes) {
    if (u_TextBox* box = picCalc_->Box(control)) {
      box->SetTextQuietly(text);
    } else if (QLabel* label = picCalc_->Label(control)) {
      label->setText(text);
    }
  }
}

void frmMain::ReportInputChange() {
  if (runsWriting_ > 0) changeHeld_ = true;
  else emit inputChanged();
}

void frmMain::RunCalc(bool explicitRun) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The run's placeholders and answers in its target boxes are reported as
  // one change when it ends, not one each: every report has the inputs read
  // and compared with the saved file.
  ++runsWriting_;
  // The messages of the last run stay until this run's replace them, where
  // no one sees them in between: hiding and showing the strips again costs
  // a layout of the window each. Before the events of an explicit run and
  // before a message box they go.
  if (!resetBusy_) ClearResults(explicitRun);
  if (explicitRun) {
    // The box being edited finishes first: its leaving handlers copy or
    // normalise its value.
    FocusTitle();
    QCoreApplication::processEvents();
  }
  const RunCalcResult run = session_->Run(explicitRun, CurrentSection(), BuildPanelModel());
  const bool messageBox =
      !run.outcome.alerts.errorBoxes.isEmpty() || (!run.resultsShown && !run.messageBoxError.isEmpty());
  if (messageBox) ClearMessages();
  GiveRunAlerts(run.outcome.alerts, Prompts());
  ApplyWrites(run.outcome);

  if (run.resultsShown) {
    picRunError_->Clear();
    picRunTip_->SetLines(run.tipStrip);
    cmdGenkaiToInput_->setProperty("row", run.criticalButtonRow);
    // The row's indent comes with the lines, so that the strip cuts its
    // rows once.
    picRunInfo_->SetLines(run.infoStrip, CriticalRowIndent());
    cmdGenkaiToInput_->setVisible(run.criticalButtonRow >= 0);
    picAnser_->SetLines(run.outcome.lines);
    ArrangeResultArea();
    picAnser_->Picture()->SetMode(SectionPicture::Mode::Result);
  } else {
    if (!run.messageBoxError.isEmpty()) Prompts().Error(run.messageBoxError);
    ClearMessages();
    picRunError_->SetLines(run.errorStrip);
    ArrangeResultArea();
    picAnser_->Picture()->SetMode(SectionPicture::Mode::Sketch);
    picAnser_->Clear();
  }
  if (explicitRun) FocusTitle();
  if (--runsWriting_ == 0 && changeHeld_) {
    changeHeld_ = false;
    emit inputChanged();
  }
  QApplication::restoreOverrideCursor();
}

std::pair<int, int> frmMain::CriticalRowIndent() {
  const int row = cmdGenkaiToInput_->property("row").toInt();
  if (row < 0) return {-1, 0};
  cmdGenkaiToInput_->adjustSize();
  return {row, cmdGenkaiToInput_->width() + Px(100)};
}

void frmMain::ArrangeResultArea() {
  // The strips size themselves by their line count. The button of the
  // critical line stands at the start of its row, the text after it, so
  // that the line is never hidden under the button.
  if (centralWidget() && centralWidget()->layout()) centralWidget()->layout()->activate();
  const int row = cmdGenkaiToInput_->property("row").toInt();
  if (row >= 0) {
    cmdGenkaiToInput_->adjustSize();
    picRunInfo_->SetRowIndent(row, cmdGenkaiToInput_->width() + Px(100));
    cmdGenkaiToInput_->move(picRunInfo_->TextLeft(), std::max(picRunInfo_->RowTop(row), 0));
    cmdGenkaiToInput_->raise();
  } else {
    picRunInfo_->SetRowIndent(-1, 0);
  }
}

// "入力へ反映": the critical slope or depth of the last run becomes an
// input. The results then no longer match the inputs, so they are reset as
// after any input change (with automatic calculation the run follows), and a
// report can never mix the new input with the old results.
void frmMain::CriticalValueToInput() {
  const SectionType section = CurrentSection();
  const std::optional<CalcTarget> target = picCalc_->ChosenTarget(section);
  u_TextBox* box = nullptr;
  QString line;
  bool writesSlope = false;
  if (target == CalcTarget::Depth) {
    box = picCalc_->Box(QuantityBox(section, CalcTarget::Slope));
    line = QStringLiteral("水路勾配 I の入力値を限界勾配 cI に置き換えます。");
    writesSlope = true;
  } else if (target == CalcTarget::Slope) {
    box = picCalc_->Box(QuantityBox(section, CalcTarget::Depth));
    line = QStringLiteral("設計水深 H の入力値を限界水深 cH に置き換えます。");
  } else {
    return;
  }
  box->setFocus(Qt::OtherFocusReason);
  const QString question = line + QStringLiteral("\n\n処理を継続してよろしいですか？\n\n") +
                           QStringLiteral("※「設定(S) - 環境設定(O) - 計算精度」の設定如何によっては、"
                                          "入力値の置き換え後に限界流とならない場合があります。");
  if (!Prompts().OkCancel(question)) return;
  const CriticalFlow critical = Results() ? FlowOf(*Results()).critical : CriticalFlow{};
  QString text;
  if (writesSlope) {
    const double cI = critical.Ic;
    text = FullPrecisionText(box->Subtext_Right() == u"%" ? 100 * cI : 1 / cI);
  } else {
    text = FullPrecisionText(critical.hc);
  }
  box->SetTextQuietly(text);
  ResetResult(true);
}

// --- Window events ---

void frmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!constructed_ || isMinimized()) return;
  picCalc_->UpdatePanelScroll();
  ArrangeResultArea();
  // A shown result stays as it is: the inputs have not changed since its
  // run, and the drawing and the message rows fit themselves to their new
  // sizes when they are painted. Without a result the automatic run tries
  // the inputs again.
  if (!ResultsShown()) ResetResult(true);
}

// The saved placement, kept within the screen's available area: a size
// larger than the screen (or a store edited by hand) would otherwise make the
// window allocate gigabytes to paint itself, and be saved again at close.
void frmMain::RestorePlacement() {
  auto get = [this](const char* key, int fallback) {
    bool ok = false;
    const int value =
        store_.GetSetting(QStringLiteral("Window"), QLatin1String(key), QString::number(fallback)).trimmed().toInt(&ok);
    return ok ? value : fallback;
  };
  resize(Px(kDefaultWidth), Px(kDefaultHeight));
  if (get("State", 0) != 0) return;
  QPoint position(Px(get("Left", 0)), Px(get("Top", 0)));
  int width = get("Width", kDefaultWidth);
  int height = get("Height", kDefaultHeight);
  if (width <= 0 || height <= 0) {
    width = kDefaultWidth;
    height = kDefaultHeight;
  }
  QSize size(Px(width), Px(height));
  const QScreen* screen = QGuiApplication::screenAt(position);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    const QSize smallest(Px(kMinWidth), Px(kMinHeight));
    size = size.boundedTo(area.size()).expandedTo(smallest);
    position.setX(std::clamp(position.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    position.setY(std::clamp(position.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
  }
  move(position);
  resize(size);
}

void frmMain::closeEvent(QCloseEvent* event) {
  if (!files_->MayDiscardChanges()) {
    event->ignore();
    return;
  }
  // A maximised or minimised window keeps the placement saved before.
  if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    const double twipsPerPixel = 1440.0 / std::max(logicalDpiX(), 1);
    auto save = [&](const char* key, int pixels) {
      store_.SaveSetting(QStringLiteral("Window"), QLatin1String(key),
                         QString::number(static_cast<int>(std::nearbyint(pixels * twipsPerPixel))));
    };
    save("Left", x());
    save("Top", y());
    save("Width", width());
    save("Height", height());
  }
  QMainWindow::closeEvent(event);
}

void frmMain::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<bool> next = FocusMoveOf(*event)) {
    picCalc_->MoveFocus(*next);
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void frmMain::wheelEvent(QWheelEvent* event) {
  if (picCalc_->ScrollStep(*event)) {
    event->accept();
    return;
  }
  QMainWindow::wheelEvent(event);
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!files_->TakeDrop(*event)) QMainWindow::dragEnterEvent(event);
}

void frmMain::dragMoveEvent(QDragMoveEvent* event) {
  if (!files_->TakeDrop(*event)) QMainWindow::dragMoveEvent(event);
}

void frmMain::dropEvent(QDropEvent* event) {
  if (!files_->TakeDrop(*event)) QMainWindow::dropEvent(event);
}

// --- Commands ---
// The report commands are in frm_main_report.cpp.

// After the settings dialog a shown result is recomputed with the new
// settings; otherwise the results are reset. Either way, whichever button
// closed it: "デフォルトに戻す" takes effect at once, even before
// "キャンセル".
void frmMain::Command_Setting_Options() {
  frmOption::Edit(SettingObject(), store_, Prompts(), this);
  if (ResultsShown()) {
    RunCalc(false);
  } else {
    ResetResult(true);
  }
}

void frmMain::Command_Roughness_Edit() { nList_.EditUserNfile(); }
void frmMain::Command_Roughness_OpenFolder() { nList_.OpenUserNfileFolder(); }
void frmMain::Command_Roughness_Reset() { nList_.ResetUserNfile(); }

HelpWindow* frmMain::Help() const { return help_; }

void frmMain::Command_Help_Online() { ShowManualPage(ManualChapterFile(CurrentSection())); }

void frmMain::ShowManualPage(const QString& page) {
  const QString program = QCoreApplication::applicationDirPath();
  const QUrl url = ManualPageUrl(store_, page, program);
  if (url.isEmpty()) {
    // Only a damaged installation lacks the pages; say so rather than do nothing.
    Prompts().Error(QStringLiteral("ユーザーマニュアルが見つかりません。プログラムをインストールし直して下さい。"));
    return;
  }
  if (!url.isLocalFile()) {
    OpenOnDesktop(url, QStringLiteral("ユーザーマニュアル"), Prompts(), openUrl_);
    return;
  }
  const QString folder = QFileInfo(url.toLocalFile()).absolutePath();
  // A modal dialog blocks every window but its own children.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
    auto* help = new HelpWindow(folder, Prompts(), openUrl_, modal);
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->ShowPage(url);
    return;
  }
  if (!help_) help_ = new HelpWindow(folder, Prompts(), openUrl_, this);
  help_->ShowPage(url);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    QWidget* window = static_cast<QWidget*>(watched)->window();
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && window != this) {
      const QString page = ManualPageOfWindow(window->objectName());
      if (!page.isEmpty()) {
        ShowManualPage(page);
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::Command_Help_About() {
  frmAbout about(store_, this);
  // The manual's start page opens in the help window; a stored site in the
  // browser.
  about.SetLinkOpener([this](const QUrl& url) {
    if (url.isLocalFile()) ShowManualPage(QFileInfo(url.toLocalFile()).fileName());
    else OpenOnDesktop(url, QStringLiteral("ホームページ"), Prompts(), openUrl_);
  });
  about.exec();
}
