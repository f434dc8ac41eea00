#pragma once
// The JSON contract of the command-line calculator: a request names the
// section, the settings and the control values of the panel; the answer gives
// the run's messages, result lines, written texts and result store.

#include <QByteArray>
#include <QString>

#include "engine/formulas.h"
#include "engine/setting.h"
#include "runs/panel_model.h"
#include "runs/run_calc.h"

struct CalcRequest {
  SectionType section = SectionType::Open;
  bool explicitRun = true;
  CalcSettings settings;
  PanelModel panel;  // start-up state overlaid with the request's controls
  QString title;     // the report title box
};

// Parses a request; false with a one-line reason for unreadable JSON, an
// unknown section, setting or control, or a value of the wrong type.
bool ParseCalcRequest(const QByteArray& json, CalcRequest& request, QString& error);

// The outcome as the JSON answer.
QByteArray CalcAnswerJson(const RunOutcome& outcome);
