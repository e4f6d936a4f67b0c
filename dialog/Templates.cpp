/*
 * Keeps the two dialog templates and the table's columns as constant arrays in this file and hands
 * them out by reference. Each template's span views its array directly, so a row added to an array
 * is seen at once by everything that reads the template. The rows' order is the tab order, so
 * where a row is inserted decides where its control falls in the chain. Lookups by id walk the
 * rows in that same order. Every static text shares the id Control::Static, so an id lookup cannot
 * tell labels apart; only a label's name can.
 */
#include "dialog/Templates.h"

namespace {

using Kind = ControlKind;
using C = Control;

// Template 102: kind, id, object name, text, rectangle in dialog units, the
// name a screen reader reads where the control's text does not say it, and
// the input a static text names.
const TemplateControl kMainControls[] = {
    {Kind::DropDownList, C::Country, "m_comboCountry", "", {17, 218, 72, 98}, "Land", nullptr},
    {Kind::DropDownList, C::City, "m_comboCity", "", {17, 237, 72, 88}, "PLZ / Stadt", nullptr},
    {Kind::Edit, C::Longitude, "m_editLongitude", "", {166, 218, 40, 14}, "Länge:", nullptr},
    {Kind::Edit, C::Latitude, "m_editLatitude", "", {252, 218, 40, 14}, "Breite:", nullptr},
    {Kind::CheckBox, C::CheckSummerTime, "m_checkSummerTime", "Sommer-Winterzeit", {142, 238, 77, 10}, nullptr,
     nullptr},
    {Kind::Edit, C::TimeZone, "m_editTimeZone", "", {283, 237, 16, 14}, "Zeitzone [WEZ]:", nullptr},
    {Kind::CheckBox, C::CheckGrid, "m_checkGrid", "Gitter", {331, 220, 34, 10}, nullptr, nullptr},
    {Kind::RadioButton, C::RadioYear, "m_radioYear", "Jahr", {333, 19, 30, 10}, nullptr, nullptr},
    {Kind::RadioButton, C::RadioMonth, "m_radioMonth", "Monat", {333, 35, 36, 10}, nullptr, nullptr},
    {Kind::RadioButton, C::RadioDay, "m_radioDay", "Tag", {333, 50, 28, 10}, nullptr, nullptr},
    {Kind::DropDownList, C::Year, "m_comboYear", "", {376, 18, 60, 87}, "Jahr", nullptr},
    {Kind::DropDownList, C::Month, "m_comboMonth", "", {376, 34, 60, 75}, "Monat", nullptr},
    {Kind::DropDownList, C::Day, "m_comboDay", "", {376, 49, 60, 74}, "Tag", nullptr},
    {Kind::CheckBox, C::CheckEvening, "m_checkEvening", "Abend Dämmerung", {330, 80, 77, 10}, nullptr, nullptr},
    {Kind::Edit, C::EveningOffset, "m_editEveningOffset", "", {369, 91, 16, 14}, "Abend Dämmerung: Offset (min)",
     nullptr},
    {Kind::Edit, C::EveningHour, "m_editEveningHour", "", {381, 109, 16, 14}, "Nicht nach: Stunde", nullptr},
    {Kind::StaticText, C::Static, "m_labelEveningColon", ":", {401, 112, 8, 8}, nullptr, nullptr},
    {Kind::PushButton, C::Refresh, "m_buttonRefresh", "Aktualisieren", {446, 236, 50, 14}, nullptr, nullptr},
    {Kind::ListView, C::Table, "m_listTable", "", {446, 18, 262, 210}, "Tabellarische Darstellung", nullptr},
    {Kind::PushButton, C::Ok, "m_buttonExit", "Beenden", {656, 237, 50, 14}, nullptr, nullptr},
    {Kind::GroupBox, C::ChartFrame, "m_chartFrame", "Grafische Darstellung", {7, 7, 319, 202}, nullptr, nullptr},
    {Kind::StaticText, C::Static, "m_labelCountry", "Land", {94, 220, 16, 8}, nullptr, "m_comboCountry"},
    {Kind::StaticText, C::Static, "m_labelCity", "PLZ / Stadt", {94, 239, 36, 8}, nullptr, "m_comboCity"},
    {Kind::StaticText, C::Static, "m_labelLongitude", "Länge:", {142, 221, 23, 8}, nullptr, "m_editLongitude"},
    {Kind::StaticText, C::Static, "m_labelTimeZone", "Zeitzone [WEZ]:", {227, 239, 53, 8}, nullptr,
     "m_editTimeZone"},
    {Kind::StaticText, C::Static, "m_labelLatitude", "Breite:", {227, 221, 22, 8}, nullptr, "m_editLatitude"},
    {Kind::StaticText, C::Static, "m_labelTable", "Tabellarische Darstellung", {447, 7, 80, 8}, nullptr,
     "m_listTable"},
    {Kind::StaticText, C::Static, "m_labelHours", "Stunden", {301, 239, 28, 8}, nullptr, nullptr},
    {Kind::StaticText, C::Static, "m_labelEveningOffset", "Offset:", {342, 94, 24, 8}, nullptr,
     "m_editEveningOffset"},
    {Kind::StaticText, C::Static, "m_labelEveningMinutes", "min", {390, 94, 12, 8}, nullptr, nullptr},
    {Kind::StaticText, C::Static, "m_labelNotAfter", "Nicht nach:", {342, 112, 37, 8}, nullptr, "m_editEveningHour"},
    {Kind::Edit, C::EveningMinute, "m_editEveningMinute", "", {407, 109, 16, 14}, "Nicht nach: Minute", nullptr},
    {Kind::StaticText, C::Static, "m_labelEveningClock", "Uhr", {428, 112, 12, 8}, nullptr, nullptr},
    {Kind::PushButton, C::Save, "m_buttonSave", "Tabelle speichern", {513, 237, 69, 14}, nullptr, nullptr},
    {Kind::PushButton, C::Info, "m_buttonInfo", "Info...", {599, 237, 40, 14}, nullptr, nullptr},
    {Kind::CheckBox, C::CheckMorning, "m_checkMorning", "Morgen Dämmerung", {330, 134, 77, 10}, nullptr, nullptr},
    {Kind::Edit, C::MorningOffset, "m_editMorningOffset", "", {369, 144, 16, 14}, "Morgen Dämmerung: Offset (min)",
     nullptr},
    {Kind::Edit, C::MorningHour, "m_editMorningHour", "", {377, 162, 16, 14}, "Nicht vor: Stunde", nullptr},
    {Kind::StaticText, C::Static, "m_labelMorningColon", ":", {397, 165, 8, 8}, nullptr, nullptr},
    {Kind::StaticText, C::Static, "m_labelMorningMinutes", "min", {389, 147, 12, 8}, nullptr, nullptr},
    {Kind::StaticText, C::Static, "m_labelMorningOffset", "Offset:", {341, 147, 24, 8}, nullptr,
     "m_editMorningOffset"},
    {Kind::StaticText, C::Static, "m_labelNotBefore", "Nicht vor:", {341, 165, 32, 8}, nullptr, "m_editMorningHour"},
    {Kind::Edit, C::MorningMinute, "m_editMorningMinute", "", {403, 162, 16, 14}, "Nicht vor: Minute", nullptr},
    {Kind::StaticText, C::Static, "m_labelMorningClock", "Uhr", {423, 165, 12, 8}, nullptr, nullptr},
};

// Template 100.
const TemplateControl kAboutControls[] = {
    {Kind::StaticText, C::Static, "m_labelVersion", "Crepulo Version 1.0", {7, 7, 119, 8}, nullptr, nullptr},
    {Kind::DefaultButton, C::Ok, "m_buttonOk", "OK", {100, 109, 50, 16}, nullptr, nullptr},
    {Kind::WrappedText, C::Static, "m_labelPurpose",
     "Dieses Programm dient dazu, die standortabhängigen Dämmerungszeiten der Produktfamilie \"Zendral\" zu "
     "berechnen und anzuzeigen.",
     {7, 31, 236, 19}, nullptr, nullptr},
    {Kind::WrappedText, C::Static, "m_labelMethod",
     "Die Berechnung basiert auf der \"Bürgerlichen Dämmerung\". Diese entspricht der Zeit, wenn sich der "
     "Sonnenmittelpunkt 6° unter dem wahren Horizont befindet.",
     {7, 47, 236, 28}, nullptr, nullptr},
};

// All three columns are centred.
const TableColumn kTableColumns[] = {
    {"Datum (Jahr-Monat-Tag)", 100, "Datum (Jahr-Monat-Tag)"},
    {"Mor Dä", 120, "Morgendämmerung"},
    {"Abd Dä", 120, "Abenddämmerung"},
};

// The span takes its size from kMainControls, which has 44 rows. At base units of 6 x 13, the 715
// units across give MulDiv(715, 6, 4) = (4290 + 2) / 4 = 1073 pixels, and the 258 units down give
// (3354 + 4) / 8 = 419 pixels. The chart frame's 7-unit margin comes to (42 + 2) / 4 = 11 pixels.
const DialogTemplate kMainDialog{"Crepulo", 715, 258, kMainControls};
// The about box's 4 rows sit in 250 x 133 units, which is (1500 + 2) / 4 = 375 by (1729 + 4) / 8 =
// 216 pixels. Its OK button spans units 100 to 150 across, leaving 100 units on each side.
const DialogTemplate kAboutBox{"Info über Crepulo", 250, 133, kAboutControls};

} // namespace

// The reference is to a namespace-scope constant, so it stays valid for the whole run and every
// caller sees the same rows.
const DialogTemplate& MainDialogTemplate()
{
    return kMainDialog;
}

// The same holds for template 100; nothing in it changes at run time.
const DialogTemplate& AboutBoxTemplate()
{
    return kAboutBox;
}

// Walks the rows front to back and returns the first match, or nullptr when none matches.
const TemplateControl* FindControl(const DialogTemplate& dialog, Control id)
{
    for (const TemplateControl& row : dialog.controls) {
        // This is a plain enum compare. For Control::Static, the main dialog gives its first
        // static row, m_labelEveningColon, and the about box gives m_labelVersion. Control::Ok
        // gives "Beenden" in one template and "OK" in the other.
        if (row.id == id)
            return &row;
    }
    // The about box, for example, has no Control::Refresh row, so asking it for one ends here.
    return nullptr;
}

// The array converts to a span of its three entries in date, morning, evening order; their widths
// of 100, 120 and 120 pixels add up to 340.
std::span<const TableColumn> TableColumns()
{
    return kTableColumns;
}
