#include "win32/SceneGdi.h"

#include "chart/LinePixels.h"
#include "win32/WideText.h"

#include <variant>

namespace {

// A scene's font, selected into a device context for as long as it lives.
class SceneFontGdi
{
public:
    SceneFontGdi(HDC dc, const SceneFont& font)
        : m_dc(dc)
    {
        const std::wstring face = Wide(font.face);
        m_font = CreateFontW(font.height, 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                             face.c_str());
        m_old = SelectObject(dc, m_font);
    }
    ~SceneFontGdi()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
    }
    SceneFontGdi(const SceneFontGdi&) = delete;
    SceneFontGdi& operator=(const SceneFontGdi&) = delete;

    int Width(const std::wstring& text) const
    {
        SIZE extent = {};
        GetTextExtentPoint32W(m_dc, text.c_str(), int(text.size()), &extent);
        return int(extent.cx);
    }
    int Height() const
    {
        TEXTMETRICW metrics = {};
        GetTextMetricsW(m_dc, &metrics);
        return int(metrics.tmHeight);
    }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

class GdiDrawer
{
public:
    explicit GdiDrawer(HDC dc)
        : m_dc(dc)
    {
    }
    ~GdiDrawer()
    {
        if (m_lineBrush)
            DeleteObject(m_lineBrush);
    }
    GdiDrawer(const GdiDrawer&) = delete;
    GdiDrawer& operator=(const GdiDrawer&) = delete;

    void operator()(const SceneFill& fill)
    {
        const RECT area = {fill.rect.left, fill.rect.top, fill.rect.right, fill.rect.bottom};
        const HBRUSH brush = CreateSolidBrush(fill.colour);
        FillRect(m_dc, &area, brush);
        DeleteObject(brush);
    }

    // A wide line as the pixel runs of the chart's line rule, which are those
    // Qt paints on Linux (a wide GDI pen sets others along the slanted edges).
    // The brush is made anew only when a line needs another colour.
    void operator()(const SceneLine& line)
    {
        if (!m_lineBrush || line.colour != m_lineColour) {
            if (m_lineBrush)
                DeleteObject(m_lineBrush);
            m_lineBrush = CreateSolidBrush(line.colour);
            m_lineColour = line.colour;
        }
        for (const PixelRun& run : WideLineRuns(line.from, line.to, line.width)) {
            const RECT area = {run.left, run.y, run.right, run.y + 1};
            FillRect(m_dc, &area, m_lineBrush);
        }
    }

    // One-pixel segments; LineTo leaves out its end point, which is painted
    // on its own. Nothing outside the clip rectangle.
    void operator()(const ScenePolyline& polyline)
    {
        if (polyline.points.size() < 2)
            return;
        const int saved = SaveDC(m_dc);
        IntersectClipRect(m_dc, polyline.clip.left, polyline.clip.top, polyline.clip.right, polyline.clip.bottom);
        const HPEN pen = CreatePen(PS_SOLID, 1, polyline.colour);
        const HGDIOBJ old = SelectObject(m_dc, pen);
        for (std::size_t i = 1; i < polyline.points.size(); ++i) {
            const ScenePoint& a = polyline.points[i - 1];
            const ScenePoint& b = polyline.points[i];
            MoveToEx(m_dc, a.x, a.y, nullptr);
            LineTo(m_dc, b.x, b.y);
            SetPixelV(m_dc, b.x, b.y, polyline.colour);
        }
        SelectObject(m_dc, old);
        DeleteObject(pen);
        RestoreDC(m_dc, saved);
    }

    // Measured in its font (advance width by line height), then placed.
    void operator()(const SceneText& text)
    {
        const SceneFontGdi font(m_dc, text.font);
        const std::wstring shown = Wide(text.text);
        const PixelRect placed = PlacedTextRect(text, font.Width(shown), font.Height());
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, text.colour);
        SetTextAlign(m_dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        TextOutW(m_dc, placed.left, placed.top, shown.c_str(), int(shown.size()));
    }

private:
    HDC m_dc;
    HBRUSH m_lineBrush = nullptr;
    COLORREF m_lineColour = 0;
};

} // namespace

void DrawSceneGdi(HDC dc, const Scene& scene)
{
    GdiDrawer drawer(dc);
    for (const ScenePrimitive& item : scene.items)
        std::visit(drawer, item);
}

SceneTextExtent MeasureSceneTextGdi(HDC dc, const SceneText& text)
{
    const SceneFontGdi font(dc, text.font);
    return SceneTextExtent{font.Width(Wide(text.text)), font.Height()};
}
