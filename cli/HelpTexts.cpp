#include "cli/HelpTexts.h"

#include "cli/Commands.h"
#include "cli/TableOptions.h"
#ifdef CREPULO_CLI_CHART
#include "cli/ChartOptions.h"
#endif

#include <algorithm>

namespace {

// The periods the table options choose, said alike for every command that computes a table.
const char kPeriods[] = "Ohne --month das ganze Jahr, mit --month diesen Monat, mit --month und --day\n"
                        "diesen einen Tag.\n\nOptionen:\n";

std::string HelpOption()
{
    return HelpLine("--help", nullptr, "diese Hilfe");
}

} // namespace

std::string UsageText()
{
    constexpr std::size_t kSummaryColumn = 11;
    std::string text = "Aufruf: crepulo-cli BEFEHL [Optionen]\nBefehle:\n";
    for (const Command& command : Commands()) {
        std::string line = "  " + std::string(command.name);
        line.append(std::max<std::size_t>(1, kSummaryColumn - std::min(line.size(), kSummaryColumn)), ' ');
        text += line + command.summary + "\n";
    }
    return text + "\"crepulo-cli BEFEHL --help\" zeigt die Optionen eines Befehls;\n"
                  "\"crepulo-cli --version\" zeigt die Version.\n";
}

std::string TableHelp()
{
    return "Aufruf: crepulo-cli table [Optionen]\n"
           "Schreibt die Tabelle der Dämmerungszeiten genau wie \"Tabelle speichern\":\n"
           "Windows-1252, CR LF, Kopfzeile mit einfachen, Zeilen mit doppelten Tabulatoren.\n"
           + std::string(kPeriods) + HelpLines(TableOptions()) + HelpOption();
}

std::string PlacesHelp()
{
    return "Aufruf: crepulo-cli places [--country LAND]\n"
           "Ohne --country: die Länder, eine Zeile je Land: Nummer, Tabulator, Name.\n"
           "Mit --country: die PLZ-Bereiche oder Städte des Landes, eine Zeile je Ort:\n"
           "Position, Name, Breite, Länge, Zeitzone, durch Tabulatoren getrennt.\n";
}

#ifdef CREPULO_CLI_CHART
std::string ChartHelp()
{
    return "Aufruf: crepulo-cli chart [Optionen] --output DATEI.png|DATEI.svg\n"
           "Zeichnet die Grafik der Dämmerungszeiten wie der Dialog sie zeigt, in der\n"
           "Größe seines Grafikbereichs, als PNG- oder SVG-Bild (nach der Dateiendung).\n"
           + std::string(kPeriods) + HelpLines(TableOptions()) + HelpLines(ChartOptions()) + HelpOption();
}
#endif
