#pragma once
// The main window over a settings store of its own, every question answered
// and every message caught by scripted prompts, and the few steps the window
// tests take again and again.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>
#include <memory>

#include "platform/settings_store.h"
#include "platform/user_prompts.h"
#include "ui/frm_main.h"
#include "ui/input_panels.h"
#include "ui/u_textbox.h"

// How many pixels of two images differ (-1 when their sizes do).
inline int DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  }
  return differing;
}

// A wheel step (delta in eighths of a degree, negative towards the user) as
// the window system delivers it: to the widget under the point (in the
// coordinates of over), passed on to its parents until one takes it.
inline void RollWheel(QWidget* over, QPoint at, int delta) {
  QWidget* window = over->window();
  const QPoint inWindow = over->mapTo(window, at);
  QWidget* under = window->childAt(inWindow);
  if (!under) under = window;
  const QPointF local = under->mapFrom(window, inWindow);
  QWheelEvent step(local, under->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  // As QTest sends its keys: sendEvent would make the step a program's own,
  // which Qt hands to the one widget only.
  QSpontaneKeyEvent::setSpontaneous(&step);
  qApp->notify(under, &step);
}

class WindowTest : public ::testing::Test {
 protected:
  void TearDown() override { window.reset(); }

  // Shows the window created in window (over prompts) and waits until it
  // is on screen.
  frmMain& Show() {
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return *window;
  }

  u_TextBox* Box(const char* name) const { return window->Panels().Box(QLatin1String(name)); }
  // A command by its key, as users and scripts know it.
  QAction* Action(const QString& name) const { return window->findChild<QAction*>(name); }
  void Type(const char* box, const char* text) { Box(box)->SetText(QString::fromUtf8(text)); }
  QString Text(const char* box) const { return Box(box)->Text(); }
  void SetAutoCalc(bool on) {
    QAction* action = Action(QStringLiteral("mnuRun_Auto"));
    if (action->isChecked() != on) action->trigger();
  }
  // A trapezoid B 1.2 m, m 0.5, n 0.015, I 1/500, Q 2.5: depth 0.871 (rounded up).
  void FillOpenChannel() {
    Type("utxtO_Q", "2.5");
    Type("utxtO_I", "500");
    Type("utxtO_Na_1", "0.015");
    Type("utxtO_Ma_1", "0.5");
    Type("utxtO_Ba", "1.2");
  }

  MemorySettingsStore store;
  ScriptedPrompts prompts;
  std::unique_ptr<frmMain> window;
  QStringList& errorBoxes = prompts.errors;
};
