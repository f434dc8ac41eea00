#pragma once

#include "engine/setting.h"
#include "runs/panel_model.h"
#include "runs/run_outcome.h"

// The run of the hood panel: solves Q, h or I for a hood section with a flat
// or arched invert. inputsComplete is false only after "入力が未完了".
RunOutcome RunHood(const PanelModel& panel, const CalcSettings& settings);
