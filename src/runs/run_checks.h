#pragma once
// Reading and checking the inputs of a panel: pieces every run shares.

#include <QString>
#include <QStringList>
#include <initializer_list>

#include "engine/formulas.h"
#include "runs/panel_model.h"
#include "runs/run_outcome.h"

// One link of a check chain: when cond holds, message goes to the error list
// (isError) or the tip list, and the chain ends.
struct CheckLink {
  bool cond;
  bool isError;
  const char16_t* message;
};
void CheckChain(RunMessages& messages, std::initializer_list<CheckLink> chain);

// The chain of three roughness coefficients: not positive, below 0.01,
// above 0.1.
void CheckRoughness(RunMessages& messages, double n1, double n2, double n3);

// True when any of the boxes is empty: the run then ends with "入力が未完了".
bool AnyEmpty(const PanelModel& panel, const QStringList& boxes);

// True when the box's text reads as a finite number (missing boxes read 0).
bool ReadFinite(const PanelModel& panel, const char* name, double& value);

// The quantity the selected option of a target group solves for.
CalcTarget SelectedTarget(const PanelModel& panel, const QString& group);
