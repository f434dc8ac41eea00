#pragma once
// The main window: the report title, the choice of section shape and flow
// formula, the input panels (ui/input_panels.h), the message strips and the
// result panel with the section drawing, menus, toolbar and status bar. It
// computes nothing itself: it takes a PanelModel from its panels, hands that
// to the run machinery and shows the outcome.

#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>
#include <optional>
#include <vector>

#include "engine/formulas.h"
#include "ui/calc_settings_store.h"
#include "graphics/recording.h"
#include "report/report_output.h"
#include "runs/field_table.h"
#include "runs/panel_model.h"
#include "runs/run_result.h"
#include "runs/run_outcome.h"
#include "ui/desktop_open.h"
#include "ui/roughness_menu.h"
#include "ui/wrappers.h"

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolBar;
class SettingsStore;
class u_TextBox;
class frmPreview;
class frmPrintSetting;
class MessageStrip;
class ResultPanel;
class SectionPicture;
class CalcFileCommands;
class CalcSession;
class InputPanels;
class UserPrompts;
class HelpWindow;

class frmMain : public QMainWindow {
  Q_OBJECT

 public:
  // The store holds the window's own keys ("Run", "CheckGenkai", "Window")
  // and the calculation settings; it must outlive the window. The prompts
  // ask every question and show every message of the window, its files,
  // its boxes, its dialogs, its report output and its rating tables: dialogs
  // when none are given; tests give scripted prompts, which must outlive the
  // window.
  explicit frmMain(SettingsStore& store, UserPrompts* prompts = nullptr, QWidget* parent = nullptr);
  ~frmMain() override;

  // --- Section type ---
  // The type of the selected shape item; 0 for anything unknown.
  int Calctype() const;
  // Shows the panel of the type (a SectionType value) and selects its shape item; another
  // value only refreshes the panel's scrolling.
  void SetCalctype(int type);
  SectionType CurrentSection() const;

  // The status bar's text.
  QString StatusText() const;

  // --- Run machinery ---
  // The inputs, results and automatic calculation the window shows.
  CalcSession& Session() const { return *session_; }
  void RunCalc(bool explicitRun);
  void ResetResult(bool rerun);
  // Whether valid results are shown: the session's word, which every
  // output command follows.
  bool ResultsShown() const;
  bool AutoCalc() const;
  // The results of the last run that reached its end.
  const std::optional<RunResult>& Results() const;
  const CalcSettings& Settings() const;
  c_Setting& SettingObject();
  // The window's inputs as the runs, drawings and reports read them, and
  // back: every control set as the model says, the panels arranged as
  // after the user's own clicks. Setting them runs nothing.
  PanelModel BuildPanelModel() const;
  void ApplyPanelModel(SectionType section, const PanelModel& model);

  // --- Controls ---
  // The input panels, whose controls tests reach by name.
  InputPanels& Panels() const { return *picCalc_; }
  u_TextBox* TitleBox() const { return utxtTitle_; }
  QComboBox* ShapeList() const { return icboDanmenType_; }
  QProgressBar* Progress() const { return prgMain_; }
  MessageStrip* ErrorStrip() const { return picRunError_; }
  MessageStrip* TipStrip() const { return picRunTip_; }
  MessageStrip* InfoStrip() const { return picRunInfo_; }
  ResultPanel* AnswerPanel() const { return picAnser_; }
  QPushButton* CriticalToInputButton() const { return cmdGenkaiToInput_; }
  // New, open, save, the recent files and the title with the file name.
  CalcFileCommands& Files() const { return *files_; }

  UserPrompts& Prompts() const { return *prompts_; }

  // --- Help ---
  // How addresses reach the desktop (a browser, a file manager): the
  // desktop's own by default; tests put their own.
  void SetUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }
  // Shows a page of the manual ("pipe.html#max"): the bundled pages in the
  // program's help window, a hosted copy in the browser; says so when the
  // manual is missing or the browser cannot be started. From a modal dialog
  // the help opens in a window of the dialog's own, which the dialog does
  // not block.
  void ShowManualPage(const QString& page);
  // The help window of the main window; nullptr until help was first shown.
  HelpWindow* Help() const;

  // The roughness coefficient list behind the list buttons and the menu
  // "粗度係数リスト(&N)": the user's n.csv by default; tests give a list over
  // a folder of their own and a shell that picks from the menu.
  void SetRoughnessList(RoughnessList list) { nList_ = std::move(list); }

  // --- Report output ---
  // Composes the report afresh and sends it to the destination: the
  // preview's pages, the current printer, .emf files or the clipboard.
  // Shows its own messages; the window is idle again afterwards on every
  // path (progress hidden, status cleared, normal pointer, focus on the
  // title).
  void RunReport(ReportOutput destination);
  // Composes the finished pages, reporting progress (1 to 10); nullopt when
  // a content builder failed (it has shown its message).
  using ReportPagesSource =
      std::function<std::optional<std::vector<Recording>>(const std::function<void(int)>& progress)>;
  void SetReportPagesSource(ReportPagesSource source) { reportPages_ = std::move(source); }

 signals:
  // Any input control changed, by the user or by the program; the changes
  // a run makes (its answers in its target boxes) once, when it ends.
  void inputChanged();

 public slots:
  // Output commands: print settings, preview, print, export, clipboard, PDF.
  void Command_File_PrintSetting();
  void Command_File_Preview();
  void Command_File_Print();
  void Command_File_Export();
  void Command_File_Clipboard();
  void Command_File_SavePdf();
  void Command_Setting_Options();
  void Command_Roughness_Edit();
  void Command_Roughness_OpenFolder();
  void Command_Roughness_Reset();
  void Command_Help_Online();
  void Command_Help_About();
  void CriticalValueToInput();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The keys and wheel steps no control of the window took: Enter, Up and
  // Down move the focus on, a wheel step scrolls the input panels.
  void keyPressEvent(QKeyEvent* event) override;
  // F1 in a dialog of the program opens the manual's page on that dialog.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  // A calculation file dropped anywhere on the window opens.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Every command of the menus and the toolbar. The object names are the
  // commands' keys, which users and tests know them by.
  struct Actions {
    QAction* fileNew;
    QAction* fileOpen;
    QAction* fileSave;
    QAction* fileSaveAs;
    QAction* filePrintSetting;
    QAction* filePreview;
    QAction* filePrint;
    QAction* fileExport;
    QAction* filePdf;
    QAction* fileClipboard;
    QAction* fileClose;
    QAction* runCalc;
    QAction* runAuto;
    QAction* runRating;
    QAction* roughnessEdit;
    QAction* roughnessOpenFolder;
    QAction* roughnessReset;
    QAction* settingOptions;
    QAction* helpOnline;
    QAction* helpAbout;
    // The toolbar's own buttons and separators.
    QAction* barRun;
    QAction* barSeparatorRun;
    QAction* barPrint;
    QAction* barPreview;
    QAction* barSeparatorOutput;
    QAction* barExport;
    QAction* barClipboard;
  };

  void SetTip_InControlGotFocus(const QString& name);
  void ReSetTip_InControlLostFocus();
  void CalcReset_InValueChange();
  void SetStatusText(const QString& text);
  void ArrangeResultArea();
  // Clears what a run shows (its messages too when messages) and marks the
  // results invalid.
  void ClearResults(bool messages);
  void ClearMessages();
  // Passes an input change on as inputChanged, or holds it while a run
  // writes.
  void ReportInputChange();
  int runsWriting_ = 0;
  bool changeHeld_ = false;
  // The row of the info strip that the "入力へ反映" button stands on and the
  // room the button takes at its start ({-1, 0} without the button).
  std::pair<int, int> CriticalRowIndent();
  // Start-up pieces, in the order the constructor calls them.
  void CreateCommands();
  void CreateCentralArea();
  void CreateStatusBar();
  void ConnectSectionDrawing();
  void ConnectControlReports();
  void RestorePlacement();

  void OpenRatingTable();
  // Sets every command's enabled, checked and visible state from the
  // session and the roughness list.
  void UpdateCommands();
  void OnShapeChosen(int index);
  void FocusTitle();
  void ApplyWrites(const RunOutcome& outcome);
  int Px(int twips) const;

  SettingsStore& store_;
  std::unique_ptr<CalcSession> session_;
  Actions actions_{};
  CalcFileCommands* files_ = nullptr;

  bool suppressReset_ = false;
  bool resetBusy_ = false;
  bool shapeBusy_ = false;
  bool constructed_ = false;

  void InstallReportDefaults();
  void SendReport(const std::function<void(const std::vector<Recording>&)>& send);
  std::optional<std::vector<Recording>> ComposeReportPages(const std::function<void(int)>& progress);

  UrlOpener openUrl_;
  QPointer<HelpWindow> help_;

  ReportPagesSource reportPages_;
  std::unique_ptr<UserPrompts> dialogs_;
  UserPrompts* prompts_ = nullptr;

  ControlWrappers wrappers_;
  RoughnessList nList_;

  u_TextBox* utxtTitle_ = nullptr;
  QComboBox* icboDanmenType_ = nullptr;
  InputPanels* picCalc_ = nullptr;
  MessageStrip* picRunError_ = nullptr;
  MessageStrip* picRunTip_ = nullptr;
  MessageStrip* picRunInfo_ = nullptr;
  QPushButton* cmdGenkaiToInput_ = nullptr;
  ResultPanel* picAnser_ = nullptr;
  QLabel* stbText_ = nullptr;
  QProgressBar* prgMain_ = nullptr;
};
