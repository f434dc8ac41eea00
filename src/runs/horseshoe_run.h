#pragma once

#include "engine/setting.h"
#include "runs/panel_model.h"
#include "runs/run_outcome.h"

// The run of the horseshoe panel: solves Q, h or I. inputsComplete is false
// only after "入力が未完了".
RunOutcome RunHorseshoe(const PanelModel& panel, const CalcSettings& settings);
