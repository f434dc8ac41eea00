#include "runs/section_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/number_text.h"
#include "runs/field_table.h"

NumberInput NumberInput::FromText(const QString& text) {
  NumberInput in;
  in.text = text;
  if (!text.isEmpty()) in.value = LocaleVal(text);
  return in;
}

bool NumberInput::Readable() const { return std::isfinite(Number()); }

double SlopeInput::Ratio() const {
  const double x = number.Number();
  return InPercent() ? x / 100 : 1 / x;
}

namespace {

// The controls of one section type and the members they fill. Every control
// name of the calculation's inputs is written here and in the field table,
// nowhere else.
template <typename Input>
struct Bindings {
  FieldPanel panel;  // the target group and critical-flow check come from the field table
  const char* slope;  // the slope box, with its unit toggle
  std::vector<std::pair<const char*, NumberInput Input::*>> numbers;
  std::vector<std::pair<const char*, bool Input::*>> checks;
};

const char* const kFormulaList = "cboSiki";
const char* const kPipeDepthMethodList = "cboP_H";
const char* const kEggDepthRuleList = "cboT_H";
const char* const kCompositeMethodList = "cboS_Method";
const char* const kFreeboardCheck = "chkO_Fb";
const char* const kFreeboardLists[] = {"cboO_Fb", "cboO_Fb_a", "cboO_Fb_b", "cboO_Fb_c"};

const Bindings<OpenInput>& OpenBindings() {
  using In = OpenInput;
  static const Bindings<In> b{FieldPanel::Open, "utxtO_I",
                              {{"utxtO_Q", &In::Q},     {"utxtO_H", &In::h},     {"utxtO_Na_1", &In::n1},
                               {"utxtO_Na_2", &In::n2}, {"utxtO_Na_3", &In::n3}, {"utxtO_Ma_1", &In::m1},
                               {"utxtO_Ma_2", &In::m2}, {"utxtO_Ba", &In::B},    {"utxtO_Hw", &In::Hw},
                               {"utxtO_Hh", &In::Hh},   {"utxtO_Sh", &In::Sh},   {"utxtO_Nb1", &In::Nb1},
                               {"utxtO_Nb2", &In::Nb2}, {"utxtO_Nc1", &In::Nc1}, {"utxtO_Nc2", &In::Nc2},
                               {"utxtO_Mb", &In::Mb},   {"utxtO_Mc", &In::Mc},   {"utxtO_Bb", &In::Bb},
                               {"utxtO_Bc", &In::Bc}},
                              {{"chkO_Syousai", &In::detailed},
                               {"chkO_Hanti", &In::haunch},
                               {"chkO_Hukudanmen", &In::compound}}};
  return b;
}

const Bindings<PipeInput>& PipeBindings() {
  using In = PipeInput;
  static const Bindings<In> b{FieldPanel::Pipe, "utxtP_I",
                              {{"utxtP_D", &In::D}, {"utxtP_Q", &In::Q}, {"utxtP_H", &In::h}, {"utxtP_N", &In::n}},
                              {}};
  return b;
}

const Bindings<HoodInput>& HoodBindings() {
  using In = HoodInput;
  static const Bindings<In> b{FieldPanel::Hood, "utxtH_I",
                              {{"utxtH_Q", &In::Q},
                               {"utxtH_H", &In::h},
                               {"utxtH_N1", &In::n1},
                               {"utxtH_N2", &In::n2},
                               {"utxtH_N3", &In::n3},
                               {"utxtH_R1", &In::r},
                               {"utxtH_BH", &In::BH},
                               {"utxtH_Y", &In::H},
                               {"utxtH_B", &In::B},
                               {"utxtH_K", &In::K}},
                              {}};
  return b;
}

const Bindings<HorseshoeInput>& HorseshoeBindings() {
  using In = HorseshoeInput;
  static const Bindings<In> b{FieldPanel::Horseshoe, "utxtB_I",
                              {{"utxtB_Q", &In::Q},
                               {"utxtB_H", &In::h},
                               {"utxtB_N1", &In::n1},
                               {"utxtB_N2", &In::n2},
                               {"utxtB_N3", &In::n3},
                               {"utxtB_R1", &In::r},
                               {"utxtB_K", &In::K}},
                              {}};
  return b;
}

const Bindings<EggInput>& EggBindings() {
  using In = EggInput;
  static const Bindings<In> b{FieldPanel::Egg, "utxtT_I",
                              {{"utxtT_Q", &In::Q}, {"utxtT_H", &In::h}, {"utxtT_N", &In::n}, {"utxtT_B", &In::B}},
                              {}};
  return b;
}

const Bindings<ClosedBoxInput>& ClosedBoxBindings() {
  using In = ClosedBoxInput;
  static const Bindings<In> b{FieldPanel::ClosedBox, "utxtK_I",
                              {{"utxtK_Q", &In::Q},
                               {"utxtK_H", &In::h},
                               {"utxtK_N1", &In::n1},
                               {"utxtK_N2", &In::n2},
                               {"utxtK_N3", &In::n3},
                               {"utxtK_B", &In::B},
                               {"utxtK_Y", &In::H},
                               {"utxtK_Hw", &In::Hw},
                               {"utxtK_Hh", &In::Hh}},
                              {}};
  return b;
}

const Bindings<SurveyedInput>& SurveyedBindings() {
  using In = SurveyedInput;
  static const Bindings<In> b{FieldPanel::Surveyed, "utxtS_I",
                              {{"utxtS_Q", &In::Q},
                               {"utxtS_WL", &In::h},
                               {"utxtS_LBank", &In::leftBank},
                               {"utxtS_RBank", &In::rightBank}},
                              {}};
  return b;
}

template <typename Input>
const Bindings<Input>& BindingsOf();
template <>
const Bindings<OpenInput>& BindingsOf() { return OpenBindings(); }
template <>
const Bindings<PipeInput>& BindingsOf() { return PipeBindings(); }
template <>
const Bindings<HoodInput>& BindingsOf() { return HoodBindings(); }
template <>
const Bindings<HorseshoeInput>& BindingsOf() { return HorseshoeBindings(); }
template <>
const Bindings<EggInput>& BindingsOf() { return EggBindings(); }
template <>
const Bindings<ClosedBoxInput>& BindingsOf() { return ClosedBoxBindings(); }
template <>
const Bindings<SurveyedInput>& BindingsOf() { return SurveyedBindings(); }

template <typename Input>
constexpr SectionType SectionTypeOf() {
  if constexpr (std::is_same_v<Input, OpenInput>) return SectionType::Open;
  else if constexpr (std::is_same_v<Input, PipeInput>) return SectionType::Pipe;
  else if constexpr (std::is_same_v<Input, HoodInput>) return SectionType::Hood;
  else if constexpr (std::is_same_v<Input, HorseshoeInput>) return SectionType::Horseshoe;
  else if constexpr (std::is_same_v<Input, EggInput>) return SectionType::Egg;
  else if constexpr (std::is_same_v<Input, ClosedBoxInput>) return SectionType::ClosedBox;
  else return SectionType::Surveyed;
}

// The controls every section panel has once, found in the field table by
// what they are: the target option group and the critical-flow check box
// (the one that follows the program-wide setting).
struct PanelControls {
  QString targetGroup;
  QString criticalCheck;
};

const PanelControls& ControlsOf(FieldPanel panel) {
  constexpr size_t kPanels = static_cast<size_t>(FieldPanel::Surveyed) + 1;
  static const std::array<PanelControls, kPanels> controls = [] {
    std::array<PanelControls, kPanels> all;
    for (const OptionGroupField& f : OptionGroupFields()) all[static_cast<size_t>(f.panel)].targetGroup = f.name;
    for (const CheckField& f : CheckFields())
      if (f.followsCriticalFlowSetting) all[static_cast<size_t>(f.panel)].criticalCheck = f.name;
    return all;
  }();
  return controls[static_cast<size_t>(panel)];
}

QString TargetGroupOf(SectionType type) { return ControlsOf(PanelOf(type)).targetGroup; }

// A control name written as a literal, made a QString once per thread:
// made afresh it cost an allocation per look-up, and one text shared by the
// threads would move from core to core with every copy's count.
const QString& Name(const char* name) {
  thread_local std::unordered_map<const char*, QString> made;
  auto [it, added] = made.try_emplace(name);
  if (added) it->second = QLatin1String(name);
  return it->second;
}

// The target of an option index; an index the group does not have falls
// back to the first option for the open channel and to the depth for the
// conduits, as their runs always did.
CalcTarget TargetOf(const QString& group, int option, CalcTarget fallback) {
  const OptionGroupField* field = FindOptionGroup(group);
  if (!field || option < 0 || option >= static_cast<int>(field->targets.size())) return fallback;
  return field->targets[static_cast<size_t>(option)];
}

int OptionOf(const QString& group, CalcTarget target) {
  const OptionGroupField* field = FindOptionGroup(group);
  if (!field) return 0;
  for (size_t i = 0; i < field->targets.size(); ++i)
    if (field->targets[i] == target) return static_cast<int>(i);
  return 0;
}

void SelectListItem(PanelModel& panel, const QString& list, int index) {
  panel.lists[list] = index;
  const ListField* field = FindList(list);
  panel.listTexts[list] = field ? field->items.value(index) : QString();
}

template <typename Input>
Input ReadCommon(const PanelModel& panel, CalcTarget fallbackTarget) {
  const Bindings<Input>& b = BindingsOf<Input>();
  Input in;
  const PanelControls& controls = ControlsOf(b.panel);
  in.target = TargetOf(controls.targetGroup, panel.Option(controls.targetGroup), fallbackTarget);
  in.formula = FormulaFromListIndex(std::max(panel.ListIndex(Name(kFormulaList)), 0));
  in.critical = panel.Checked(controls.criticalCheck);
  for (const auto& [name, member] : b.numbers) in.*member = NumberInput::FromText(panel.Text(Name(name)));
  const QString& slope = Name(b.slope);
  in.I.number = NumberInput::FromText(panel.Text(slope));
  in.I.unit = panel.RightSubtext(slope) == u"%" ? SlopeUnit::Percent : SlopeUnit::Fraction;
  in.I.echo = panel.Text(SlopeEchoLabel(SectionTypeOf<Input>()));
  for (const auto& [name, member] : b.checks) in.*member = panel.Checked(Name(name));
  return in;
}

template <typename Input>
void WriteCommon(const Input& in, PanelModel& panel) {
  const Bindings<Input>& b = BindingsOf<Input>();
  const PanelControls& controls = ControlsOf(b.panel);
  panel.options[controls.targetGroup] = OptionOf(controls.targetGroup, in.target);
  panel.lists[Name(kFormulaList)] = static_cast<int>(in.formula);
  if (const ListField* formulas = FindList(Name(kFormulaList)))
    panel.listTexts[Name(kFormulaList)] = formulas->items.value(static_cast<int>(in.formula));
  panel.checks[controls.criticalCheck] = in.critical;
  for (const auto& [name, member] : b.numbers) panel.texts[Name(name)] = (in.*member).text;
  const QString& slope = Name(b.slope);
  panel.texts[slope] = in.I.number.text;
  panel.rightSubtexts[slope] = in.I.InPercent() ? QStringLiteral("%") : QString();
  panel.texts[SlopeEchoLabel(SectionTypeOf<Input>())] = in.I.echo;
  for (const auto& [name, member] : b.checks) panel.checks[Name(name)] = in.*member;
}

}  // namespace

SectionInput ReadSectionInput(SectionType type, const PanelModel& panel) {
  switch (type) {
    case SectionType::Open: {
      OpenInput in = ReadCommon<OpenInput>(panel, CalcTarget::Discharge);
      FreeboardChoice& fb = in.freeboard;
      fb.wanted = panel.Checked(Name(kFreeboardCheck));
      const int formula = panel.ListIndex(Name(kFreeboardLists[0]));
      fb.formula = formula >= 0 && formula < static_cast<int>(FreeboardFormula::None)
                       ? static_cast<FreeboardFormula>(formula)
                       : FreeboardFormula::None;
      fb.a = panel.ListText(Name(kFreeboardLists[1]));
      fb.b = panel.ListText(Name(kFreeboardLists[2]));
      fb.c = panel.ListText(Name(kFreeboardLists[3]));
      return in;
    }
    case SectionType::Pipe: {
      PipeInput in = ReadCommon<PipeInput>(panel, CalcTarget::Depth);
      // With the depth as target the list holds only the placeholder.
      const QString list = Name(kPipeDepthMethodList);
      const int method = panel.ListIndex(list);
      in.method = panel.ListText(list) != kAnswerPlaceholder && method >= 0 &&
                          method < static_cast<int>(PipeDepthMethod::None)
                      ? static_cast<PipeDepthMethod>(method)
                      : PipeDepthMethod::None;
      return in;
    }
    case SectionType::Hood: return ReadCommon<HoodInput>(panel, CalcTarget::Depth);
    case SectionType::Horseshoe: return ReadCommon<HorseshoeInput>(panel, CalcTarget::Depth);
    case SectionType::Egg: {
      EggInput in = ReadCommon<EggInput>(panel, CalcTarget::Depth);
      const int rule = panel.ListIndex(Name(kEggDepthRuleList));
      in.rule = rule >= 0 && rule <= static_cast<int>(EggDepthRule::Percent80) ? static_cast<EggDepthRule>(rule)
                                                                                : EggDepthRule::Full;
      return in;
    }
    case SectionType::ClosedBox: return ReadCommon<ClosedBoxInput>(panel, CalcTarget::Depth);
    case SectionType::Surveyed: {
      SurveyedInput in = ReadCommon<SurveyedInput>(panel, CalcTarget::Depth);
      for (const QStringList& row : panel.tables.value(kSurveyPointsTable))
        in.points.push_back({NumberInput::FromText(row.value(0)), NumberInput::FromText(row.value(1)),
                             NumberInput::FromText(row.value(2))});
      const int method = panel.ListIndex(Name(kCompositeMethodList));
      in.method = method >= 0 && method <= static_cast<int>(CompositeMethod::Lotter)
                      ? static_cast<CompositeMethod>(method)
                      : CompositeMethod::Divided;
      return in;
    }
  }
  return OpenInput{};
}

void WriteSectionInput(const SectionInput& input, PanelModel& panel) {
  std::visit([&](const auto& in) { WriteCommon(in, panel); }, input);
  if (const auto* open = std::get_if<OpenInput>(&input)) {
    const FreeboardChoice& fb = open->freeboard;
    panel.checks[Name(kFreeboardCheck)] = fb.wanted;
    SelectListItem(panel, Name(kFreeboardLists[0]),
                   fb.formula == FreeboardFormula::None ? -1 : static_cast<int>(fb.formula));
    const QString* constants[] = {&fb.a, &fb.b, &fb.c};
    for (int i = 0; i < 3; ++i) {
      const QString list = Name(kFreeboardLists[i + 1]);
      const ListField* field = FindList(list);
      panel.lists[list] = field ? static_cast<int>(field->items.indexOf(*constants[i])) : -1;
      panel.listTexts[list] = *constants[i];
    }
  } else if (const auto* surveyed = std::get_if<SurveyedInput>(&input)) {
    QList<QStringList>& rows = panel.tables[kSurveyPointsTable];
    rows.clear();
    for (const SurveyRowInput& row : surveyed->points)
      rows.append({row.station.text, row.elevation.text, row.n.text});
    SelectListItem(panel, Name(kCompositeMethodList), static_cast<int>(surveyed->method));
  } else if (const auto* egg = std::get_if<EggInput>(&input)) {
    SelectListItem(panel, Name(kEggDepthRuleList), static_cast<int>(egg->rule));
  } else if (const auto* pipe = std::get_if<PipeInput>(&input)) {
    const QString list = Name(kPipeDepthMethodList);
    if (pipe->method == PipeDepthMethod::None) {
      panel.lists[list] = 0;
      panel.listTexts[list] = kAnswerPlaceholder;
    } else {
      SelectListItem(panel, list, static_cast<int>(pipe->method));
    }
  }
}

SectionType SectionOf(const SectionInput& input) {
  return std::visit([](const auto& in) { return SectionTypeOf<std::decay_t<decltype(in)>>(); }, input);
}

const QuantityInputs& QuantitiesOf(const SectionInput& input) {
  return std::visit([](const auto& in) -> const QuantityInputs& { return in; }, input);
}

QuantityInputs& QuantitiesOf(SectionInput& input) {
  return std::visit([](auto& in) -> QuantityInputs& { return in; }, input);
}

SectionInput WithTarget(SectionInput input, CalcTarget target) {
  QuantitiesOf(input).target = target;
  if (auto* pipe = std::get_if<PipeInput>(&input))
    if (target == CalcTarget::Discharge || target == CalcTarget::Slope) pipe->method = PipeDepthMethod::Direct;
  return input;
}

QString QuantityBox(SectionType type, CalcTarget quantity) {
  const OptionGroupField* group = FindOptionGroup(TargetGroupOf(type));
  if (!group) return {};
  for (size_t i = 0; i < group->targets.size(); ++i)
    if (group->targets[i] == quantity) return group->targetBoxes.value(static_cast<int>(i));
  return {};
}

QString SlopeEchoLabel(SectionType type) {
  const InputBoxField* box = FindInputBox(QuantityBox(type, CalcTarget::Slope));
  return box ? box->echoLabel : QString();
}

QString FormulaName(FlowFormula formula) {
  const ListField* list = FindList(Name(kFormulaList));
  return list ? list->items.value(static_cast<int>(formula)) : QString();
}

QString CompositeMethodName(CompositeMethod method) {
  const ListField* list = FindList(Name(kCompositeMethodList));
  return list ? list->items.value(static_cast<int>(method)) : QString();
}

QString EggDepthRuleName(EggDepthRule rule) {
  const ListField* list = FindList(Name(kEggDepthRuleList));
  return list ? list->items.value(static_cast<int>(rule)) : QString();
}

QString PipeDepthMethodName(PipeDepthMethod method) {
  const ListField* list = FindList(Name(kPipeDepthMethodList));
  if (!list || method == PipeDepthMethod::None) return kAnswerPlaceholder;
  return list->items.value(static_cast<int>(method));
}

template <typename Input>
QString ControlOf(NumberInput Input::*member) {
  for (const auto& [name, bound] : BindingsOf<Input>().numbers)
    if (bound == member) return Name(name);
  return {};
}

template <typename Input>
QString ControlOf(bool Input::*member) {
  for (const auto& [name, bound] : BindingsOf<Input>().checks)
    if (bound == member) return Name(name);
  return {};
}

template <typename Input>
QString ControlOf(SlopeInput Input::*member) {
  return member == &Input::I ? Name(BindingsOf<Input>().slope) : QString();
}

template QString ControlOf(NumberInput OpenInput::*);
template QString ControlOf(NumberInput PipeInput::*);
template QString ControlOf(NumberInput HoodInput::*);
template QString ControlOf(NumberInput HorseshoeInput::*);
template QString ControlOf(NumberInput EggInput::*);
template QString ControlOf(NumberInput ClosedBoxInput::*);
template QString ControlOf(NumberInput SurveyedInput::*);
template QString ControlOf(bool OpenInput::*);
template QString ControlOf(SlopeInput OpenInput::*);
template QString ControlOf(SlopeInput PipeInput::*);
template QString ControlOf(SlopeInput HoodInput::*);
template QString ControlOf(SlopeInput HorseshoeInput::*);
template QString ControlOf(SlopeInput EggInput::*);
template QString ControlOf(SlopeInput ClosedBoxInput::*);
template QString ControlOf(SlopeInput SurveyedInput::*);
