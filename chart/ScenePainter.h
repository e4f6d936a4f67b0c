#pragma once
// Draws a scene with QPainter: fills, lines, polylines and texts exactly as
// the scene's rules say, without antialiasing, through the chart's drawing
// objects (the pen and font holders and DrawLabel).

#include "chart/Scene.h"

class QPainter;

// Draws every primitive of `scene` in order. The painter's state is the same
// afterwards.
void DrawScene(QPainter& p, const Scene& scene);
