#pragma once
// The input area of the main window: the section panels (open channel,
// pipe, hood, horseshoe, egg, closed box, surveyed section with its table
// of points) built from the input field table in a scroll area,
// one shown at a time, with their layout rules: the frames that open and
// close, the haunch rule, simple or detailed input, the pipe's depth
// method and the egg's depth rule. It maps its controls to a PanelModel and back, and reports what
// the window must follow as signals. The window's title box and formula
// list are made here too, so that the model holds every input. The panels
// keep the keyboard and the wheel of their controls: Enter and the arrows
// move the focus on, Left and Right choose a target, and while they are
// taller than the area every wheel step over the window scrolls them.

#include <QComboBox>
#include <QHash>
#include <optional>
#include <utility>
#include <QScrollArea>

#include "runs/field_table.h"
#include "runs/panel_model.h"
#include "runs/section_keys.h"
#include "ui/frm_main_widgets.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLayout;
class QVBoxLayout;
class QGridLayout;
class PanelFrame;
class RoughnessList;
class SurveyTable;
class SettingsStore;
class UserPrompts;
class u_TextBox;

class InputPanels : public WheelFirstScrollArea {
  Q_OBJECT

 public:
  // The store gives the critical-flow boxes their start value; the prompts
  // sound the boxes' beeps; the roughness list is behind the list buttons.
  // suppressReset is the window's flag that keeps a change made by the
  // program from invalidating the results. All must outlive the panels.
  InputPanels(SettingsStore& store, UserPrompts& prompts, RoughnessList& roughness, bool& suppressReset,
              QWidget* parent);

  // The window's own inputs, the report title box and the formula list:
  // the table's one box and one list of the window. Made before Build, they
  // come first from the keyboard.
  u_TextBox* CreateTitleBox(QWidget* owner);
  QComboBox* CreateFormulaList(QWidget* owner);
  // Builds the panels, then the field events.
  void Build();
  // The panels as the field table starts them.
  void ApplyInitialStates();
  // From now on every control reports its changes as inputChanged.
  void ConnectInputChanges();

  // --- Controls by name ---
  u_TextBox* Box(const QString& name) const { return boxes_.value(name); }
  QCheckBox* Check(const QString& name) const { return checks_.value(name); }
  QComboBox* List(const QString& name) const { return lists_.value(name); }
  SurveyTable* SurveyPoints() const { return surveyTable_; }
  QLabel* Label(const QString& name) const { return labels_.value(name); }
  QButtonGroup* OptionGroup(const QString& name) const { return optionGroups_.value(name); }
  QList<QCheckBox*> Checks() const { return checks_.values(); }
  QList<QComboBox*> Lists() const { return lists_.values(); }
  // The panel of the type (a SectionType's value); nullptr for another value.
  QWidget* Panel(int type) const;
  // The target chosen on a section's panel; nullopt while none is.
  std::optional<CalcTarget> ChosenTarget(SectionType section) const;

  // Shows the panel of the type (a SectionType's value) alone.
  void ShowPanel(int type);
  void UpdatePanelScroll();

  // --- Keyboard and wheel ---
  // Moves the focus as Tab (next) or Shift+Tab does, through the whole
  // window, scrolling the area to a control of the panels that gets it, as
  // the area does for Tab itself. A numeric box is shown whole, border and
  // sub-texts, not only its caret.
  void MoveFocus(bool next);
  // Whether the shown panel is taller than the area.
  bool CanScroll() const;
  // One wheel step anywhere in the window: while the panels can scroll it
  // moves them by one small step, whatever the step's size, and is theirs
  // (true); otherwise it is left to the control under the pointer (false).
  bool ScrollStep(const QWheelEvent& wheel);

  // The inputs as the runs, drawings and reports read them, and back: every
  // control set as the model says, the panels arranged as after the user's
  // own clicks and scrolled to the top. Setting them runs nothing.
  PanelModel BuildPanelModel() const;
  void ApplyPanelModel(SectionType section, const PanelModel& model);

 signals:
  // Every input changed, by the user or the program.
  void inputChanged();
  // The shown results no longer belong to the inputs.
  void resultsInvalidated();
  // A control got the focus (its name) or lost it.
  void controlFocused(const QString& name);
  void controlLeft();
  // A new target puts the focus back on the title.
  void titleFocusWanted();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool TakeWheel(const QWheelEvent& wheel) override { return ScrollStep(wheel); }

 private:
  u_TextBox* CreateBox(const InputBoxField& field, QWidget* owner);
  QComboBox* CreateList(const ListField& field, QWidget* owner);
  void ApplyPanelTarget(FieldPanel panel, int option);
  void LayoutPipeDepth();
  void LayoutEggDepth();
  void LayoutDetailedInput();
  void LayoutHaunch();
  void LayoutCompound();
  void LayoutFreeboard();
  QWidget* CreatePanel(FieldPanel panel);
  void CreateTargetRows(FieldPanel panel, QWidget* owner, QVBoxLayout* stack);
  QWidget* CreateBoxGroups(FieldPanel panel, FieldFrame frame, QWidget* owner);
  PanelFrame* CreateOpenFrame(FieldFrame frame, QWidget* owner);
  QWidget* CreateSurveyTable(QWidget* owner);
  QLayout* CreateCompositeMethodRow(QWidget* owner);
  QCheckBox* CreateCheck(const CheckField& field, QWidget* owner);
  void ConnectFieldEvents();
  void OnCriticalFlowClicked(QCheckBox* source);
  void StackOpenPanel();
  void PickRoughness(const QString& boxName);
  bool DetailedInput() const;
  void SetBoxTarget(u_TextBox* box, bool isTarget);
  int Px(int twips) const;

  SettingsStore& store_;
  UserPrompts& prompts_;
  RoughnessList& nList_;
  bool& suppressReset_;

  QHash<QString, u_TextBox*> boxes_;
  QHash<QString, QCheckBox*> checks_;
  QHash<QString, QComboBox*> lists_;
  QHash<QString, QLabel*> labels_;
  QHash<QString, QButtonGroup*> optionGroups_;
  // The same in the order of their names, as BuildPanelModel reads them.
  struct NameOrder {
    QList<std::pair<QString, u_TextBox*>> boxes;
    QList<std::pair<QString, QCheckBox*>> checks;
    QList<std::pair<QString, QComboBox*>> lists;
    QList<std::pair<QString, QButtonGroup*>> optionGroups;
  };
  mutable NameOrder sorted_;
  // Per-part groups ("粗度係数 n" with its parts), keyed by the first box.
  struct BoxGroup {
    QLabel* label = nullptr;
    QList<u_TextBox*> boxes;
    QList<QLabel*> parts;
    QGridLayout* grid = nullptr;
    FieldPanel panel = FieldPanel::Open;
    FieldFrame frame = FieldFrame::None;
  };
  QList<BoxGroup> groups_;

  QWidget* panels_[kWindowSectionCount] = {};
  SurveyTable* surveyTable_ = nullptr;
  // The controls the layout rules arrange, as built.
  QCheckBox* detailed_ = nullptr;
  QCheckBox* haunch_ = nullptr;
  QCheckBox* compound_ = nullptr;
  QCheckBox* freeboard_ = nullptr;
  QComboBox* freeboardFormula_ = nullptr;
  QList<QComboBox*> freeboardConstants_;
  const ListField* pipeMethodField_ = nullptr;
  QComboBox* pipeMethod_ = nullptr;
  u_TextBox* pipeDepth_ = nullptr;
  QComboBox* eggRule_ = nullptr;
  u_TextBox* eggDepth_ = nullptr;
  PanelFrame* fraO_Hanti_ = nullptr;
  PanelFrame* fraO_Hukudanmen_ = nullptr;
  PanelFrame* fraO_Fb_ = nullptr;
  QWidget* haunchSketch_ = nullptr;
};

// A drop-down list of the window's inputs. Up and Down move the focus on as
// from every control (Alt+Down opens the list), and it takes the focus by a
// click or a key, never by a wheel step over it. A wheel step over it goes to
// the input panels while they can scroll; otherwise it chooses another item
// only while the list has the focus, so that a list the pointer merely
// passes over keeps its item: a silent switch of the formula, the shape or a
// freeboard constant would change the result unnoticed.
class InputList : public QComboBox {
 public:
  InputList(const InputPanels& panels, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  const InputPanels& panels_;
};
