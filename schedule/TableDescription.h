#pragma once
// What a table was made from: the computed inputs, the place as the user gave
// it (a list entry or typed degrees) and how outputs name it.

#include "schedule/Schedule.h"

#include <optional>
#include <string>

// A place chosen from the built-in list, by its names (UTF-8).
struct GazetteerPlace
{
    std::string country;  // "Deutschland"
    std::string place;    // "PLZ=46"
};

// What a table was made from, as the user gave it and as it was computed. The
// dialog fills it from its fields and lists, the command line from its options.
struct TableDescription
{
    ScheduleInput input;                      // the computed values the rows come from
    std::optional<GazetteerPlace> gazetteer;  // set when the place is a list entry
    std::string longitudeText;                // as given, e.g. "6.950"
    std::string latitudeText;                 // as given, e.g. "51.500"
    std::string timeZoneText;                 // as given, e.g. "1"
};

// The position in a country's place list that a table was made for.
struct PlaceChoice
{
    int country = 0;   // 0..21
    int position = 0;  // position in that country's list
};

// The description of a table computed from `input` with the place fields
// holding the given texts. With `chosen`, the country and place names are
// kept only when the three texts hold that place's own values (as the list
// writes them: 6.000, 51.000, 1); a position typed over a chosen place is a
// typed position, not the place.
TableDescription DescribeTable(const ScheduleInput& input, std::string longitudeText, std::string latitudeText,
                               std::string timeZoneText, std::optional<PlaceChoice> chosen);

// The three field texts a list entry writes: longitude and latitude with three
// decimals ("6.000"), the time zone as a whole number ("1").
struct PlaceFieldTexts
{
    std::string longitude;
    std::string latitude;
    std::string timeZone;
};
PlaceFieldTexts FieldTextsOfPlace(const PlaceChoice& choice);

// How a sheet or a calendar names the place: "Deutschland, PLZ=46" for a list
// entry, "Länge 6.950, Breite 51.500" for a typed position (UTF-8).
std::string PlaceLabel(const TableDescription& description);
