#pragma once
// Draws a scene (chart/Scene.h) with GDI by the scene's rules: fills, wide
// lines with square ends (the pixel runs of chart/LinePixels), one-pixel
// polylines with both end points painted and clipped to their rectangle, and
// texts in the font the scene names, placed in their boxes with a
// transparent background.

#include "chart/Scene.h"

#include <windows.h>

void DrawSceneGdi(HDC dc, const Scene& scene);

// A text's advance width and line height in `dc` in the font the scene names,
// as DrawSceneGdi places it.
SceneTextExtent MeasureSceneTextGdi(HDC dc, const SceneText& text);
