#include "app/TableOutputs.h"

#include "schedule/Export.h"
#include "schedule/FileReplacing.h"
#include "schedule/OutputNames.h"
#include "sky/SettingsCheck.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QPrinter>

#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>

namespace {

const QString kErrorCaption = QStringLiteral("Fehler...");

void ShowError(Prompts& prompts, const QString& text)
{
    prompts.ShowMessage(text, kErrorCaption, MessageKind::Error);
}

} // namespace

void WriteOutput(Prompts& prompts, const QString& path, const std::string& bytes, std::string_view what)
{
    const std::string pathUtf8 = path.toStdString();
    const SaveOutcome saved = WriteFileReplacing(pathUtf8, bytes);
    if (saved.result != SaveResult::Written)
        ShowError(prompts, QString::fromStdString(SaveFailureMessage(saved, pathUtf8, what)));
}

SheetInput SheetOf(const ShownTable& table)
{
    SheetInput sheet;
    sheet.description = table.description;
    sheet.rows = table.rows;
    sheet.createdOn = QDate::currentDate();
    sheet.morningColour = table.morningColour;
    sheet.eveningColour = table.eveningColour;
    return sheet;
}

QString SuggestedOutputName(const std::string& country, const std::string& place, int placePosition,
                            const QString& ending)
{
    QString name = QString::fromStdString(SuggestedFileName(country, place, placePosition));
    name.chop(4);  // ".txt"
    // "Bruck/mur" would turn the suggestion into a folder and a file name.
    return name.replace(QLatin1Char('/'), QLatin1Char('-')) + ending;
}

QString SuggestedOutputName(const ShownTable& table, const QString& ending)
{
    return SuggestedOutputName(table.countryText, table.placeText, table.placePosition, ending);
}

std::vector<FileType> ExportFileTypes()
{
    std::vector<FileType> types;
    for (const TableFormatInfo& info : TableFormats()) {
        if (info.format != TableFormat::Text)
            types.push_back({QString::fromUtf8(info.filter), QString::fromUtf8(info.extension)});
    }
    return types;
}

TableFormat ExportFormatOf(int type)
{
    int position = 0;
    for (const TableFormatInfo& info : TableFormats()) {
        if (info.format == TableFormat::Text)
            continue;
        if (position++ == type)
            return info.format;
    }
    return TableFormat::Csv;
}

void CopyRows(const std::vector<ScheduleRow>& rows)
{
    if (rows.empty())
        return;
    QApplication::clipboard()->setText(QString::fromStdString(ClipboardText(rows)));
}

void PrintTable(const ShownTable& table, Prompts& prompts)
{
    const SheetInput sheet = SheetOf(table);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(SheetPageLayout());
    printer.setDocName(SheetTitle(sheet));
    printer.setCreator(QStringLiteral("Crepulo"));
    if (!prompts.AskPrint(printer))
        return;
    if (PaintSheet(printer, sheet))
        return;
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
    if (pdf.empty()) {
        ShowError(prompts, QStringLiteral("Das Jahresblatt konnte nicht erstellt werden."));
        return;
    }
    WriteOutput(prompts, PathWithTypeEnding(file->path, types, 0), pdf, "das Jahresblatt");
}

void ExportTable(const ShownTable& table, Prompts& prompts)
{
    const std::vector<FileType> types = ExportFileTypes();
    const std::optional<SavedFile> file = prompts.AskSaveFile(
        {QStringLiteral("Exportieren"), SuggestedOutputName(table, types.front().extension), types});
    if (!file || file->type < 0 || std::size_t(file->type) >= types.size())
        return;
    // The chosen type is the format asked for; the name has that type's ending
    // by now, and the rule of the command line's --output and --format holds.
    const QString path = PathWithTypeEnding(file->path, types, file->type);
    const std::optional<TableFormat> format = TableFormatForOutput(ExportFormatOf(file->type), path.toStdString());
    if (!format) {
        ShowError(prompts, QString::fromStdString(
                               EndingContradictsFormatMessage(path.toStdString(), ExportFormatOf(file->type))));
        return;
    }
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::optional<std::string> bytes = TableFormatBytes(*format, table.description, table.rows, now);
    if (!bytes) {
        ShowError(prompts, QStringLiteral("Die Tabelle enthält Zeiten, die sich nicht in einen Kalender übertragen "
                                          "lassen; es wurde nichts gespeichert."));
        return;
    }
    WriteOutput(prompts, path, *bytes, "die Tabelle");
}

void ShowSettingsCheck(const ShownTable& table, Prompts& prompts)
{
    const QString text = QString::fromStdString(FindingsText(CheckSettings(table.sky))).trimmed();
    prompts.ShowMessage(text, QString::fromUtf8(kSettingsCheckCaption), MessageKind::Information);
}
