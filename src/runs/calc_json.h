#pragma once
// The JSON contract of the command-line calculator: a request names the
// section, the settings and the control values of the panel; the answer gives
// the run's messages, result lines, written texts and result store.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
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
};

// Parses a request; false with a one-line reason for unreadable JSON, an
// unknown section, setting or control, or a value of the wrong type. A saved
// calculation file is a request with the keys "format", "version" and
// "title" besides, which are accepted and not read.
bool ParseCalcRequest(const QByteArray& json, CalcRequest& request, QString& error);
bool ParseCalcRequestObject(const QJsonObject& root, CalcRequest& request, QString& error);

// The run of a parsed request, as the window performs it.
RunCalcResult RunCalcRequest(const CalcRequest& request);

// The outcome as the JSON answer, indented or on one line.
QByteArray CalcAnswerJson(const RunOutcome& outcome, QJsonDocument::JsonFormat format = QJsonDocument::Indented);
