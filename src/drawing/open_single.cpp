#include "drawing/open_single.h"

#include <cmath>
#include <numbers>

#include "runs/panel_model.h"

namespace {

// The open-channel inputs as the drawing uses them, in metres.
struct OpenInputs {
  double hField = 0;  // depth as typed, before any placeholder
  double h = 0, m1 = 0, m2 = 0, B = 0, Hh = 0, Hw = 0;
  bool detailed = false;
  bool haunch = false;
};

OpenInputs ReadInputs(const PanelModel& panel, DrawMode mode) {
  OpenInputs in;
  in.detailed = panel.Checked(QStringLiteral("chkO_Syousai"));
  in.haunch = panel.Checked(QStringLiteral("chkO_Hanti"));
  in.hField = panel.Value(QStringLiteral("utxtO_H"));
  in.h = in.hField;
  in.m1 = panel.Value(QStringLiteral("utxtO_Ma_1"));
  in.m2 = in.detailed ? panel.Value(QStringLiteral("utxtO_Ma_2")) : in.m1;
  in.B = panel.Value(QStringLiteral("utxtO_Ba"));
  if (in.haunch) {
    in.Hh = panel.Value(QStringLiteral("utxtO_Hh"));
    in.Hw = panel.Value(QStringLiteral("utxtO_Hw"));
  }
  if (mode == DrawMode::Sketch) {
    // Placeholders, so that a schematic can always be drawn.
    if (in.h == 0) in.h = 1;
    if (panel.IsEmpty(QStringLiteral("utxtO_Ma_1"))) in.m1 = 0.5;
    if (in.detailed) {
      if (panel.IsEmpty(QStringLiteral("utxtO_Ma_2"))) in.m2 = 0.5;
    } else {
      in.m2 = in.m1;
    }
    if (in.B <= 0) in.B = 1;
    if (in.haunch) {
      if (in.Hh == 0) in.Hh = 0.1;
      if (in.Hw == 0) in.Hw = 0.1;
      in.m1 = in.m2 = 0;  // haunches go with vertical walls
    }
  }
  return in;
}

// Text angle of a wall's labels in whole degrees: along the wall, reading
// from its foot outward.
int LeftWallAngle(double m1) {
  const double rad = m1 == 0 ? std::numbers::pi / 2 : std::atan(1 / m1);
  return RoundDevice((2 * std::numbers::pi - rad) * 180 / std::numbers::pi);
}

int RightWallAngle(double m2) {
  const double rad = m2 == 0 ? std::numbers::pi / 2 : std::atan(1 / m2);
  return RoundDevice(rad * 180 / std::numbers::pi);
}

}  // namespace

void DrawOpenSingle(const DrawContext& c) {
  RecordingSurface& s = c.canvas;
  const PanelModel& panel = c.panel;
  const DrawingStyle& style = c.style;
  const OpenInputs in = ReadInputs(panel, c.mode);
  const bool values = c.LabelValues();

  const int CW = s.Width(), CH = s.Height();
  const int u1 = MmToDevice(1), u5 = MmToDevice(5);
  const int L = 2 * MmToDevice(10);

  // Scale: the walls are drawn 1.5 h high, and the drawing fills the free
  // width or the free height, whichever binds first.
  const double Hd = 1.5 * in.h;
  const double Wm = in.B + Hd * in.m1 + Hd * in.m2;
  const double Aw = CW - L - 2 * u5;
  const double Ah = CH - L - u5;
  const float scale = float(Wm / Aw >= Hd / Ah ? Aw / Wm : Ah / Hd);
  if (!std::isfinite(scale) || scale <= 0) return;  // nothing sensible to draw
  const double sc = scale;
  const double hp = in.h * sc, F = 1.5 * hp, Hhp = in.Hh * sc, Hwp = in.Hw * sc;

  const int x1 = RoundDevice((CW - sc * Wm) / 2);
  const int x2 = RoundDevice(x1 + (F - Hhp) * in.m1);
  const int x3 = RoundDevice(x2 + Hwp);
  const int x4 = RoundDevice(x3 + in.B * sc - 2 * Hwp);
  const int x5 = RoundDevice(x4 + Hwp);
  const int x6 = RoundDevice(x5 + (F - Hhp) * in.m2);
  const int y1 = RoundDevice((CH - L) / 2.0 - F / 2);
  const int y2 = RoundDevice(y1 + F - Hhp);
  const int y3 = RoundDevice(y2 + Hhp);
  const int y4 = y3, y5 = y2, y6 = y1;

  const bool withinHaunch = hp <= Hhp;
  int xl = 0, xr = 0;
  if (in.haunch && withinHaunch && Hhp > 0) {
    xl = RoundDevice(x3 - hp * Hwp / Hhp);
    xr = RoundDevice(x4 + hp * Hwp / Hhp);
  } else {
    xl = RoundDevice(x3 - (Hwp + hp * in.m1));
    xr = RoundDevice(x4 + (Hwp + hp * in.m2));
  }
  const int yw = RoundDevice(y3 - hp);
  const bool water = in.hField > 0;

  // 1. Water.
  if (water) {
    if (c.colorFill) {
      const GdiHandle brush = CreateStyleBrush(s, 0, style.WaterFillColor, 0);
      const GdiHandle old = s.SelectObject(brush);
      if (withinHaunch)
        s.Polygon({QPoint(xl, yw), QPoint(x3, y3), QPoint(x4, y4), QPoint(xr, yw)});
      else
        s.Polygon({QPoint(xl, yw), QPoint(x2, y2), QPoint(x3, y3), QPoint(x4, y4), QPoint(x5, y5),
                   QPoint(xr, yw)});
      s.SelectObject(old);
      s.DeleteObject(brush);
    } else {
      DrawWaterMark(s, RoundDevice((xl + xr) / 2.0), yw);
    }
  }

  // 2. Outline; walls only when the haunch stays below the drawn wall top.
  const bool walls = y1 < y2;
  {
    const GdiHandle pen = CreateStylePen(s, PenSolid, 2, style.OutlineColor);
    const GdiHandle old = s.SelectObject(pen);
    if (walls) DrawLine(s, x1, y1, x2, y2);
    DrawLine(s, x2, y2, x3, y3);
    DrawLine(s, x3, y3, x4, y4);
    DrawLine(s, x4, y4, x5, y5);
    if (walls) DrawLine(s, x5, y5, x6, y6);
    s.SelectObject(old);
    s.DeleteObject(pen);
  }

  // 3. Water surface.
  if (water) {
    const GdiHandle pen = CreateStylePen(s, PenSolid, 1, style.OutlineColor);
    const GdiHandle old = s.SelectObject(pen);
    DrawLine(s, xl, yw, xr, yw);
    s.SelectObject(old);
    s.DeleteObject(pen);
  }

  // 4. Bottom width, under the bottom line.
  const int xMid = RoundDevice((x3 + x4) / 2.0);
  DrawLabel(s, style.WidthFont, 0, kAlignTop | kAlignCenter, xMid, y3,
            LengthLabel(QStringLiteral("B"), panel.Value(QStringLiteral("utxtO_Ba")), values));

  // 5. Depth dimension, right of the water; its value shows in every mode
  // but the sketch.
  if (water) {
    DrawLine(s, xr + u1, yw, xr + u1 + u5, yw);
    DrawLine(s, x4 + u1, y4, xr + u1 + u5, y4);
    DrawArrowLine(s, xr + u5, yw, xr + u5, y4, true, true);
    DrawLabel(s, style.DimFont, 90, kAlignTop | kAlignCenter, xr + u5, RoundDevice(y4 - hp / 2),
              LengthLabel(QStringLiteral("h"), in.hField, c.mode != DrawMode::Sketch));
  }

  const int leftAngle = LeftWallAngle(in.m1);
  const int rightAngle = RightWallAngle(in.m2);
  const int xLeftMid = RoundDevice(x1 + (x2 - x1) / 2.0), yLeftMid = RoundDevice(y1 + (y2 - y1) / 2.0);
  const int xRightMid = RoundDevice(x6 + (x5 - x6) / 2.0), yRightMid = RoundDevice(y6 + (y5 - y6) / 2.0);

  // 6, 7. Slope ratios on the outer side of the walls.
  if (in.m1 > 0)
    DrawLabel(s, style.WidthFont, leftAngle, kAlignTop | kAlignCenter, xLeftMid, yLeftMid,
              SlopeLabel(in.detailed ? QStringLiteral("m1") : QStringLiteral("m"), in.m1, values));
  if (in.m2 > 0)
    DrawLabel(s, style.WidthFont, rightAngle, kAlignTop | kAlignCenter, xRightMid, yRightMid,
              SlopeLabel(in.detailed ? QStringLiteral("m2") : QStringLiteral("m"), in.m2, values));

  // 8-10. Roughness on the water side of each wall and above the bottom.
  const QString leftText =
      RoughnessLabel(in.detailed ? QStringLiteral("n1") : QStringLiteral("n"),
                     panel.Value(QStringLiteral("utxtO_Na_1")), values);
  if (walls)
    DrawLabel(s, style.RoughnessFont, leftAngle, kAlignBottom | kAlignCenter, xLeftMid, yLeftMid,
              leftText);
  const QString bottomText =
      in.detailed ? RoughnessLabel(QStringLiteral("n2"), panel.Value(QStringLiteral("utxtO_Na_2")),
                                   values)
                  : leftText;
  DrawLabel(s, style.RoughnessFont, 0, kAlignBottom | kAlignCenter, xMid, y3, bottomText);
  if (walls) {
    const QString rightText =
        in.detailed ? RoughnessLabel(QStringLiteral("n3"),
                                     panel.Value(QStringLiteral("utxtO_Na_3")), values)
                    : leftText;
    DrawLabel(s, style.RoughnessFont, rightAngle, kAlignBottom | kAlignCenter, xRightMid,
              yRightMid, rightText);
  }

  // 11. Haunch dimensions under the left haunch.
  if (Hwp > 0 && Hhp > 0) {
    const double hhValue = panel.Value(QStringLiteral("utxtO_Hh"));
    const double hwValue = panel.Value(QStringLiteral("utxtO_Hw"));
    const double baValue = panel.Value(QStringLiteral("utxtO_Ba"));

    DrawLine(s, x2 - u1, y2, x2 - u1 - u5, y2);
    DrawLine(s, x3 - u1, y3, x2 - u1 - u5, y3);
    DrawArrowLine(s, x2 - u5, y2, x2 - u5, y3, true, true);
    DrawLabel(s, style.DimFont, 90, kAlignBottom | kAlignLeft, x2 - u5, y3,
              LengthLabel(QStringLiteral("Hh"), hhValue, values));

    DrawLine(s, x2, y2 + u1, x2, y3 + u1 + u5);
    DrawLine(s, x3, y3 + u1, x3, y3 + u1 + u5);
    DrawArrowLine(s, x2, y3 + u5, x3, y3 + u5, true, true);
    DrawLabel(s, style.DimFont, 0, kAlignTop | kAlignRight, x3, y3 + u5,
              LengthLabel(QStringLiteral("Hw"), hwValue, values));

    DrawLine(s, x4, y4 + u1, x4, y4 + u1 + u5);
    DrawArrowLine(s, x3, y3 + u5, x4, y3 + u5, true, true);
    // Five device units, not millimetres, clear of the arrowhead.
    DrawLabel(s, style.DimFont, 0, kAlignTop | kAlignLeft, x3 + 5, y3 + u5,
              LengthLabel(QStringLiteral("Ba-2Hw"), baValue - 2 * hwValue, values));
  }
}
