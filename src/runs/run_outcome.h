#pragma once
// What a calculation run gives back: messages, result lines, texts written
// back into the panel, and the new result store when the run reached its end.
// The window applies it; nothing here touches a widget.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "runs/result_store.h"

// The three message lists of one run, in the order things were found.
struct RunMessages {
  QStringList errors;
  QStringList tips;
  QStringList info;
};

// One line of the result panel; positions in millimetres from the panel's
// top-left corner.
struct ResultLine {
  QString label;
  QString value;   // "= ..." with its unit
  QString regime;  // flow-regime text, may be empty
  double yMm = 0;
  static constexpr double kLabelXMm = 5;
  static constexpr double kValueXMm = 30;
  static constexpr double kRegimeXMm = 45;
};

// Decimals of the current step of each search; the report formats assumed
// values with them.
struct SearchCounters {
  int SearchDecimalsH = 0;  // depth searches
  int SearchDecimalsD = 0;  // diameter search of the pipe
  int SearchDecimalsC = 0;  // critical-depth searches
};

struct RunOutcome {
  RunMessages messages;
  QList<ResultLine> lines;
  // Texts for boxes and labels ("utxtO_H", "lblO_I"), in the order written.
  QList<QPair<QString, QString>> writes;
  bool inputsComplete = true;
  // Set when the run reached its end; replaces the system's result store.
  std::optional<ResultStore> store;
  SearchCounters counters;

  // Adds a result line below the previous ones (5 mm apart from 5 mm).
  void AddLine(const QString& label, const QString& value, const QString& regime = QString());
  void Write(const QString& control, const QString& text) { writes.append({control, text}); }
  // The last text written to control, or an empty text.
  QString Written(const QString& control) const;
  bool HasErrors() const { return !messages.errors.isEmpty(); }
  // The two ways a run ends while reading its panel: an empty box
  // ("入力が未完了", which an automatic run keeps silent) and a text that is
  // not a finite number ("入力値エラー").
  void FailIncomplete();
  void FailUnreadable();
};

// x + s rounded half away from zero to max(keta, decimals of x) decimals, so
// that a search moves by exact short decimals (1.2 + 0.01 gives 1.21).
double StepDecimal(double x, double s, int keta);

// True when a search's step left its value where it was although the value
// it judged (a discharge, A^3/T) is a number: the decimal text of a double
// carries no finer step. At a high precision and a large discharge the
// comparison asks for more digits than a double holds; the value reached is
// then the closest the search can give, and further iterations would only
// run into the cap.
bool ReachedResolution(double before, double after, double judged);

// The critical-flow reference line: "限界水深 cH は …(m)、限界流速 cV は …".
QString CriticalLine(double hc, double cV, double cI);
// The line that replaces it when the run's own flow is critical.
QString CriticalOmittedLine();
// True for an information line that carries the "入力へ反映" button.
bool IsCriticalLine(const QString& infoLine);

// "1/" + 1/I + " = " + 100*I + " %" with the slope rounding.
struct CalcSettings;
QString SlopeText(double I, const CalcSettings& s);

// Coded internal failure text: "不明なエラー(OT1)".
QString UnknownError(const char* code);
