#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "runs/field_table.h"
#include "runs/run_calc.h"
#include "runs/run_outcome.h"

namespace {

// Expected values by hand: the step keeps the decimals of x and of the step.
TEST(StepDecimal, MovesByExactShortDecimals) {
  struct Row {
    double x, s;
    int keta;
    double expected;
  } rows[] = {
      {1.2, 0.01, 2, 1.21}, {0, 1, 0, 1},         {1.25, -0.1, 1, 1.15},
      {0.7, 0.1, 1, 0.8},   {0.9999, 1e-5, 5, 0.99991}, {3, -1, 0, 2},
      {0.1, 0.2, 1, 0.3},   {1.0000001, 1e-7, 7, 1.0000002},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << " + " << r.s);
    EXPECT_EQ(StepDecimal(r.x, r.s, r.keta), r.expected);
  }
}

// Once the integer digits and the step's decimals pass 15 digits, the step
// must still move the value: 20.98765432109876 + 1e-14 is the double nearest
// 20.98765432109877, not 20.98765432109876 again.
TEST(StepDecimal, MovesPastFifteenDigits) {
  struct Row {
    double x, s;
    int keta;
    double expected;
  } rows[] = {
      {20.98765432109876, 1e-14, 14, 20.98765432109877},
      {3, 0.37, 0, 3.4},  // x keeps at least one decimal
      {0.30000000000000004, 0.01, 2, 0.31},  // x needs 17 digits: 13 decimals kept
      {20.98765432109876, -1e-14, 14, 20.98765432109875},
      {2.0386383257796101, 1e-15, 15, 2.038638325779611},
      {123.4567890123, 1e-13, 13, 123.4567890123001},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << " + " << r.s);
    EXPECT_EQ(StepDecimal(r.x, r.s, r.keta), r.expected);
  }
}

// Decimals stepped by one unit of their last place, against the decimal text
// of the neighbouring number read back: integer parts from 0 to 10^6, 1 to
// 13 decimals, up and down. Built from digit strings, not from doubles.
TEST(StepDecimal, OneUnitStepsLandOnTheNeighbouringDecimal) {
  const auto text = [](long long units, int decimals) {
    std::string digits = std::to_string(units < 0 ? -units : units);
    if (digits.size() <= static_cast<size_t>(decimals)) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
    return std::strtod(((units < 0 ? "-" : "") + digits).c_str(), nullptr);
  };
  for (int decimals = 1; decimals <= 13; ++decimals) {
    for (long long integer : {0LL, 1LL, 7LL, 20LL, 999LL, 123456LL, 1000000LL}) {
      for (long long fraction : {0LL, 1LL, 5LL, 49LL, 9999999LL}) {
        long long scale = 1;
        for (int i = 0; i < decimals; ++i) scale *= 10;
        if (integer > 900'000'000'000'000LL / scale) continue;  // at most 15 digits, no overflow
        const long long units = integer * scale + fraction % scale;
        const double x = text(units, decimals);
        const double s = std::pow(10.0, -decimals);
        SCOPED_TRACE(testing::Message() << units << " units of 1e-" << decimals);
        EXPECT_EQ(StepDecimal(x, s, decimals), text(units + 1, decimals));
        EXPECT_EQ(StepDecimal(x, -s, decimals), text(units - 1, decimals));
      }
    }
  }
  // No decimals to keep: the step is added as it is.
  EXPECT_EQ(StepDecimal(0, 1e-5, 0), 1e-5);
}

// A step below what a double resolves leaves the value unchanged; the search
// is told so instead of repeating the same trial.
TEST(DecimalSearch, ReportsAStepThatNoLongerMoves) {
  int decimals = -1;
  DecimalSearch step(1e-14, 14, decimals);
  EXPECT_EQ(decimals, 14);
  double x = 20.98765432109876;
  ASSERT_TRUE(step.Up(x));
  EXPECT_EQ(x, 20.98765432109877);
  // Back 1e-14, on 1e-15: at 20 the finer step is below the spacing of
  // doubles, so only the step back remains.
  ASSERT_TRUE(step.Refine(x));
  EXPECT_EQ(decimals, 15);
  EXPECT_EQ(x, 20.98765432109876);
  EXPECT_FALSE(step.Up(x));
  EXPECT_FALSE(step.Refine(x));
  EXPECT_EQ(x, 20.98765432109876);
}

PanelModel workedPanel() {
  PanelModel p = InitialPanelModel(SectionType::Open);
  p.options["optO_CalcType"] = 1;
  p.texts["utxtO_Q"] = "4.605";
  p.texts["utxtO_I"] = "1000";
  p.texts["utxtO_Na_1"] = "0.015";
  p.texts["utxtO_Ma_1"] = "1";
  p.texts["utxtO_Ba"] = "2";
  return p;
}

// The line the window gives its critical-flow button: the critical line
// itself, as built or with a final line feed; not its parts, not other
// messages.
TEST(RunCalc, RecognisesTheCriticalLine) {
  const QString line = CriticalLine(0.5, 1.2, 0.004);
  struct Row {
    QString text;
    bool critical;
  } rows[] = {
      {line, true},
      {line + "\n", true},
      {line + "\n\n", false},
      {line + " ", false},
      {"限界水深です", true},
      {"限界水深", false},
      {"です", false},
      {" " + line, false},
      {CriticalOmittedLine(), false},
  };
  for (const Row& row : rows) EXPECT_EQ(IsCriticalLine(row.text), row.critical) << row.text.toStdString();
}

TEST(RunCalc, WhatTheWindowShows) {
  PanelModel p = workedPanel();
  p.checks["chkO_Genkai"] = true;
  const RunCalcResult ok = RunCalc(true, SectionType::Open, p, CalcSettings{});
  EXPECT_TRUE(ok.resultsShown);
  EXPECT_TRUE(ok.messageBoxError.isEmpty());
  ASSERT_EQ(ok.infoStrip.size(), 1);
  EXPECT_EQ(ok.criticalButtonRow, 0);

  // Incomplete input: an explicit run says so in a box, an automatic run says
  // nothing while the user is still typing.
  PanelModel missing = workedPanel();
  missing.texts["utxtO_Ba"] = "";
  const RunCalcResult explicitRun = RunCalc(true, SectionType::Open, missing, CalcSettings{});
  EXPECT_EQ(explicitRun.messageBoxError, "入力が未完了");
  EXPECT_TRUE(explicitRun.errorStrip.isEmpty());
  EXPECT_FALSE(explicitRun.resultsShown);
  const RunCalcResult automatic = RunCalc(false, SectionType::Open, missing, CalcSettings{});
  EXPECT_TRUE(automatic.messageBoxError.isEmpty());
  EXPECT_TRUE(automatic.errorStrip.isEmpty());

  // Complete but wrong input: an automatic run lists every error in the strip.
  PanelModel wrong = workedPanel();
  wrong.texts["utxtO_Ba"] = "0";
  wrong.texts["utxtO_Q"] = "0";
  const RunCalcResult strip = RunCalc(false, SectionType::Open, wrong, CalcSettings{});
  EXPECT_EQ(strip.errorStrip,
            QStringList({"流量は、0より大きい値を入力して下さい", "水路敷幅は、0より大きい値を入力して下さい"}));
  EXPECT_TRUE(strip.tipStrip.isEmpty());
  EXPECT_FALSE(strip.resultsShown);
}

TEST(RunCalc, TargetBoxesToReset) {
  PanelModel p = workedPanel();
  p.texts["utxtO_H"] = "1.000";
  EXPECT_EQ(TargetBoxesToReset(SectionType::Open, p), QStringList{"utxtO_H"});
  p.texts["utxtO_H"] = kAnswerPlaceholder;
  EXPECT_TRUE(TargetBoxesToReset(SectionType::Open, p).isEmpty());
  PanelModel pipe = InitialPanelModel(SectionType::Pipe);
  pipe.options["optP_CalcType"] = 0;
  pipe.texts["utxtP_D"] = "0.8";
  pipe.texts["utxtO_H"] = "1.0";  // another panel's box is left alone
  EXPECT_EQ(TargetBoxesToReset(SectionType::Pipe, pipe), QStringList{"utxtP_D"});
}

}  // namespace
