#pragma once
// The table beside the true twilight (ERFA, through sky/): the inputs of the
// table on screen with the typed decimals of its place, and the comparison
// the window "Vergleich mit der wahren Dämmerung" shows. Built only where
// sky/ is (not in the Windows cross build).

#include "dialog/DialogModel.h"
#include "sky/Comparison.h"
#include "sky/TrueTwilight.h"

#include <string>

// The inputs of the refresh that made the rows, with the typed decimals.
SkyInput SkyInputOfTable(const DialogModel& model);

// The rows on screen beside the true twilight.
Comparison CurrentComparison(const DialogModel& model);

// "Deutschland, PLZ=46" for a table of a list entry; empty for a typed position.
std::string ComparisonPlaceName(const DialogModel& model);
