#pragma once
// The report body of the circular pipe: its inputs beside the drawing, the
// diameter, discharge, depth or slope worked out with the segment of the
// circle, the Froude number (or the note that a full pipe has none) and the
// critical-flow reference values.

#include "report/report_lines.h"

// Writes every line after the title and the drawing; false after a failure
// it has shown to the user.
bool BuildReportPipe(ReportLineSink& out, const ReportSources& sources);
