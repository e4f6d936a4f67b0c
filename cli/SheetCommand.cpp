/*
 * Runs the sheet command inside the paint helper. It reads the arguments exactly as crepulo-cli
 * does, builds the table rows, sets the footer date, paints the PDF into memory and writes it
 * whole.
 */
#include "cli/SheetCommand.h"

#include "chart/YearSheet.h"
#include "cli/Output.h"
#include "cli/PaintApplication.h"
#include "cli/SheetOptions.h"

#include <QDateTime>

int PaintSheetCommand(const std::vector<std::string>& args)
{
    TableRequest request;
    if (const std::optional<int> done = StartSheetCommand(args, request))
        return *done;

    // The application object must exist before fonts are used and stays alive until the function
    // returns; it is nullptr when one exists already.
    const std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();
    SheetInput input;
    CTwilightCalc calc;
    input.rows = BuildRows(request.input, calc);
    input.description = DescriptionOf(request);
    const CreationTime creation = CreationTimeFromEnvironment();
    // A fixed creation time becomes its UTC calendar date; otherwise the local date is read.
    input.createdOn = creation.fixed
                          ? QDateTime::fromSecsSinceEpoch(creation.fixed->time_since_epoch().count(), Qt::UTC).date()
                          : QDate::currentDate();
    const std::string bytes = SheetPdfBytes(input);
    // StartSheetCommand has already refused a request without --output, so the optional holds a
    // value here.
    const std::string& path = *request.outputPath;
    // Empty bytes mean the painting failed; nothing is written and the exit code is 1.
    if (bytes.empty()) {
        PrintError("Das Jahresblatt \"" + path + "\" konnte nicht erzeugt werden.");
        return kExitFileError;
    }
    return WriteCommandOutput(path, bytes, "das Jahresblatt");
}
