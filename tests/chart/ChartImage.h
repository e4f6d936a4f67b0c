#pragma once
// The chart painted into a larger white image, so that an offset of its frame
// would show: the frame, its plot area and the colours the painter tests set,
// shared by the tests that check pixels.

#include "chart/ChartPainter.h"

#include <QImage>
#include <QPainter>

inline constexpr PixelRect kFrame{10, 20, 489, 348};
// Its plot area P: left 40, top 45, right 480, bottom 313; Wp 440, Hp 268.
inline constexpr int kLeft = 40;
inline constexpr int kTop = 45;
inline constexpr int kRight = 480;
inline constexpr int kBottom = 313;

inline constexpr COLORREF kFace = MakeColour(200, 210, 220);
inline const QRgb kFaceRgb = qRgb(200, 210, 220);
inline const QRgb kBlack = qRgb(0, 0, 0);
inline const QRgb kBlue = qRgb(0, 0, 255);
inline const QRgb kGreen = qRgb(0, 255, 0);
inline const QRgb kYellow = qRgb(255, 255, 0);
inline const QRgb kMagenta = qRgb(255, 0, 255);

inline QImage Paint(const ChartData& data, QSize size = QSize(500, 360))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintChart(painter, data);
    painter.end();
    return image;
}
