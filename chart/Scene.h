#pragma once
// A drawing as a list of simple primitives in integer device pixels, painted
// in list order, each one later over the ones before. The chart, the colour
// swatches and the sheet are computed as such lists without any toolkit; a
// toolkit only draws them (QPainter today; GDI and a browser canvas draw the
// same primitives by the same rules).

#include "chart/ChartTypes.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

struct ScenePoint
{
    int x = 0;
    int y = 0;

    friend bool operator==(const ScenePoint&, const ScenePoint&) = default;
};

// A rectangle filled with one colour; right and bottom are one past the last pixel.
struct SceneFill
{
    PixelRect rect;
    COLORREF colour = 0;

    friend bool operator==(const SceneFill&, const SceneFill&) = default;
};

// A solid straight line `width` pixels wide (at least 2) from `from` to `to`,
// with square ends: the stroke reaches width / 2 past both points, as a
// wide GDI pen does.
struct SceneLine
{
    ScenePoint from;
    ScenePoint to;
    int width = 2;
    COLORREF colour = 0;

    friend bool operator==(const SceneLine&, const SceneLine&) = default;
};

// A solid one-pixel line through `points`, each segment with both of its end
// points painted, nothing of it outside `clip` (clip edges: left and top
// inside, right and bottom outside). A single point paints nothing.
struct ScenePolyline
{
    std::vector<ScenePoint> points;
    COLORREF colour = 0;
    PixelRect clip;

    friend bool operator==(const ScenePolyline&, const ScenePolyline&) = default;
};

// A font as a GDI program asks for one: a face name, a height (negative: the
// character height in pixels, as CreateFont takes it) and a weight (400
// normal, 700 bold).
struct SceneFont
{
    std::string face;
    int height = 0;
    int weight = 400;

    friend bool operator==(const SceneFont&, const SceneFont&) = default;
};

enum class SceneAlign
{
    Start,   // left or top edge
    Centre,  // the spare room halved, truncated toward zero
    End,     // right or bottom edge
};

// One line of text (UTF-8) in `colour` with a transparent background. Its
// extent is its advance width by the font's line height; the extent is placed
// in `box` by the two alignments (left = box.left + (box width - text width)
// / 2 for Centre, and so on). The box may be smaller than the text, down to a
// single point: then the text stands out of it, e.g. a Centre/Centre text in
// a point box is centred on that point. Nothing is clipped.
struct SceneText
{
    PixelRect box;
    std::string text;
    SceneFont font;
    COLORREF colour = 0;
    SceneAlign horizontal = SceneAlign::Start;
    SceneAlign vertical = SceneAlign::Start;

    friend bool operator==(const SceneText&, const SceneText&) = default;
};

using ScenePrimitive = std::variant<SceneFill, SceneLine, ScenePolyline, SceneText>;

struct Scene
{
    std::vector<ScenePrimitive> items;

    void Fill(const PixelRect& rect, COLORREF colour) { items.emplace_back(SceneFill{rect, colour}); }
    void Line(ScenePoint from, ScenePoint to, int width, COLORREF colour)
    {
        items.emplace_back(SceneLine{from, to, width, colour});
    }
    void Polyline(std::vector<ScenePoint> points, COLORREF colour, const PixelRect& clip)
    {
        items.emplace_back(ScenePolyline{std::move(points), colour, clip});
    }
    void Text(SceneText text) { items.emplace_back(std::move(text)); }
    void Append(const Scene& other) { items.insert(items.end(), other.items.begin(), other.items.end()); }
};

// The left or top edge of an extent `size` long placed in [start, end) by `align`.
constexpr int AlignedStart(int start, int end, int size, SceneAlign align)
{
    switch (align) {
    case SceneAlign::Start:
        return start;
    case SceneAlign::Centre:
        return start + (end - start - size) / 2;
    case SceneAlign::End:
        return end - size;
    }
    return start;
}

// The pixels a text of `width` x `height` takes in its box.
constexpr PixelRect PlacedTextRect(const SceneText& text, int width, int height)
{
    const int left = AlignedStart(text.box.left, text.box.right, width, text.horizontal);
    const int top = AlignedStart(text.box.top, text.box.bottom, height, text.vertical);
    return PixelRect{left, top, left + width, top + height};
}

// How far the pixels of a text may reach past the rectangle one painter
// measured for it, on every side, when another painter draws the same text:
// fonts of two systems differ by a pixel or two in advance and line height,
// and glyphs stand a little out of their advance.
inline constexpr int kTextSlack = 2;

// The width and height of a text as one painter measures it (advance width by
// line height).
struct SceneTextExtent
{
    int width = 0;
    int height = 0;
};

// Where the texts of `scene` may stand, whoever paints it: each text's placed
// rectangle by `measure`, grown by kTextSlack on every side. Every pixel
// outside these areas is fixed: fills, lines and polylines follow exact rules,
// so two painters of the scene must give them the same colour.
inline std::vector<PixelRect> SceneTextAreas(const Scene& scene,
                                             const std::function<SceneTextExtent(const SceneText&)>& measure)
{
    std::vector<PixelRect> areas;
    for (const ScenePrimitive& item : scene.items) {
        if (const SceneText* text = std::get_if<SceneText>(&item)) {
            const SceneTextExtent extent = measure(*text);
            const PixelRect placed = PlacedTextRect(*text, extent.width, extent.height);
            areas.push_back(PixelRect{placed.left - kTextSlack, placed.top - kTextSlack, placed.right + kTextSlack,
                                      placed.bottom + kTextSlack});
        }
    }
    return areas;
}
