/*
 * Turns the table on screen into sky inputs, using what the refresh that made its rows read rather
 * than the controls as they stand now.
 */
#include "dialog/TableChecks.h"

#include "schedule/NumberText.h"

SkyInput SkyInputOfTable(const DialogModel& model)
{
    const TableMade& made = model.State().made;
    return SkyInputOf(made.input, TypedDegrees(made.longitudeText, made.input.longitude),
                      TypedDegrees(made.latitudeText, made.input.latitude));
}

Comparison CurrentComparison(const DialogModel& model)
{
    return CompareWithTrueTwilight(SkyInputOfTable(model));
}

std::string ComparisonPlaceName(const DialogModel& model)
{
    const TableDescription description = model.TableAsShown().description;
    // When the description has no gazetteer entry, the name stays empty.
    return description.gazetteer ? PlaceLabel(description) : std::string();
}
