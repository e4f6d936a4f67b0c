/*
 * Builds the German help texts of the command-line program. The usage text lists the commands from
 * the command table with their summaries aligned in one column. Each command's help joins a fixed
 * description, the shared paragraph on periods, the lines of the option tables that the commands
 * also read with, and the --help line. Because of this, the help shows the options the build
 * actually reads.
 */
#include "cli/HelpTexts.h"

#include "cli/Commands.h"
#include "cli/TableOptions.h"
#ifdef CREPULO_CLI_CHART
#include "cli/ChartOptions.h"
#endif
#ifdef CREPULO_CLI_SKY
#include "cli/SkyOptions.h"
#endif

#include <algorithm>

namespace {

// The periods the table options choose, said alike for every command that computes a table.
const char kPeriods[] = "Ohne --month das ganze Jahr, mit --month diesen Monat, mit --month und --day\n"
                        "diesen einen Tag.\n\nOptionen:\n";

std::string HelpOption()
{
    // --help is not in any option table, so each help text adds its line here.
    return HelpLine("--help", nullptr, "diese Hilfe");
}

} // namespace

std::string UsageText()
{
    // Column, counted from zero, where every summary starts.
    constexpr std::size_t kSummaryColumn = 11;
    std::string text = "Aufruf: crepulo-cli BEFEHL [Optionen]\nBefehle:\n";
    for (const Command& command : Commands()) {
        std::string line = "  " + std::string(command.name);
        // Pads the command's line to the column, but always with at least one space. For example,
        // "  table" has 7 characters and gets 4 spaces, while "  compare" has 9 and gets 2. A line
        // of 11 or more characters gets a single space.
        line.append(std::max<std::size_t>(1, kSummaryColumn - std::min(line.size(), kSummaryColumn)), ' ');
        text += line + command.summary + "\n";
    }
    return text + "\"crepulo-cli BEFEHL --help\" zeigt die Optionen eines Befehls;\n"
                  "\"crepulo-cli --version\" zeigt die Version.\n";
}

std::string TableHelp()
{
    return "Aufruf: crepulo-cli table [Optionen]\n"
           "Schreibt die Tabelle der Dämmerungszeiten, ohne --format genau wie \"Tabelle\n"
           "speichern\": Windows-1252, CR LF, Kopfzeile mit einfachen, Zeilen mit doppelten\n"
           "Tabulatoren. --format csv, json oder ics schreibt dieselben Zeiten als CSV\n"
           "(date,morning,evening), JSON (mit den Eingaben) oder iCalendar (zwei Termine\n"
           "je Tag, in UTC).\n"
           + std::string(kPeriods) + HelpLines(TableOptions()) + HelpLines(TableFileOptions()) + HelpOption();
}

std::string PlacesHelp()
{
    // A fixed text, not built from the places option table.
    return "Aufruf: crepulo-cli places [--country LAND]\n"
           "Ohne --country: die Länder, eine Zeile je Land: Nummer, Tabulator, Name.\n"
           "Mit --country: die PLZ-Bereiche oder Städte des Landes, eine Zeile je Ort:\n"
           "Position, Name, Breite, Länge, Zeitzone, durch Tabulatoren getrennt.\n";
}

#ifdef CREPULO_CLI_CHART
std::string ChartHelp()
{
    return "Aufruf: crepulo-cli chart [Optionen] --output DATEI.png|DATEI.svg|-\n"
           "Zeichnet die Grafik der Dämmerungszeiten wie der Dialog sie zeigt, in der\n"
           "Größe seines Grafikbereichs, als PNG- oder SVG-Bild (nach der Dateiendung\n"
           "oder --format); \"--output -\" schreibt auf die Standardausgabe.\n"
           + std::string(kPeriods) + HelpLines(TableOptions()) + HelpLines(ChartOptions()) + HelpOption();
}

std::string SheetHelp()
{
    return "Aufruf: crepulo-cli sheet [Optionen] --output DATEI.pdf|-\n"
           "Schreibt das Jahresblatt als PDF-Datei (A4 quer): Ort und Zeitraum, die\n"
           "Eingaben, die Grafik, die Tabelle und eine Fußzeile mit Version,\n"
           "Erstellungsdatum und Prüfsumme der Textdatei. Ein Jahr ergibt zwei Seiten,\n"
           "ein Monat oder ein Tag eine.\n"
           + std::string(kPeriods) + HelpLines(TableOptions()) + HelpOption();
}
#endif

#ifdef CREPULO_CLI_SKY
std::string CheckHelp()
{
    return "Aufruf: crepulo-cli check [Optionen]\n"
           "Prüft die Einstellungen über den Zeitraum: greifende Grenzen, an der\n"
           "Tagesgrenze gehaltene Zeiten, Tage ohne Dunkelheit oder ohne Dämmerung,\n"
           "Morgen nicht vor Abend, vertauschte Grenzen, eine unpassende Zeitzone, eine\n"
           "seither geänderte Uhrzeit des Landes (Istanbul: seit 2016 ganzjährig UTC+3)\n"
           "und Nachkommastellen von Länge und Breite, die das Gerät weglässt. Jeder Hinweis\n"
           "nennt die Zahl der Tage und den ersten; Länge und Breite zählen dafür mit\n"
           "drei Nachkommastellen.\n"
           + std::string(kPeriods) + HelpLines(TableOptions()) + HelpLines(CheckOptions()) + HelpOption();
}

std::string CompareHelp()
{
    return "Aufruf: crepulo-cli compare [Optionen]\n"
           "Stellt jeden Tag der Tabelle neben die wahre bürgerliche Dämmerung am genau\n"
           "eingegebenen Ort (drei Nachkommastellen; Sonnenmittelpunkt 6° unter dem\n"
           "geometrischen Horizont, ohne Lichtbrechung) in derselben Uhrzeit, mit der\n"
           "Differenz in Minuten und einer Zusammenfassung.\n"
           + std::string(kPeriods) + HelpLines(TableOptions()) + HelpLines(CompareOptions()) + HelpOption();
}
#endif
