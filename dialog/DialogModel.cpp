/*
 * Holds the main dialog's state apart from any toolkit: each user action (focus, key, click,
 * choice, or an answer to a question) changes MainDialogState and returns Effects that the toolkit
 * layer must carry out, such as filling the table, repainting the chart, moving the focus or
 * asking for a file. A question put to the user is remembered in m_question, and each Answer
 * method consumes it with std::exchange, so an answer counts only for the question asked last.
 * Fields are checked when the focus leaves them; if a check shows a message, m_answeredFocus makes
 * the click that moved the focus do nothing more. Start fills the lists and default texts and
 * builds the first table; each refresh rebuilds the rows from the field texts and records what
 * they were built from, for saving and export. A small about-box model only closes its window.
 */
#include "dialog/DialogModel.h"

#include "core/StartUpValues.h"
#include "core/TwilightCalc.h"
#include "locations/Locations.h"
#include "schedule/Export.h"
#include "schedule/FieldRules.h"
#include "schedule/FileReplacing.h"
#include "schedule/NumberText.h"
#include "schedule/OutputNames.h"

#if CREPULO_HAVE_SKY
#include "dialog/TableChecks.h"
#include "sky/SettingsCheck.h"
#endif

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

// The table's context menu in display order: command, action object name, label with its mnemonic
// after '&', shortcut text (empty for none), and a last flag that is set only for the settings
// check.
const TableMenuEntry kTableMenu[] = {
    {TableCommand::Copy, "m_actionCopy", "&Kopieren", "Ctrl+C", false},
    {TableCommand::Print, "m_actionPrint", "&Drucken...", "Ctrl+P", false},
    {TableCommand::SavePdf, "m_actionSavePdf", "Als &PDF speichern...", "", false},
    {TableCommand::Export, "m_actionExport", "E&xportieren...", "", false},
    {TableCommand::CheckSettings, "m_actionCheckSettings", "&Einstellungen prüfen...", "", true},
    {TableCommand::Compare, "m_actionCompare", "&Mit wahrer Dämmerung vergleichen...", "", false},
};

// The nine checked fields and the range each is checked against.
struct CheckedField
{
    Control control;
    InputField field;
};
// IsField and CheckField both walk this list, so a control missing here is neither treated as a
// field nor checked when the focus leaves it.
const CheckedField kCheckedFields[] = {
    {Control::Longitude, InputField::Longitude},         {Control::Latitude, InputField::Latitude},
    {Control::TimeZone, InputField::TimeZone},           {Control::MorningOffset, InputField::MorningOffset},
    {Control::EveningOffset, InputField::EveningOffset}, {Control::MorningHour, InputField::MorningHour},
    {Control::MorningMinute, InputField::MorningMinute}, {Control::EveningHour, InputField::EveningHour},
    {Control::EveningMinute, InputField::EveningMinute},
};

// A clock limit's start text: two digits, as "00" and "59".
std::string TwoDigits(int value)
{
    // Only the last two decimal digits are kept, because the tens digit is taken modulo 10; e.g. 7
    // gives "07" and 123 gives "23".
    return std::string(1, char('0' + value / 10 % 10)) + char('0' + value % 10);
}

Effect MoveFocusTo(Control control)
{
    Effect effect{EffectKind::MoveFocus};
    effect.control = control;
    return effect;
}

Effect AskColour(COLORREF initial)
{
    Effect effect{EffectKind::AskColour};
    effect.colour = initial;
    return effect;
}

Effect MessageEffect(std::string text, std::string caption, MessageKind icon)
{
    Effect effect{EffectKind::ShowMessage};
    effect.text = std::move(text);
    effect.caption = std::move(caption);
    effect.icon = icon;
    return effect;
}

// Used after a focus change to tell whether the check of the field just left put up a message.
bool ShowsMessage(const Effects& effects)
{
    return std::any_of(effects.begin(), effects.end(),
                       [](const Effect& e) { return e.kind == EffectKind::ShowMessage; });
}

void Append(Effects& out, Effects more)
{
    // Moves the new effects onto the end, so they keep their order after those already in out.
    out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending)
{
    // An ending longer than the text cannot match; this test also keeps the iterator arithmetic
    // below inside the text.
    if (ending.size() > text.size())
        return false;
    // Compares the last ending.size() characters one by one, lowercased through unsigned char so
    // that bytes above 127 never reach tolower as negative values; e.g. "Plan.CSV" ends with
    // ".csv".
    return std::equal(ending.begin(), ending.end(), text.end() - std::ptrdiff_t(ending.size()), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Strips leading and trailing white space; it is marked maybe_unused because its only caller is
// compiled only when CREPULO_HAVE_SKY is set.
[[maybe_unused]] std::string Trimmed(std::string text)
{
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.back()))
        text.pop_back();
    const auto first = std::find_if_not(text.begin(), text.end(), space);
    return std::string(first, text.end());
}

} // namespace

// The array converts to a span over all of its entries, and its static storage outlives any
// caller.
std::span<const TableMenuEntry> TableMenuEntries()
{
    return kTableMenu;
}

std::string SuggestedOutputName(const std::string& country, const std::string& place, int placePosition,
                                std::string_view ending)
{
    // Cuts off the last four characters so that any ending can take their place.
    std::string name = SuggestedFileName(country, place, placePosition);
    name.resize(name.size() - 4);  // ".txt"
    // "Bruck/mur" would turn the suggestion into a folder and a file name.
    std::replace(name.begin(), name.end(), '/', '-');
    return name + std::string(ending);
}

// Gives path the chosen type's extension: an out-of-range choice leaves path as it is, a path
// already ending in that extension (in any case) stays, a path ending in another listed extension
// has it swapped, and any other path gets the extension appended; e.g. with ".csv" chosen, "a"
// becomes "a.csv".
std::string PathWithTypeEnding(const std::string& path, const std::vector<FileTypeText>& types, int chosen)
{
    if (chosen < 0 || std::size_t(chosen) >= types.size())
        return path;
    const std::string& ending = types[std::size_t(chosen)].extension;
    if (EndsWithIgnoringCase(path, ending))
        return path;
    // The first listed type whose extension ends the path is the one replaced, so overlapping
    // extensions depend on the list's order.
    for (const FileTypeText& other : types) {
        if (EndsWithIgnoringCase(path, other.extension))
            return path.substr(0, path.size() - other.extension.size()) + ending;
    }
    return path + ending;
}

// Export offers every table format except plain text, in TableFormats() order; positions in this
// list are the type numbers that the save dialog answers with.
std::vector<FileTypeText> ExportFileTypes()
{
    std::vector<FileTypeText> types;
    for (const TableFormatInfo& info : TableFormats()) {
        if (info.format != TableFormat::Text)
            types.push_back({info.filter, info.extension});
    }
    return types;
}

namespace {

// Maps a position in ExportFileTypes back to its format by skipping Text in the same way, so both
// functions must follow the same order; e.g. if Text came first in TableFormats, type 0 would be
// the second format. A type past the end gives Csv.
TableFormat ExportFormatOf(int type)
{
    int position = 0;
    for (const TableFormatInfo& info : TableFormats()) {
        if (info.format == TableFormat::Text)
            continue;
        if (position++ == type)
            return info.format;
    }
    return TableFormat::Csv;
}

// A table whose times a calendar cannot hold is saved as nothing.
Effect NotACalendarMessage()
{
    return MessageEffect("Die Tabelle enthält Zeiten, die sich nicht in einen Kalender übertragen lassen; es wurde "
                         "nichts gespeichert.",
                         kErrorCaption, MessageKind::Error);
}

} // namespace

// Only a failed save yields an effect: an error message built from the outcome, the path and what.
Effects WriteOutput(const std::string& path, std::string_view bytes, std::string_view what)
{
    const SaveOutcome saved = WriteFileReplacing(path, bytes);
    if (saved.result == SaveResult::Written)
        return {};
    return {MessageEffect(SaveFailureMessage(saved, path, what), kErrorCaption, MessageKind::Error)};
}

// ---------------------------------------------------------------------------
// Controls by id

DialogModel::DialogModel(Clock now)
    : m_now(now ? std::move(now)
                : Clock([] { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); }))
{
}

// A control is a field exactly when it is listed in kCheckedFields.
bool DialogModel::IsField(Control control)
{
    return std::any_of(std::begin(kCheckedFields), std::end(kCheckedFields),
                       [control](const CheckedField& f) { return f.control == control; });
}

bool DialogModel::IsList(Control control)
{
    switch (control) {
    case Control::Country:
    case Control::City:
    case Control::Year:
    case Control::Month:
    case Control::Day:
        return true;
    default:
        return false;
    }
}

bool DialogModel::IsButton(Control control)
{
    switch (control) {
    case Control::RadioYear:
    case Control::RadioMonth:
    case Control::RadioDay:
    case Control::CheckSummerTime:
    case Control::CheckMorning:
    case Control::CheckEvening:
    case Control::CheckGrid:
        return true;
    default:
        return false;
    }
}

bool DialogModel::IsRadio(Control control)
{
    return control == Control::RadioYear || control == Control::RadioMonth || control == Control::RadioDay;
}

// Static text and the chart frame never take the focus, so clicking them leaves the current field
// unchecked.
bool DialogModel::TakesFocus(Control control)
{
    return control != Control::None && control != Control::Static && control != Control::ChartFrame;
}

// Shares MutableField's switch; the const_cast only serves the lookup, and the const result keeps
// callers from writing through it.
const FieldState* DialogModel::Field(Control control) const
{
    return const_cast<DialogModel*>(this)->MutableField(control);
}

FieldState* DialogModel::MutableField(Control control)
{
    switch (control) {
    case Control::Longitude: return &m_state.longitude;
    case Control::Latitude: return &m_state.latitude;
    case Control::TimeZone: return &m_state.timeZone;
    case Control::MorningOffset: return &m_state.morningOffset;
    case Control::MorningHour: return &m_state.morningHour;
    case Control::MorningMinute: return &m_state.morningMinute;
    case Control::EveningOffset: return &m_state.eveningOffset;
    case Control::EveningHour: return &m_state.eveningHour;
    case Control::EveningMinute: return &m_state.eveningMinute;
    default: return nullptr;
    }
}

const ListState* DialogModel::List(Control control) const
{
    return const_cast<DialogModel*>(this)->MutableList(control);
}

ListState* DialogModel::MutableList(Control control)
{
    switch (control) {
    case Control::Country: return &m_state.country;
    case Control::City: return &m_state.city;
    case Control::Year: return &m_state.year;
    case Control::Month: return &m_state.month;
    case Control::Day: return &m_state.day;
    default: return nullptr;
    }
}

// Maps radio buttons and check boxes to their bool in the state; every other control gives
// nullptr.
bool* DialogModel::CheckState(Control control)
{
    switch (control) {
    case Control::RadioYear: return &m_state.radioYear;
    case Control::RadioMonth: return &m_state.radioMonth;
    case Control::RadioDay: return &m_state.radioDay;
    case Control::CheckSummerTime: return &m_state.summerTime;
    case Control::CheckMorning: return &m_state.morning;
    case Control::CheckEvening: return &m_state.evening;
    case Control::CheckGrid: return &m_state.grid;
    default: return nullptr;
    }
}

bool DialogModel::Checked(Control control) const
{
    const bool* checked = const_cast<DialogModel*>(this)->CheckState(control);
    return checked && *checked;
}

// Fields and lists report their own flag; every other control except None counts as enabled.
bool DialogModel::Enabled(Control control) const
{
    if (const FieldState* field = Field(control))
        return field->enabled;
    if (const ListState* list = List(control))
        return list->enabled;
    return control != Control::None;
}

// ---------------------------------------------------------------------------
// Start-up

Effects DialogModel::Start(const UtcDate& today)
{
    // Resets everything, including any pending question, so another call to Start returns to the
    // start-up values.
    m_state = MainDialogState{};
    m_question = Question::None;

    m_state.radioYear = true;
    m_state.radioMonth = false;
    m_state.radioDay = false;
    m_state.summerTime = startup::kSummerTime;
    m_state.morning = true;
    m_state.evening = true;
    m_state.grid = false;

    m_state.morningOffset.text = std::to_string(startup::kMorningOffsetMinutes);
    m_state.morningHour.text = TwoDigits(startup::kNotBeforeHour);
    m_state.morningMinute.text = TwoDigits(startup::kNotBeforeMinute);
    m_state.eveningOffset.text = std::to_string(startup::kEveningOffsetMinutes);
    m_state.eveningHour.text = TwoDigits(startup::kNotAfterHour);
    m_state.eveningMinute.text = TwoDigits(startup::kNotAfterMinute);
    // Overwritten by the start place below.
    for (FieldState* field : {&m_state.longitude, &m_state.latitude, &m_state.timeZone})
        field->text = "0";

    // A year outside the list selects its nearest end; month and day stay.
    for (int year = startup::kFirstYear; year <= startup::kLastYear; ++year)
        m_state.year.entries.push_back(std::to_string(year));
    // selected is an index into the year list, counted from kFirstYear; e.g. if kFirstYear were
    // 2000, the year 2025 would be entry 25.
    m_state.year.selected = startup::StartYear(today.year) - startup::kFirstYear;
    m_state.month.entries.assign(std::begin(startup::kMonthNames), std::end(startup::kMonthNames));
    // The month index runs from 0 to 11, and an out-of-range month is clamped first.
    m_state.month.selected = std::clamp(today.month, 1, 12) - 1;
    // The day list needs both year and month, so it is filled only after both are selected.
    FillDayList(m_state.year.selected + startup::kFirstYear, m_state.month.selected + 1);
    // 29 February of a leap year clamped to a common year shows the 28th.
    m_state.day.selected = std::clamp(today.day - 1, 0, int(m_state.day.entries.size()) - 1);

    // The country list must be filled before FillCityList reads its selection.
    FillCountryList();
    m_state.morningColour = kMorningStartColour;
    m_state.eveningColour = kEveningStartColour;
    // Fixed pixel rectangles for the two colour swatches: ClickAt tests clicks against them, and
    // swatch repaints cover them.
    m_state.morningSwatch = PixelRect{645, 216, 662, 233};
    m_state.eveningSwatch = PixelRect{645, 130, 662, 147};

    // FillCityList fills the place list, selects its first place and applies it.
    FillCityList();
    UpdatePeriodControls();
    UpdateTwilightControls();
    // Overrides that first place with the start place and copies its longitude, latitude and time
    // zone into the fields before the first table is built.
    m_state.city.selected = startup::kPlacePosition;
    ApplySelectedLocation();

    Effects out;
    // Builds the first table and asks for a chart repaint; no comparison can be open here, because
    // the state was just reset.
    OnRefresh(out);
    m_state.focus = Control::Country;
    out.push_back(MoveFocusTo(Control::Country));
    return out;
}

// ---------------------------------------------------------------------------
// Location lists

void DialogModel::FillCountryList()
{
    m_state.country.entries.clear();
    for (int country = 0; country < CountryCount(); ++country)
        m_state.country.entries.push_back(CountryName(country));
    m_state.country.selected = startup::kCountry;
}

void DialogModel::FillCityList()
{
    ListState& countries = m_state.country;
    ListState& places = m_state.city;
    // With no countries, both lists are disabled and emptied, and ApplySelectedLocation is not
    // reached, so the fields keep their texts.
    if (countries.entries.empty()) {
        countries.enabled = false;
        places.enabled = false;
        countries.selected = -1;
        places.entries.clear();
        places.selected = -1;
        return;
    }
    places.entries.clear();
    places.selected = -1;
    const int country = countries.selected;
    // A country list without a selection leaves the place list empty, with nothing selected.
    if (country < 0)
        return;
    // Each country owns a contiguous run of rows in the location data, and list positions count
    // from its first row.
    for (int row = CountryFirstRow(country); row <= CountryLastRow(country); ++row)
        places.entries.push_back(PlaceName(row));
    places.selected = 0;
    ApplySelectedLocation();
}

// Without a usable country and place, the place list is disabled and the three place fields are
// reset to "0".
void DialogModel::ApplySelectedLocation()
{
    const int country = m_state.country.selected;
    const int position = m_state.city.selected;
    if (m_state.city.entries.empty() || country < 0 || position < 0) {
        m_state.city.enabled = false;
        for (FieldState* field : {&m_state.longitude, &m_state.latitude, &m_state.timeZone})
            field->text = "0";
        return;
    }
    // The texts come from the location data for the chosen country and position and replace
    // whatever the user typed.
    const PlaceFieldTexts texts = FieldTextsOfPlace(PlaceChoice{country, position});
    m_state.longitude.text = texts.longitude;
    m_state.latitude.text = texts.latitude;
    m_state.timeZone.text = texts.timeZone;
}

// ---------------------------------------------------------------------------
// Period and twilight controls

void DialogModel::FillDayList(int year, int month)
{
    // The day count depends on the year as well as the month, so February gets 28 or 29 entries.
    const int days = CTwilightCalc::DaysInMonth(std::uint8_t(month), std::uint32_t(year));
    m_state.day.entries.clear();
    // The selection is cleared here; callers choose the day afterwards.
    m_state.day.selected = -1;
    for (int day = 1; day <= days; ++day)
        m_state.day.entries.push_back(std::to_string(day));
}

Period DialogModel::ChosenPeriod() const
{
    if (m_state.radioYear)
        return Period::Year;
    if (m_state.radioMonth)
        return Period::Month;
    if (m_state.radioDay)
        return Period::Day;
    // Reached only when no radio button is set; every period list is then disabled.
    return Period::None;
}

void DialogModel::UpdatePeriodControls()
{
    // "Jahr" enables the year list, "Monat" also the month list, "Tag" all three.
    const Period period = ChosenPeriod();
    m_state.year.enabled = period != Period::None;
    m_state.month.enabled = period == Period::Month || period == Period::Day;
    m_state.day.enabled = period == Period::Day;
}

void DialogModel::UpdateTwilightControls()
{
    for (FieldState* field : {&m_state.morningOffset, &m_state.morningHour, &m_state.morningMinute})
        field->enabled = m_state.morning;
    for (FieldState* field : {&m_state.eveningOffset, &m_state.eveningHour, &m_state.eveningMinute})
        field->enabled = m_state.evening;
}

// ---------------------------------------------------------------------------
// The table

ScheduleInput DialogModel::Inputs() const
{
    // Field texts are read through LeadingInteger, and list selections turn back into a year, a
    // month from 1 to 12 and a day counted from 1.
    ScheduleInput input;
    input.longitude = LeadingInteger(m_state.longitude.text);
    input.latitude = LeadingInteger(m_state.latitude.text);
    input.timeZone = LeadingInteger(m_state.timeZone.text);
    input.morningOffsetMinutes = LeadingInteger(m_state.morningOffset.text);
    input.notBefore = ClockTime{LeadingInteger(m_state.morningHour.text), LeadingInteger(m_state.morningMinute.text)};
    input.eveningOffsetMinutes = LeadingInteger(m_state.eveningOffset.text);
    input.notAfter = ClockTime{LeadingInteger(m_state.eveningHour.text), LeadingInteger(m_state.eveningMinute.text)};
    input.summerTime = m_state.summerTime;
    input.period = ChosenPeriod();
    input.year = m_state.year.selected + startup::kFirstYear;
    input.month = m_state.month.selected + 1;
    input.day = m_state.day.selected + 1;
    return input;
}

void DialogModel::FillTable(Effects& out)
{
    const ScheduleInput input = Inputs();
    // Rebuilding the rows invalidates old row indices, so the selection is cleared together with
    // them.
    m_state.rows = BuildRows(input, theTwilightCalc);
    m_state.selectedRows.clear();

    // Records the inputs and texts this table was built from, so saving and export describe the
    // table shown even after the fields have been edited.
    TableMade& made = m_state.made;
    made.input = input;
    made.longitudeText = m_state.longitude.text;
    made.latitudeText = m_state.latitude.text;
    made.timeZoneText = m_state.timeZone.text;
    made.place.reset();
    // The place is kept only when both lists have a selection.
    if (m_state.country.selected >= 0 && m_state.city.selected >= 0)
        made.place = PlaceChoice{m_state.country.selected, m_state.city.selected};
    out.push_back(Effect{EffectKind::FillTable});
}

void DialogModel::OnRefresh(Effects& out)
{
    FillTable(out);
    out.push_back(Effect{EffectKind::RepaintChart});
    // An open comparison follows the table.
    if (m_state.comparisonOpen)
        out.push_back(Effect{EffectKind::UpdateComparison});
}

std::vector<ScheduleRow> DialogModel::SelectedRows() const
{
    std::vector<ScheduleRow> rows;
    // SelectRows keeps the indices sorted, unique and in range, and every rebuild clears them, so
    // no check is needed here.
    for (const int row : m_state.selectedRows)
        rows.push_back(m_state.rows[std::size_t(row)]);
    return rows;
}

ShownTable DialogModel::TableAsShown() const
{
    const TableMade& made = m_state.made;
    ShownTable table;
    table.rows = m_state.rows;
    table.description =
        DescribeTable(made.input, made.longitudeText, made.latitudeText, made.timeZoneText, made.place);
    // The lists' choices always have their table: choosing starts a refresh.
    const auto text = [](const ListState& list) {
        // A missing or out-of-range selection gives an empty text rather than reading past the
        // list.
        return list.selected >= 0 && std::size_t(list.selected) < list.entries.size()
                   ? list.entries[std::size_t(list.selected)]
                   : std::string();
    };
    table.countryText = text(m_state.country);
    table.placeText = text(m_state.city);
    table.placePosition = m_state.city.selected;
    table.morningColour = m_state.morningColour;
    table.eveningColour = m_state.eveningColour;
    return table;
}


// ---------------------------------------------------------------------------
// Field checks and focus

void DialogModel::CheckField(Control control, Effects& out)
{
    // Controls that are not in the list are not fields and pass without a check or an effect.
    for (const CheckedField& checked : kCheckedFields) {
        if (checked.control != control)
            continue;
        FieldState& field = *MutableField(control);
        // Calls the free function of the same name, which returns the text to show and whether the
        // input was refused.
        const FieldCheck check = ::CheckField(checked.field, field.text);
        // The field is written back once the message has been closed.
        if (check.refused) {
            out.push_back(
                MessageEffect(RangeMessage(RangeOf(checked.field)), kInformationCaption, MessageKind::Information));
            // The message carries the field, so the toolkit can tie it to that control.
            out.back().control = control;
        }
        field.text = check.text;
    }
}

Effects DialogModel::Focus(Control control)
{
    Effects out;
    // Focusing the same control again neither checks a field nor changes m_answeredFocus.
    if (control == m_state.focus)
        return out;
    const Control left = m_state.focus;
    m_state.focus = control;
    // The focus moves first, and then the field left behind is checked; None or a control that is
    // not a field gives no effects.
    CheckField(left, out);
    // If that check showed a message, the control gaining the focus is remembered, so that Click
    // or Choose swallows the action that brought it there.
    m_answeredFocus = ShowsMessage(out) ? control : Control::None;
    return out;
}

Effects DialogModel::PressKey(Key key)
{
    if (key != Key::Tab)
        return {};  // Enter and Escape do nothing anywhere in this window
    // The next enabled tab stop in template order; radio buttons are none.
    const std::span<const TemplateControl> controls = MainDialogTemplate().controls;
    // Radio buttons, labels and group boxes are skipped; any other control counts as a stop when
    // Enabled says so.
    const auto isStop = [this](const TemplateControl& row) {
        switch (row.kind) {
        case ControlKind::RadioButton:
        case ControlKind::StaticText:
        case ControlKind::WrappedText:
        case ControlKind::GroupBox:
            return false;
        default:
            return Enabled(row.id);
        }
    };
    // If the focused control is not in the template, the search starts at the first row.
    std::size_t start = 0;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].id == m_state.focus)
            start = i + 1;
    }
    // Wraps around the template once; e.g. from the last row the search continues at row 0, and if
    // there is no stop nothing happens.
    for (std::size_t n = 0; n < controls.size(); ++n) {
        const TemplateControl& row = controls[(start + n) % controls.size()];
        if (isStop(row)) {
            // Going through Focus checks the field being left, just as a click would.
            Effects out = Focus(row.id);
            out.push_back(MoveFocusTo(row.id));
            return out;
        }
    }
    return {};
}

void DialogModel::SetText(Control control, std::string text)
{
    if (FieldState* field = MutableField(control))
        field->text = std::move(text);
}

Effects DialogModel::Type(Control control, std::string text)
{
    // Typing into a list, a button or a disabled field is ignored.
    if (!Field(control) || !Enabled(control))
        return {};
    // Moving the focus first checks the field being left before the new text lands.
    Effects out = Focus(control);
    SetText(control, std::move(text));
    return out;
}

// ---------------------------------------------------------------------------
// Clicks and choices

Effects DialogModel::Click(Control control)
{
    // A disabled control, or None, ignores the click entirely, focus included.
    if (!Enabled(control))
        return {};
    Effects out;
    if (TakesFocus(control))
        out = Focus(control);
    // A field's message has answered the click that moved the focus, here or
    // in the focus step a toolkit reported just before the click: that click
    // does nothing more.
    if (std::exchange(m_answeredFocus, Control::None) == control && control != Control::None)
        return out;
    // A radio button is passed checked=true and a check box the opposite of its current state, so
    // each click toggles it; every other control gets false.
    Append(out, Pressed(control, IsButton(control) && (IsRadio(control) || !Checked(control))));
    return out;
}

Effects DialogModel::Pressed(Control control, bool checked)
{
    // Choosing one radio button clears the other two, so exactly one stays set.
    if (IsRadio(control) && checked) {
        m_state.radioYear = control == Control::RadioYear;
        m_state.radioMonth = control == Control::RadioMonth;
        m_state.radioDay = control == Control::RadioDay;
    } else if (bool* state = CheckState(control); state && !IsRadio(control)) {
        *state = checked;
    }
    Effects out;
    switch (control) {
    case Control::CheckSummerTime:
    case Control::Refresh:
        OnRefresh(out);
        break;
    case Control::CheckMorning:
    case Control::CheckEvening:
        UpdateTwilightControls();
        out.push_back(Effect{EffectKind::RepaintChart});
        break;
    case Control::CheckGrid:
        out.push_back(Effect{EffectKind::RepaintChart});
        break;
    case Control::RadioYear:
    case Control::RadioMonth:
    case Control::RadioDay:
        UpdatePeriodControls();
        OnRefresh(out);
        break;
    case Control::Ok:
        out.push_back(Effect{EffectKind::CloseDialog});
        break;
    case Control::Save: {
        // The answer arrives in AnswerFileName or AnswerDownload, and either one consumes this
        // question.
        m_question = Question::TableFileName;
        Effect ask{EffectKind::AskFileName};
        const ShownTable table = TableAsShown();
        ask.text = SuggestedOutputName(table.countryText, table.placeText, table.placePosition, ".txt");
        // Kept for AnswerDownload, which offers the file under this name.
        m_suggestedName = ask.text;
        out.push_back(std::move(ask));
        break;
    }
    case Control::Info:
        out.push_back(Effect{EffectKind::OpenAboutBox});
        break;
    default:
        break;
    }
    return out;
}

Effects DialogModel::Choose(Control list, int position)
{
    ListState* state = MutableList(list);
    // Disabled lists and out-of-range positions are ignored without moving the focus.
    if (!state || !state->enabled || position < 0 || std::size_t(position) >= state->entries.size())
        return {};
    Effects out = Focus(list);
    // As in Click, a choice whose focus change raised a field message is dropped.
    if (std::exchange(m_answeredFocus, Control::None) == list)
        return out;
    Append(out, Chosen(list, position));
    return out;
}

Effects DialogModel::Chosen(Control list, int position)
{
    ListState* state = MutableList(list);
    if (!state)
        return {};
    // The position is stored without a range check, so callers must pass one already validated.
    state->selected = position;
    Effects out;
    switch (list) {
    case Control::Country:
        FillCityList();
        break;
    case Control::City:
        ApplySelectedLocation();
        break;
    case Control::Year:
    case Control::Month:
        // A new year or month can change the day count, so the day list is refilled and the 1st is
        // chosen, even when the previous day still exists.
        FillDayList(m_state.year.selected + startup::kFirstYear, m_state.month.selected + 1);
        m_state.day.selected = 0;
        break;
    default:
        break;
    }
    // Every choice, the day included, rebuilds the table.
    OnRefresh(out);
    return out;
}

Effects DialogModel::SelectRows(std::vector<int> rows)
{
    // Normalises the request: sorted, duplicates removed and out-of-range indices dropped; e.g.
    // {3, -1, 3, 0} with 4 rows becomes {0, 3}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](int row) { return row < 0 || std::size_t(row) >= m_state.rows.size(); }),
               rows.end());
    // An unchanged selection needs no repaint.
    if (rows == m_state.selectedRows)
        return {};
    m_state.selectedRows = std::move(rows);
    return {Effect{EffectKind::RepaintChart}};
}

// ---------------------------------------------------------------------------
// The swatches

Effects DialogModel::ClickAt(int x, int y)
{
    // The morning swatch is tested first, so it wins wherever the two rectangles overlap.
    if (m_state.morningSwatch.Contains(x, y))
        return ClickSwatch(Control::CheckMorning);
    if (m_state.eveningSwatch.Contains(x, y))
        return ClickSwatch(Control::CheckEvening);
    return {};
}

Effects DialogModel::ClickSwatch(Control check)
{
    if (check == Control::CheckMorning) {
        m_question = Question::MorningColour;
        return {AskColour(m_state.morningColour)};
    }
    if (check == Control::CheckEvening) {
        m_question = Question::EveningColour;
        return {AskColour(m_state.eveningColour)};
    }
    return {};
}

Effects DialogModel::AnswerColour(const std::optional<COLORREF>& colour)
{
    // The question is consumed whatever the answer, so a late or repeated answer does nothing.
    const Question question = std::exchange(m_question, Question::None);
    if (question != Question::MorningColour && question != Question::EveningColour)
        return {};
    const bool morning = question == Question::MorningColour;
    COLORREF& current = morning ? m_state.morningColour : m_state.eveningColour;
    // Only the low 24 bits, the red, green and blue bytes of a COLORREF, are kept; a cancelled
    // dialog keeps the old colour.
    if (colour)
        current = *colour & 0xFFFFFF;
    // Swatch and chart are repainted whether a colour was chosen or not.
    Effect swatch{EffectKind::RepaintSwatch};
    // The repaint covers only the rectangle of the swatch that was asked about.
    swatch.rect = morning ? m_state.morningSwatch : m_state.eveningSwatch;
    return {swatch, Effect{EffectKind::RepaintChart}};
}

// ---------------------------------------------------------------------------
// Saving and the table's context menu

Effects DialogModel::AnswerFileName(const std::optional<std::string>& path)
{
    // A cancelled dialog or an answer to another question writes nothing, and the question is
    // cleared either way.
    if (std::exchange(m_question, Question::None) != Question::TableFileName || !path)
        return {};
    // Saves the current rows through ExportTableBytes, not through one of the export formats.
    return WriteOutput(*path, ExportTableBytes(m_state.rows), "die Tabelle");
}

Effects DialogModel::AnswerSaveFile(const std::optional<ChosenFile>& file)
{
    if (std::exchange(m_question, Question::None) != Question::ExportFile || !file)
        return {};
    const std::vector<FileTypeText> types = ExportFileTypes();
    // A type number outside the offered list is ignored.
    if (file->type < 0 || std::size_t(file->type) >= types.size())
        return {};
    // The chosen type is the format asked for; the name has that type's ending
    // by now, and the rule of the command line's --output and --format holds.
    const std::string path = PathWithTypeEnding(file->path, types, file->type);
    // Gives no format when the path's ending and the chosen format disagree; an error message is
    // then shown and nothing is written.
    const std::optional<TableFormat> format = TableFormatForOutput(ExportFormatOf(file->type), path);
    if (!format)
        return {MessageEffect(EndingContradictsFormatMessage(path, ExportFormatOf(file->type)), kErrorCaption,
                              MessageKind::Error)};
    const ShownTable table = TableAsShown();
    // m_now stamps the export; the default clock gives the system time rounded down to whole
    // seconds.
    const std::optional<std::string> bytes = TableFormatBytes(*format, table.description, table.rows, m_now());
    if (!bytes)
        return {NotACalendarMessage()};
    return WriteOutput(path, *bytes, "die Tabelle");
}

DownloadAnswer DialogModel::AnswerDownload(int type)
{
    DownloadAnswer answer;
    // Serves the same questions as AnswerFileName and AnswerSaveFile, but hands the file back as a
    // name and its bytes instead of writing it to a path; any other question gives an empty
    // answer.
    switch (std::exchange(m_question, Question::None)) {
    case Question::TableFileName:
        answer.file = FileDownload{m_suggestedName, ExportTableBytes(m_state.rows)};
        break;
    case Question::ExportFile: {
        const std::vector<FileTypeText> types = ExportFileTypes();
        if (type < 0 || std::size_t(type) >= types.size())
            break;
        const ShownTable table = TableAsShown();
        const std::optional<std::string> bytes =
            TableFormatBytes(ExportFormatOf(type), table.description, table.rows, m_now());
        if (!bytes)
            answer.effects.push_back(NotACalendarMessage());
        else
            answer.file = FileDownload{PathWithTypeEnding(m_suggestedName, types, type), *bytes};
        break;
    }
    default:
        break;
    }
    return answer;
}

Effects DialogModel::RunTableCommand(TableCommand command)
{
    switch (command) {
    case TableCommand::Copy:
        // Copying with no rows selected does nothing.
        if (m_state.selectedRows.empty())
            return {};
    {
        Effect copy{EffectKind::CopyText};
        // The clipboard gets the selected rows in ascending row order.
        copy.text = ClipboardText(SelectedRows());
        return {copy};
    }
    case TableCommand::Print:
        return {Effect{EffectKind::PrintSheet}};
    case TableCommand::SavePdf:
        return {Effect{EffectKind::SaveSheetPdf}};
    case TableCommand::Export: {
        m_question = Question::ExportFile;
        const ShownTable table = TableAsShown();
        Effect ask{EffectKind::AskSaveFile};
        ask.request.title = "Exportieren";
        ask.request.types = ExportFileTypes();
        // The suggestion ends with the first offered type's extension.
        ask.request.suggestedName = SuggestedOutputName(table.countryText, table.placeText, table.placePosition,
                                                        ask.request.types.front().extension);
        m_suggestedName = ask.request.suggestedName;
        return {ask};
    }
    case TableCommand::CheckSettings:
#if CREPULO_HAVE_SKY
        // The refusal depends on the latitude of the table's input, and a refusal replaces the
        // settings check entirely.
        if (const std::optional<std::string> refusal = TrueTwilightRefusal(SkyInputOfTable(*this).latitude))
            return {MessageEffect(*refusal, kSettingsCheckCaption, MessageKind::Information)};
        // The findings text is trimmed so that the message does not end in white space.
        return {MessageEffect(Trimmed(FindingsText(CheckSettings(SkyInputOfTable(*this)))), kSettingsCheckCaption,
                              MessageKind::Information)};
#else
        return {MessageEffect(kWithoutTrueTwilight, kInformationCaption, MessageKind::Information)};
#endif
    case TableCommand::Compare:
#if CREPULO_HAVE_SKY
        // Beyond 89.9 degrees there is no true twilight to compare with.
        if (const std::optional<std::string> refusal = TrueTwilightRefusal(SkyInputOfTable(*this).latitude))
            return {MessageEffect(*refusal, kComparisonCaption, MessageKind::Information)};
        // Marks the comparison as open, so each later refresh also sends UpdateComparison until
        // ComparisonClosed is called.
        m_state.comparisonOpen = true;
        return {Effect{EffectKind::ShowComparison}};
#else
        return {MessageEffect(kWithoutTrueTwilight, kInformationCaption, MessageKind::Information)};
#endif
    }
    return {};
}

// The toolkit must call this when the comparison window closes, or every refresh keeps sending
// UpdateComparison.
void DialogModel::ComparisonClosed()
{
    m_state.comparisonOpen = false;
}

// ---------------------------------------------------------------------------
// The about box

Effects AboutBoxModel::Click(Control control) const
{
    // Only OK closes the about box; every other click does nothing.
    return control == Control::Ok ? Effects{Effect{EffectKind::CloseDialog}} : Effects{};
}

Effects AboutBoxModel::PressKey(Key key) const
{
    // Enter presses the default button "OK"; Escape closes as well.
    return key == Key::Tab ? Effects{} : Effects{Effect{EffectKind::CloseDialog}};
}

// Closing through the window frame always closes the box.
Effects AboutBoxModel::CloseBox() const
{
    return {Effect{EffectKind::CloseDialog}};
}
