#pragma once
// Reads a recording back as what it draws: line segments with their pen,
// filled shapes with their brush, labels with their font, alignment and
// colour, and the object bookkeeping.

#include <QHash>
#include <QStringList>
#include <vector>

#include "platform/recording.h"

struct SegmentView {
  QPoint a, b;
  bool defaultPen = true;
  LogPen pen;  // when not the default pen
};

struct PolygonView {
  QList<QPoint> points;
  bool hollow = true;
  LogBrush brush;
};

struct LabelView {
  QString text;
  LogFont font;
  QRgb color = 0;
  uint32_t align = 0;
  QPoint p;
};

struct RecordingView {
  std::vector<SegmentView> segments;
  std::vector<PolygonView> polygons;
  std::vector<QRect> rectangles;  // as passed: left, top, right, bottom in QRect(QPoint, QPoint)
  std::vector<LogPen> rectanglePens;
  std::vector<LabelView> labels;
  int created = 0;
  int deleted = 0;
  int brushesCreated = 0;
  bool endsWithStockObjects = true;

  QStringList Texts() const {
    QStringList t;
    for (const LabelView& l : labels) t << l.text;
    return t;
  }
  const LabelView* Label(const QString& text) const {
    for (const LabelView& l : labels)
      if (l.text == text) return &l;
    return nullptr;
  }
  std::vector<SegmentView> SegmentsWithPenWidth(int width) const {
    std::vector<SegmentView> out;
    for (const SegmentView& s : segments)
      if (!s.defaultPen && s.pen.width == width) out.push_back(s);
    return out;
  }
};

inline RecordingView View(const Recording& rec) {
  RecordingView v;
  QHash<GdiHandle, LogPen> pens;
  QHash<GdiHandle, LogBrush> brushes;
  QHash<GdiHandle, LogFont> fonts;
  GdiHandle pen = kStockBlackPen, brush = kStockNullBrush, font = kStockSystemFont;
  QPoint pos;
  QRgb color = qRgb(0, 0, 0);
  uint32_t align = 0;
  for (const RecordOp& op : rec.ops) {
    // A deleted object's handle is given to the next object created.
    if (auto o = std::get_if<rec::CreatePen>(&op)) pens[o->handle] = o->pen, ++v.created;
    if (auto o = std::get_if<rec::CreateBrush>(&op))
      brushes[o->handle] = o->brush, ++v.created, ++v.brushesCreated;
    if (auto o = std::get_if<rec::CreateFont>(&op)) fonts[o->handle] = o->font, ++v.created;
    if (auto o = std::get_if<rec::DeleteObject>(&op)) {
      ++v.deleted;
      pens.remove(o->handle);
      brushes.remove(o->handle);
      fonts.remove(o->handle);
    }
    if (auto o = std::get_if<rec::SelectObject>(&op)) {
      if (o->handle == kStockBlackPen || pens.contains(o->handle)) pen = o->handle;
      if (o->handle == kStockNullBrush || brushes.contains(o->handle)) brush = o->handle;
      if (o->handle == kStockSystemFont || fonts.contains(o->handle)) font = o->handle;
    }
    if (auto o = std::get_if<rec::MoveTo>(&op)) pos = o->p;
    if (auto o = std::get_if<rec::LineTo>(&op)) {
      SegmentView s{pos, o->p, pen == kStockBlackPen, pens.value(pen)};
      v.segments.push_back(s);
      pos = o->p;
    }
    if (auto o = std::get_if<rec::Polygon>(&op))
      v.polygons.push_back({o->points, brush == kStockNullBrush, brushes.value(brush)});
    if (auto o = std::get_if<rec::Rectangle>(&op)) {
      v.rectangles.push_back(QRect(QPoint(o->left, o->top), QPoint(o->right, o->bottom)));
      v.rectanglePens.push_back(pens.value(pen));
    }
    if (auto o = std::get_if<rec::SetTextColor>(&op)) color = o->color;
    if (auto o = std::get_if<rec::SetTextAlign>(&op)) align = o->flags;
    if (auto o = std::get_if<rec::TextOut>(&op))
      v.labels.push_back({o->text, fonts.value(font), color, align, o->p});
  }
  v.endsWithStockObjects =
      pen == kStockBlackPen && brush == kStockNullBrush && font == kStockSystemFont;
  return v;
}
