#pragma once
// The outputs of the table on screen that need Qt's painter: the year sheet on
// a printer or in a PDF file. Each shows exactly the rows on screen
// (ShownTable of the dialog layer); every box and file dialog goes through
// the dialog's prompts. The other outputs (copy, export, the checks) are the
// dialog layer's.

#include "app/Prompts.h"
#include "chart/YearSheet.h"
#include "dialog/DialogModel.h"

#include <QString>

#include <string>
#include <string_view>

// The year sheet of the table: its rows and inputs, the dialog's curve
// colours, with grid, dated today.
SheetInput SheetOf(const ShownTable& table);

// The suggested file name of an output of a shown table, with `ending` (".pdf").
QString SuggestedOutputName(const ShownTable& table, const QString& ending);

// Writes `bytes` to `path` whole or not at all; a failure is shown in an error
// box that names what was being saved (`what`, e.g. "die Tabelle").
void WriteOutput(Prompts& prompts, const QString& path, const std::string& bytes, std::string_view what);

// "Drucken...": the print dialog, then the year sheet on the chosen printer.
void PrintTable(const ShownTable& table, Prompts& prompts);

// "Als PDF speichern...": the file dialog, then the year sheet as a PDF file,
// written whole or not at all.
void SaveTablePdf(const ShownTable& table, Prompts& prompts);
