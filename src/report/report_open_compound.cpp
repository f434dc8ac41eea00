// The report body of a compound open section.

#include "report/report_open.h"
#include "report/report_open_common.h"

bool BuildReportOpenCompound(ReportLineSink& sink, const ReportSources& sources) {
  return RunReportBuilder([&] {
    throw ReportError{kReportErrorMissingEntry, QStringLiteral("復断面の計算書はまだありません")};
  });
}
