#include "report/report_compose.h"

#include <cmath>

#include "drawing/section_image.h"
#include "platform/alerts.h"
#include "report/report_composer.h"
#include "report/report_hood.h"
#include "report/report_horseshoe.h"
#include "report/report_open.h"
#include "report/report_pipe.h"
#include "runs/field_table.h"
#include "runs/input_rules.h"
#include "runs/panel_model.h"
#include "runs/run_outcome.h"

double ReportDrawingHeightMm(int rowsPerPage) {
  return std::nearbyint(297.0 / rowsPerPage * 16);
}

std::optional<std::vector<Recording>> ComposeReport(const ReportSources& sources, int calcType,
                                                    const QString& title) {
  sources.Progress(1);
  ReportComposer composer(sources.store);
  composer.StartReport();
  composer.PutLine(ReportLineKind::Title, kReportTitlePrefix + title);
  const DrawingSources drawing{calcType, sources.panel, sources.results, sources.store, sources.settings};
  DrawSectionImage(composer.Page(0), kReportDrawingLeftMm, kReportDrawingTopMm, kReportDrawingWidthMm,
                   ReportDrawingHeightMm(composer.RowsPerPage()), DrawMode::Report, drawing);
  bool built = false;
  switch (calcType) {
    case 0:
      built = sources.panel.Checked(QStringLiteral("chkO_Hukudanmen")) ? BuildReportOpenCompound(composer, sources)
                                                                       : BuildReportOpenSingle(composer, sources);
      break;
    case 1:
      built = BuildReportPipe(composer, sources);
      break;
    case 2:
      built = BuildReportHood(composer, sources);
      break;
    case 3:
      built = BuildReportHorseshoe(composer, sources);
      break;
    default:
      // No window offers another section type.
      ShowErrorBox(QStringLiteral("Err:開発エラー"));
      break;
  }
  std::vector<Recording> pages = composer.FinishReport();
  if (!built) {
    ShowErrorBox(kReportFailedMessage);
    return std::nullopt;
  }
  return pages;
}

PanelModel PanelAfterRun(const PanelModel& panel, const RunOutcome& outcome) {
  PanelModel shown = panel;
  for (const auto& [control, text] : outcome.writes) shown.texts[control] = text;
  for (const EchoLabelField& echo : EchoLabelFields()) {
    const bool written = std::any_of(outcome.writes.begin(), outcome.writes.end(),
                                     [&](const auto& w) { return w.first == echo.name; });
    if (!written) shown.texts[echo.name] = SlopeEcho(shown.Text(echo.box), shown.RightSubtext(echo.box));
  }
  return shown;
}
