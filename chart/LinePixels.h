#pragma once
// The pixels of a wide line (SceneLine) as rows of pixel runs, without any
// toolkit: the rule the chart's curve segments are painted by on every
// platform. It is the rule of Qt's raster engine for an aliased solid line
// with square ends (the Linux chart), written out so that a painter without
// Qt (GDI) sets exactly the same pixels; tests hold it against Qt.

#include "chart/Scene.h"

#include <vector>

// Pixels left .. right - 1 of row y.
struct PixelRun
{
    int y = 0;
    int left = 0;
    int right = 0;

    friend bool operator==(const PixelRun&, const PixelRun&) = default;
};

// The runs of a solid line `width` pixels wide from `from` to `to` with square
// ends, each row once, top to bottom. The line is the rectangle around the
// segment lengthened by width / 2 at both ends; a pixel is set where the
// rectangle covers its centre, the edges at 1/64 pixel and the side slopes
// at 1/65536 pixel, as the raster engine computes them. A line from a point
// to itself is a square of the width around it.
std::vector<PixelRun> WideLineRuns(ScenePoint from, ScenePoint to, int width);
