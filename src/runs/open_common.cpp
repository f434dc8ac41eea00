#include "runs/open_common.h"

#include <cmath>

#include "engine/rounding.h"

void CheckChain(RunMessages& messages, std::initializer_list<CheckLink> chain) {
  for (const CheckLink& link : chain) {
    if (!link.cond) continue;
    (link.isError ? messages.errors : messages.tips).append(QString::fromUtf16(link.message));
    return;
  }
}

QStringList MissingOpenInputs(const PanelModel& panel) {
  QStringList needed;
  switch (static_cast<OpenTarget>(panel.Option("optO_CalcType"))) {
    case OpenTarget::Q: needed << "utxtO_H" << "utxtO_I"; break;
    case OpenTarget::H: needed << "utxtO_Q" << "utxtO_I"; break;
    case OpenTarget::I: needed << "utxtO_Q" << "utxtO_H"; break;
  }
  needed << "utxtO_Na_1" << "utxtO_Ma_1" << "utxtO_Ba";
  if (panel.Checked("chkO_Syousai")) needed << "utxtO_Na_2" << "utxtO_Na_3" << "utxtO_Ma_2";
  if (panel.Checked("chkO_Hanti")) needed << "utxtO_Hw" << "utxtO_Hh";
  QStringList missing;
  for (const QString& name : needed)
    if (panel.IsEmpty(name)) missing << name;
  return missing;
}

bool ReadFinite(const PanelModel& panel, const char* name, double& value) {
  value = panel.Value(QLatin1String(name));
  return std::isfinite(value);
}

bool ReadOpenInputs(const PanelModel& panel, OpenInputs& in) {
  const int option = panel.Option("optO_CalcType");
  in.target = option == 1 ? OpenTarget::H : option == 2 ? OpenTarget::I : OpenTarget::Q;
  in.formula = FormulaFromListIndex(panel.ListIndex("cboSiki") < 0 ? 0 : panel.ListIndex("cboSiki"));
  in.detailed = panel.Checked("chkO_Syousai");
  in.haunch = panel.Checked("chkO_Hanti");
  in.slopeInPercent = panel.RightSubtext("utxtO_I") == u"%";
  bool ok = true;
  if (in.target != OpenTarget::Q) ok &= ReadFinite(panel, "utxtO_Q", in.Q);
  if (in.target != OpenTarget::H) ok &= ReadFinite(panel, "utxtO_H", in.h);
  if (in.target != OpenTarget::I) {
    double x = 0;
    ok &= ReadFinite(panel, "utxtO_I", x);
    in.I = in.slopeInPercent ? x / 100 : 1 / x;
    ok &= std::isfinite(in.I);
  }
  ok &= ReadFinite(panel, "utxtO_Na_1", in.n1);
  ok &= ReadFinite(panel, "utxtO_Ma_1", in.m1);
  ok &= ReadFinite(panel, "utxtO_Ba", in.B);
  if (in.detailed) {
    ok &= ReadFinite(panel, "utxtO_Na_2", in.n2);
    ok &= ReadFinite(panel, "utxtO_Na_3", in.n3);
    ok &= ReadFinite(panel, "utxtO_Ma_2", in.m2);
  } else {
    in.n2 = in.n3 = in.n1;
    in.m2 = in.m1;
  }
  if (in.haunch) {
    ok &= ReadFinite(panel, "utxtO_Hw", in.Hw);
    ok &= ReadFinite(panel, "utxtO_Hh", in.Hh);
  }
  return ok;
}

void WriteOpenSlope(RunOutcome& out, const OpenInputs& in, const CalcSettings& s) {
  if (in.slopeInPercent) {
    out.Write("utxtO_I", RoundText_I(100 * in.I, s));
    out.Write("lblO_I", QStringLiteral("= 1/") + RoundText_I(1 / in.I, s));
  } else {
    out.Write("utxtO_I", RoundText_I(1 / in.I, s));
    out.Write("lblO_I", QStringLiteral("= ") + RoundText_I(100 * in.I, s) + QStringLiteral(" %"));
  }
}

SearchEnd SearchOpenDepth(double Q, int16_t compKeta,
                          const std::function<bool(double, double&)>& discharge, double& h,
                          int& decimals) {
  h = 1;
  double s = 1;
  decimals = 0;
  for (int iteration = 1;; ++iteration) {
    if (iteration > 1000) return SearchEnd::CapExceeded;
    double Qc = 0;
    if (!discharge(h, Qc)) return SearchEnd::SectionFailed;
    if (CompValue(Qc, Q, compKeta)) return SearchEnd::Found;
    if (Qc < Q) {
      if (h + s == h) return SearchEnd::StepTooSmall;
      h = StepDecimal(h, s, decimals);
    } else if (Qc > Q) {
      h = StepDecimal(h, -s, decimals);
      s /= 10;
      ++decimals;
      h = StepDecimal(h, s, decimals);
    }
    // A discharge that is not a number repeats the iteration unchanged.
  }
}

CriticalEnd SearchOpenCritical(double L, int16_t compKeta,
                               const std::function<bool(double, double&)>& sides,
                               RunMessages& messages, double& hc, int& decimals) {
  hc = 1;
  double s = 1;
  decimals = 0;
  for (int iteration = 1;; ++iteration) {
    if (iteration > 1000) return CriticalEnd::CapExceeded;
    double X = 0;
    if (!sides(hc, X)) return CriticalEnd::SectionFailed;
    // Refines until the step reaches the calculation precision, even when
    // both sides already agree at it.
    if ((decimals >= compKeta && CompValue(L, X, compKeta)) || X == L) return CriticalEnd::Found;
    if (X < L) {
      if (hc + s == hc) {
        messages.tips.append(QStringLiteral("限界水深の計算でエラーが発生しました"));
        return CriticalEnd::NoValues;
      }
      hc = StepDecimal(hc, s, decimals);
    } else if (X > L) {
      hc = StepDecimal(hc, -s, decimals);
      s /= 10;
      ++decimals;
      hc = StepDecimal(hc, s, decimals);
      if (hc <= 0.001) {
        messages.tips.append(QStringLiteral("限界水深は1mm以下のため計算できません"));
        return CriticalEnd::NoValues;
      }
    }
  }
}

FreeboardInput OpenFreeboardInput(const PanelModel& panel, double h, double V, double g, bool subSeen,
                                  bool superSeen, double C) {
  FreeboardInput f;
  f.formula = panel.ListText("cboO_Fb");
  f.a = panel.ListText("cboO_Fb_a");
  f.b = panel.ListText("cboO_Fb_b");
  f.c = panel.ListText("cboO_Fb_c");
  f.h = h;
  f.V = V;
  f.g = g;
  f.subcriticalSeen = subSeen;
  f.supercriticalSeen = superSeen;
  f.C = C;
  return f;
}
