#pragma once
// Draws a scene with QPainter: fills, lines, polylines and texts exactly as
// the scene's rules say, without antialiasing, through the chart's drawing
// objects (the pen and font holders and DrawLabel).

#include "chart/Scene.h"
#include "chart/SheetScene.h"

#include <QFont>

class QPainter;

enum class SceneTextStyle
{
    Screen,  // the font holder's custom font, hinted as the screen draws it
    Print,   // a font of its own, unhinted: what is measured is what a PDF or a printer shows
};

// Draws every primitive of `scene` in order. The painter's state is the same
// afterwards.
void DrawScene(QPainter& p, const Scene& scene, SceneTextStyle style = SceneTextStyle::Screen);

// The unhinted font a scene font is printed in (faces "Arial" and "Helvetica"
// become the pinned sans-serif face).
QFont PrintFont(const SceneFont& font);

// Qt's measure of printed texts, for laying out the sheet.
class PrintTextMeasure : public SheetTextMeasure
{
public:
    double Advance(const SceneFont& font, const std::string& text) const override;
    double LineHeight(const SceneFont& font) const override;
};
