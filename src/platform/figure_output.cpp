#include "platform/figure_output.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

#include "platform/emf_writer.h"
#include "platform/recording_player.h"

namespace {

QImage FigureImage(const Recording& figure) {
  QImage image(std::max(figure.width, 1), std::max(figure.height, 1), QImage::Format_ARGB32);
  image.fill(Qt::white);
  // 96 dpi, the recording's own resolution.
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(3780);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  PlayRecording(painter, figure, QRectF(0, 0, figure.width, figure.height));
  return image;
}

bool WritePdf(const Recording& figure, QIODevice& device, const QString& title) {
  QPdfWriter pdf(&device);
  pdf.setTitle(title);
  pdf.setCreator(QStringLiteral("Rillo３"));
  pdf.setResolution(kRecordingDpi);
  const double mmPerUnit = 25.4 / kRecordingDpi;
  pdf.setPageSize(QPageSize(QSizeF(figure.width * mmPerUnit, figure.height * mmPerUnit), QPageSize::Millimeter));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  PlayRecording(painter, figure, QRectF(0, 0, figure.width, figure.height));
  return painter.end();
}

}  // namespace

QString SaveFigure(const Recording& figure, const QString& path, const QString& title) {
  const QString suffix = path.section(u'.', -1).toLower();
  if (suffix != u"png" && suffix != u"emf" && suffix != u"pdf")
    return QStringLiteral("保存できる形式は PNG、EMF、PDF です: %1").arg(path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("%1 に書き込めません: %2").arg(path, file.errorString());
  bool ok = false;
  if (suffix == u"png") {
    ok = FigureImage(figure).save(&file, "PNG");
  } else if (suffix == u"emf") {
    const QByteArray bytes = EmfBytes(figure);
    ok = file.write(bytes) == bytes.size();
  } else {
    ok = WritePdf(figure, file, title);
  }
  if (!ok || !file.commit()) {
    file.cancelWriting();
    return QStringLiteral("%1 に書き込めません: %2").arg(path, file.errorString());
  }
  return {};
}

QMimeData* FigureMimeData(const Recording& figure) {
  auto* mime = new QMimeData;
  const QByteArray emf = EmfBytes(figure);
  mime->setData(QStringLiteral("image/x-emf"), emf);
  mime->setData(QStringLiteral("application/x-openoffice-emf;windows_formatname=\"Image EMF\""), emf);
  mime->setImageData(FigureImage(figure));
  return mime;
}
