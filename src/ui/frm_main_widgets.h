#pragma once
// The small widgets the main window is made of: the message strips, the
// result panel with its drawing area, the collapsible frames of the
// open-channel panel, and the pictures of the section shapes.

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyleOption>
#include <QToolBar>
#include <QWidget>
#include <functional>
#include <utility>

#include "runs/run_outcome.h"

class QCheckBox;
class QPainter;
class QVBoxLayout;

// Screen conversions. A twip is 1/1440 inch, a millimetre 56.7 twips; each
// offset is rounded by itself, halves to even.
int TwipsToPixels(const QWidget* widget, double twips);
int MmToPixels(const QWidget* widget, double mm);
double PixelsToMm(const QWidget* widget, int pixels);

// One of the three message strips: a row per message with the list's icon.
// A message too long for the strip continues on the next row, so nothing is
// cut off. An empty strip takes no room.
class MessageStrip : public QWidget {
 public:
  enum class Kind { Error, Tip, Info };
  MessageStrip(Kind kind, QWidget* parent = nullptr);

  void SetLines(const QStringList& lines);
  // The lines with the indent of one row (as SetRowIndent), cut once.
  void SetLines(const QStringList& lines, std::pair<int, int> rowIndent);
  const QStringList& Lines() const { return lines_; }
  void Clear() { SetLines({}); }
  // Top of the first row of message i (from 0) in pixels; the "入力へ反映"
  // button aligns with it.
  int RowTop(int message) const;
  // Left edge of the texts (pixels).
  int TextLeft() const;
  // The rows as shown: the messages cut to the strip's width.
  QStringList RowTexts() const;
  // Moves the text of one row right by indent pixels, to make room for a
  // button in front of it (row -1: none).
  void SetRowIndent(int row, int indent);
  // Called whenever the strip changes its size, before it fits its rows to
  // the new size (the window places the "入力へ反映" button on a row).
  void SetResizeHandler(std::function<void()> handler) { resized_ = std::move(handler); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Row {
    int message;
    QString text;
  };
  // The rows for the strip as it is now, cut again only when the messages,
  // the width, the indent or the font changed: cutting measures the text
  // many times over, and the window asks for the rows several times a run.
  const QList<Row>& Rows() const;
  QList<Row> CutRows() const;
  QList<qreal> CharacterEnds(const QString& text) const;
  void UpdateHeight();

  struct RowCut {
    QStringList lines;
    int width = -1;
    int dpi = 0;
    int indentRow = -1;
    int indent = 0;
    QFont font;
    QList<Row> rows;
  };
  mutable RowCut cut_;

  QIcon icon_;
  QStringList lines_;
  int indentRow_ = -1;
  int indent_ = 0;
  std::function<void()> resized_;
};

// The section drawing in the lower half of the result panel. What it draws
// comes from a painter function given by the window. The drawing is kept as
// a picture of the widget's size and pixel ratio and painted again from it
// until SetMode (every run and every reset of the results calls it) or a new
// size or pixel ratio asks for a new one: recording and laying out the
// drawing costs far more than copying its pixels.
class SectionPicture : public QWidget {
 public:
  enum class Mode { Empty, Sketch, Result };
  using PaintFunction = std::function<void(QPainter&, double widthMm, double heightMm, Mode)>;

  explicit SectionPicture(QWidget* parent = nullptr);
  void SetPainter(PaintFunction paint);
  void SetMode(Mode mode);
  Mode CurrentMode() const { return mode_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PaintFunction paint_;
  Mode mode_ = Mode::Empty;
  QPixmap drawn_;
};

// The result panel picAnser: the result lines of a run at their millimetre
// positions in "ＭＳ ゴシック", the section drawing in its lower half.
class ResultPanel : public QWidget {
 public:
  explicit ResultPanel(QWidget* parent = nullptr);

  void SetLines(const QList<ResultLine>& lines);
  const QList<ResultLine>& Lines() const { return lines_; }
  void Clear() { SetLines({}); }
  SectionPicture* Picture() const { return picImage_; }
  // Bottom of the last line's text in pixels (0 without lines).
  int LinesBottom() const;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QList<ResultLine> lines_;
  SectionPicture* picImage_;
};

// A scroll bar that keeps its painted look as a pixmap while nothing it
// shows changes. The style strokes its outline a pixel at a time, and the
// raster engine hands fills of that many pixels to its thread pool: painting
// the unchanged bar again on every repaint of the window costs more than
// the rest of a keystroke's result. The kept look serves only while the
// pointer is neither over the bar nor pressed, where the style's hover and
// pressed states (which the bar keeps to itself) cannot show.
class StillScrollBar : public QScrollBar {
 public:
  explicit StillScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStyleOptionSlider drawnFor_;
  QPixmap drawn_;
};

// The window's toolbar, its own background (the buttons paint themselves)
// kept as a pixmap for the same reason while its size, palette and state
// stay as they were. Floating, or with its extension menu shown, it paints
// as usual.
class StillToolBar : public QToolBar {
 public:
  explicit StillToolBar(const QString& title, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStyleOptionToolBar drawnFor_;
  QPixmap drawn_;
};

// A scroll area that offers every wheel step over its content or its scroll
// bar to TakeWheel first; a step it does not take scrolls the area as usual.
class WheelFirstScrollArea : public QScrollArea {
 public:
  explicit WheelFirstScrollArea(QWidget* parent = nullptr);

 protected:
  virtual bool TakeWheel(const QWheelEvent& wheel) = 0;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The scroll area of the result side: where the strips leave the result
// panel too little height for its lines (a small window, long messages), it
// scrolls. A wheel step over it goes first to the handler given (the input
// panels, which take every wheel step of the window while they can scroll),
// and Enter, Up and Down go on to the window, which moves the focus on.
class ResultArea : public WheelFirstScrollArea {
 public:
  using WheelHandler = std::function<bool(const QWheelEvent&)>;
  explicit ResultArea(QWidget* parent = nullptr) : WheelFirstScrollArea(parent) {}
  void SetWheelHandler(WheelHandler handler) { wheelFirst_ = std::move(handler); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool TakeWheel(const QWheelEvent& wheel) override { return wheelFirst_ && wheelFirst_(wheel); }

 private:
  WheelHandler wheelFirst_;
};

// A frame of the open-channel panel: open it shows its border and body,
// collapsed only its check box.
class PanelFrame : public QFrame {
 public:
  PanelFrame(QCheckBox* header, QWidget* parent = nullptr);
  QWidget* Body() const { return body_; }
  QVBoxLayout* BodyLayout() const { return bodyLayout_; }
  void SetOpen(bool open);
  bool IsOpen() const { return open_; }

 private:
  QWidget* body_;
  QVBoxLayout* bodyLayout_;
  bool open_ = true;
};

// The haunch sketch: a vertical wall meeting the bed with the haunch Hw x Hh.
class HaunchSketch : public QWidget {
 public:
  explicit HaunchSketch(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The picture of a section shape in the shape list (0 open channel, 1 pipe,
// 2 hood, 3 horseshoe, 4 egg, 5 closed box).
QIcon SectionShapeIcon(int type);
// Toolbar pictures where the desktop theme has none: 0 printer, 1 preview,
// 2 clipboard.
QIcon ToolbarIcon(int kind);
// The product logo of the about box.
QPixmap ProductLogo(int size);
