/*
 * Records the schedule input and the three place texts as given, and keeps a country and place
 * name only when those texts still hold the chosen list entry's own values. PlaceLabel then names
 * the place either from those names or from the typed degrees, and FieldTextsOfPlace writes the
 * texts that a list entry fills in.
 */
#include "schedule/TableDescription.h"

#include "locations/Locations.h"
#include "schedule/FieldRules.h"

TableDescription DescribeTable(const ScheduleInput& input, std::string longitudeText, std::string latitudeText,
                               std::string timeZoneText, std::optional<PlaceChoice> chosen)
{
    TableDescription d;
    d.input = input;
    if (chosen) {
        const PlaceCoordinates place = PlaceCoordinatesOf(PlaceRow(chosen->country, chosen->position));
        const std::optional<float> lon = LeadingFloat(longitudeText);
        const std::optional<float> lat = LeadingFloat(latitudeText);
        // All three must match. A latitude text of "51.001" for an entry at 51.000 drops the
        // names, and the table is labelled as a typed position.
        if (lon && lat && *lon == float(place.longitude) && *lat == float(place.latitude)
            && LeadingInteger(timeZoneText) == place.timeZone)
            d.gazetteer = GazetteerPlace{CountryName(chosen->country),
                                         PlaceName(PlaceRow(chosen->country, chosen->position))};
    }
    // The texts are moved only after the check above has read them.
    d.longitudeText = std::move(longitudeText);
    d.latitudeText = std::move(latitudeText);
    d.timeZoneText = std::move(timeZoneText);
    return d;
}

PlaceFieldTexts FieldTextsOfPlace(const PlaceChoice& choice)
{
    const PlaceCoordinates place = PlaceCoordinatesOf(PlaceRow(choice.country, choice.position));
    return PlaceFieldTexts{FormatThreeDecimals(place.longitude), FormatThreeDecimals(place.latitude),
                           std::to_string(place.timeZone)};
}

std::string PlaceLabel(const TableDescription& description)
{
    if (description.gazetteer)
        return description.gazetteer->country + ", " + description.gazetteer->place;
    return "Länge " + description.longitudeText + ", Breite " + description.latitudeText;
}
