/*
 * Paints a Scene with QPainter. DrawScene saves the painter, turns antialiasing off, hands each
 * primitive in list order to one Drawer through std::visit, then restores the painter. The Drawer
 * fills rectangles directly and keeps the last wide-line pen, so the pen holder is asked only when
 * width or colour change. It draws polylines segment by segment under their clip, and places each
 * text by measuring it with DrawLabel and drawing it again into its placed rectangle. PrintFont
 * and PrintTextMeasure give the sheet layout the same unhinted fonts the Print style draws with.
 */
#include "chart/ScenePainter.h"

#include "chart/ChartResources.h"
#include "chart/DrawLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

// The brush DrawLabel is handed with every text: texts are transparent, so it
// is never painted.
constexpr COLORREF kLabelBrushColour = 0x456789;

QString TextOf(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

class Drawer
{
public:
    Drawer(QPainter& p, SceneTextStyle style) : m_p(p), m_style(style) {}

    void operator()(const SceneFill& fill) { m_p.fillRect(ToQRect(fill.rect), ToQColor(fill.colour)); }

    // Wide lines are drawn with the pen holder's pen, asked for anew only when
    // a line needs another width or colour than the one before.
    void operator()(const SceneLine& line)
    {
        // The cache lives in this Drawer, so each DrawScene call starts without a pen and asks for
        // one at its first line.
        if (!m_hasPen || line.width != m_penWidth || line.colour != m_penColour) {
            m_p.setPen(*g_chartPen.GetPen(PS_SOLID, line.width, line.colour));
            m_hasPen = true;
            m_penWidth = line.width;
            m_penColour = line.colour;
        }
        m_p.drawLine(line.from.x, line.from.y, line.to.x, line.to.y);
    }

    void operator()(const ScenePolyline& polyline)
    {
        if (polyline.points.size() < 2)
            return;
        // Pen and clip are set between save and restore so neither reaches the primitives after
        // this one.
        m_p.save();
        QPen pen(ToQColor(polyline.colour));  // square ends: both end points painted
        pen.setWidth(1);
        pen.setCosmetic(true);
        m_p.setPen(pen);
        m_p.setClipRect(ToQRect(polyline.clip));
        for (std::size_t i = 1; i < polyline.points.size(); ++i) {
            const ScenePoint& a = polyline.points[i - 1];
            const ScenePoint& b = polyline.points[i];
            m_p.drawLine(a.x, a.y, b.x, b.y);
        }
        m_p.restore();
    }

    // A text is measured and drawn with DrawLabel: on screen in the font
    // holder's custom font, asked for anew for each pass.
    void operator()(const SceneText& text)
    {
        const QString shown = TextOf(text.text);
        if (m_style == SceneTextStyle::Print) {
            const QFont font = PrintFont(text.font);
            const QBrush unused;
            // With DT_CALCRECT DrawLabel keeps left and top and sets right and bottom to the
            // measured extent; PlacedTextRect then moves that extent into the box, and the second
            // call draws centred in a rectangle of exactly the text's size.
            PixelRect rect{text.box.left, text.box.top, 0, 0};
            DrawLabel(&m_p, shown, &rect, &font, 0, &unused, TRANSPARENT, DT_CALCRECT, 0);
            rect = PlacedTextRect(text, rect.Width(), rect.Height());
            // DT_NOCLIP keeps glyphs that stand past their advance from being cut off at the
            // measured rectangle.
            DrawLabel(&m_p, shown, &rect, &font, text.colour, &unused, TRANSPARENT, DT_CENTER | DT_VCENTER | DT_NOCLIP, 0);
            return;
        }
        const QString face = TextOf(text.font.face);
        PixelRect rect{text.box.left, text.box.top, 0, 0};
        DrawLabel(&m_p, shown, &rect, g_chartFonts.GetFont(6, text.font.height, text.font.weight, face), 0,
                  g_chartBrush.GetBrush(kLabelBrushColour), TRANSPARENT, DT_CALCRECT, 0);
        rect = PlacedTextRect(text, rect.Width(), rect.Height());
        DrawLabel(&m_p, shown, &rect, g_chartFonts.GetFont(6, text.font.height, text.font.weight, face), text.colour,
                  g_chartBrush.GetBrush(kLabelBrushColour), TRANSPARENT, DT_CENTER | DT_VCENTER, 0);
    }

private:
    QPainter& m_p;
    SceneTextStyle m_style;
    bool m_hasPen = false;
    int m_penWidth = 0;
    COLORREF m_penColour = 0;
};

} // namespace

QFont PrintFont(const SceneFont& sceneFont)
{
    QFont font;
    font.setFamilies(QStringList{TextOf(sceneFont.face)});
    font.setStyleHint(QFont::SansSerif, QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    // The absolute height becomes the pixel size, at least 1; the weight is clamped to Qt's range
    // of 1 to 1000.
    font.setPixelSize(std::max(1, std::abs(sceneFont.height)));
    font.setWeight(QFont::Weight(std::clamp(sceneFont.weight, 1, 1000)));
    font.setKerning(true);
    return DrawnFont(font);
}

double PrintTextMeasure::Advance(const SceneFont& font, const std::string& text) const
{
    return QFontMetricsF(PrintFont(font)).horizontalAdvance(TextOf(text));
}

double PrintTextMeasure::LineHeight(const SceneFont& font) const
{
    return QFontMetricsF(PrintFont(font)).height();
}

void DrawScene(QPainter& p, const Scene& scene, SceneTextStyle style)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    Drawer drawer(p, style);
    for (const ScenePrimitive& item : scene.items)
        std::visit(drawer, item);
    p.restore();
}
