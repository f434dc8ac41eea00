#include "runs/field_table.h"

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "runs/section_input.h"
#include "runs/section_keys.h"
#include "runs/unit_texts.h"

namespace {

const QString kRoughnessTip = QStringLiteral("粗度係数一覧表を表示します。");
const QString kSlopeTip =
    QStringLiteral("分数入力とパーセンテージ入力を切り替えることができます。");
const QString& kDischargeUnit = kBoxUnitDischarge;
const QString& kMetre = kBoxUnitMetre;

// The labels that go with a box (its group's caption, the slope's echo of
// the other unit) are named after it: "lbl" in place of the box's "utxt".
QString LabelOf(const QString& box) { return QStringLiteral("lbl") + box.mid(4); }

// A value box with the settings every numeric box shares: numeric only, three
// decimals, no minus sign, centred text, resetting results when edited.
class Box {
 public:
  // A box that holds a field of a section's typed input takes its name from
  // the input's bindings, where the name is spelt once.
  Box(const QString& name, FieldPanel panel, FieldFrame frame, const char* label,
      const char* part = "") {
    f_.name = name;
    f_.panel = panel;
    f_.frame = frame;
    f_.label = QString::fromUtf8(label);
    f_.partLabel = QString::fromUtf8(part);
    f_.numericOnly = true;
    f_.decimals = 3;
    f_.acceptsMinus = false;
    f_.leftAligned = false;
    f_.button = BoxButton::None;
    f_.changeInvalidates = true;
  }
  Box& Right(const QString& unit) { f_.subtextRight = unit; return *this; }
  Box& Left(const char* unit) { f_.subtextLeft = QString::fromUtf8(unit); return *this; }
  Box& Roughness() {
    f_.button = BoxButton::RoughnessList;
    f_.buttonToolTip = kRoughnessTip;
    return *this;
  }
  // Slope boxes start in the "1/" unit with an empty right sub-text.
  Box& Slope() {
    f_.subtextLeft = QStringLiteral("1/");
    f_.subtextRight.clear();
    f_.button = BoxButton::SlopeUnit;
    f_.buttonToolTip = kSlopeTip;
    f_.echoLabel = LabelOf(f_.name);
    return *this;
  }
  Box& Minus() { f_.acceptsMinus = true; return *this; }
  Box& Initial(const char* text) { f_.initialText = QString::fromUtf8(text); return *this; }
  Box& Note(const char* text) { f_.note = QString::fromUtf8(text); return *this; }
  // The first box of a group names the group's caption label.
  Box& Caption() { f_.captionLabel = LabelOf(f_.name); return *this; }
  operator InputBoxField() const { return f_; }

 private:
  InputBoxField f_{};
};

std::vector<InputBoxField> BuildInputBoxes() {
  using P = FieldPanel;
  using F = FieldFrame;
  // The one control name spelt here: the title box holds no field of a
  // section's input, and the request and the file reach it through this table.
  InputBoxField title = Box(QStringLiteral("utxtTitle"), P::Window, F::None, "");
  title.numericOnly = false;
  title.leftAligned = true;
  title.subtextLeft = QStringLiteral("計算書") + QStringLiteral(" タイトル　　");
  // Editing the title leaves a shown result valid.
  title.changeInvalidates = false;

  return {
      title,
      // Open channel.
      Box(ControlOf<OpenInput>(&OpenInput::Q), P::Open, F::None, "設計流量 Q").Right(kDischargeUnit),
      Box(ControlOf<OpenInput>(&OpenInput::h), P::Open, F::None, "設計水深 h").Right(kMetre),
      Box(ControlOf<OpenInput>(&OpenInput::I), P::Open, F::None, "水路勾配 I").Slope(),
      Box(ControlOf<OpenInput>(&OpenInput::n1), P::Open, F::None, "粗度係数 n", "1 左法面").Roughness().Caption(),
      Box(ControlOf<OpenInput>(&OpenInput::n2), P::Open, F::None, "粗度係数 n", "2 底面").Roughness(),
      Box(ControlOf<OpenInput>(&OpenInput::n3), P::Open, F::None, "粗度係数 n", "3 右法面").Roughness(),
      Box(ControlOf<OpenInput>(&OpenInput::m1), P::Open, F::None, "水路法面勾配 m", "1 左法面").Left("1：").Initial("0.000").Caption(),
      Box(ControlOf<OpenInput>(&OpenInput::m2), P::Open, F::None, "水路法面勾配 m", "2 右法面").Left("1：").Initial("0.000"),
      Box(ControlOf<OpenInput>(&OpenInput::B), P::Open, F::None, "水路敷幅 B").Right(kMetre).Caption(),
      Box(ControlOf<OpenInput>(&OpenInput::Hw), P::Open, F::Haunch, "幅 Hw").Right(kMetre).Caption(),
      Box(ControlOf<OpenInput>(&OpenInput::Hh), P::Open, F::Haunch, "高 Hh").Right(kMetre).Caption(),
      Box(ControlOf<OpenInput>(&OpenInput::Nb1), P::Open, F::Compound, "粗度係数 nb", "1 左法面").Roughness().Caption(),
      Box(ControlOf<OpenInput>(&OpenInput::Nb2), P::Open, F::Compound, "粗度係数 nb", "2 左敷面").Roughness(),
      Box(ControlOf<OpenInput>(&OpenInput::Nc2), P::Open, F::Compound, "粗度係数 nb", "3 右敷面").Roughness(),
      Box(ControlOf<OpenInput>(&OpenInput::Nc1), P::Open, F::Compound, "粗度係数 nb", "4 右法面").Roughness(),
      Box(ControlOf<OpenInput>(&OpenInput::Mb), P::Open, F::Compound, "水路法面勾配 mb", "1 左法面").Left("1：").Caption(),
      Box(ControlOf<OpenInput>(&OpenInput::Mc), P::Open, F::Compound, "水路法面勾配 mb", "2 右法面").Left("1："),
      Box(ControlOf<OpenInput>(&OpenInput::Bb), P::Open, F::Compound, "水路敷幅 Bb", "1 左敷面").Right(kMetre).Caption(),
      Box(ControlOf<OpenInput>(&OpenInput::Bc), P::Open, F::Compound, "水路敷幅 Bb", "2 右敷面").Right(kMetre),
      Box(ControlOf<OpenInput>(&OpenInput::Sh), P::Open, F::Compound, "低水路高 Sh").Right(kMetre).Caption(),
      // Circular pipe.
      Box(ControlOf<PipeInput>(&PipeInput::D), P::Pipe, F::None, "管　　径 D").Right(kMetre),
      Box(ControlOf<PipeInput>(&PipeInput::Q), P::Pipe, F::None, "設計流量 Q").Right(kDischargeUnit),
      Box(ControlOf<PipeInput>(&PipeInput::h), P::Pipe, F::None, "設計水深 h").Right(kMetre),
      Box(ControlOf<PipeInput>(&PipeInput::I), P::Pipe, F::None, "水路勾配 I").Slope(),
      Box(ControlOf<PipeInput>(&PipeInput::n), P::Pipe, F::None, "粗度係数 n").Roughness().Caption(),
      // Hood section: its five dimension boxes are the only boxes that take
      // a minus sign.
      Box(ControlOf<HoodInput>(&HoodInput::Q), P::Hood, F::None, "設計流量 Q").Right(kDischargeUnit),
      Box(ControlOf<HoodInput>(&HoodInput::h), P::Hood, F::None, "設計水深 h").Right(kMetre),
      Box(ControlOf<HoodInput>(&HoodInput::I), P::Hood, F::None, "水路勾配 I").Slope(),
      Box(ControlOf<HoodInput>(&HoodInput::n1), P::Hood, F::None, "粗度係数 n", "1 底").Roughness().Caption(),
      Box(ControlOf<HoodInput>(&HoodInput::n2), P::Hood, F::None, "粗度係数 n", "2 側壁").Roughness(),
      Box(ControlOf<HoodInput>(&HoodInput::n3), P::Hood, F::None, "粗度係数 n", "3 ホロ").Roughness(),
      Box(ControlOf<HoodInput>(&HoodInput::r), P::Hood, F::None, "ホロ半径 r").Right(kMetre).Minus().Caption(),
      Box(ControlOf<HoodInput>(&HoodInput::BH), P::Hood, F::None, "ホロ幅 BH").Right(kMetre).Minus().Caption(),
      Box(ControlOf<HoodInput>(&HoodInput::H), P::Hood, F::None, "全体高 H").Right(kMetre).Minus().Caption(),
      Box(ControlOf<HoodInput>(&HoodInput::B), P::Hood, F::None, "敷幅 B").Right(kMetre).Minus().Caption(),
      Box(ControlOf<HoodInput>(&HoodInput::K), P::Hood, F::None, "インバート半径倍率 k").Note("(フラットは 0 )").Left("r ×").Minus().Caption(),
      // Horseshoe section.
      Box(ControlOf<HorseshoeInput>(&HorseshoeInput::Q), P::Horseshoe, F::None, "設計流量 Q").Right(kDischargeUnit),
      Box(ControlOf<HorseshoeInput>(&HorseshoeInput::h), P::Horseshoe, F::None, "設計水深 h").Right(kMetre),
      Box(ControlOf<HorseshoeInput>(&HorseshoeInput::I), P::Horseshoe, F::None, "水路勾配 I").Slope(),
      Box(ControlOf<HorseshoeInput>(&HorseshoeInput::n1), P::Horseshoe, F::None, "粗度係数 n", "1 底").Roughness().Caption(),
      Box(ControlOf<HorseshoeInput>(&HorseshoeInput::n2), P::Horseshoe, F::None, "粗度係数 n", "2 側壁").Roughness(),
      Box(ControlOf<HorseshoeInput>(&HorseshoeInput::n3), P::Horseshoe, F::None, "粗度係数 n", "3 上部").Roughness(),
      Box(ControlOf<HorseshoeInput>(&HorseshoeInput::r), P::Horseshoe, F::None, "半径 r").Right(kMetre).Caption(),
      Box(ControlOf<HorseshoeInput>(&HorseshoeInput::K), P::Horseshoe, F::None, "インバート半径倍率 k").Left("r ×").Caption(),
      // Egg section: one material, its size given by the width B (H = 1.5 B).
      Box(ControlOf<EggInput>(&EggInput::Q), P::Egg, F::None, "設計流量 Q").Right(kDischargeUnit),
      Box(ControlOf<EggInput>(&EggInput::h), P::Egg, F::None, "設計水深 h").Right(kMetre),
      Box(ControlOf<EggInput>(&EggInput::I), P::Egg, F::None, "水路勾配 I").Slope(),
      Box(ControlOf<EggInput>(&EggInput::n), P::Egg, F::None, "粗度係数 n").Roughness().Caption(),
      Box(ControlOf<EggInput>(&EggInput::B), P::Egg, F::None, "幅 B").Right(kMetre).Caption(),
      // Closed box: the haunch boxes start at 0, a box without haunches.
      Box(ControlOf<ClosedBoxInput>(&ClosedBoxInput::Q), P::ClosedBox, F::None, "設計流量 Q").Right(kDischargeUnit),
      Box(ControlOf<ClosedBoxInput>(&ClosedBoxInput::h), P::ClosedBox, F::None, "設計水深 h").Right(kMetre),
      Box(ControlOf<ClosedBoxInput>(&ClosedBoxInput::I), P::ClosedBox, F::None, "水路勾配 I").Slope(),
      Box(ControlOf<ClosedBoxInput>(&ClosedBoxInput::n1), P::ClosedBox, F::None, "粗度係数 n", "1 底").Roughness().Caption(),
      Box(ControlOf<ClosedBoxInput>(&ClosedBoxInput::n2), P::ClosedBox, F::None, "粗度係数 n", "2 側壁").Roughness(),
      Box(ControlOf<ClosedBoxInput>(&ClosedBoxInput::n3), P::ClosedBox, F::None, "粗度係数 n", "3 頂版").Roughness(),
      Box(ControlOf<ClosedBoxInput>(&ClosedBoxInput::B), P::ClosedBox, F::None, "内幅 B").Right(kMetre).Caption(),
      Box(ControlOf<ClosedBoxInput>(&ClosedBoxInput::H), P::ClosedBox, F::None, "内高 H").Right(kMetre).Caption(),
      Box(ControlOf<ClosedBoxInput>(&ClosedBoxInput::Hw), P::ClosedBox, F::None, "ハンチ幅 Hw").Right(kMetre).Initial("0.000").Caption(),
      Box(ControlOf<ClosedBoxInput>(&ClosedBoxInput::Hh), P::ClosedBox, F::None, "ハンチ高 Hh").Right(kMetre).Initial("0.000").Caption(),
      // Surveyed section: the level and the bank stations are elevations and
      // stations of the survey, which may be below its zero.
      Box(ControlOf<SurveyedInput>(&SurveyedInput::Q), P::Surveyed, F::None, "設計流量 Q").Right(kDischargeUnit),
      Box(ControlOf<SurveyedInput>(&SurveyedInput::h), P::Surveyed, F::None, "水位 WL").Right(kMetre).Minus(),
      Box(ControlOf<SurveyedInput>(&SurveyedInput::I), P::Surveyed, F::None, "水路勾配 I").Slope(),
      Box(ControlOf<SurveyedInput>(&SurveyedInput::leftBank), P::Surveyed, F::None, "低水路の範囲", "1 左岸").Right(kMetre).Minus().Note("(空欄は最初の点)").Caption(),
      Box(ControlOf<SurveyedInput>(&SurveyedInput::rightBank), P::Surveyed, F::None, "低水路の範囲", "2 右岸").Right(kMetre).Minus().Note("(空欄は最後の点)"),
  };
}

QStringList Items(std::initializer_list<const char*> items) {
  QStringList list;
  for (const char* item : items) list << QString::fromUtf8(item);
  return list;
}

std::vector<ListField> BuildLists() {
  using P = FieldPanel;
  using F = FieldFrame;
  return {
      {QStringLiteral("cboSiki"), P::Window, F::None, QString(),
       Items({"マニング公式", "ガンギレー・クッター公式"}), 0},
      {QStringLiteral("cboP_H"), P::Pipe, F::None, QString(),
       Items({"管径", "最大流下流量", "管径×90%", "管径×80%", "管径-0.6m", "直接入力"}), 0},
      // The depth at which an egg of the searched width carries the discharge.
      {QStringLiteral("cboT_H"), P::Egg, F::None, QString(),
       Items({"全体高", "最大流下流量", "全体高×90%", "全体高×80%"}), 0},
      // How the surveyed section's roughness is composed.
      {QStringLiteral("cboS_Method"), P::Surveyed, F::None, QStringLiteral("合成粗度"),
       Items({"分割断面法", "Horton-Einstein 式", "Pavlovskii 式", "Lotter 式"}), 0},
      {QStringLiteral("cboO_Fb"), P::Open, F::Freeboard, QString(),
       Items({"Fb=a・h+b・hv+c", "Fb=C・V・h^0.5", "Fb=0.6+0.037・V・h^(1/3)"}), 0},
      {QStringLiteral("cboO_Fb_a"), P::Open, F::Freeboard, QStringLiteral("a"),
       Items({"0.07", "0.05"}), 0},
      {QStringLiteral("cboO_Fb_b"), P::Open, F::Freeboard, QStringLiteral("b"),
       Items({"1.0", "0.5"}), 0},
      {QStringLiteral("cboO_Fb_c"), P::Open, F::Freeboard, QStringLiteral("c"),
       Items({"0.05", "0.10", "0.125", "0.15", "0.05～0.10", "0.10～0.15", "0.05～0.15"}), 6},
  };
}

std::vector<CheckField> BuildChecks() {
  using P = FieldPanel;
  using F = FieldFrame;
  const QString genkai = QStringLiteral("参考値として限界流の計算結果を表示・印刷する");
  return {
      {QStringLiteral("chkO_Syousai"), P::Open, F::None, QStringLiteral("詳細入力"), QString(),
       false, false},
      {QStringLiteral("chkO_Hanti"), P::Open, F::Haunch,
       QStringLiteral("ハンチを考慮する （法勾配が1:0の時に限る）"),
       QStringLiteral("※粗度係数は法面と同一"), false, false},
      {QStringLiteral("chkO_Hukudanmen"), P::Open, F::Compound, QStringLiteral("復断面の計算をする"),
       QString(), false, false},
      {QStringLiteral("chkO_Fb"), P::Open, F::Freeboard, QStringLiteral("余裕高を計算する"),
       QString(), false, false},
      {QStringLiteral("chkO_Genkai"), P::Open, F::None, genkai, QString(), true, true},
      {QStringLiteral("chkP_Genkai"), P::Pipe, F::None, genkai, QString(), true, true},
      {QStringLiteral("chkH_Genkai"), P::Hood, F::None, genkai, QString(), true, true},
      {QStringLiteral("chkB_Genkai"), P::Horseshoe, F::None, genkai, QString(), true, true},
      {QStringLiteral("chkT_Genkai"), P::Egg, F::None, genkai, QString(), true, true},
      {QStringLiteral("chkK_Genkai"), P::ClosedBox, F::None, genkai, QString(), true, true},
      {QStringLiteral("chkS_Genkai"), P::Surveyed, F::None, genkai, QString(), true, true},
  };
}

// The boxes of a group's targets, in its options' order: the quantities
// given, then the slope, which is every group's last target.
template <typename In>
QStringList TargetBoxes(std::initializer_list<NumberInput In::*> quantities) {
  QStringList boxes;
  for (NumberInput In::*quantity : quantities) boxes << ControlOf<In>(quantity);
  boxes << ControlOf<In>(&In::I);
  return boxes;
}

std::vector<OptionGroupField> BuildOptionGroups() {
  using T = CalcTarget;
  const QStringList qhi = Items({"設計流量 Q", "設計水深 h", "水路勾配 I"});
  const std::vector<T> qhiTargets = {T::Discharge, T::Depth, T::Slope};
  return {
      {QStringLiteral("optO_CalcType"), FieldPanel::Open, qhi,
       TargetBoxes<OpenInput>({&OpenInput::Q, &OpenInput::h}), qhiTargets,
       Items({"optO_CalcType_0", "optO_CalcType_1", "optO_CalcType_2"}), 1},
      {QStringLiteral("optP_CalcType"), FieldPanel::Pipe,
       Items({"管　　径 D", "設計流量 Q", "設計水深 h", "水路勾配 I"}),
       TargetBoxes<PipeInput>({&PipeInput::D, &PipeInput::Q, &PipeInput::h}),
       {T::Diameter, T::Discharge, T::Depth, T::Slope},
       Items({"optP_CalcType_0", "optP_CalcType_1", "optP_CalcType_2", "optP_CalcType_3"}), 2},
      {QStringLiteral("optH_CalcType"), FieldPanel::Hood, qhi,
       TargetBoxes<HoodInput>({&HoodInput::Q, &HoodInput::h}), qhiTargets,
       Items({"optH_CalcType_0", "optH_CalcType_1", "optH_CalcType_2"}), 1},
      {QStringLiteral("optB_CalcType"), FieldPanel::Horseshoe, qhi,
       TargetBoxes<HorseshoeInput>({&HorseshoeInput::Q, &HorseshoeInput::h}), qhiTargets,
       Items({"optB_CalcType_0", "optB_CalcType_1", "optB_CalcType_2"}), 1},
      // The egg's size is a target as the pipe's diameter is.
      {QStringLiteral("optT_CalcType"), FieldPanel::Egg,
       Items({"幅 B", "設計流量 Q", "設計水深 h", "水路勾配 I"}),
       TargetBoxes<EggInput>({&EggInput::B, &EggInput::Q, &EggInput::h}),
       {T::Diameter, T::Discharge, T::Depth, T::Slope},
       Items({"optT_CalcType_0", "optT_CalcType_1", "optT_CalcType_2", "optT_CalcType_3"}), 2},
      {QStringLiteral("optK_CalcType"), FieldPanel::ClosedBox, qhi,
       TargetBoxes<ClosedBoxInput>({&ClosedBoxInput::Q, &ClosedBoxInput::h}), qhiTargets,
       Items({"optK_CalcType_0", "optK_CalcType_1", "optK_CalcType_2"}), 1},
      // The surveyed section solves its water level where the others solve
      // their depth.
      {QStringLiteral("optS_CalcType"), FieldPanel::Surveyed, Items({"設計流量 Q", "水位 WL", "水路勾配 I"}),
       TargetBoxes<SurveyedInput>({&SurveyedInput::Q, &SurveyedInput::h}), qhiTargets,
       Items({"optS_CalcType_0", "optS_CalcType_1", "optS_CalcType_2"}), 1},
  };
}

std::vector<EchoLabelField> BuildEchoLabels() {
  std::vector<EchoLabelField> labels;
  for (const InputBoxField& box : InputBoxFields()) {
    if (!box.echoLabel.isEmpty()) labels.push_back({box.echoLabel, box.panel, box.name});
  }
  return labels;
}

// Without the copy utf16() makes of a text that does not end in a zero.
std::u16string_view ViewOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.constData()), static_cast<size_t>(text.size())};
}

// Every request looks its controls up by name: the tables are fixed once
// built, so each gets an index by name on first use. Qt's own string hash
// is not used: on processors with wide vector units it leaves their upper
// halves in use, which slows every floating-point instruction of the run
// that follows.
template <typename Field>
const Field* FindByName(const std::vector<Field>& fields, const QString& name) {
  static const std::unordered_map<std::u16string_view, const Field*> index = [&fields] {
    std::unordered_map<std::u16string_view, const Field*> byName;
    for (const Field& f : fields) byName.emplace(ViewOf(f.name), &f);
    return byName;
  }();
  const auto it = index.find(ViewOf(name));
  return it == index.end() ? nullptr : it->second;
}

bool InModel(FieldPanel controlPanel, FieldPanel wanted) {
  return controlPanel == FieldPanel::Window || controlPanel == wanted;
}

// Fills the controls of one panel (and the window's) as designed, then
// applies what start-up does to them.
void AddPanel(PanelModel& model, FieldPanel panel, bool criticalFlowChecked) {
  for (const InputBoxField& box : InputBoxFields()) {
    if (!InModel(box.panel, panel)) continue;
    model.texts.insert(box.name, box.initialText);
    model.rightSubtexts.insert(box.name, box.subtextRight);
  }
  for (const EchoLabelField& label : EchoLabelFields()) {
    if (label.panel == panel) model.texts.insert(label.name, QString());
  }
  for (const ListField& list : ListFields()) {
    if (!InModel(list.panel, panel)) continue;
    model.lists.insert(list.name, list.initialIndex);
    model.listTexts.insert(list.name, list.items.value(list.initialIndex));
  }
  for (const CheckField& check : CheckFields()) {
    if (check.panel != panel) continue;
    model.checks.insert(check.name,
                        check.followsCriticalFlowSetting ? criticalFlowChecked : check.initialChecked);
  }
  for (const OptionGroupField& group : OptionGroupFields()) {
    if (group.panel != panel) continue;
    model.options.insert(group.name, group.initialIndex);
    // The target's box shows the placeholder and takes no input; with the
    // depth as target the critical-flow box stays enabled.
    const QString target = group.targetBoxes.value(group.initialIndex);
    model.texts.insert(target, kAnswerPlaceholder);
    model.enabled.insert(target, false);
    if (panel == FieldPanel::Pipe) {
      // The pipe's depth method list is emptied down to the placeholder.
      model.lists.insert(QStringLiteral("cboP_H"), 0);
      model.listTexts.insert(QStringLiteral("cboP_H"), kAnswerPlaceholder);
      model.enabled.insert(QStringLiteral("cboP_H"), false);
    }
    if (panel == FieldPanel::Egg && group.targets[static_cast<size_t>(group.initialIndex)] != CalcTarget::Diameter)
      model.enabled.insert(QStringLiteral("cboT_H"), false);
  }
  if (panel == FieldPanel::Open) {
    // All three frames start closed: their inputs wait for their check box.
    for (const InputBoxField& box : InputBoxFields()) {
      if (box.panel == panel && box.frame != FieldFrame::None) model.enabled.insert(box.name, false);
    }
    for (const ListField& list : ListFields()) {
      if (list.panel == panel && list.frame != FieldFrame::None) model.enabled.insert(list.name, false);
    }
  }
}

// The tables' texts are copied into the panel model of every request, by
// every thread of a batch. A copy of a QString counts itself in the text's
// shared header: that count, written by each thread in turn, moved the
// text's cache line from core to core on every copy, and two threads ran
// a batch hardly faster than one. The tables keep their texts for the
// program's life and hand out copies that count nothing.
QString Lasting(const QString& text) {
  if (text.isEmpty()) return text;  // null or empty as it was; nothing to count
  static std::mutex guard;
  static auto* const kept = new std::deque<QString>;  // never freed: copies outlive every destructor
  const std::lock_guard lock(guard);
  kept->push_back(text);
  return QString::fromRawData(kept->back().constData(), kept->back().size());
}

void Settle(QString& text) { text = Lasting(text); }
void Settle(QStringList& texts) {
  for (QString& text : texts) Settle(text);
}
template <typename... Texts>
void Settle(Texts&... texts) {
  (Settle(texts), ...);
}

std::vector<InputBoxField> Settled(std::vector<InputBoxField> fields) {
  for (InputBoxField& f : fields)
    Settle(f.name, f.label, f.partLabel, f.note, f.subtextLeft, f.subtextRight, f.buttonToolTip, f.initialText,
           f.echoLabel, f.captionLabel);
  return fields;
}
std::vector<ListField> Settled(std::vector<ListField> fields) {
  for (ListField& f : fields) Settle(f.name, f.label, f.items);
  return fields;
}
std::vector<CheckField> Settled(std::vector<CheckField> fields) {
  for (CheckField& f : fields) Settle(f.name, f.caption, f.note);
  return fields;
}
std::vector<OptionGroupField> Settled(std::vector<OptionGroupField> fields) {
  for (OptionGroupField& f : fields) Settle(f.name, f.captions, f.targetBoxes, f.optionNames);
  return fields;
}
std::vector<EchoLabelField> Settled(std::vector<EchoLabelField> fields) {
  for (EchoLabelField& f : fields) Settle(f.name, f.box);
  return fields;
}

}  // namespace

const std::vector<InputBoxField>& InputBoxFields() {
  static const std::vector<InputBoxField> fields = Settled(BuildInputBoxes());
  return fields;
}

const std::vector<ListField>& ListFields() {
  static const std::vector<ListField> fields = Settled(BuildLists());
  return fields;
}

const std::vector<CheckField>& CheckFields() {
  static const std::vector<CheckField> fields = Settled(BuildChecks());
  return fields;
}

const std::vector<OptionGroupField>& OptionGroupFields() {
  static const std::vector<OptionGroupField> fields = Settled(BuildOptionGroups());
  return fields;
}

const std::vector<EchoLabelField>& EchoLabelFields() {
  static const std::vector<EchoLabelField> fields = Settled(BuildEchoLabels());
  return fields;
}

const InputBoxField* FindInputBox(const QString& name) { return FindByName(InputBoxFields(), name); }
const ListField* FindList(const QString& name) { return FindByName(ListFields(), name); }
const CheckField* FindCheck(const QString& name) { return FindByName(CheckFields(), name); }
const OptionGroupField* FindOptionGroup(const QString& name) {
  return FindByName(OptionGroupFields(), name);
}

FieldPanel PanelOf(SectionType type) {
  switch (type) {
    case SectionType::Open: return FieldPanel::Open;
    case SectionType::Pipe: return FieldPanel::Pipe;
    case SectionType::Hood: return FieldPanel::Hood;
    case SectionType::Horseshoe: return FieldPanel::Horseshoe;
    case SectionType::Egg: return FieldPanel::Egg;
    case SectionType::ClosedBox: return FieldPanel::ClosedBox;
    case SectionType::Surveyed: return FieldPanel::Surveyed;
  }
  return FieldPanel::Open;
}

const InputBoxField& TitleBoxField() {
  return *std::find_if(InputBoxFields().begin(), InputBoxFields().end(),
                       [](const InputBoxField& f) { return f.panel == FieldPanel::Window; });
}

const ListField& FormulaListField() {
  return *std::find_if(ListFields().begin(), ListFields().end(),
                       [](const ListField& f) { return f.panel == FieldPanel::Window; });
}

const ListField& PanelListField(FieldPanel panel) {
  return *std::find_if(ListFields().begin(), ListFields().end(),
                       [panel](const ListField& f) { return f.panel == panel; });
}

const ListField& PipeDepthMethodField() { return PanelListField(FieldPanel::Pipe); }

const CheckField& FrameCheckField(FieldFrame frame) {
  return *std::find_if(CheckFields().begin(), CheckFields().end(),
                       [frame](const CheckField& f) { return f.panel == FieldPanel::Open && f.frame == frame; });
}



PanelModel InitialPanelModel(SectionType type, bool criticalFlowChecked) {
  // Built once per panel and critical-flow state; a batch starts every
  // request from one of them, and the maps are shared until a request
  // changes them. Each thread builds its own: a copy counts itself in the
  // maps it shares, and counts written by every thread moved those maps'
  // cache lines from core to core on every request.
  thread_local const auto models = [] {
    std::array<PanelModel, 2 * kSectionKeys.size()> built;
    for (int t = 0; t < static_cast<int>(kSectionKeys.size()); ++t)
      for (int critical = 0; critical < 2; ++critical)
        AddPanel(built[static_cast<size_t>(2 * t + critical)], PanelOf(static_cast<SectionType>(t)), critical == 1);
    return built;
  }();
  const int t = static_cast<int>(type);
  if (t < 0 || t >= static_cast<int>(kSectionKeys.size())) return PanelModel{};
  return models[static_cast<size_t>(2 * t + (criticalFlowChecked ? 1 : 0))];
}

PanelModel InitialWindowModel(bool criticalFlowChecked) {
  PanelModel model;
  for (size_t type = 0; type < kSectionKeys.size(); ++type)
    AddPanel(model, PanelOf(static_cast<SectionType>(type)), criticalFlowChecked);
  return model;
}
