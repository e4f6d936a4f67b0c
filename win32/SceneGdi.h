#pragma once
// Draws a scene (chart/Scene.h) with GDI by the scene's rules: fills, wide
// lines with square ends, one-pixel polylines with both end points painted
// and clipped to their rectangle, and texts in the font the scene names,
// placed in their boxes with a transparent background.

#include "chart/Scene.h"

#include <windows.h>

void DrawSceneGdi(HDC dc, const Scene& scene);
