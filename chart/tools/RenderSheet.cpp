// crepulo-sheet-sample: writes a year sheet as a PDF file, for looking at the
// pages and for the pictures of the user guide. Not part of the build.
//   crepulo-sheet-sample [table options of crepulo-cli] --output FILE.pdf
// The footer's date is 2024-05-01 unless CREPULO_SHEET_DATE (YYYY-MM-DD) says otherwise.

#include "chart/YearSheet.h"
#include "cli/CliOptions.h"
#include "schedule/Export.h"
#include "schedule/FileReplacing.h"
#include "schedule/FieldRules.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    std::vector<std::string> args(argv + 1, argv + argc);
    TableRequest request = DefaultTableRequest(2009);
    std::vector<std::string> rest;
    if (const std::optional<CliError> error = ParseTableOptions(args, request, rest)) {
        std::fprintf(stderr, "%s\n", error->message.c_str());
        return error->exitCode;
    }
    if (!rest.empty() || !request.outputPath) {
        std::fprintf(stderr, "Aufruf: crepulo-sheet-sample [Tabellenoptionen] --output DATEI.pdf\n");
        return 2;
    }
    // Texts as given: the options' own texts where typed, else the list's.
    PlaceFieldTexts texts = FieldTextsOfPlace({request.country, request.placePosition});
    std::optional<PlaceChoice> chosen = PlaceChoice{request.country, request.placePosition};
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--longitude")
            texts.longitude = args[i + 1];
        else if (args[i] == "--latitude")
            texts.latitude = args[i + 1];
        else if (args[i] == "--timezone")
            texts.timeZone = args[i + 1];
    }
    CTwilightCalc calc;
    SheetInput input;
    input.rows = BuildRows(request.input, calc);
    input.description = DescribeTable(request.input, texts.longitude, texts.latitude, texts.timeZone, chosen);
    const QString date = qEnvironmentVariable("CREPULO_SHEET_DATE", QStringLiteral("2024-05-01"));
    input.createdOn = QDate::fromString(date, Qt::ISODate);
    const std::string pdf = SheetPdfBytes(input);
    if (pdf.empty() || WriteFileReplacing(*request.outputPath, pdf) != SaveResult::Written) {
        std::fprintf(stderr, "Konnte \"%s\" nicht schreiben.\n", request.outputPath->c_str());
        return 1;
    }
    return 0;
}
