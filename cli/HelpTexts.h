#pragma once
// The help texts of crepulo-cli and its commands; the option lines come from
// the commands' option tables.

#include <string>

// "Aufruf: crepulo-cli BEFEHL [Optionen]" and the list of commands.
std::string UsageText();

std::string TableHelp();
std::string PlacesHelp();
std::string ChartHelp();
std::string SheetHelp();
std::string CheckHelp();
std::string CompareHelp();
