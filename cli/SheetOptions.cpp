/*
 * Reads and checks the sheet command's arguments before any Qt code runs: the table options, a
 * required --output ending in .pdf, then SOURCE_DATE_EPOCH. crepulo-cli and its paint helper both
 * call StartSheetCommand, so both refuse the same input with the same messages.
 */
#include "cli/SheetOptions.h"

#include "cli/HelpTexts.h"
#include "cli/Output.h"
#include "schedule/FileReplacing.h"

ArgumentsRead ReadSheetArguments(const std::vector<std::string>& args, TableRequest& request)
{
    ArgumentsRead read = ReadTableArguments(args, request, "sheet");
    // Help or an earlier fault ends the reading here; the output checks below run only on
    // arguments read without fault.
    if (read.help || read.error)
        return read;
    if (!request.outputPath)
        read.error = BadInput("Die Option --output fehlt: \"crepulo-cli sheet\" schreibt das Jahresblatt in eine "
                              "PDF-Datei (.pdf) oder mit \"--output -\" auf die Standardausgabe.");
    // Standard output, a pipe or a device carry no ending: they take the PDF as it is.
    else if (!HasEnding(*request.outputPath, ".pdf") && !IsStandardOutputName(*request.outputPath)
             && !NamesAStream(*request.outputPath))
        read.error = BadInput("Der Dateiname \"" + *request.outputPath + "\" muss auf .pdf enden: \"crepulo-cli "
                              "sheet\" schreibt das Jahresblatt als PDF-Datei.");
    return read;
}

std::optional<int> StartSheetCommand(const std::vector<std::string>& args, TableRequest& request)
{
    request = DefaultTableRequest(CurrentUtcYear());
    ArgumentsRead read = ReadSheetArguments(args, request);
    // A bad SOURCE_DATE_EPOCH is refused here with exit code 2, before painting, unless an
    // argument fault was already found.
    if (!read.error)
        read.error = CreationTimeFromEnvironment().error;
    return HelpOrFault(read, SheetHelp);
}
