/*
 * Paints the dialog's twilight chart for a checked ChartRequest into an in-memory PNG or SVG
 * image, whose size is the dialog chart frame's size, and writes it out. ChartDataOf collects the
 * colours, curve switches and marked rows, and recomputes the rows with BuildRows; where the sky
 * feature is built in, it also adds the true twilight hours. PaintChartCommand reads the options
 * through StartChartCommand and creates the GUI application before calling RenderChartImage.
 */
#include "cli/ChartCommand.h"

#include "chart/ChartPainter.h"
#include "cli/Output.h"
#include "cli/PaintApplication.h"
#ifdef CREPULO_CLI_SKY
#include "cli/SkyOptions.h"
#endif

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <memory>

namespace {

ChartData ChartDataOf(const ChartRequest& request)
{
    ChartData data;
    // The frame starts at the origin and has the dialog frame's size; RenderChartImage takes the
    // image size from it.
    data.frame = PixelRect{0, 0, kDialogChartFrame.Width(), kDialogChartFrame.Height()};
    data.faceColour = ButtonFaceColour();
    data.period = ChartPeriodOf(request.table.input.period);
    data.grid = request.grid;
    data.showMorning = request.showMorning;
    data.showEvening = request.showEvening;
    data.morningColour = request.morningColour;
    data.eveningColour = request.eveningColour;
    CTwilightCalc calc;
    data.rows = ChartRowsOf(BuildRows(request.table.input, calc));
    // These indices come from FindMarkedRows, which built the rows from the same table input, so
    // they point into the rows computed just above.
    data.selectedRows = request.markedRows;
#ifdef CREPULO_CLI_SKY
    if (request.trueTwilight) {
        // One ChartTrueHours is appended per day returned, in the order the days come.
        for (const TrueTwilight& day : TrueTwilightOfRows(SkyInputOfRequest(request.table)))
            data.trueHours.push_back(ChartTrueHours{day.morning, day.evening});
    }
#endif
    return data;
}

} // namespace

std::string RenderChartImage(const ChartRequest& request)
{
    const ChartData data = ChartDataOf(request);
    const QSize size(data.frame.Width(), data.frame.Height());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (request.format == ChartImageFormat::Png) {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        PaintChart(painter, data);
        // The painter is ended before saving, so all drawing is in the image when it is encoded.
        painter.end();
        image.save(&buffer, "PNG");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        // A view box equal to the size makes one SVG user unit one pixel of the chart frame.
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);
        svg.setTitle(QStringLiteral("Crepulo"));
        svg.setDescription(QStringLiteral("Dämmerungszeiten"));
        QPainter painter(&svg);
        PaintChart(painter, data);
        // Ending the painter finishes the SVG document in the buffer before its bytes are copied.
        painter.end();
    }
    return bytes.toStdString();
}

int PaintChartCommand(const std::vector<std::string>& args)
{
    ChartRequest request;
    if (const std::optional<int> done = StartChartCommand(args, request))
        return *done;

    // The application object is held until the command returns, because rendering needs a
    // QGuiApplication.
    const std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();
    const std::string bytes = RenderChartImage(request);
    // The option reading refuses a request without --output, so the path is present here.
    const std::string& path = *request.table.outputPath;
    // Empty bytes are reported as a file error rather than writing an empty file.
    if (bytes.empty()) {
        PrintError("Das Bild \"" + path + "\" konnte nicht erzeugt werden.");
        return kExitFileError;
    }
    return WriteCommandOutput(path, bytes, "das Bild");
}
