#include "runs/run_calc.h"

#include <algorithm>

#include "engine/rounding.h"
#include "runs/field_table.h"
#include "runs/input_rules.h"
#include "runs/hood_run.h"
#include "runs/horseshoe_run.h"
#include "runs/open_compound.h"
#include "runs/open_single.h"
#include "runs/pipe_run.h"

RunOutcome RunSection(SectionType type, const PanelModel& panel, const CalcSettings& settings) {
  RunOutcome out;
  switch (type) {
    case SectionType::Open:
      out = panel.Checked("chkO_Hukudanmen") ? RunOpenCompound(panel, settings)
                                             : RunOpenSingle(panel, settings);
      break;
    case SectionType::Pipe:
      out = RunPipe(panel, settings);
      break;
    case SectionType::Hood:
      out = RunHood(panel, settings);
      break;
    case SectionType::Horseshoe:
      out = RunHorseshoe(panel, settings);
      break;
  }
  if (FormatDecimals(settings.g, 1, DecimalRounding::NearestEven) != u"9.8")
    out.messages.tips << QStringLiteral("環境設定によって、重力加速度が 9.8m/sec^2 以外に設定されています");
  return out;
}

RunCalcResult RunCalc(bool explicitRun, SectionType type, const PanelModel& panel,
                      const CalcSettings& settings) {
  RunCalcResult r;
  r.outcome = RunSection(type, panel, settings);
  const RunMessages& m = r.outcome.messages;
  if (m.errors.isEmpty()) {
    r.tipStrip = m.tips;
    r.infoStrip = m.info;
    for (int i = 0; i < m.info.size(); ++i)
      if (IsCriticalLine(m.info[i])) r.criticalButtonRow = i;
    r.resultsShown = true;
  } else if (explicitRun) {
    r.messageBoxError = m.errors.first();
  } else if (r.outcome.inputsComplete) {
    r.errorStrip = m.errors;
  }
  return r;
}

QStringList TargetBoxesToReset(SectionType type, const PanelModel& panel) {
  struct Target {
    const char* option;
    int index;
    const char* box;
  };
  static const Target targets[] = {
      {"optO_CalcType", 0, "utxtO_Q"}, {"optO_CalcType", 1, "utxtO_H"}, {"optO_CalcType", 2, "utxtO_I"},
      {"optP_CalcType", 0, "utxtP_D"}, {"optP_CalcType", 1, "utxtP_Q"}, {"optP_CalcType", 2, "utxtP_H"},
      {"optP_CalcType", 3, "utxtP_I"}, {"optH_CalcType", 0, "utxtH_Q"}, {"optH_CalcType", 1, "utxtH_H"},
      {"optH_CalcType", 2, "utxtH_I"}, {"optB_CalcType", 0, "utxtB_Q"}, {"optB_CalcType", 1, "utxtB_H"},
      {"optB_CalcType", 2, "utxtB_I"},
  };
  const char panelLetter = "OPHB"[static_cast<int>(type)];
  QStringList boxes;
  for (const Target& t : targets) {
    if (t.option[3] != panelLetter) continue;
    if (panel.Option(QLatin1String(t.option)) != t.index) continue;
    if (panel.Value(QLatin1String(t.box)) > 0) boxes << QLatin1String(t.box);
  }
  return boxes;
}

PanelModel PanelAfterRun(const PanelModel& panel, const RunOutcome& outcome) {
  PanelModel shown = panel;
  for (const auto& [control, text] : outcome.writes) shown.texts[control] = text;
  for (const EchoLabelField& echo : EchoLabelFields()) {
    const bool written = std::any_of(outcome.writes.begin(), outcome.writes.end(),
                                     [&](const auto& w) { return w.first == echo.name; });
    if (!written) shown.texts[echo.name] = SlopeEcho(shown.Text(echo.box), shown.RightSubtext(echo.box));
  }
  return shown;
}
