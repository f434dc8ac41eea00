#include "runs/run_checks.h"

#include <cmath>

#include "runs/field_table.h"

void CheckChain(RunMessages& messages, std::initializer_list<CheckLink> chain) {
  for (const CheckLink& link : chain) {
    if (!link.cond) continue;
    (link.isError ? messages.errors : messages.tips).append(QString::fromUtf16(link.message));
    return;
  }
}

void CheckRoughness(RunMessages& m, double n1, double n2, double n3) {
  CheckChain(m, {{n1 <= 0 || n2 <= 0 || n3 <= 0, true, u"粗度係数は、0以上の値を入力して下さい"},
                 {n1 < 0.01 || n2 < 0.01 || n3 < 0.01, false, u"粗度係数が 極端に小さいようです"},
                 {n1 > 0.1 || n2 > 0.1 || n3 > 0.1, false, u"粗度係数が 極端に大きいようです"}});
}

bool AnyEmpty(const PanelModel& panel, const QStringList& boxes) {
  for (const QString& name : boxes)
    if (panel.IsEmpty(name)) return true;
  return false;
}

bool ReadFinite(const PanelModel& panel, const char* name, double& value) {
  value = panel.Value(QLatin1String(name));
  return std::isfinite(value);
}

CalcTarget SelectedTarget(const PanelModel& panel, const QString& group) {
  const OptionGroupField* field = FindOptionGroup(group);
  const int option = panel.Option(group);
  if (!field || option < 0 || option >= static_cast<int>(field->targets.size())) return CalcTarget::Depth;
  return field->targets[static_cast<size_t>(option)];
}
