#include "cli/ChartCommand.h"

#include "chart/ChartPainter.h"
#include "cli/Output.h"
#include "schedule/FileReplacing.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <memory>

namespace {

// Qt's own notes (font configuration, runtime folders) are no business of the
// command's user; its own messages go to standard error directly.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// A GUI application object for fonts, on the window-less platform, unless the
// process has one already.
std::unique_ptr<QGuiApplication> EnsureGuiApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    qInstallMessageHandler(QuietQtMessages);
    static int argc = 3;
    static char name[] = "crepulo-cli";
    static char platformOption[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, platformOption, platform, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

ChartData ChartDataOf(const ChartRequest& request)
{
    ChartData data;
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
        painter.end();
        image.save(&buffer, "PNG");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);
        svg.setTitle(QStringLiteral("Crepulo"));
        svg.setDescription(QStringLiteral("Dämmerungszeiten"));
        QPainter painter(&svg);
        PaintChart(painter, data);
        painter.end();
    }
    return bytes.toStdString();
}

int PaintChartCommand(const std::vector<std::string>& args)
{
    ChartRequest request;
    if (const std::optional<int> done = StartChartCommand(args, request))
        return *done;

    const std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();
    const std::string bytes = RenderChartImage(request);
    const std::string& path = *request.table.outputPath;
    if (bytes.empty()) {
        PrintError("Das Bild \"" + path + "\" konnte nicht erzeugt werden.");
        return kExitFileError;
    }
    const SaveResult saved = WriteFileReplacing(path, bytes);
    if (saved != SaveResult::Written) {
        PrintError(SaveFailureMessage(saved, path, "das Bild"));
        return kExitFileError;
    }
    return kExitOk;
}
