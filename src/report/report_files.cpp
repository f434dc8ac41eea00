#include "report/report_files.h"

#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

#include "platform/emf_writer.h"
#include "platform/recording_player.h"
#include "platform/settings_store.h"
#include "report/report_compose.h"
#include "runs/panel_model.h"
#include "runs/run_outcome.h"

namespace {

constexpr double kA4WidthMm = 210;
constexpr double kA4HeightMm = 297;

int PixelsAt(double mm, int dpi) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); }

QString WritePdf(const std::vector<Recording>& pages, const QString& path, const QString& title) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
  {
    QPdfWriter pdf(&file);
    pdf.setTitle(title.isEmpty() ? QStringLiteral("計算書") : title);
    pdf.setCreator(QStringLiteral("Rillo3"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&pdf);
    if (!painter.isActive()) return QStringLiteral("cannot write %1").arg(path);
    const QRectF sheet(0, 0, PixelsAt(kA4WidthMm, pdf.resolution()), PixelsAt(kA4HeightMm, pdf.resolution()));
    for (size_t i = 0; i < pages.size(); ++i) {
      if (i > 0) pdf.newPage();
      PlayRecording(painter, pages[i], sheet);
    }
  }
  if (!file.commit()) return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
  return QString();
}

QString WritePng(const Recording& page, const QString& path) {
  QImage image(PixelsAt(kA4WidthMm, kReportPngDpi), PixelsAt(kA4HeightMm, kReportPngDpi), QImage::Format_RGB32);
  image.setDotsPerMeterX(static_cast<int>(std::lround(kReportPngDpi / 0.0254)));
  image.setDotsPerMeterY(image.dotsPerMeterX());
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PlayRecording(painter, page, QRectF(0, 0, image.width(), image.height()));
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
    return QStringLiteral("cannot write %1").arg(path);
  return QString();
}

}  // namespace

QStringList ReportPageFileNames(const QString& path, int pageCount) {
  if (pageCount == 1) return {path};
  const QString suffix = QFileInfo(path).suffix();
  const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
  QStringList names;
  for (int k = 1; k <= pageCount; ++k)
    names << stem + QStringLiteral("(") + QString::number(k) + QStringLiteral(")") +
                 (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
  return names;
}

QString WriteReportFiles(const std::vector<Recording>& pages, const QString& path, const QString& title) {
  if (pages.empty()) return QStringLiteral("the report has no pages");
  if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return WritePdf(pages, path, title);
  const bool emf = path.endsWith(QStringLiteral(".emf"), Qt::CaseInsensitive);
  const bool png = path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
  if (!emf && !png) return QStringLiteral("unknown file type (use .pdf, .emf or .png): %1").arg(path);
  const QStringList names = ReportPageFileNames(path, static_cast<int>(pages.size()));
  for (size_t i = 0; i < pages.size(); ++i) {
    const QString& name = names.at(static_cast<qsizetype>(i));
    const QString error = emf ? WriteRecordingFile(pages[i], name) : WritePng(pages[i], name);
    if (!error.isEmpty()) return error;
  }
  return QString();
}

QString WriteRunReport(int calcType, const PanelModel& panel, const RunOutcome& outcome,
                       const CalcSettings& settings, const QString& title, const QString& path) {
  if (!outcome.store || outcome.HasErrors()) return QStringLiteral("the run failed: no report");
  const MemorySettingsStore printSettings;
  const PanelModel shown = PanelAfterRun(panel, outcome);
  const ReportSources sources{shown, *outcome.store, settings, printSettings, outcome.counters};
  const auto pages = ComposeReport(sources, calcType, title);
  if (!pages) return QStringLiteral("the report could not be composed");
  return WriteReportFiles(*pages, path, title);
}
