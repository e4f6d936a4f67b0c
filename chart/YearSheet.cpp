/*
 * Turns a SheetInput into laid-out pages and paints them on a Qt paged device, or into the bytes
 * of a PDF held in memory. ContentOf copies the input into a SheetContent, adding the program
 * version and the fingerprint of the rows. LayOutSheet passes that content to LayOutSheetPages
 * with the print text measure. PaintSheet sets the page layout before it begins painting, then
 * draws one device page per layout page. SheetPdfBytes runs PaintSheet on a QPdfWriter that writes
 * into a QBuffer.
 */
#include "chart/YearSheet.h"

#include "chart/ScenePainter.h"
#include "schedule/Export.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

#ifndef CREPULO_VERSION
// Used when the build defines no version, so the creator string and footer still get a value.
#define CREPULO_VERSION "?"
#endif

namespace {

QString VersionOf(const SheetInput& input)
{
    return input.programVersion.isEmpty() ? QStringLiteral(CREPULO_VERSION) : input.programVersion;
}

SheetContent ContentOf(const SheetInput& input)
{
    SheetContent content;
    content.description = input.description;
    content.rows = input.rows;
    // The QDate is split into plain year, month and day fields, so SheetContent holds no Qt type.
    content.createdOn = TableDate{input.createdOn.year(), input.createdOn.month(), input.createdOn.day()};
    content.programVersion = VersionOf(input).toStdString();
    // The fingerprint comes from the same rows the sheet prints, so the footer matches an export
    // of exactly those rows.
    content.fingerprint = TableFingerprint(input.rows).toStdString();
    content.morningColour = input.morningColour;
    content.eveningColour = input.eveningColour;
    content.grid = input.grid;
    return content;
}

} // namespace

QString TableFingerprint(const std::vector<ScheduleRow>& rows)
{
    const std::string bytes = ExportTableBytes(rows);
    // The whole export text is hashed in one call with SHA-256; toHex then gives 64 lower-case
    // hexadecimal digits, which SheetFingerprint turns into the footer's form.
    const QByteArray hash = QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                                     QCryptographicHash::Sha256);
    return QString::fromStdString(SheetFingerprint(hash.toHex().toStdString()));
}

QString SheetTitle(const SheetInput& input)
{
    return QString::fromStdString(SheetTitleText(input.description));
}

QPageLayout SheetPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                       QMarginsF(kSheetMarginMm, kSheetMarginMm, kSheetMarginMm, kSheetMarginMm),
                       QPageLayout::Millimeter);
}

SheetLayout LayOutSheet(const SheetInput& input)
{
    return LayOutSheetPages(ContentOf(input), PrintTextMeasure());
}

bool PaintSheet(QPagedPaintDevice& device, const SheetInput& input)
{
    const SheetLayout layout = LayOutSheet(input);
    // The page layout must be set before QPainter::begin, because the device's width and height,
    // which the scale is taken from, depend on it.
    if (!device.setPageLayout(SheetPageLayout()))
        return false;
    QPainter p;
    if (!p.begin(&device))
        return false;
    // Layout units to device pixels; on A4 both ratios are the same.
    const double scale = std::min(device.width() / double(layout.width), device.height() / double(layout.height));
    for (std::size_t i = 0; i < layout.pages.size(); ++i) {
        // The first page exists once painting has begun, so newPage is called only between pages;
        // on failure the painter is ended before returning false.
        if (i > 0 && !device.newPage()) {
            p.end();
            return false;
        }
        const SheetPage& page = layout.pages[i];
        // Each page starts from the unscaled transform, so the page scale is not applied twice on
        // later pages.
        p.save();
        p.scale(scale, scale);
        DrawScene(p, page.scene, SceneTextStyle::Print);
        if (page.chart) {
            p.save();
            // The chart is placed in layout units inside the scaled page, then scaled again by its
            // own factor; the inner save and restore return to the page transform.
            p.translate(page.chart->rect.left, page.chart->rect.top);
            p.scale(page.chart->scale, page.chart->scale);
            PaintChart(p, page.chart->data);
            p.restore();
        }
        p.restore();
    }
    return p.end();
}

std::string SheetPdfBytes(const SheetInput& input)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setTitle(SheetTitle(input));
        writer.setCreator(QStringLiteral("Crepulo ") + VersionOf(input));
        if (!PaintSheet(writer, input))
            return {};
    }
    buffer.close();
    return bytes.toStdString();
}
