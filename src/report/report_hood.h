#pragma once
// The report body of the hood section: its inputs beside the drawing, the
// shape constants and the water surface worked out for the section's layout
// (vertical or spread walls, flat or arched invert) and for the zone that
// holds the water surface, then the hydraulic tail shared by the conduits.

#include "report/report_lines.h"

// Writes every line after the title and the drawing; false after a failure
// it has shown to the user.
bool BuildReportHood(ReportLineSink& out, const ReportSources& sources);
