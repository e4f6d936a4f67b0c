#pragma once
// Template rectangles in the pixels of Qt's widgets (the conversion itself is
// the dialog layer's).

#include "dialog/DialogUnits.h"

#include <QRect>

namespace dlu {

// A template rectangle (x, y, width, height in dialog units) in pixels.
inline QRect ToPixels(int x, int y, int width, int height)
{
    return QRect(ToPixelsX(x), ToPixelsY(y), ToPixelsX(width), ToPixelsY(height));
}

inline QRect ToPixels(const DialogRect& r)
{
    return ToPixels(r.x, r.y, r.width, r.height);
}

} // namespace dlu
