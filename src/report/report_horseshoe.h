#pragma once
// The report body of the horseshoe section: its inputs beside the drawing,
// the shape constants of the invert and side arcs, the water surface worked
// out for the zone that holds it (invert, side arcs or top), then the
// hydraulic tail shared by the conduits.

#include "report/report_lines.h"

// Writes every line after the title and the drawing; false after a failure
// it has shown to the user.
bool BuildReportHorseshoe(ReportLineSink& out, const ReportSources& sources);
