#include "ui/frm_main_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "graphics/recording.h"
#include "ui/input_hints.h"

namespace {

constexpr double kTwipsPerMm = 56.7;
constexpr double kTwipsPerInch = 1440;

double TwipsPerPixel(const QWidget* widget) {
  const int dpi = widget ? widget->logicalDpiX() : 96;
  return kTwipsPerInch / (dpi > 0 ? dpi : 96);
}

// Message rows as designed: 300 twips apart, the text 200 twips into the
// row's 300, the icon 20 twips above the text, 200 twips of margin in all.
constexpr int kRowPitch = 300;
constexpr int kStripMargin = 200;
constexpr int kTextX = 320;
constexpr int kIconX = 10;

QFont StripFont() { return QFont(QStringLiteral("MS UI Gothic"), 9); }

QColor Grey() { return QColor(100, 100, 100); }

// Half-width letters, digits and signs: a run of them is one word (a number
// with its unit, "1/500", "(m/sec)") and is never split across rows.
bool IsHalfWidthWordChar(QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; }

// Punctuation that closes what stands before it and cannot start a row.
bool IsClosingChar(QChar c) {
  static const QString closing = QStringLiteral("、。，．）」』】〕,.)]}");
  return closing.contains(c);
}

bool IsPreferredBreak(QChar c) { return c == u' ' || c == u'\u3000' || c == u'、' || c == u'。'; }

// Whether a row may end before text[k]: after a space, or between two
// characters that are not both half-width, unless a closing mark follows.
bool CanBreakBefore(const QString& text, qsizetype k) {
  const QChar prev = text[k - 1];
  const QChar next = text[k];
  if (prev == u' ' || prev == u'\u3000') return true;
  if (IsClosingChar(next)) return false;
  return !(IsHalfWidthWordChar(prev) && IsHalfWidthWordChar(next));
}

// Whether a style draws the same from two options: the fields every option
// has, then those of the kind.
bool SameLook(const QStyleOption& a, const QStyleOption& b) {
  return a.rect == b.rect && a.state == b.state && a.direction == b.direction && a.palette == b.palette;
}

bool SameLook(const QStyleOptionSlider& a, const QStyleOptionSlider& b) {
  return SameLook(static_cast<const QStyleOption&>(a), b) && a.subControls == b.subControls &&
         a.activeSubControls == b.activeSubControls && a.orientation == b.orientation && a.minimum == b.minimum &&
         a.maximum == b.maximum && a.sliderPosition == b.sliderPosition && a.sliderValue == b.sliderValue &&
         a.singleStep == b.singleStep && a.pageStep == b.pageStep && a.upsideDown == b.upsideDown;
}

bool SameLook(const QStyleOptionToolBar& a, const QStyleOptionToolBar& b) {
  return SameLook(static_cast<const QStyleOption&>(a), b) && a.positionOfLine == b.positionOfLine &&
         a.positionWithinLine == b.positionWithinLine && a.toolBarArea == b.toolBarArea && a.features == b.features &&
         a.lineWidth == b.lineWidth && a.midLineWidth == b.midLineWidth;
}

// Paints a widget from the pixmap kept of it; where the pixmap is missing,
// of another size or pixel ratio, or was drawn for another look, draws it
// again first, on a transparent pixmap, so that the widget's background
// shows through wherever it would when painted directly. The pixmap is
// copied clipped to a rectangle of the region to repaint at a time: to a
// region of several rectangles (a toolbar between its buttons) the raster
// engine blends it span by span, and hands so many spans to its thread pool.
template <typename Option, typename Draw>
void PaintKept(QWidget& widget, const QRegion& region, const Option& look, QPixmap& kept, Option& keptFor,
               Draw draw) {
  const qreal ratio = widget.devicePixelRatioF();
  const QSize pixels = (QSizeF(widget.size()) * ratio).toSize();
  if (kept.isNull() || kept.size() != pixels || kept.devicePixelRatio() != ratio || !SameLook(keptFor, look)) {
    kept = QPixmap(pixels);
    kept.setDevicePixelRatio(ratio);
    kept.fill(Qt::transparent);
    QPainter painter(&kept);
    draw(painter);
    keptFor = look;
  }
  QPainter painter(&widget);
  for (const QRect& part : region) {
    painter.setClipRect(part);
    painter.drawPixmap(0, 0, kept);
  }
}

}  // namespace

int TwipsToPixels(const QWidget* widget, double twips) {
  return static_cast<int>(std::nearbyint(twips / TwipsPerPixel(widget)));
}

int MmToPixels(const QWidget* widget, double mm) {
  return static_cast<int>(std::nearbyint(mm * kTwipsPerMm / TwipsPerPixel(widget)));
}

double PixelsToMm(const QWidget* widget, int pixels) {
  return pixels * TwipsPerPixel(widget) / kTwipsPerMm;
}

// --- MessageStrip ---

MessageStrip::MessageStrip(Kind kind, QWidget* parent) : QWidget(parent) {
  QStyle* style = QApplication::style();
  switch (kind) {
    case Kind::Error:
      setObjectName(QStringLiteral("picRunError"));
      icon_ = style->standardIcon(QStyle::SP_MessageBoxCritical);
      break;
    case Kind::Tip:
      setObjectName(QStringLiteral("picRunTip"));
      icon_ = style->standardIcon(QStyle::SP_MessageBoxWarning);
      break;
    case Kind::Info:
      setObjectName(QStringLiteral("picRunInfo"));
      icon_ = style->standardIcon(QStyle::SP_MessageBoxInformation);
      break;
  }
  setFont(StripFont());
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kind == Kind::Error ? QColor(255, 0, 0) : QColor(Qt::white));
  p.setColor(QPalette::WindowText, kind == Kind::Error ? QColor(Qt::white) : QColor(Qt::black));
  setPalette(p);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  hide();
}

void MessageStrip::SetLines(const QStringList& lines) {
  lines_ = lines;
  UpdateHeight();
}

void MessageStrip::SetLines(const QStringList& lines, std::pair<int, int> rowIndent) {
  lines_ = lines;
  std::tie(indentRow_, indent_) = rowIndent;
  UpdateHeight();
}

void MessageStrip::UpdateHeight() {
  const int rows = static_cast<int>(Rows().size());
  const int height = rows == 0 ? 0 : TwipsToPixels(this, kRowPitch * rows + kStripMargin);
  if (height != this->height() || maximumHeight() != height) setFixedHeight(height);
  setVisible(!lines_.isEmpty());
  updateGeometry();
  update();
}

void MessageStrip::resizeEvent(QResizeEvent*) {
  if (resized_) resized_();
  UpdateHeight();
}

const QList<MessageStrip::Row>& MessageStrip::Rows() const {
  // An empty strip keeps the last cut: a run clears the strips before it
  // shows its messages, most often the same ones again.
  static const QList<Row> none;
  if (lines_.isEmpty()) return none;
  const int dpi = logicalDpiX();
  if (cut_.width != width() || cut_.dpi != dpi || cut_.indentRow != indentRow_ || cut_.indent != indent_ ||
      cut_.lines != lines_ || cut_.font != font()) {
    cut_.rows = CutRows();
    cut_.lines = lines_;
    cut_.width = width();
    cut_.dpi = dpi;
    cut_.indentRow = indentRow_;
    cut_.indent = indent_;
    cut_.font = font();
  }
  return cut_.rows;
}

// The messages cut into rows that fit the strip's width, each row knowing
// its message.
QList<MessageStrip::Row> MessageStrip::CutRows() const {
  QList<Row> rows;
  const QFontMetrics fm(font());
  // Before the strip has its width there is nothing to fit.
  const int narrowest = fm.horizontalAdvance(QStringLiteral("ＷＷＷＷ"));
  for (int i = 0; i < lines_.size(); ++i) {
    const int indent = i == indentRow_ ? indent_ : 0;
    const int room = width() - TextLeft() - indent - TwipsToPixels(this, 100);
    // Laid out only for a message longer than its row.
    QList<qreal> ends;
    QString rest = lines_[i];
    qsizetype done = 0;  // characters of the message in the rows before
    while (room > narrowest && fm.horizontalAdvance(rest) > room) {
      // The longest start that fits (at least one character). The message
      // laid out in one row tells nearly where a row fills up; measuring
      // the start itself decides, and as a longer start is never narrower,
      // the starts one character longer or shorter show where it ends.
      const auto fits = [&](qsizetype k) { return fm.horizontalAdvance(rest.left(k)) <= room; };
      if (ends.isEmpty()) ends = CharacterEnds(lines_[i]);
      const qreal limit = ends[done] + room;
      const auto guess = std::upper_bound(ends.begin() + done, ends.end(), limit) - ends.begin() - 1 - done;
      qsizetype n = std::clamp<qsizetype>(guess, 1, rest.size() - 1);
      if (fits(n)) {
        while (n + 1 < rest.size() && fits(n + 1)) ++n;
      } else {
        while (n > 1 && !fits(n)) --n;
      }
      // The row ends after a space or a comma in its second half, else at
      // the last place that splits no number from its unit; only a word
      // longer than the whole row is cut where the row is full.
      qsizetype end = 0;
      for (qsizetype k = n; k > n / 2 && end == 0; --k) {
        if (IsPreferredBreak(rest[k - 1]) && CanBreakBefore(rest, k)) end = k;
      }
      for (qsizetype k = n; k > 0 && end == 0; --k) {
        if (CanBreakBefore(rest, k)) end = k;
      }
      if (end > 0) n = end;
      rows.append({i, rest.left(n)});
      rest = rest.mid(n);
      done += n;
    }
    rows.append({i, rest});
  }
  return rows;
}

// Where the text before each character position ends when the whole text
// stands in one row of the strip's font, in pixels from its start.
QList<qreal> MessageStrip::CharacterEnds(const QString& text) const {
  QTextLayout layout(text, font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  QList<qreal> ends(text.size() + 1);
  for (qsizetype k = 0; k <= text.size(); ++k) ends[k] = line.cursorToX(static_cast<int>(k));
  return ends;
}

QStringList MessageStrip::RowTexts() const {
  QStringList texts;
  for (const Row& row : Rows()) texts << row.text;
  return texts;
}

int MessageStrip::TextLeft() const { return TwipsToPixels(this, kTextX); }

void MessageStrip::SetRowIndent(int row, int indent) {
  indentRow_ = row;
  indent_ = indent;
  UpdateHeight();
}

int MessageStrip::RowTop(int message) const {
  const QList<Row>& rows = Rows();
  int row = 0;
  while (row < rows.size() && rows[row].message != message) ++row;
  return TwipsToPixels(this, kRowPitch * (row + 1) - 240);
}

QSize MessageStrip::sizeHint() const {
  const int rows = static_cast<int>(Rows().size());
  return {TwipsToPixels(this, 3000), rows == 0 ? 0 : TwipsToPixels(this, kRowPitch * rows + kStripMargin)};
}

void MessageStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  const int iconSize = TwipsToPixels(this, 240);
  const QFontMetrics fm(font());
  const QList<Row>& rows = Rows();
  for (int i = 1; i <= rows.size(); ++i) {
    const Row& row = rows[i - 1];
    const bool first = i == 1 || rows[i - 2].message != row.message;
    if (first) {
      const int iconTop = TwipsToPixels(this, kRowPitch * i - 220);
      icon_.paint(&painter, QRect(TwipsToPixels(this, kIconX), iconTop, iconSize, iconSize));
    }
    const int textTop = TwipsToPixels(this, kRowPitch * i - 200);
    const int indent = row.message == indentRow_ ? indent_ : 0;
    painter.drawText(TextLeft() + indent, textTop + fm.ascent(), row.text);
  }
}

// --- SectionPicture ---

SectionPicture::SectionPicture(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picImage"));
  // It paints every pixel itself: the drawing's pixmap starts as the
  // background, so filling the background first would paint it twice.
  setAttribute(Qt::WA_OpaquePaintEvent);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void SectionPicture::SetPainter(PaintFunction paint) {
  paint_ = std::move(paint);
  drawn_ = QPixmap();
  update();
}

void SectionPicture::SetMode(Mode mode) {
  mode_ = mode;
  drawn_ = QPixmap();
  update();
}

void SectionPicture::paintEvent(QPaintEvent*) {
  if (mode_ == Mode::Empty || !paint_) {
    QPainter(this).fillRect(rect(), palette().window());
    return;
  }
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (drawn_.size() != pixels || drawn_.devicePixelRatio() != ratio) {
    // The picture starts as the widget's own background, so that its pixels
    // are those the drawing would leave when painted on the widget itself.
    drawn_ = QPixmap(pixels);
    drawn_.setDevicePixelRatio(ratio);
    drawn_.fill(palette().color(QPalette::Window));
    QPainter painter(&drawn_);
    // The drawing's canvas has 15 twips per pixel whatever the screen says,
    // so the area is measured the same way and the drawing fills it pixel
    // for pixel.
    const auto mm = [](int pixels) { return pixels * double(kTwipsPerPixel) / kTwipsPerMm; };
    paint_(painter, mm(width()), mm(height()), mode_);
  }
  QPainter(this).drawPixmap(0, 0, drawn_);
}

// --- ResultPanel ---

ResultPanel::ResultPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picAnser"));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
  picImage_ = new SectionPicture(this);
}

void ResultPanel::SetLines(const QList<ResultLine>& lines) {
  lines_ = lines;
  updateGeometry();
  update();
}

int ResultPanel::LinesBottom() const {
  if (lines_.isEmpty()) return 0;
  double last = 0;
  for (const ResultLine& line : lines_) last = std::max(last, line.yMm);
  return MmToPixels(this, last) + QFontMetrics(font()).height();
}

// The lines fill the upper half and the drawing the lower: the panel is at
// least twice as tall as its lines and a margin, so that no line lies under
// the drawing; where the window is shorter, the result area scrolls.
QSize ResultPanel::minimumSizeHint() const {
  const int lines = LinesBottom();
  return {MmToPixels(this, ResultLine::kRegimeXMm), lines == 0 ? 0 : 2 * (lines + MmToPixels(this, 2.5))};
}

void ResultPanel::resizeEvent(QResizeEvent*) {
  // The drawing takes the lower half of the panel, inside its border.
  const int half = height() / 2;
  picImage_->setGeometry(1, height() - half, std::max(width() - 2, 0), std::max(half - 1, 0));
}

void ResultPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QColor(160, 160, 160));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setPen(Qt::black);
  const QFontMetrics fm(font());
  // Each line is printed with the top of its text at the line's position.
  for (const ResultLine& line : lines_) {
    const int y = MmToPixels(this, line.yMm) + fm.ascent();
    painter.drawText(MmToPixels(this, ResultLine::kLabelXMm), y, line.label);
    painter.drawText(MmToPixels(this, ResultLine::kValueXMm), y, line.value);
    if (!line.regime.isEmpty()) painter.drawText(MmToPixels(this, ResultLine::kRegimeXMm), y, line.regime);
  }
}

// --- Kept looks ---

StillScrollBar::StillScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

void StillScrollBar::paintEvent(QPaintEvent* event) {
  if (underMouse() || isSliderDown() || QApplication::mouseButtons() != Qt::NoButton ||
      style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
    drawn_ = QPixmap();
    QScrollBar::paintEvent(event);
    return;
  }
  // As the bar paints itself with no part of it hovered or pressed.
  QStyleOptionSlider look;
  initStyleOption(&look);
  look.subControls = QStyle::SC_All;
  look.activeSubControls = QStyle::SC_None;
  PaintKept(*this, event->region(), look, drawn_, drawnFor_, [&](QPainter& painter) {
    style()->drawComplexControl(QStyle::CC_ScrollBar, &look, &painter, this);
  });
}

StillToolBar::StillToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {}

void StillToolBar::paintEvent(QPaintEvent* event) {
  const auto* extension = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
  if (isWindow() || (extension && extension->isVisible())) {
    drawn_ = QPixmap();
    QToolBar::paintEvent(event);
    return;
  }
  // The bar's panel and its handle, as the bar paints them docked.
  QStyleOptionToolBar look;
  initStyleOption(&look);
  PaintKept(*this, event->region(), look, drawn_, drawnFor_, [&](QPainter& painter) {
    style()->drawControl(QStyle::CE_ToolBar, &look, &painter, this);
    QStyleOptionToolBar handle = look;
    handle.rect = style()->subElementRect(QStyle::SE_ToolBarHandle, &look, this);
    if (handle.rect.isValid()) style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &handle, &painter, this);
  });
}

// --- Scroll areas ---

WheelFirstScrollArea::WheelFirstScrollArea(QWidget* parent) : QScrollArea(parent) {
  setVerticalScrollBar(new StillScrollBar(Qt::Vertical, this));
  verticalScrollBar()->installEventFilter(this);
}

void WheelFirstScrollArea::wheelEvent(QWheelEvent* event) {
  if (TakeWheel(*event)) {
    event->accept();
    return;
  }
  QScrollArea::wheelEvent(event);
}

bool WheelFirstScrollArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == verticalScrollBar() && event->type() == QEvent::Wheel &&
      TakeWheel(*static_cast<QWheelEvent*>(event)))
    return true;
  return QScrollArea::eventFilter(watched, event);
}

void ResultArea::keyPressEvent(QKeyEvent* event) {
  if (FocusMoveOf(*event)) {
    event->ignore();
    return;
  }
  QScrollArea::keyPressEvent(event);
}

// --- PanelFrame ---

PanelFrame::PanelFrame(QCheckBox* header, QWidget* parent) : QFrame(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 6);
  layout->setSpacing(4);
  layout->addWidget(header);
  body_ = new QWidget(this);
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  bodyLayout_->setSpacing(4);
  layout->addWidget(body_);
  SetOpen(false);
}

void PanelFrame::SetOpen(bool open) {
  open_ = open;
  setFrameShape(open ? QFrame::StyledPanel : QFrame::NoFrame);
  setFrameShadow(QFrame::Sunken);
  layout()->setContentsMargins(6, 2, 6, open ? 6 : 2);
  body_->setVisible(open);
}

// --- HaunchSketch ---

HaunchSketch::HaunchSketch(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picO_Hanti"));
  setFont(QFont(QStringLiteral("MS UI Gothic"), 8));
}

QSize HaunchSketch::sizeHint() const { return {110, 62}; }

void HaunchSketch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Left wall, bed and the haunch filling their corner.
  const QPointF top(24, 6), corner(24, 50), bedEnd(104, 50);
  const QPointF wallFoot(24, 26), bedStart(60, 50);
  QPainterPath concrete;
  concrete.moveTo(top);
  concrete.lineTo(wallFoot);
  concrete.lineTo(bedStart);
  concrete.lineTo(bedEnd);
  painter.setPen(QPen(Qt::black, 1.5));
  painter.drawPath(concrete);
  painter.setPen(QPen(Grey(), 1, Qt::DashLine));
  painter.drawLine(wallFoot, corner);
  painter.drawLine(corner, bedStart);
  painter.setPen(Qt::black);
  painter.drawText(QRectF(24, 50, 36, 12), Qt::AlignCenter, QStringLiteral("Hw"));
  painter.drawText(QRectF(0, 26, 22, 24), Qt::AlignCenter, QStringLiteral("Hh"));
}

// --- Pictures ---

QIcon SectionShapeIcon(int type) {
  constexpr int w = 32, h = 24;
  QPixmap pixmap(w, h);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor water(90, 160, 230);
  const QPen wall(QColor(60, 60, 60), 1.6);
  QPainterPath outline;
  QPainterPath wet;
  switch (type) {
    case 0: {  // trapezoidal channel
      outline.moveTo(2, 3);
      outline.lineTo(10, 21);
      outline.lineTo(22, 21);
      outline.lineTo(30, 3);
      wet.moveTo(5.6, 11);
      wet.lineTo(10, 21);
      wet.lineTo(22, 21);
      wet.lineTo(26.4, 11);
      wet.closeSubpath();
      break;
    }
    case 1: {  // circular pipe
      outline.addEllipse(QRectF(6, 1, 21, 21));
      QPainterPath circle;
      circle.addEllipse(QRectF(6, 1, 21, 21));
      QPainterPath below;
      below.addRect(QRectF(0, 13, w, h));
      wet = circle.intersected(below);
      break;
    }
    case 2: {  // hood: vertical walls under a semicircular crown
      outline.moveTo(7, 22);
      outline.lineTo(7, 11);
      outline.arcTo(QRectF(7, 1, 19, 20), 180, -180);
      outline.lineTo(26, 22);
      outline.closeSubpath();
      QPainterPath below;
      below.addRect(QRectF(0, 14, w, h));
      wet = outline.intersected(below);
      break;
    }
    case 4: {  // egg: crown r, sides 3r, invert r/2, tangent, 1.5 times as high as wide
      const double r = 22.0 / 3, cx = 16.5, cy = 1 + r;
      const double joint = std::asin(0.6) * 180 / std::numbers::pi;  // below the springline
      outline.moveTo(cx + r, cy);
      outline.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), 0, 180);
      outline.arcTo(QRectF(cx - r, cy - 3 * r, 6 * r, 6 * r), 180, joint);
      outline.arcTo(QRectF(cx - r / 2, cy + r, r, r), 180 + joint, 180 - 2 * joint);
      outline.arcTo(QRectF(cx - 5 * r, cy - 3 * r, 6 * r, 6 * r), -joint, joint);
      outline.closeSubpath();
      QPainterPath below;
      below.addRect(QRectF(0, 14, w, h));
      wet = outline.intersected(below);
      break;
    }
    case 5: {  // closed box with haunches in its upper corners
      outline.moveTo(9, 3);
      outline.lineTo(24, 3);
      outline.lineTo(28, 7);
      outline.lineTo(28, 21);
      outline.lineTo(5, 21);
      outline.lineTo(5, 7);
      outline.closeSubpath();
      QPainterPath below;
      below.addRect(QRectF(0, 12, w, h));
      wet = outline.intersected(below);
      break;
    }
    case 6: {  // surveyed section: a jagged bed between two high banks
      const QPointF bed[] = {{2, 3}, {6, 12}, {10, 13}, {13, 21}, {19, 22}, {23, 16}, {27, 15}, {30, 4}};
      outline.moveTo(bed[0]);
      for (const QPointF& point : bed) outline.lineTo(point);
      QPainterPath below;
      below.addRect(QRectF(0, 14, w, h));
      QPainterPath channel = outline;
      channel.closeSubpath();
      wet = channel.intersected(below);
      break;
    }
    default: {  // horseshoe: a round crown over curved walls and a flat invert
      outline.moveTo(9, 22);
      outline.quadTo(4, 15, 6, 11);
      outline.arcTo(QRectF(6, 1, 21, 20), 180, -180);
      outline.quadTo(29, 15, 24, 22);
      outline.closeSubpath();
      QPainterPath below;
      below.addRect(QRectF(0, 14, w, h));
      wet = outline.intersected(below);
      break;
    }
  }
  p.fillPath(wet, water);
  p.setPen(wall);
  p.drawPath(outline);
  return QIcon(pixmap);
}

QPixmap ProductLogo(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size / 64.0;
  p.scale(s, s);
  p.setBrush(QColor(20, 80, 160));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
  QPainterPath channel;
  channel.moveTo(10, 16);
  channel.lineTo(22, 48);
  channel.lineTo(42, 48);
  channel.lineTo(54, 16);
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(channel);
  QPainterPath wave;
  wave.moveTo(16, 32);
  wave.cubicTo(22, 26, 26, 38, 32, 32);
  wave.cubicTo(38, 26, 42, 38, 48, 32);
  p.setPen(QPen(QColor(140, 210, 255), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(wave);
  return pixmap;
}

QIcon ToolbarIcon(int kind) {
  QPixmap pixmap(20, 20);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QPen ink(QColor(50, 50, 50), 1.2);
  p.setPen(ink);
  switch (kind) {
    case 0:  // printer: paper above a body with its tray
      p.setBrush(Qt::white);
      p.drawRect(QRectF(5.5, 2.5, 9, 6));
      p.setBrush(QColor(150, 150, 160));
      p.drawRoundedRect(QRectF(2.5, 8.5, 15, 7), 1.5, 1.5);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(5.5, 13.5, 9, 5));
      break;
    case 1:  // preview: a page under a magnifier
      p.setBrush(Qt::white);
      p.drawRect(QRectF(3.5, 1.5, 10, 14));
      p.setBrush(QColor(200, 230, 255, 200));
      p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
      p.setPen(QPen(QColor(50, 50, 50), 2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(15, 15), QPointF(18.5, 18.5));
      break;
    default:  // clipboard with a page
      p.setBrush(QColor(190, 150, 100));
      p.drawRoundedRect(QRectF(3.5, 3.5, 13, 15), 1.5, 1.5);
      p.setBrush(QColor(120, 120, 120));
      p.drawRect(QRectF(7.5, 1.5, 5, 3));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(6.5, 6.5, 7, 9));
      break;
  }
  return QIcon(pixmap);
}
