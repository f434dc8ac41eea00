#include "runs/field_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

enum class Kind { Box, List, Check, Options, EchoLabel };

struct ReadControl {
  const char* name;
  Kind kind;
  SectionType panel;  // the panel whose run reads it
};

// Every control the open-channel, compound, pipe, hood and horseshoe runs
// read or write, taken from the input tables of those runs.
constexpr SectionType O = SectionType::Open, P = SectionType::Pipe, H = SectionType::Hood,
                      B = SectionType::Horseshoe;
const ReadControl kReadControls[] = {
    {"optO_CalcType", Kind::Options, O}, {"utxtO_Q", Kind::Box, O},
    {"utxtO_H", Kind::Box, O},           {"utxtO_I", Kind::Box, O},
    {"lblO_I", Kind::EchoLabel, O},      {"chkO_Syousai", Kind::Check, O},
    {"utxtO_Na_1", Kind::Box, O},        {"utxtO_Na_2", Kind::Box, O},
    {"utxtO_Na_3", Kind::Box, O},        {"utxtO_Ma_1", Kind::Box, O},
    {"utxtO_Ma_2", Kind::Box, O},        {"utxtO_Ba", Kind::Box, O},
    {"chkO_Hanti", Kind::Check, O},      {"utxtO_Hw", Kind::Box, O},
    {"utxtO_Hh", Kind::Box, O},          {"chkO_Fb", Kind::Check, O},
    {"cboO_Fb", Kind::List, O},          {"cboO_Fb_a", Kind::List, O},
    {"cboO_Fb_b", Kind::List, O},        {"cboO_Fb_c", Kind::List, O},
    {"chkO_Genkai", Kind::Check, O},     {"cboSiki", Kind::List, O},
    {"chkO_Hukudanmen", Kind::Check, O}, {"utxtO_Sh", Kind::Box, O},
    {"utxtO_Nb1", Kind::Box, O},         {"utxtO_Nb2", Kind::Box, O},
    {"utxtO_Nc2", Kind::Box, O},         {"utxtO_Nc1", Kind::Box, O},
    {"utxtO_Mb", Kind::Box, O},          {"utxtO_Mc", Kind::Box, O},
    {"utxtO_Bb", Kind::Box, O},          {"utxtO_Bc", Kind::Box, O},
    {"utxtTitle", Kind::Box, O},
    {"optP_CalcType", Kind::Options, P}, {"utxtP_D", Kind::Box, P},
    {"utxtP_Q", Kind::Box, P},           {"cboP_H", Kind::List, P},
    {"utxtP_H", Kind::Box, P},           {"utxtP_I", Kind::Box, P},
    {"lblP_I", Kind::EchoLabel, P},      {"utxtP_N", Kind::Box, P},
    {"chkP_Genkai", Kind::Check, P},     {"cboSiki", Kind::List, P},
    {"optH_CalcType", Kind::Options, H}, {"utxtH_Q", Kind::Box, H},
    {"utxtH_H", Kind::Box, H},           {"utxtH_I", Kind::Box, H},
    {"lblH_I", Kind::EchoLabel, H},      {"utxtH_N1", Kind::Box, H},
    {"utxtH_N2", Kind::Box, H},          {"utxtH_N3", Kind::Box, H},
    {"utxtH_R1", Kind::Box, H},          {"utxtH_BH", Kind::Box, H},
    {"utxtH_Y", Kind::Box, H},           {"utxtH_B", Kind::Box, H},
    {"utxtH_K", Kind::Box, H},           {"chkH_Genkai", Kind::Check, H},
    {"cboSiki", Kind::List, H},
    {"optB_CalcType", Kind::Options, B}, {"utxtB_Q", Kind::Box, B},
    {"utxtB_H", Kind::Box, B},           {"utxtB_I", Kind::Box, B},
    {"lblB_I", Kind::EchoLabel, B},      {"utxtB_N1", Kind::Box, B},
    {"utxtB_N2", Kind::Box, B},          {"utxtB_N3", Kind::Box, B},
    {"utxtB_R1", Kind::Box, B},          {"utxtB_K", Kind::Box, B},
    {"chkB_Genkai", Kind::Check, B},     {"cboSiki", Kind::List, B},
};

bool InTable(const QString& name, Kind kind) {
  switch (kind) {
    case Kind::Box: return FindInputBox(name) != nullptr;
    case Kind::List: return FindList(name) != nullptr;
    case Kind::Check: return FindCheck(name) != nullptr;
    case Kind::Options: return FindOptionGroup(name) != nullptr;
    case Kind::EchoLabel:
      for (const EchoLabelField& label : EchoLabelFields()) {
        if (label.name == name) return true;
      }
      return false;
  }
  return false;
}

bool InModel(const PanelModel& model, const QString& name, Kind kind) {
  switch (kind) {
    case Kind::Box:
    case Kind::EchoLabel: return model.texts.contains(name);
    case Kind::List: return model.lists.contains(name) && model.listTexts.contains(name);
    case Kind::Check: return model.checks.contains(name);
    case Kind::Options: return model.options.contains(name);
  }
  return false;
}

}  // namespace

TEST(FieldTable, HoldsEveryControlTheRunsRead) {
  for (const ReadControl& row : kReadControls) {
    SCOPED_TRACE(row.name);
    const QString name = QString::fromUtf8(row.name);
    EXPECT_TRUE(InTable(name, row.kind));
    // The run of that panel finds it in the panel's start-up model.
    EXPECT_TRUE(InModel(InitialPanelModel(row.panel), name, row.kind));
  }
}

TEST(FieldTable, NamesAreUniqueAcrossAllKinds) {
  std::set<QString> names;
  auto add = [&](const QString& name) { EXPECT_TRUE(names.insert(name).second) << name.toStdString(); };
  for (const auto& f : InputBoxFields()) add(f.name);
  for (const auto& f : ListFields()) add(f.name);
  for (const auto& f : CheckFields()) add(f.name);
  for (const auto& f : OptionGroupFields()) add(f.name);
  for (const auto& f : EchoLabelFields()) add(f.name);
}

TEST(FieldTable, OptionGroupsPointAtTheirOwnPanelsBoxes) {
  for (const OptionGroupField& group : OptionGroupFields()) {
    SCOPED_TRACE(group.name.toStdString());
    ASSERT_EQ(group.captions.size(), group.targetBoxes.size());
    ASSERT_EQ(static_cast<size_t>(group.captions.size()), group.targets.size());
    EXPECT_EQ(group.captions.value(group.initialIndex), QStringLiteral("設計水深 h"));
    for (int i = 0; i < group.targetBoxes.size(); ++i) {
      const InputBoxField* box = FindInputBox(group.targetBoxes[i]);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->panel, group.panel);
      // The option's caption is the box's label in the panel.
      EXPECT_EQ(box->label, group.captions[i]);
    }
  }
}

// Start-up state as the main window leaves it: targets on the depth,
// the depth boxes showing the placeholder, the pipe's method list reduced to
// it, the three open-channel frames closed.
TEST(FieldTable, InitialModelIsTheStartUpState) {
  const PanelModel open = InitialPanelModel(SectionType::Open);
  EXPECT_EQ(open.Option("optO_CalcType"), 1);
  EXPECT_EQ(open.Text("utxtO_H"), kAnswerPlaceholder);
  EXPECT_FALSE(open.IsEnabled("utxtO_H"));
  EXPECT_TRUE(open.IsEmpty("utxtO_Q"));
  EXPECT_TRUE(open.IsEnabled("utxtO_Q"));
  EXPECT_EQ(open.Text("utxtO_Ma_1"), QStringLiteral("0.000"));
  EXPECT_EQ(open.RightSubtext("utxtO_I"), QString());
  EXPECT_FALSE(open.IsEnabled("utxtO_Hw"));
  EXPECT_FALSE(open.IsEnabled("utxtO_Sh"));
  EXPECT_FALSE(open.IsEnabled("cboO_Fb_c"));
  EXPECT_EQ(open.ListText("cboO_Fb_c"), QStringLiteral("0.05～0.15"));
  EXPECT_EQ(open.ListText("cboSiki"), QStringLiteral("マニング公式"));
  EXPECT_TRUE(open.Checked("chkO_Genkai"));
  EXPECT_FALSE(open.Checked("chkO_Hukudanmen"));
  EXPECT_FALSE(open.texts.contains("utxtP_D"));

  const PanelModel pipe = InitialPanelModel(SectionType::Pipe, false);
  EXPECT_EQ(pipe.Option("optP_CalcType"), 2);
  EXPECT_EQ(pipe.Text("utxtP_H"), kAnswerPlaceholder);
  EXPECT_EQ(pipe.ListText("cboP_H"), kAnswerPlaceholder);
  EXPECT_FALSE(pipe.IsEnabled("cboP_H"));
  EXPECT_FALSE(pipe.Checked("chkP_Genkai"));
  EXPECT_EQ(FindList("cboP_H")->items.value(FindList("cboP_H")->initialIndex), QStringLiteral("管径"));

  const PanelModel all = InitialWindowModel();
  for (const char* name : {"utxtO_H", "utxtP_H", "utxtH_H", "utxtB_H"}) {
    EXPECT_EQ(all.Text(name), kAnswerPlaceholder) << name;
  }
}

TEST(FieldTable, ButtonsCarryTheirToolTips) {
  for (const InputBoxField& box : InputBoxFields()) {
    SCOPED_TRACE(box.name.toStdString());
    switch (box.button) {
      case BoxButton::None: EXPECT_TRUE(box.buttonToolTip.isEmpty()); break;
      case BoxButton::RoughnessList:
        EXPECT_EQ(box.buttonToolTip, QStringLiteral("粗度係数一覧表を表示します。"));
        EXPECT_TRUE(box.label.startsWith(QStringLiteral("粗度係数")));
        break;
      case BoxButton::SlopeUnit:
        EXPECT_EQ(box.buttonToolTip,
                  QStringLiteral("分数入力とパーセンテージ入力を切り替えることができます。"));
        EXPECT_EQ(box.subtextLeft, QStringLiteral("1/"));
        EXPECT_FALSE(box.echoLabel.isEmpty());
        break;
    }
  }
}
