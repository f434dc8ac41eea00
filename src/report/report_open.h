#pragma once
// The report bodies of the open channel: a single trapezoidal (or
// rectangular) section, and a compound section with flood plains. Each
// writes every line after the title and the drawing, and returns false after
// a failure it has shown ("Err : " + number).

#include "report/report_lines.h"

bool BuildReportOpenSingle(ReportLineSink& sink, const ReportSources& sources);
bool BuildReportOpenCompound(ReportLineSink& sink, const ReportSources& sources);
