#include "ui/input_panels.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>

#include "engine/rounding.h"
#include "platform/settings_store.h"
#include "runs/input_rules.h"
#include "runs/section_input.h"
#include "runs/section_keys.h"
#include "ui/frm_main_widgets.h"
#include "ui/input_hints.h"
#include "ui/roughness_menu.h"
#include "ui/survey_table.h"
#include "ui/u_textbox.h"

namespace {

// Indexed by SectionType.
const char* const kPanelNames[] = {"picCalc_Open",   "picCalc_Pipe",  "picCalc_Horo", "picCalc_Batei",
                                   "picCalc_Tamago", "picCalc_Kukei", "picCalc_Nini"};
static_assert(std::size(kPanelNames) == kWindowSectionCount);
const QColor kInputAreaColor(0xE0, 0xE0, 0xE0);
const QString kDirectInput = QStringLiteral("直接入力");
// The width of every input panel as designed, in twips.
constexpr int kPanelWidth = 5055;
constexpr int kPanelCount = static_cast<int>(kWindowSectionCount);

FieldPanel PanelOfType(int type) { return PanelOf(static_cast<SectionType>(type)); }

// The list that shares the depth row of a panel (the pipe's depth method, the
// egg's depth rule); nullptr for a panel without one.
const ListField* DepthListOf(FieldPanel panel) {
  if (panel != FieldPanel::Pipe && panel != FieldPanel::Egg) return nullptr;
  for (const ListField& list : ListFields())
    if (list.panel == panel) return &list;
  return nullptr;
}

// Whether the window builds the panel (the window's own controls count).
bool Built(FieldPanel panel) {
  for (int type = 0; type < kPanelCount; ++type)
    if (PanelOfType(type) == panel) return true;
  return panel == FieldPanel::Window;
}

int TypeOfPanel(FieldPanel panel) {
  for (int type = 0; type < kPanelCount; ++type)
    if (PanelOfType(type) == panel) return type;
  return 0;
}

const OptionGroupField* GroupOfPanel(FieldPanel panel) {
  for (const OptionGroupField& group : OptionGroupFields())
    if (group.panel == panel) return &group;
  return nullptr;
}

bool IsTargetBox(const QString& name) {
  for (const OptionGroupField& group : OptionGroupFields())
    if (group.targetBoxes.contains(name)) return true;
  return false;
}

QString CriticalFlowCheckOf(FieldPanel panel) {
  for (const CheckField& check : CheckFields())
    if (check.panel == panel && check.followsCriticalFlowSetting) return check.name;
  return QString();
}

// An option of a target group. Up and Down move the focus on as from every
// control; Left and Right choose the neighbouring option in the group's
// order, wrapping round, as option buttons do (Qt's own arrows look for a
// neighbour beside the option, where there is none).
class TargetOption : public QRadioButton {
 public:
  TargetOption(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (FocusMoveOf(*event)) {
      event->ignore();
      return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && group() && mods == Qt::NoModifier) {
      ChooseNeighbour(event->key() == Qt::Key_Right ? 1 : -1);
      return;
    }
    QRadioButton::keyPressEvent(event);
  }

 private:
  // The next enabled option after (step 1) or before (step -1) this one.
  void ChooseNeighbour(int step) {
    const QList<QAbstractButton*> options = group()->buttons();
    const int count = static_cast<int>(options.size());
    const int start = static_cast<int>(options.indexOf(this));
    for (int k = 1; k < count; ++k) {
      QAbstractButton* option = options.at(((start + step * k) % count + count) % count);
      if (!option->isEnabled() || option->isHidden()) continue;
      option->setFocus(Qt::TabFocusReason);
      option->click();
      return;
    }
  }
};

}  // namespace

// --- Building ---

InputPanels::InputPanels(SettingsStore& store, UserPrompts& prompts, RoughnessList& roughness, bool& suppressReset,
                         QWidget* parent)
    : WheelFirstScrollArea(parent), store_(store), prompts_(prompts), nList_(roughness), suppressReset_(suppressReset) {
  setObjectName(QStringLiteral("picCalc"));
  verticalScrollBar()->setObjectName(QStringLiteral("vscCalc"));
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setWidgetResizable(true);
  // The area is no keyboard stop of its own: Tab goes on to its first
  // control, and the area scrolls to whichever control has the focus.
  setFocusPolicy(Qt::NoFocus);
}

int InputPanels::Px(int twips) const { return TwipsToPixels(this, twips); }

QWidget* InputPanels::Panel(int type) const { return type >= 0 && type < kPanelCount ? panels_[type] : nullptr; }

std::optional<CalcTarget> InputPanels::ChosenTarget(SectionType section) const {
  const OptionGroupField* field = GroupOfPanel(PanelOf(section));
  const int option = field ? optionGroups_.value(field->name)->checkedId() : -1;
  if (option < 0 || option >= static_cast<int>(field->targets.size())) return std::nullopt;
  return field->targets[static_cast<size_t>(option)];
}

void InputPanels::ShowPanel(int type) {
  for (int i = 0; i < kPanelCount; ++i) panels_[i]->setVisible(i == type);
}

// The panels at the area's top left corner, one shown.
void InputPanels::Build() {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("picCalc_Content"));
  content->setAutoFillBackground(true);
  QPalette grey = content->palette();
  grey.setColor(QPalette::Window, kInputAreaColor);
  content->setPalette(grey);
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->setSpacing(0);
  for (int type = 0; type < kPanelCount; ++type) {
    panels_[type] = CreatePanel(PanelOfType(type));
    contentLayout->addWidget(panels_[type]);
  }
  contentLayout->addStretch(1);
  setWidget(content);
  verticalScrollBar()->setSingleStep(Px(300));
  // Every panel has the designed width, whichever frames are open; the area
  // is as wide as a panel and the scroll bar, so nothing scrolls sideways.
  for (QWidget* panel : panels_) panel->setFixedWidth(Px(kPanelWidth));
  setFixedWidth(Px(kPanelWidth) + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
  ConnectFieldEvents();
}

u_TextBox* InputPanels::CreateTitleBox(QWidget* owner) { return CreateBox(TitleBoxField(), owner); }

QComboBox* InputPanels::CreateFormulaList(QWidget* owner) { return CreateList(FormulaListField(), owner); }

u_TextBox* InputPanels::CreateBox(const InputBoxField& field, QWidget* owner) {
  auto* box = new u_TextBox(prompts_, owner);
  ConfigureBox(*box, field);
  box->SetSuppressResetFlag(&suppressReset_);
  BoxCallback gotFocus;
  gotFocus.callWithArgument = [this](const QVariant& name) { emit controlFocused(name.toString()); };
  gotFocus.argument = field.name;
  box->SetInGotFocus(gotFocus);
  BoxCallback lostFocus;
  lostFocus.call = [this, name = field.name] {
    emit controlLeft();
    // In simple mode the hidden per-part boxes follow the visible one, so
    // that switching to detailed input shows the value in every part.
    CopySimpleModeValues(name, DetailedInput(), [this](const QString& n) { return Box(n); });
  };
  box->SetInLostFocus(lostFocus);
  if (field.changeInvalidates) {
    BoxCallback change;
    change.call = [this] { emit resultsInvalidated(); };
    box->SetInChange(change);
  }
  box->setFixedHeight(Px(330));
  box->setMinimumWidth(Px(1500));
  boxes_.insert(field.name, box);
  return box;
}

QComboBox* InputPanels::CreateList(const ListField& field, QWidget* owner) {
  auto* list = new InputList(*this, owner);
  list->setObjectName(field.name);
  list->addItems(field.items);
  list->setCurrentIndex(field.initialIndex);
  // The freeboard formulas all show when the list drops down.
  list->setMaxVisibleItems(std::max(10, static_cast<int>(field.items.size())));
  lists_.insert(field.name, list);
  return list;
}

QCheckBox* InputPanels::CreateCheck(const CheckField& field, QWidget* owner) {
  auto* check = new QCheckBox(field.caption, owner);
  check->setObjectName(field.name);
  bool checked = field.initialChecked;
  if (field.followsCriticalFlowSetting) {
    checked = store_.GetSetting(QStringLiteral("CheckGenkai"), QStringLiteral("Value"), QStringLiteral("1")) ==
              QStringLiteral("1");
    // The four critical-flow boxes always agree.
    connect(check, &QCheckBox::toggled, this, [this, check] { OnCriticalFlowClicked(check); });
  }
  check->setChecked(checked);
  checks_.insert(field.name, check);
  return check;
}

QWidget* InputPanels::CreatePanel(FieldPanel panel) {
  const int type = TypeOfPanel(panel);
  auto* widget = new QWidget;
  widget->setObjectName(QLatin1String(kPanelNames[type]));
  auto* stack = new QVBoxLayout(widget);
  stack->setContentsMargins(Px(90), Px(90), Px(90), Px(300));
  stack->setSpacing(Px(100));
  CreateTargetRows(panel, widget, stack);
  if (panel == FieldPanel::Open) {
    detailed_ = CreateCheck(*FindCheck(ControlOf(&OpenInput::detailed)), widget);
    stack->addWidget(detailed_);
  }
  if (panel == FieldPanel::Surveyed) stack->addWidget(CreateSurveyTable(widget));
  stack->addWidget(CreateBoxGroups(panel, FieldFrame::None, widget));
  if (panel == FieldPanel::Surveyed) stack->addLayout(CreateCompositeMethodRow(widget));
  if (panel == FieldPanel::Open) {
    fraO_Hanti_ = CreateOpenFrame(FieldFrame::Haunch, widget);
    fraO_Hukudanmen_ = CreateOpenFrame(FieldFrame::Compound, widget);
    fraO_Fb_ = CreateOpenFrame(FieldFrame::Freeboard, widget);
    for (PanelFrame* frame : {fraO_Hanti_, fraO_Hukudanmen_, fraO_Fb_}) stack->addWidget(frame);
  }
  stack->addWidget(CreateCheck(*FindCheck(CriticalFlowCheckOf(panel)), widget));
  return widget;
}

// The width of the label column: the widest caption of the panels.
static int LabelColumnWidth(const QWidget* widget) {
  const QFontMetrics fm(widget->font());
  int width = 0;
  for (const InputBoxField& field : InputBoxFields())
    if (field.panel != FieldPanel::Window && Built(field.panel))
      width = std::max(width, fm.horizontalAdvance(field.label));
  // Room for a radio button's indicator before the target captions.
  return width + 26;
}

void InputPanels::CreateTargetRows(FieldPanel panel, QWidget* owner, QVBoxLayout* stack) {
  const OptionGroupField* field = GroupOfPanel(panel);
  auto* group = new QButtonGroup(owner);
  group->setObjectName(field->name);
  optionGroups_.insert(field->name, group);
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(Px(60));
  grid->setVerticalSpacing(Px(60));
  grid->setColumnMinimumWidth(0, LabelColumnWidth(this));
  grid->setColumnStretch(1, 1);
  int row = 0;
  for (int i = 0; i < field->captions.size(); ++i) {
    auto* option = new TargetOption(field->captions[i], owner);
    option->setObjectName(field->optionNames.value(i));
    group->addButton(option, i);
    grid->addWidget(option, row, 0);
    const InputBoxField* boxField = FindInputBox(field->targetBoxes[i]);
    u_TextBox* box = CreateBox(*boxField, owner);
    const CalcTarget target = field->targets[static_cast<size_t>(i)];
    const ListField* depthList = DepthListOf(panel);
    if (depthList && target == CalcTarget::Depth) {
      // The depth method list shares the depth row with the depth box.
      auto* depthCell = new QWidget(owner);
      auto* cell = new QHBoxLayout(depthCell);
      cell->setContentsMargins(0, 0, 0, 0);
      cell->setSpacing(Px(60));
      QComboBox* method = CreateList(*depthList, depthCell);
      method->setFixedHeight(Px(330));
      // Beside the box the pipe's list shows "直接入力" only; the longer
      // items show while the list has the whole row, so it may be narrower
      // than they.
      method->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      method->setMinimumContentsLength(4);
      box->setParent(depthCell);
      cell->addWidget(method, 1);
      cell->addWidget(box, 1);
      // The list stands left of the box, so it comes first from the keyboard.
      QWidget::setTabOrder(method, box);
      if (panel == FieldPanel::Pipe) {
        pipeMethodField_ = depthList;
        pipeDepth_ = box;
        pipeMethod_ = method;
        connect(method, &QComboBox::currentIndexChanged, this, [this] {
          if (!suppressReset_) LayoutPipeDepth();
        });
      } else {
        eggDepth_ = box;
        eggRule_ = method;
      }
      grid->addWidget(depthCell, row, 1);
    } else if (panel == FieldPanel::Surveyed && target == CalcTarget::Depth) {
      // The level is an elevation (a box as wide as the others, for 123.456
      // and more); a run shows the depth below it on the row under it.
      grid->addWidget(box, row, 1);
      auto* depth = new QLabel(owner);
      depth->setObjectName(kSurveyDepthLabel);
      depth->setMinimumHeight(depth->fontMetrics().height());
      labels_.insert(depth->objectName(), depth);
      grid->addWidget(depth, ++row, 1);
    } else if (panel == FieldPanel::Egg && target == CalcTarget::Diameter) {
      // The height follows the width (H = 1.5 B) and is shown beside it, as
      // typed and as solved.
      auto* widthCell = new QWidget(owner);
      auto* cell = new QHBoxLayout(widthCell);
      cell->setContentsMargins(0, 0, 0, 0);
      cell->setSpacing(Px(60));
      box->setParent(widthCell);
      auto* height = new QLabel(widthCell);
      height->setObjectName(QStringLiteral("lblT_Y"));
      labels_.insert(height->objectName(), height);
      cell->addWidget(box, 1);
      cell->addWidget(height);
      auto echo = [box, height] { height->setText(EggHeightEcho(box->Text())); };
      connect(box->Editor(), &QLineEdit::textChanged, height, echo);
      echo();
      grid->addWidget(widthCell, row, 1);
    } else {
      grid->addWidget(box, row, 1);
    }
    ++row;
    if (!boxField->echoLabel.isEmpty()) {
      auto* echo = new QLabel(owner);
      echo->setObjectName(boxField->echoLabel);
      QPalette p = echo->palette();
      p.setColor(QPalette::WindowText, QColor(100, 100, 100));
      echo->setPalette(p);
      echo->setMinimumHeight(echo->fontMetrics().height());
      labels_.insert(boxField->echoLabel, echo);
      grid->addWidget(echo, row++, 1);
    }
    connect(option, &QRadioButton::clicked, this, [this, panel, i] {
      // Rearranging the panel is not an input change; the reset follows once.
      const bool previous = suppressReset_;
      suppressReset_ = true;
      ApplyPanelTarget(panel, i);
      emit resultsInvalidated();
      suppressReset_ = previous;
    });
  }
  // The options come first in the tab order, then the boxes in their rows.
  for (int i = 1; i < field->captions.size(); ++i) QWidget::setTabOrder(group->button(i - 1), group->button(i));
  stack->addLayout(grid);
}

QWidget* InputPanels::CreateBoxGroups(FieldPanel panel, FieldFrame frame, QWidget* owner) {
  auto* block = new QWidget(owner);
  auto* layout = new QVBoxLayout(block);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(Px(60));
  const int labelWidth = LabelColumnWidth(this) - (frame == FieldFrame::None ? 0 : Px(90));
  const int partWidth = fontMetrics().horizontalAdvance(QStringLiteral("4 右法面")) + 8;
  BoxGroup* current = nullptr;
  for (const InputBoxField& field : InputBoxFields()) {
    if (field.panel != panel || field.frame != frame || IsTargetBox(field.name)) continue;
    if (!current || current->label->property("group").toString() != field.label) {
      groups_.append(BoxGroup{});
      current = &groups_.last();
      current->panel = panel;
      current->frame = frame;
      current->grid = new QGridLayout;
      current->grid->setContentsMargins(0, 0, 0, 0);
      current->grid->setHorizontalSpacing(Px(60));
      current->grid->setVerticalSpacing(Px(60));
      current->grid->setColumnMinimumWidth(0, labelWidth);
      current->grid->setColumnMinimumWidth(1, partWidth);
      current->grid->setColumnStretch(2, 1);
      const QString text = field.note.isEmpty() ? field.label : field.label + QLatin1Char('\n') + field.note;
      current->label = new QLabel(text, block);
      current->label->setProperty("group", field.label);
      current->label->setObjectName(field.captionLabel);
      current->label->setFixedWidth(labelWidth);
      current->grid->addWidget(current->label, 0, 0, Qt::AlignVCenter);
      layout->addLayout(current->grid);
    }
    u_TextBox* box = CreateBox(field, block);
    auto* part = new QLabel(field.partLabel, block);
    part->setVisible(!field.partLabel.isEmpty());
    const int row = static_cast<int>(current->boxes.size());
    if (field.partLabel.isEmpty()) {
      current->grid->addWidget(box, row, 1, 1, 2);
    } else {
      current->grid->addWidget(part, row, 1);
      current->grid->addWidget(box, row, 2);
    }
    current->boxes.append(box);
    current->parts.append(part);
  }
  return block;
}

// The points of the surveyed section with the buttons that add and take out
// rows and read the points of a survey file; an edited point invalidates the
// results as a typed box does.
QWidget* InputPanels::CreateSurveyTable(QWidget* owner) {
  auto* block = new QWidget(owner);
  auto* layout = new QVBoxLayout(block);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(Px(60));
  surveyTable_ = new SurveyTable(block);
  surveyTable_->setVerticalScrollBar(new StillScrollBar(Qt::Vertical, surveyTable_));
  surveyTable_->setHorizontalScrollBar(new StillScrollBar(Qt::Horizontal, surveyTable_));
  surveyTable_->setFixedHeight(Px(3600));
  layout->addWidget(surveyTable_);
  connect(surveyTable_, &SurveyTable::edited, this, [this] {
    if (!suppressReset_) emit resultsInvalidated();
  });
  connect(surveyTable_, &SurveyTable::focused, this, [this] { emit controlFocused(kSurveyPointsTable); });
  connect(surveyTable_, &SurveyTable::left, this, &InputPanels::controlLeft);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("行を挿入"), block);
  add->setObjectName(QStringLiteral("cmdS_AddRow"));
  auto* remove = new QPushButton(QStringLiteral("行を削除"), block);
  remove->setObjectName(QStringLiteral("cmdS_RemoveRow"));
  auto* import = new QPushButton(QStringLiteral("CSV 読込…"), block);
  import->setObjectName(QStringLiteral("cmdS_ImportCsv"));
  connect(add, &QPushButton::clicked, surveyTable_, &SurveyTable::InsertRow);
  connect(remove, &QPushButton::clicked, surveyTable_, &SurveyTable::RemoveRows);
  connect(import, &QPushButton::clicked, surveyTable_, [this] { surveyTable_->ImportFile(prompts_); });
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addWidget(import);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  return block;
}

// The composite method of the surveyed section, after its caption.
QLayout* InputPanels::CreateCompositeMethodRow(QWidget* owner) {
  auto* row = new QHBoxLayout;
  row->setSpacing(Px(60));
  for (const ListField& field : ListFields()) {
    if (field.panel != FieldPanel::Surveyed) continue;
    auto* caption = new QLabel(field.label, owner);
    caption->setFixedWidth(LabelColumnWidth(this));
    row->addWidget(caption);
    QComboBox* list = CreateList(field, owner);
    list->setFixedHeight(Px(330));
    row->addWidget(list, 1);
  }
  return row;
}

PanelFrame* InputPanels::CreateOpenFrame(FieldFrame frame, QWidget* owner) {
  const char* frameName = frame == FieldFrame::Haunch     ? "fraO_Hanti"
                          : frame == FieldFrame::Compound ? "fraO_Hukudanmen"
                                                          : "fraO_Fb";
  const CheckField& checkField = FrameCheckField(frame);
  QCheckBox* check = CreateCheck(checkField, owner);
  auto* result = new PanelFrame(check, owner);
  result->setObjectName(QLatin1String(frameName));
  QWidget* body = result->Body();
  switch (frame) {
    case FieldFrame::Haunch: {
      // The note takes a row of its own above the boxes and the sketch, so
      // that the frame fits the panel's width.
      auto* note = new QLabel(checkField.note, body);
      note->setWordWrap(true);
      result->BodyLayout()->addWidget(note);
      auto* row = new QHBoxLayout;
      row->addWidget(CreateBoxGroups(FieldPanel::Open, frame, body), 1);
      haunchSketch_ = new HaunchSketch(body);
      row->addWidget(haunchSketch_, 0, Qt::AlignVCenter);
      result->BodyLayout()->addLayout(row);
      haunch_ = check;
      connect(check, &QCheckBox::toggled, this, [this] { LayoutHaunch(); });
      break;
    }
    case FieldFrame::Compound:
      compound_ = check;
      result->BodyLayout()->addWidget(CreateBoxGroups(FieldPanel::Open, frame, body));
      connect(check, &QCheckBox::toggled, this, [this] {
        LayoutCompound();
        emit resultsInvalidated();
      });
      break;
    case FieldFrame::Freeboard: {
      // The formula, then a row of its constants, each after its caption.
      freeboard_ = check;
      auto* constants = new QHBoxLayout;
      for (const ListField& field : ListFields()) {
        if (field.frame != frame) continue;
        if (field.label.isEmpty()) {
          freeboardFormula_ = CreateList(field, body);
          continue;
        }
        auto* label = new QLabel(field.label, body);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        constants->addWidget(label);
        freeboardConstants_ << CreateList(field, body);
        constants->addWidget(freeboardConstants_.last(), 1);
      }
      result->BodyLayout()->addWidget(freeboardFormula_);
      result->BodyLayout()->addLayout(constants);
      connect(check, &QCheckBox::toggled, this, [this] { LayoutFreeboard(); });
      connect(freeboardFormula_, &QComboBox::currentIndexChanged, this, [this] { LayoutFreeboard(); });
      break;
    }
    case FieldFrame::None: break;
  }
  return result;
}

// The events the field table gives the boxes: the roughness list behind the
// list button, the unit toggle and echo label of the slopes, and the side
// slopes that decide whether a haunch fits. The echo and the haunch follow
// every change of the text, typed or written by the program: a run writes a
// solved slope into its box first and its own echo after, so the run's echo
// is the one that stays.
void InputPanels::ConnectFieldEvents() {
  for (const InputBoxField& field : InputBoxFields()) {
    u_TextBox* box = Box(field.name);
    if (!box) continue;
    switch (field.button) {
      case BoxButton::RoughnessList:
        connect(box, &u_TextBox::OnButtonClick, this, [this, name = field.name] { PickRoughness(name); });
        break;
      case BoxButton::SlopeUnit:
        if (QLabel* echo = Label(field.echoLabel)) {
          ConnectSlopeBox(*box, *echo);
          UpdateSlopeEcho(*box, *echo);
        }
        break;
      case BoxButton::None: break;
    }
    if (ReevaluatesHaunch(field.name)) {
      connect(box->Editor(), &QLineEdit::textChanged, this, &InputPanels::LayoutHaunch);
      connect(box, &u_TextBox::MouseMove, this, &InputPanels::LayoutHaunch);
    }
  }
}

bool InputPanels::DetailedInput() const { return detailed_ && detailed_->isChecked(); }

// A value picked from the roughness list is written into the box as its
// shortest decimal text; in simple mode the hidden parts take it at once
// (the pick does not pass through leaving the box). The results are then
// invalidated once, for the box and its copies together.
void InputPanels::PickRoughness(const QString& boxName) {
  u_TextBox* box = Box(boxName);
  if (!box) return;
  nList_.PickRoughness(box, [this, box, boxName](double value) {
    {
      const QScopedValueRollback<bool> quiet(suppressReset_, true);
      box->SetText(ShortestText(value));
      CopySimpleModeValues(boxName, DetailedInput(), [this](const QString& n) { return Box(n); });
    }
    emit resultsInvalidated();
  });
}

void InputPanels::ApplyInitialStates() {
  suppressReset_ = true;
  for (const OptionGroupField& group : OptionGroupFields()) ApplyPanelTarget(group.panel, group.initialIndex);
  connect(detailed_, &QCheckBox::toggled, this, [this] {
    LayoutDetailedInput();
    // Which side slopes count for the haunch depends on the mode.
    LayoutHaunch();
  });
  LayoutDetailedInput();
  LayoutHaunch();
  LayoutFreeboard();
  LayoutCompound();
  LayoutPipeDepth();
  suppressReset_ = false;
}

// --- Model ---

namespace {

// The controls of a kind in the order of their names, kept from call to call
// (the controls are made once): the model's maps keep that order, and
// filled in it each entry goes at their end without a search.
template <typename Control>
const QList<std::pair<QString, Control*>>& InNameOrder(const QHash<QString, Control*>& controls,
                                                     QList<std::pair<QString, Control*>>& sorted) {
  if (sorted.size() != controls.size()) {
    sorted.clear();
    for (auto it = controls.cbegin(); it != controls.cend(); ++it) sorted.append({it.key(), it.value()});
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  return sorted;
}

template <typename T>
void Append(QMap<QString, T>& map, const QString& key, const T& value) {
  map.insert(map.cend(), key, value);
}

}  // namespace

PanelModel InputPanels::BuildPanelModel() const {
  PanelModel model;
  for (const auto& [name, box] : InNameOrder(boxes_, sorted_.boxes)) {
    Append(model.texts, name, box->Text());
    Append(model.rightSubtexts, name, box->Subtext_Right());
    if (!box->isEnabled()) Append(model.enabled, name, false);
  }
  for (const EchoLabelField& echo : EchoLabelFields())
    if (const QLabel* label = labels_.value(echo.name)) model.texts.insert(echo.name, label->text());
  for (const auto& [name, check] : InNameOrder(checks_, sorted_.checks)) {
    Append(model.checks, name, check->isChecked());
    if (!check->isEnabled()) model.enabled.insert(name, false);
  }
  for (const auto& [name, list] : InNameOrder(lists_, sorted_.lists)) {
    Append(model.lists, name, list->currentIndex());
    Append(model.listTexts, name, list->currentText());
    if (!list->isEnabled()) model.enabled.insert(name, false);
  }
  for (const auto& [name, group] : InNameOrder(optionGroups_, sorted_.optionGroups))
    Append(model.options, name, group->checkedId());
  model.tables.insert(kSurveyPointsTable, surveyTable_->Rows());
  return model;
}

// Sets every control as the model says, then arranges the panels as after
// the user's own clicks, scrolled to the top.
void InputPanels::ApplyPanelModel(SectionType section, const PanelModel& model) {
  const QScopedValueRollback<bool> quiet(suppressReset_, true);
  // The targets first: they decide which boxes take a value and which items
  // the pipe's depth method list holds.
  for (const OptionGroupField& group : OptionGroupFields()) ApplyPanelTarget(group.panel, model.Option(group.name));
  for (const InputBoxField& field : InputBoxFields()) {
    u_TextBox* box = Box(field.name);
    if (!box) continue;
    if (field.button == BoxButton::SlopeUnit && box->Subtext_Right() != model.RightSubtext(field.name)) {
      const SlopeToggle unit = ToggleSlopeUnit(QString(), box->Subtext_Right());
      box->SetSubtext_Left(unit.subtextLeft);
      box->SetSubtext_Right(unit.subtextRight);
    }
    box->SetTextQuietly(model.Text(field.name));
    if (QLabel* echo = Label(field.echoLabel)) UpdateSlopeEcho(*box, *echo);
  }
  for (const ListField& field : ListFields()) {
    QComboBox* list = List(field.name);
    const int index = model.ListIndex(field.name);
    if (list && index >= 0 && index < list->count()) list->setCurrentIndex(index);
  }
  surveyTable_->SetRows(model.tables.value(kSurveyPointsTable));
  // The critical-flow boxes of the six panels always agree: the shown
  // panel's box sets them all.
  const QString criticalFlow = CriticalFlowCheckOf(PanelOf(section));
  for (const CheckField& field : CheckFields())
    if (QCheckBox* check = Check(field.name))
      check->setChecked(model.Checked(field.followsCriticalFlowSetting ? criticalFlow : field.name));
  LayoutPipeDepth();
  LayoutHaunch();
  LayoutCompound();
  LayoutFreeboard();
  LayoutDetailedInput();
  UpdatePanelScroll();
  verticalScrollBar()->setValue(0);
}

// Every control reports its changes as one signal, whoever makes them.
void InputPanels::ConnectInputChanges() {
  for (u_TextBox* box : std::as_const(boxes_)) {
    connect(box->Editor(), &QLineEdit::textChanged, this, &InputPanels::inputChanged);
    // A unit toggle on an empty box changes no text.
    connect(box, &u_TextBox::OnButtonClick, this, &InputPanels::inputChanged);
  }
  for (QCheckBox* check : std::as_const(checks_)) connect(check, &QCheckBox::toggled, this, &InputPanels::inputChanged);
  for (QComboBox* list : std::as_const(lists_))
    connect(list, &QComboBox::currentIndexChanged, this, &InputPanels::inputChanged);
  for (QButtonGroup* group : std::as_const(optionGroups_))
    connect(group, &QButtonGroup::idToggled, this, &InputPanels::inputChanged);
  connect(surveyTable_, &SurveyTable::edited, this, &InputPanels::inputChanged);
}

// --- Layouts ---

void InputPanels::UpdatePanelScroll() {
  if (QLayout* layout = widget()->layout()) layout->activate();
  widget()->adjustSize();
  QScrollBar* bar = verticalScrollBar();
  bar->setSingleStep(Px(300));
}

// --- Keyboard and wheel ---

void InputPanels::MoveFocus(bool next) {
  // Tab's own order, that of the window.
  QWidget::focusNextPrevChild(next);
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !widget()->isAncestorOf(focus)) return;
  QWidget* control = focus;
  for (QWidget* w = focus; w && w != widget(); w = w->parentWidget())
    if (qobject_cast<u_TextBox*>(w)) control = w;
  ensureWidgetVisible(control);
}

bool InputPanels::CanScroll() const { return verticalScrollBar()->maximum() > 0; }

bool InputPanels::ScrollStep(const QWheelEvent& wheel) {
  if (!CanScroll()) return false;
  const QPoint delta = wheel.angleDelta();
  const int d = delta.y() != 0 ? delta.y() : delta.x();
  if (d == 0) return true;
  QScrollBar* bar = verticalScrollBar();
  const int value = bar->value() - bar->singleStep() * (d > 0 ? 1 : -1);
  if (value >= bar->minimum() && value <= bar->maximum()) bar->setValue(value);
  return true;
}

// The keys the controls of the panels pass on: the boxes, lists, options
// and check boxes leave Enter, Up and Down to the panels.
void InputPanels::keyPressEvent(QKeyEvent* event) {
  if (const std::optional<bool> next = FocusMoveOf(*event)) {
    MoveFocus(*next);
    return;
  }
  QScrollArea::keyPressEvent(event);
}

InputList::InputList(const InputPanels& panels, QWidget* parent) : QComboBox(parent), panels_(panels) {
  setFocusPolicy(Qt::StrongFocus);
}

void InputList::keyPressEvent(QKeyEvent* event) {
  if (FocusMoveOf(*event)) {
    event->ignore();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void InputList::wheelEvent(QWheelEvent* event) {
  if (!hasFocus() || panels_.CanScroll()) {
    event->ignore();
    return;
  }
  QComboBox::wheelEvent(event);
}

void InputPanels::StackOpenPanel() {
  fraO_Hanti_->SetOpen(haunch_->isChecked());
  fraO_Hukudanmen_->SetOpen(compound_->isChecked());
  fraO_Fb_->SetOpen(freeboard_->isChecked());
  UpdatePanelScroll();
}

void InputPanels::SetBoxTarget(u_TextBox* box, bool isTarget) {
  if (isTarget) {
    box->SetNumericOnly(false);
    box->SetTextQuietly(kAnswerPlaceholder);
    box->setEnabled(false);
  } else {
    box->setEnabled(true);
    if (box->Text() == kAnswerPlaceholder) box->SetTextQuietly(QString());
    box->SetNumericOnly(true);
  }
}

void InputPanels::ApplyPanelTarget(FieldPanel panel, int option) {
  const OptionGroupField* field = GroupOfPanel(panel);
  if (!field || option < 0 || option >= field->targetBoxes.size()) return;
  QButtonGroup* group = optionGroups_.value(field->name);
  // A section the window does not offer has no panel.
  if (!group) return;
  if (QAbstractButton* button = group->button(option)) button->setChecked(true);
  const CalcTarget target = field->targets[static_cast<size_t>(option)];
  for (int i = 0; i < field->targetBoxes.size(); ++i) SetBoxTarget(Box(field->targetBoxes[i]), i == option);
  if (target == CalcTarget::Slope) {
    const InputBoxField* slope = FindInputBox(field->targetBoxes[option]);
    if (QLabel* echo = Label(slope->echoLabel)) echo->setText(QStringLiteral("="));
  }
  if (QCheckBox* critical = Check(CriticalFlowCheckOf(panel)))
    critical->setEnabled(target != CalcTarget::Discharge && target != CalcTarget::Diameter);
  if (panel == FieldPanel::Pipe) {
    QComboBox* method = pipeMethod_;
    const bool previous = suppressReset_;
    suppressReset_ = true;
    if (target == CalcTarget::Depth) {
      method->clear();
      method->addItem(kAnswerPlaceholder);
      method->setCurrentIndex(0);
      method->setEnabled(false);
    } else {
      method->setEnabled(true);
      if (method->count() == 1 && method->itemText(0) == kAnswerPlaceholder) {
        method->clear();
        method->addItems(pipeMethodField_->items);
      }
      method->setCurrentIndex(0);
    }
    suppressReset_ = previous;
    LayoutPipeDepth();
  }
  if (panel == FieldPanel::Egg) LayoutEggDepth();
  emit titleFocusWanted();
}

void InputPanels::LayoutPipeDepth() {
  const bool previous = suppressReset_;
  suppressReset_ = true;
  QComboBox* method = pipeMethod_;
  u_TextBox* depth = pipeDepth_;
  const bool depthIsTarget = ChosenTarget(SectionType::Pipe) == CalcTarget::Depth;
  if (depthIsTarget) {
    SetBoxTarget(depth, true);
    method->hide();
    depth->show();
  } else {
    if (depth->Text() == kAnswerPlaceholder) depth->SetTextQuietly(QString());
    depth->SetNumericOnly(true);
    const bool direct = method->currentText() == kDirectInput;
    depth->setEnabled(direct && method->isEnabled());
    method->show();
    // The box is typed into only with "直接入力"; otherwise the list takes
    // the whole row.
    depth->setVisible(direct);
  }
  suppressReset_ = previous;
}

// The egg's depth rule counts only for the width as target: it then takes
// the depth row, since the depth follows from it; otherwise the depth box has
// the row and the rule is out of use.
void InputPanels::LayoutEggDepth() {
  const bool widthIsTarget = ChosenTarget(SectionType::Egg) == CalcTarget::Diameter;
  eggRule_->setEnabled(widthIsTarget);
  eggRule_->setVisible(widthIsTarget);
  eggDepth_->setVisible(!widthIsTarget);
  if (widthIsTarget) eggDepth_->setEnabled(false);
}

void InputPanels::LayoutDetailedInput() {
  const bool detailed = detailed_->isChecked();
  const bool compound = compound_->isChecked();
  for (BoxGroup& group : groups_) {
    if (group.panel != FieldPanel::Open || group.boxes.size() < 2) continue;
    for (int j = 0; j < group.boxes.size(); ++j) {
      group.parts[j]->setVisible(detailed);
      if (j > 0) group.boxes[j]->setVisible(detailed);
      if (j > 0 && group.frame == FieldFrame::Compound) group.boxes[j]->setEnabled(detailed && compound);
    }
    // Simple mode: the first box takes the whole row beside the label.
    u_TextBox* first = group.boxes.first();
    group.grid->removeWidget(first);
    if (detailed) {
      group.grid->addWidget(first, 0, 2);
    } else {
      group.grid->addWidget(first, 0, 1, 1, 2);
    }
  }
  StackOpenPanel();
  emit resultsInvalidated();
}

void InputPanels::LayoutHaunch() {
  // A haunch fits only the corner of a vertical wall.
  const bool allowed = HaunchAllowed(DetailedInput(), Box(ControlOf(&OpenInput::m1))->Text(),
                                     Box(ControlOf(&OpenInput::m2))->Text());
  if (!allowed) haunch_->setChecked(false);
  haunch_->setEnabled(allowed);
  const bool on = haunch_->isChecked();
  for (const BoxGroup& group : std::as_const(groups_))
    if (group.frame == FieldFrame::Haunch)
      for (u_TextBox* box : group.boxes) box->setEnabled(on);
  haunchSketch_->setVisible(on);
  StackOpenPanel();
}

void InputPanels::LayoutCompound() {
  const bool on = compound_->isChecked();
  const bool detailed = detailed_->isChecked();
  for (BoxGroup& group : groups_) {
    if (group.panel != FieldPanel::Open) continue;
    if (group.frame == FieldFrame::Compound) {
      for (int j = 0; j < group.boxes.size(); ++j) group.boxes[j]->setEnabled(on && (j == 0 || detailed));
    } else if (group.frame == FieldFrame::None) {
      // The low-water channel's parts carry the suffix a in a compound section.
      const QString first = group.boxes.first()->objectName();
      if (first == ControlOf(&OpenInput::n1))
        group.label->setText(on ? QStringLiteral("粗度係数 na") : QStringLiteral("粗度係数 n"));
      else if (first == ControlOf(&OpenInput::m1))
        group.label->setText(on ? QStringLiteral("水路法勾配 ma") : QStringLiteral("水路法勾配 m"));
      else if (first == ControlOf(&OpenInput::B))
        group.label->setText(on ? QStringLiteral("水路敷幅 Ba") : QStringLiteral("水路敷幅 B"));
    }
  }
  StackOpenPanel();
}

void InputPanels::LayoutFreeboard() {
  const bool on = freeboard_->isChecked();
  freeboardFormula_->setEnabled(on);
  const bool constants = on && freeboardFormula_->currentIndex() == 0;
  for (QComboBox* constant : std::as_const(freeboardConstants_)) constant->setEnabled(constants);
  StackOpenPanel();
}

void InputPanels::OnCriticalFlowClicked(QCheckBox* source) {
  const bool previous = suppressReset_;
  suppressReset_ = true;
  for (const CheckField& field : CheckFields()) {
    if (!field.followsCriticalFlowSetting) continue;
    QCheckBox* other = Check(field.name);
    if (other && other != source) other->setChecked(source->isChecked());
  }
  suppressReset_ = previous;
}
