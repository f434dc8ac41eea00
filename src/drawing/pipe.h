#pragma once
// The circular pipe: the wall, the water area and surface, the diameter on a
// diagonal with the roughness under it, and the depth. The depth follows the
// panel's depth method the way the pipe run chooses it, so that a sketch
// shows the depth the run would assume.

#include "drawing/section_image.h"

void DrawPipe(const DrawContext& context);

// The depth the drawing shows for diameter D, before it is compared with D:
// by the text of the depth method ("管径", "最大流下流量", "管径×90%",
// "管径×80%", "管径-0.6m", else the depth box).
double PipeDrawingDepth(const PanelModel& panel, const CalcSettings& calc, double D);
