#include "win32/SceneGdi.h"

#include "win32/WideText.h"

#include <variant>

namespace {

class GdiDrawer
{
public:
    explicit GdiDrawer(HDC dc)
        : m_dc(dc)
    {
    }
    ~GdiDrawer()
    {
        if (m_pen) {
            SelectObject(m_dc, m_oldPen);
            DeleteObject(m_pen);
        }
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

    // A wide pen with square ends: the stroke reaches half its width past
    // both points. Made anew only when a line needs another width or colour.
    void operator()(const SceneLine& line)
    {
        if (!m_pen || line.width != m_penWidth || line.colour != m_penColour) {
            const LOGBRUSH brush = {BS_SOLID, line.colour, 0};
            UsePen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, DWORD(line.width), &brush,
                                0, nullptr));
            m_penWidth = line.width;
            m_penColour = line.colour;
        }
        MoveToEx(m_dc, line.from.x, line.from.y, nullptr);
        LineTo(m_dc, line.to.x, line.to.y);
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
        const std::wstring face = Wide(text.font.face);
        const HFONT font = CreateFontW(text.font.height, 0, 0, 0, text.font.weight, FALSE, FALSE, FALSE,
                                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH | FF_SWISS, face.c_str());
        const HGDIOBJ old = SelectObject(m_dc, font);
        const std::wstring shown = Wide(text.text);
        SIZE extent = {};
        GetTextExtentPoint32W(m_dc, shown.c_str(), int(shown.size()), &extent);
        TEXTMETRICW metrics = {};
        GetTextMetricsW(m_dc, &metrics);
        const PixelRect placed = PlacedTextRect(text, int(extent.cx), int(metrics.tmHeight));
        SetBkMode(m_dc, TRANSPARENT);
        SetTextColor(m_dc, text.colour);
        SetTextAlign(m_dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        TextOutW(m_dc, placed.left, placed.top, shown.c_str(), int(shown.size()));
        SelectObject(m_dc, old);
        DeleteObject(font);
    }

private:
    void UsePen(HPEN pen)
    {
        const HGDIOBJ old = SelectObject(m_dc, pen);
        if (m_pen)
            DeleteObject(m_pen);
        else
            m_oldPen = old;
        m_pen = pen;
    }

    HDC m_dc;
    HPEN m_pen = nullptr;
    HGDIOBJ m_oldPen = nullptr;
    int m_penWidth = 0;
    COLORREF m_penColour = 0;
};

} // namespace

void DrawSceneGdi(HDC dc, const Scene& scene)
{
    GdiDrawer drawer(dc);
    for (const ScenePrimitive& item : scene.items)
        std::visit(drawer, item);
}
