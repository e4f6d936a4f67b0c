/*
 * Connects the dialog layer's table outputs to Qt's painter and printer. SheetOf turns the shown
 * table into the sheet's input. PrintTable sets up a printer, asks through the print dialog and
 * paints the sheet. SaveTablePdf asks for a file, renders the PDF bytes and hands them to
 * WriteOutput. Each failure is reported as an error box through the given Prompts.
 */
#include "app/TableOutputs.h"

#include "schedule/FileReplacing.h"

#include <QDate>
#include <QPrinter>

#include <optional>

namespace {

void ShowError(Prompts& prompts, const QString& text)
{
    prompts.ShowMessage(text, QString::fromUtf8(kErrorCaption), MessageKind::Error);
}

} // namespace

void WriteOutput(Prompts& prompts, const QString& path, const std::string& bytes, std::string_view what)
{
    // The layer's WriteOutput does the writing and returns the messages to show; each one is shown
    // in turn.
    for (const Effect& effect : WriteOutput(path.toStdString(), bytes, what))
        prompts.ShowMessage(QString::fromStdString(effect.text), QString::fromStdString(effect.caption), effect.icon);
}

SheetInput SheetOf(const ShownTable& table)
{
    SheetInput sheet;
    sheet.description = table.description;
    sheet.rows = table.rows;
    // The date is taken from the local clock at the moment of output.
    sheet.createdOn = QDate::currentDate();
    sheet.morningColour = table.morningColour;
    sheet.eveningColour = table.eveningColour;
    return sheet;
}

QString SuggestedOutputName(const ShownTable& table, const QString& ending)
{
    return QString::fromStdString(
        SuggestedOutputName(table.countryText, table.placeText, table.placePosition, ending.toStdString()));
}

void PrintTable(const ShownTable& table, Prompts& prompts)
{
    const SheetInput sheet = SheetOf(table);
    QPrinter printer(QPrinter::HighResolution);
    // The page layout is set before the dialog opens, so the user's choices start from the sheet's
    // layout.
    printer.setPageLayout(SheetPageLayout());
    printer.setDocName(SheetTitle(sheet));
    printer.setCreator(QStringLiteral("Crepulo"));
    if (!prompts.AskPrint(printer))
        return;
    // PaintSheet returns true on success; what follows only reports a failure.
    if (PaintSheet(printer, sheet))
        return;
    // A non-empty output file name means the user chose printing into a file, so the error names
    // the file rather than a printer.
    if (!printer.outputFileName().isEmpty())
        ShowError(prompts, QString::fromStdString(SaveFailureMessage(SaveResult::NotOpened, printer.outputFileName().toStdString(),
                                                       "das Jahresblatt")));
    else
        ShowError(prompts, QStringLiteral("Das Jahresblatt konnte nicht an den Drucker „%1“ gesendet werden.")
                               .arg(printer.printerName()));
}

void SaveTablePdf(const ShownTable& table, Prompts& prompts)
{
    const std::vector<FileType> types{{QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf")}};
    const std::optional<SavedFile> file = prompts.AskSaveFile(
        {QStringLiteral("Als PDF speichern"), SuggestedOutputName(table, QStringLiteral(".pdf")), types});
    if (!file)
        return;
    const std::string pdf = SheetPdfBytes(SheetOf(table));
    // An empty result means the sheet could not be rendered, and no file is written.
    if (pdf.empty()) {
        ShowError(prompts, QStringLiteral("Das Jahresblatt konnte nicht erstellt werden."));
        return;
    }
    // PathWithTypeEnding leaves a path that already ends in .pdf unchanged, so this adds the
    // ending only where it is missing.
    WriteOutput(prompts, PathWithTypeEnding(file->path, types, 0), pdf, "das Jahresblatt");
}
