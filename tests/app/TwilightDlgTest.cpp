// The main dialog as a user meets it: start-up state, layout, what starts a
// refresh, the keyboard rules and the start-up date.

#include "AppTestSupport.h"

#include "app/DialogUnits.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QImage>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QTimer>

#include <chrono>
#include <tuple>

namespace {

// Reads every item text in index order so a whole list can be compared with one QStringList
// literal; an empty list gives an empty result.
QStringList Entries(const QComboBox* combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.append(combo->itemText(i));
    return entries;
}

// What a control shows: a field's text, a list's choice, a button's check
// state; " (disabled)" where it is disabled.
QString StateOf(const QWidget* control)
{
    // Each kind of control gets its own form: a list reads as current text, a slash and its count,
    // so the year list at start-up gives "2009/200"; any other widget, such as a label, leaves the
    // state empty.
    QString state;
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        state = edit->text();
    else if (const auto* combo = qobject_cast<const QComboBox*>(control))
        state = combo->currentText() + '/' + QString::number(combo->count());
    else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        state = button->isChecked() ? "checked" : "unchecked";
    return control->isEnabled() ? state : state + " (disabled)";
}

} // namespace

// ---------------------------------------------------------------------------
// Dialog units

struct UnitCase
{
    // Value in dialog units handed to the conversion.
    int units;
    // Pixels expected after the conversion rounds.
    int pixels;
};

TEST(DialogUnits, RoundHalfAwayFromZeroLikeMulDiv)
{
    // 1.5 pixels across and 1.625 down per unit, each coordinate rounded on its own.
    const UnitCase across[] = {{7, 11}, {319, 479}, {715, 1073}, {4, 6}, {13, 20}, {-1, -2}, {0, 0}};
    // Half-way products show the rounding rule: 7 × 1.5 = 10.5 becomes 11 and -1 × 1.5 = -1.5
    // becomes -2, so a half moves away from zero for both signs, while 4 × 1.5 = 6 stays exact.
    for (const UnitCase& c : across)
        EXPECT_EQ(dlu::ToPixelsX(c.units), c.pixels) << c.units;
    // Down the scale 4 × 1.625 = 6.5 rounds up to 7, 13 × 1.625 = 21.125 rounds down to 21 and 258
    // × 1.625 = 419.25 gives 419.
    const UnitCase down[] = {{7, 11}, {202, 328}, {258, 419}, {4, 7}, {13, 21}, {14, 23}, {-1, -2}, {0, 0}};
    for (const UnitCase& c : down)
        EXPECT_EQ(dlu::ToPixelsY(c.units), c.pixels) << c.units;
}

// ---------------------------------------------------------------------------
// Start-up state

using StartUp = DialogFixture;

TEST_F(StartUp, WindowIsTheFixedSizeTemplate)
{
    EXPECT_EQ(dlg->windowTitle(), "Crepulo");
    // The size equals dlu::ToPixelsX(715) by dlu::ToPixelsY(258) from the unit cases above.
    EXPECT_EQ(dlg->size(), QSize(1073, 419));
    // Equal minimum and maximum sizes leave the user no way to resize the window.
    EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());
    const Qt::WindowFlags flags = dlg->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dlg->windowIcon().isNull());
    // Both a small and a large icon must be present, not just one image that is scaled.
    const QList<QSize> iconSizes = dlg->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));

    // The frame's rectangle is the unit cases 7, 7, 319 and 202 converted: 11, 11, 479 and 328
    // pixels.
    EXPECT_EQ(Child<QGroupBox>(*dlg, "m_chartFrame")->geometry(), QRect(11, 11, 479, 328));
    // ChartFrame() must report the group box's own rectangle, because the trigger tests judge a
    // chart redraw by whether the painted region covers it.
    EXPECT_EQ(dlg->ChartFrame(), QRect(11, 11, 479, 328));
    EXPECT_EQ(Child<QGroupBox>(*dlg, "m_chartFrame")->title(), "Grafische Darstellung");
    EXPECT_EQ(Table(*dlg)->geometry(), QRect(669, 29, 393, 341));
    EXPECT_EQ(Button(*dlg, "m_buttonExit")->geometry(), QRect(984, 385, 75, 23));
    EXPECT_EQ(Edit(*dlg, "m_editTimeZone")->geometry(), QRect(425, 385, 24, 23));
    // The group box leaves its inside to the chart painted beneath it.
    EXPECT_FALSE(Child<QGroupBox>(*dlg, "m_chartFrame")->autoFillBackground());
}

TEST_F(StartUp, AllTemplateControlsInTemplateOrder)
{
    const QStringList expected = {
        "m_comboCountry", "m_comboCity", "m_editLongitude", "m_editLatitude", "m_checkSummerTime",
        "m_editTimeZone", "m_checkGrid", "m_radioYear", "m_radioMonth", "m_radioDay", "m_comboYear",
        "m_comboMonth", "m_comboDay", "m_checkEvening", "m_editEveningOffset", "m_editEveningHour",
        "m_labelEveningColon", "m_buttonRefresh", "m_listTable", "m_buttonExit", "m_chartFrame",
        "m_labelCountry", "m_labelCity", "m_labelLongitude", "m_labelTimeZone", "m_labelLatitude",
        "m_labelTable", "m_labelHours", "m_labelEveningOffset", "m_labelEveningMinutes", "m_labelNotAfter",
        "m_editEveningMinute", "m_labelEveningClock", "m_buttonSave", "m_buttonInfo", "m_checkMorning",
        "m_editMorningOffset", "m_editMorningHour", "m_labelMorningColon", "m_labelMorningMinutes",
        "m_labelMorningOffset", "m_labelNotBefore", "m_editMorningMinute", "m_labelMorningClock",
        // The colour swatches for assistive technology, which the dialog paints.
        "m_swatchMorning", "m_swatchEvening"};
    QStringList actual;
    // QObject::children() keeps the order in which children were added, so this compares creation
    // order; children that are not widgets are skipped.
    for (QObject* child : dlg->children()) {
        if (child->isWidgetType())
            actual.append(child->objectName());
    }
    EXPECT_EQ(actual, expected);

    const std::pair<const char*, const char*> texts[] = {
        {"m_labelCountry", "Land"},          {"m_labelCity", "PLZ / Stadt"},
        {"m_labelLongitude", "Länge:"},      {"m_labelTimeZone", "Zeitzone [WEZ]:"},
        {"m_labelLatitude", "Breite:"},      {"m_labelTable", "Tabellarische Darstellung"},
        {"m_labelHours", "Stunden"},         {"m_labelNotAfter", "Nicht nach:"},
        {"m_labelNotBefore", "Nicht vor:"},  {"m_labelEveningClock", "Uhr"},
        {"m_buttonRefresh", "Aktualisieren"}, {"m_buttonSave", "Tabelle speichern"},
        {"m_buttonInfo", "Info..."},         {"m_buttonExit", "Beenden"},
        {"m_checkMorning", "Morgen Dämmerung"}, {"m_checkEvening", "Abend Dämmerung"},
    };
    // Each entry is checked for its text and also for enough width to show that text without
    // clipping.
    for (const auto& [name, text] : texts) {
        const QWidget* control = Child(*dlg, name);
        const auto* label = qobject_cast<const QLabel*>(control);
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        EXPECT_EQ(label ? label->text() : button->text(), QString::fromUtf8(text));
        // The whole text is visible (a push button's size hint asks for more
        // than its text: a minimum width).
        const int needed = button && qobject_cast<const QPushButton*>(button)
                               ? control->fontMetrics().horizontalAdvance(button->text())
                               : control->sizeHint().width();
        EXPECT_GE(control->width(), needed) << name;
    }
}

TEST_F(StartUp, FieldsListsAndSwitches)
{
    // Month and day lists read as disabled because the year mode is on; the day list holds 30
    // entries, the days of the selected June.
    const std::pair<const char*, const char*> states[] = {
        {"m_editLongitude", "6.000"},     {"m_editLatitude", "51.000"},   {"m_editTimeZone", "1"},
        {"m_editMorningOffset", "0"},     {"m_editMorningHour", "00"},    {"m_editMorningMinute", "00"},
        {"m_editEveningOffset", "0"},     {"m_editEveningHour", "23"},    {"m_editEveningMinute", "59"},
        {"m_comboCountry", "Deutschland/22"}, {"m_comboCity", "PLZ=46/100"}, {"m_comboYear", "2009/200"},
        {"m_comboMonth", "Jun/12 (disabled)"}, {"m_comboDay", "21/30 (disabled)"},
        {"m_radioYear", "checked"},       {"m_radioMonth", "unchecked"},  {"m_radioDay", "unchecked"},
        {"m_checkSummerTime", "checked"}, {"m_checkMorning", "checked"},  {"m_checkEvening", "checked"},
        {"m_checkGrid", "unchecked"},
    };
    for (const auto& [name, state] : states)
        EXPECT_EQ(StateOf(Child(*dlg, name)), QString::fromUtf8(state)) << name;

    const QStringList years = Entries(Combo(*dlg, "m_comboYear"));
    // 1900 to 2099 inclusive is 200 years.
    ASSERT_EQ(years.size(), 200);
    EXPECT_EQ(years.first(), "1900");
    EXPECT_EQ(years.last(), "2099");
    EXPECT_EQ(Entries(Combo(*dlg, "m_comboMonth")), QStringList({"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep",
                                                       "Okt", "Nov", "Dez"}));
    EXPECT_EQ(Combo(*dlg, "m_comboDay")->count(), 30);

    const QStringList countries = Entries(Combo(*dlg, "m_comboCountry"));
    ASSERT_EQ(countries.size(), 22);
    EXPECT_EQ(countries.first(), "Deutschland");
    // Index 15 is the country the memory test later chooses with 15 key presses.
    EXPECT_EQ(countries[15], "Österreich");
    EXPECT_EQ(countries.last(), "Süd-Osteuropa");
    EXPECT_EQ(Combo(*dlg, "m_comboCountry")->currentIndex(), 0);
    const QStringList places = Entries(Combo(*dlg, "m_comboCity"));
    ASSERT_EQ(places.size(), 100);
    EXPECT_EQ(places.first(), "PLZ=00");
    EXPECT_EQ(places.last(), "PLZ=99");

    // 0x00FF0000 later paints as pure blue at the morning swatch's centre, so this colour value
    // holds blue in its third byte, the reverse of qRgb's order; the green evening value reads the
    // same either way.
    EXPECT_EQ(dlg->ReadChartData().morningColour, 0x00FF0000u);
    EXPECT_EQ(dlg->ReadChartData().eveningColour, 0x0000FF00u);
    // The swatches, 17 x 17 pixels from (645, 216) and (645, 130), framed in
    // the inverted colour.
    QImage painted(dlg->size(), QImage::Format_RGB32);
    painted.fill(Qt::white);
    // DrawWindowBackground makes the pixels around the swatches take the palette's window colour,
    // so the outside checks below compare against that colour and not the white fill.
    dlg->render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // A 17-pixel swatch from 645 ends at 661, so (645, 216) and (661, 232) are opposite frame
    // corners, framed in yellow, the inverse of blue.
    for (const auto& [corner, frame] : {std::pair{QPoint(645, 216), qRgb(255, 255, 0)}, {QPoint(661, 232), qRgb(255, 255, 0)},
                                        {QPoint(645, 130), qRgb(255, 0, 255)}, {QPoint(661, 146), qRgb(255, 0, 255)}})
        EXPECT_EQ(painted.pixel(corner), frame) << corner.x() << ',' << corner.y();
    // The centre lies 8 pixels in from the corner: 645 + 8 = 653 and 216 + 8 = 224.
    EXPECT_EQ(painted.pixel(653, 224), qRgb(0, 0, 255));
    EXPECT_EQ(painted.pixel(653, 138), qRgb(0, 255, 0));
    // One pixel past each edge, at 662, 233, 644 and 129, must already be window background, so
    // the swatch is no larger than 17 pixels.
    for (const QPoint outside : {QPoint(662, 224), QPoint(653, 233), QPoint(644, 138), QPoint(653, 129)})
        EXPECT_EQ(painted.pixel(outside), dlg->palette().color(QPalette::Window).rgb()) << outside.x() << ',' << outside.y();
}

// Choosing England, Estland and Finnland filled zone 2, 1 and 1 for their
// first places: Aberdeen, Tallinn and Helsinki have 0, 2 and 2.
TEST_F(StartUp, ChosenPlacesFillTheirCountrysZone)
{
    QComboBox* country = Combo(*dlg, "m_comboCountry");
    const std::tuple<int, const char*, const char*> picks[] = {
        {3, "Aberdeen", "0"}, {4, "Tallinn", "2"}, {5, "Helsinki", "2"}};
    // Key presses, unlike setCurrentIndex, reach the dialog as the user's own choice.
    country->setFocus();
    for (const auto& [index, place, zone] : picks) {
        // The loop carries on from the previous pick, so the picks must rise in index; each Down
        // step changes the country once.
        while (country->currentIndex() < index)
            QTest::keyClick(country, Qt::Key_Down);
        EXPECT_EQ(Combo(*dlg, "m_comboCity")->currentText(), place);
        // The zone field follows the first place chosen in the new country.
        EXPECT_EQ(Edit(*dlg, "m_editTimeZone")->text(), zone) << place;
    }
}

TEST_F(StartUp, TableHoldsTheYearForPlz46)
{
    const QTreeWidget* table = Table(*dlg);
    // Three columns: the date, then the morning and evening times.
    ASSERT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->headerItem()->text(0), "Datum (Jahr-Monat-Tag)");
    EXPECT_EQ(table->headerItem()->text(1), "Mor Dä");
    EXPECT_EQ(table->headerItem()->text(2), "Abd Dä");
    EXPECT_EQ(table->columnWidth(0), 100);
    EXPECT_EQ(table->columnWidth(1), 120);
    EXPECT_EQ(table->columnWidth(2), 120);
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(table->rootIsDecorated());

    // 2009 is no leap year, so the year mode fills 365 rows.
    ASSERT_EQ(RowCount(), 365);
    EXPECT_EQ(Cell(0, 0), "2009-01-01");
    EXPECT_EQ(Cell(364, 0), "2009-12-31");
    // 21 June, day 172 of the year, at 51 N 6 E in summer time.
    EXPECT_EQ(Cell(171, 0), "2009-06-21");
    EXPECT_EQ(Cell(171, 1), "04:34");
    EXPECT_EQ(Cell(171, 2), "22:40");
}

TEST_F(StartUp, FocusStartsOnTheCountryList)
{
    // Focus is only decided once the window is shown and active.
    ShowActive();
    EXPECT_EQ(QApplication::focusWidget(), Combo(*dlg, "m_comboCountry"));
}

TEST_F(StartUp, EveryInputHasAnAccessibleName)
{
    // Inputs without a label of their own, such as the hour and minute fields, carry names that
    // join the nearby label with what the field holds.
    const std::pair<QWidget*, const char*> named[] = {
        {Combo(*dlg, "m_comboCountry"), "Land"},
        {Combo(*dlg, "m_comboCity"), "PLZ / Stadt"},
        {Combo(*dlg, "m_comboYear"), "Jahr"},
        {Edit(*dlg, "m_editLongitude"), "Länge:"},
        {Edit(*dlg, "m_editLatitude"), "Breite:"},
        {Edit(*dlg, "m_editTimeZone"), "Zeitzone [WEZ]:"},
        {Edit(*dlg, "m_editMorningHour"), "Nicht vor: Stunde"},
        {Edit(*dlg, "m_editMorningMinute"), "Nicht vor: Minute"},
        {Edit(*dlg, "m_editEveningHour"), "Nicht nach: Stunde"},
        {Edit(*dlg, "m_editEveningMinute"), "Nicht nach: Minute"},
        {Table(*dlg), "Tabellarische Darstellung"},
    };
    for (const auto& [widget, name] : named)
        EXPECT_EQ(widget->accessibleName(), QString::fromUtf8(name)) << widget->objectName().toStdString();

    // Fields read their name through the accessibility interface; lists and
    // fields with a label in the window are also labelled by it.
    QAccessibleInterface* longitude = QAccessible::queryAccessibleInterface(Edit(*dlg, "m_editLongitude"));
    // A null interface would mean no accessibility support for the field, and the calls below
    // would have nothing to ask.
    ASSERT_NE(longitude, nullptr);
    EXPECT_EQ(longitude->text(QAccessible::Name), "Länge:");
    for (const auto& [input, labelName] : {std::pair{Combo(*dlg, "m_comboCountry"), "m_labelCountry"},
                                           std::pair{Combo(*dlg, "m_comboCity"), "m_labelCity"}}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(input);
        ASSERT_NE(accessible, nullptr);
        bool labelled = false;
        // relations() returns pairs of the related interface and the relation; any one whose
        // object is the named label counts.
        for (const auto& [other, relation] : accessible->relations(QAccessible::Label))
            labelled = labelled || other->object() == Child<QLabel>(*dlg, labelName);
        EXPECT_TRUE(labelled) << labelName;
    }

    // No input, list or button goes without a name.
    for (QWidget* widget : dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A label or group box gives its text to others and needs no name of its own.
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QGroupBox*>(widget))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << widget->objectName().toStdString();
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << widget->objectName().toStdString();
    }
}

TEST_F(StartUp, TabVisitsTheTemplateTabStopsInOrder)
{
    // Focus starts on the country list, so the first Tab goes to the city list and the 21st wraps
    // back to the country list.
    ShowActive();
    // The radio buttons are no tab stops; month and day lists are disabled.
    const QStringList expected = {
        "m_comboCity", "m_editLongitude", "m_editLatitude", "m_checkSummerTime", "m_editTimeZone", "m_checkGrid",
        "m_comboYear", "m_checkEvening", "m_editEveningOffset", "m_editEveningHour", "m_buttonRefresh",
        "m_listTable", "m_buttonExit", "m_editEveningMinute", "m_buttonSave", "m_buttonInfo", "m_checkMorning",
        "m_editMorningOffset", "m_editMorningHour", "m_editMorningMinute", "m_comboCountry"};
    // The order is creation order with labels, radio buttons, the chart frame, the swatches and
    // the disabled lists left out.
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        // Each press goes to whichever widget holds focus now, so a focus jump to a wrong widget
        // shows up in every later entry.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(visited, expected);
    // Tabbing through fields with their start-up values must raise no message.
    EXPECT_TRUE(prompts.messages.empty());
}

// ---------------------------------------------------------------------------
// Start-up date: the current date in UTC, through an injected clock

struct ClockCase
{
    const char* name;
    UtcDate today;
    const char* year;  // selected year
    const char* month; // selected month
    const char* day;   // selected day
    // Entries expected in the day list, the length of the selected month.
    int daysInList;
    // Table rows for the selected year, 365 or 366.
    int rows;
};

// Lets Google Test print a case by its name instead of its raw bytes.
void PrintTo(const ClockCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartDate : public DialogFixture, public ::testing::WithParamInterface<ClockCase>
{
protected:
    // The dialog starts with a clock fixed at the case's date, so what it selects does not depend
    // on the day the test runs.
    void SetUp() override { Start(FixedDate(GetParam().today.year, GetParam().today.month, GetParam().today.day)); }
};

TEST_P(StartDate, SelectsTheDateAndFillsItsYear)
{
    const ClockCase& c = GetParam();
    EXPECT_EQ(Combo(*dlg, "m_comboYear")->currentText(), c.year);
    EXPECT_EQ(Combo(*dlg, "m_comboMonth")->currentText(), c.month);
    EXPECT_EQ(Combo(*dlg, "m_comboDay")->count(), c.daysInList);
    EXPECT_EQ(Combo(*dlg, "m_comboDay")->currentText(), c.day);
    ASSERT_EQ(RowCount(), c.rows);
    EXPECT_EQ(Cell(0, 0), QString(c.year) + "-01-01");
    EXPECT_EQ(Cell(c.rows - 1, 0), QString(c.year) + "-12-31");
}

const ClockCase kClockCases[] = {
    // Shortly after midnight on 1 January in Germany it is still 31 December in UTC.
    {"NewYearsEveInUtc", {2009, 12, 31}, "2009", "Dez", "31", 31, 365},
    {"LeapDay", {2012, 2, 29}, "2012", "Feb", "29", 29, 366},
    {"FirstYearNoLeapDay", {1900, 2, 28}, "1900", "Feb", "28", 28, 365},
    {"CenturyLeapYear", {2000, 3, 1}, "2000", "Mrz", "1", 31, 366},
    {"LastYear", {2099, 12, 31}, "2099", "Dez", "31", 31, 365},
    // Outside the list: its nearest end, with the month and day of the clock.
    {"BeforeTheList", {1899, 5, 10}, "1900", "Mai", "10", 31, 365},
    {"AfterTheList", {2100, 7, 4}, "2099", "Jul", "4", 31, 365},
    {"LeapDayAfterTheList", {2104, 2, 29}, "2099", "Feb", "28", 28, 365},
};

// Names each instance after its case, such as App/StartDate.LeapDay.
INSTANTIATE_TEST_SUITE_P(App, StartDate, ::testing::ValuesIn(kClockCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UtcDate, IsTheCalendarDateInUtc)
{
    using namespace std::chrono;
    // 00:30 on 1 January 2010 in Berlin (UTC+1) is 23:30 on 31 December in UTC.
    const sys_time<minutes> berlinNewYear = sys_days{2010y / January / 1} - 1h + 30min;
    const UtcDate eve = UtcDateOf(berlinNewYear);
    EXPECT_EQ(eve.year, 2009);
    EXPECT_EQ(eve.month, 12);
    EXPECT_EQ(eve.day, 31);
    const UtcDate newYear = UtcDateOf(sys_days{2010y / January / 1});
    EXPECT_EQ(newYear.year, 2010);
    EXPECT_EQ(newYear.day, 1);
    // Before 1970 the date must still round down, not toward the epoch.
    const UtcDate before = UtcDateOf(sys_days{1970y / January / 1} - 1s);
    EXPECT_EQ(before.year, 1969);
    EXPECT_EQ(before.month, 12);
    EXPECT_EQ(before.day, 31);
}

TEST(UtcDate, DialogStartsOnTodayInUtcByDefault)
{
    FakePrompts prompts;
    // Today is read before the dialog is built and compared after; the year list only covers 1900
    // to 2099, hence the skip outside it.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    CTwilightDlg dlg(prompts);
    if (today.year() < 1900 || today.year() > 2099)
        GTEST_SKIP() << "today lies outside the year list";
    EXPECT_EQ(Combo(dlg, "m_comboYear")->currentText(), QString::number(today.year()));
    // Month entries start at index 0 for January, so the index is the month minus one.
    EXPECT_EQ(Combo(dlg, "m_comboMonth")->currentIndex(), today.month() - 1);
    EXPECT_EQ(Combo(dlg, "m_comboDay")->currentText(), QString::number(today.day()));
    EXPECT_EQ(Table(dlg)->topLevelItemCount(), QDate::isLeapYear(today.year()) ? 366 : 365);
}

// ---------------------------------------------------------------------------
// What starts a refresh and what only redraws the chart

struct TriggerCase
{
    const char* name;
    // Brings the dialog into a state before the act; refreshes and paints it causes are discarded.
    std::function<void(CTwilightDlg&)> prepare;  // not counted
    std::function<void(CTwilightDlg&)> act;
    // Whether the act must cause exactly one refresh or none.
    bool refreshes;
    // Whether the chart's frame must be repainted in full after the act.
    bool redrawsChart;
    // Checks on the dialog after the act; may be empty.
    std::function<void(CTwilightDlg&)> verify;
};

void PrintTo(const TriggerCase& c, std::ostream* os)
{
    *os << c.name;
}

class Triggers : public DialogFixture, public ::testing::WithParamInterface<TriggerCase>
{
};

TEST_P(Triggers, RefreshOrRedrawOnly)
{
    const TriggerCase& c = GetParam();
    ShowActive();
    // Paints before the window is exposed would not reflect the act.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    if (c.prepare)
        c.prepare(*dlg);
    // The short wait lets paints and work from the show and from prepare finish before counting
    // begins.
    QTest::qWait(20);
    // The returned count is dropped so that only the act's refreshes count below.
    TakeRefreshCount();
    // The recorder is created after that settling time so that it holds only paints caused by the
    // act.
    PaintLog recorder(dlg.get());

    c.act(*dlg);

    EXPECT_EQ(TakeRefreshCount(), c.refreshes ? 1 : 0);
    const QRect frame = dlg->ChartFrame();
    if (c.redrawsChart) {
        // A redraw is awaited until the painted region covers the whole chart frame, for at most a
        // second.
        EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.painted.contains(frame); }, 1000));
    } else {
        // Absence of a paint cannot be waited for, so the check runs after a fixed 50 ms.
        QTest::qWait(50);
        EXPECT_FALSE(recorder.painted.intersects(frame));
    }
    if (c.verify)
        c.verify(*dlg);
}

QString FirstDate(const CTwilightDlg& d)
{
    return Table(d)->topLevelItem(0)->text(0);
}

int Rows(const CTwilightDlg& d)
{
    return Table(d)->topLevelItemCount();
}

void Click(QWidget* button)
{
    // Clicks 6 pixels from the left edge at half height instead of at the centre that QTest uses
    // by default.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

const TriggerCase kTriggerCases[] = {
    {"CountryList", nullptr, [](CTwilightDlg& d) { QTest::keyClick(Combo(d, "m_comboCountry"), Qt::Key_Down); }, true, true,
     [](CTwilightDlg& d) {
         // Down from the first country, Deutschland, selects the next one; its city list is
         // refilled and the fields follow its first place.
         EXPECT_EQ(Combo(d, "m_comboCountry")->currentText(), "Belgien");
         EXPECT_EQ(Combo(d, "m_comboCity")->count(), 7);
         EXPECT_EQ(Combo(d, "m_comboCity")->currentText(), "Antwerpen");
         EXPECT_EQ(Edit(d, "m_editLongitude")->text(), "4.000");
         EXPECT_EQ(Edit(d, "m_editLatitude")->text(), "51.000");
         EXPECT_EQ(Edit(d, "m_editTimeZone")->text(), "1");
     }},
    {"CityList", nullptr, [](CTwilightDlg& d) { QTest::keyClick(Combo(d, "m_comboCity"), Qt::Key_Up); }, true, true,
     [](CTwilightDlg& d) {
         // Up from PLZ=46 moves one place back and the longitude field changes from 6.000 to
         // 7.000.
         EXPECT_EQ(Combo(d, "m_comboCity")->currentText(), "PLZ=45");
         EXPECT_EQ(Edit(d, "m_editLongitude")->text(), "7.000");
     }},
    {"YearList", nullptr, [](CTwilightDlg& d) { QTest::keyClick(Combo(d, "m_comboYear"), Qt::Key_Down); }, true, true,
     [](CTwilightDlg& d) {
         // 2010 has 365 days; the selected day goes back to the 1st.
         EXPECT_EQ(Rows(d), 365);
         EXPECT_EQ(FirstDate(d), "2010-01-01");
         EXPECT_EQ(Combo(d, "m_comboDay")->currentText(), "1");
     }},
    {"MonthList", [](CTwilightDlg& d) { Click(Radio(d, "m_radioMonth")); },
     [](CTwilightDlg& d) { QTest::keyClick(Combo(d, "m_comboMonth"), Qt::Key_Up); }, true, true,
     [](CTwilightDlg& d) {
         // Up from June selects May, whose 31 days fill both the table and the day list.
         EXPECT_EQ(Rows(d), 31);
         EXPECT_EQ(FirstDate(d), "2009-05-01");
         EXPECT_EQ(Combo(d, "m_comboDay")->count(), 31);
         EXPECT_EQ(Combo(d, "m_comboDay")->currentText(), "1");
     }},
    {"DayList", [](CTwilightDlg& d) { Click(Radio(d, "m_radioDay")); },
     [](CTwilightDlg& d) { QTest::keyClick(Combo(d, "m_comboDay"), Qt::Key_Down); }, true, true,
     [](CTwilightDlg& d) {
         // Down from the 21st selects the 22nd, the only row in day mode.
         EXPECT_EQ(Rows(d), 1);
         EXPECT_EQ(FirstDate(d), "2009-06-22");
     }},
    {"MonthRadio", nullptr, [](CTwilightDlg& d) { Click(Radio(d, "m_radioMonth")); }, true, true,
     [](CTwilightDlg& d) {
         // June has 30 days; in month mode only the day list stays disabled.
         EXPECT_EQ(Rows(d), 30);
         EXPECT_TRUE(Combo(d, "m_comboYear")->isEnabled());
         EXPECT_TRUE(Combo(d, "m_comboMonth")->isEnabled());
         EXPECT_FALSE(Combo(d, "m_comboDay")->isEnabled());
     }},
    {"DayRadio", nullptr, [](CTwilightDlg& d) { Click(Radio(d, "m_radioDay")); }, true, true,
     [](CTwilightDlg& d) {
         ASSERT_EQ(Rows(d), 1);
         EXPECT_EQ(FirstDate(d), "2009-06-21");
         EXPECT_TRUE(Combo(d, "m_comboYear")->isEnabled());
         EXPECT_TRUE(Combo(d, "m_comboMonth")->isEnabled());
         EXPECT_TRUE(Combo(d, "m_comboDay")->isEnabled());
     }},
    {"YearRadio", [](CTwilightDlg& d) { Click(Radio(d, "m_radioDay")); }, [](CTwilightDlg& d) { Click(Radio(d, "m_radioYear")); }, true,
     true,
     [](CTwilightDlg& d) {
         // The case starts in day mode so that the year radio is a real change back to 365 rows.
         EXPECT_EQ(Rows(d), 365);
         EXPECT_TRUE(Combo(d, "m_comboYear")->isEnabled());
         EXPECT_FALSE(Combo(d, "m_comboMonth")->isEnabled());
         EXPECT_FALSE(Combo(d, "m_comboDay")->isEnabled());
     }},
    {"SummerTimeBox", nullptr, [](CTwilightDlg& d) { Click(Check(d, "m_checkSummerTime")); }, true, true,
     [](CTwilightDlg& d) {
         // Without the summer hour 21 June reads one hour earlier.
         EXPECT_EQ(Table(d)->topLevelItem(171)->text(1), "03:34");
         EXPECT_EQ(Table(d)->topLevelItem(171)->text(2), "21:40");
     }},
    {"RefreshButton", nullptr, [](CTwilightDlg& d) { QTest::mouseClick(Button(d, "m_buttonRefresh"), Qt::LeftButton); }, true,
     true, [](CTwilightDlg& d) { EXPECT_EQ(Rows(d), 365); }},
    {"MorningBox", nullptr, [](CTwilightDlg& d) { Click(Check(d, "m_checkMorning")); }, false, true,
     [](CTwilightDlg& d) {
         // The morning box was checked at start-up, so the click turns it off and disables only
         // the morning fields.
         EXPECT_FALSE(Edit(d, "m_editMorningOffset")->isEnabled());
         EXPECT_FALSE(Edit(d, "m_editMorningHour")->isEnabled());
         EXPECT_FALSE(Edit(d, "m_editMorningMinute")->isEnabled());
         EXPECT_TRUE(Edit(d, "m_editEveningOffset")->isEnabled());
     }},
    {"EveningBox", nullptr, [](CTwilightDlg& d) { Click(Check(d, "m_checkEvening")); }, false, true,
     [](CTwilightDlg& d) {
         EXPECT_FALSE(Edit(d, "m_editEveningOffset")->isEnabled());
         EXPECT_FALSE(Edit(d, "m_editEveningHour")->isEnabled());
         EXPECT_FALSE(Edit(d, "m_editEveningMinute")->isEnabled());
         EXPECT_TRUE(Edit(d, "m_editMorningOffset")->isEnabled());
     }},
    {"GridBox", nullptr, [](CTwilightDlg& d) { Click(Check(d, "m_checkGrid")); }, false, true,
     [](CTwilightDlg& d) { EXPECT_TRUE(Check(d, "m_checkGrid")->isChecked()); }},
    {"TableSelection", nullptr,
     [](CTwilightDlg& d) {
         // Row index 3 is clicked through the viewport at the centre of its rectangle, as a user
         // would pick it.
         QTreeWidget* table = Table(d);
         const QRect row = table->visualItemRect(table->topLevelItem(3));
         QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
     },
     false, true,
     [](CTwilightDlg& d) {
         // Selecting a row redraws the chart but the table is not rebuilt.
         EXPECT_TRUE(Table(d)->topLevelItem(3)->isSelected());
         EXPECT_EQ(Rows(d), 365);
     }},
    // A selection set by the program is no choice of the user.
    {"ListChangedByProgram", nullptr, [](CTwilightDlg& d) { Combo(d, "m_comboYear")->setCurrentIndex(0); }, false, false,
     [](CTwilightDlg& d) { EXPECT_EQ(FirstDate(d), "2009-01-01"); }},
};

INSTANTIATE_TEST_SUITE_P(App, Triggers, ::testing::ValuesIn(kTriggerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Enter and Escape

class Keys : public DialogFixture, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(Keys, EnterAndEscapeDoNothing)
{
    ShowActive();
    auto* target = Child<QWidget>(*dlg, GetParam());
    ASSERT_NE(target, nullptr);
    target->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == target; }));
    // 200 is too large for each field, so a field check run by Enter would have something to
    // report.
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->setText(QStringLiteral("200"));  // out of range for every field

    // Any box that opened would be recorded and closed again.
    QStringList opened;
    QTimer watcher;
    // Every 10 ms any modal window is recorded and closed, so a box opened by a key cannot block
    // the test.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened.append(modal->windowTitle());
            modal->close();
        }
    });
    watcher.start(10);
    TakeRefreshCount();

    // All three keys go to the widget that has focus at the moment they are pressed.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(QApplication::focusWidget(), key);
    QTest::qWait(50);

    EXPECT_TRUE(dlg->isVisible());
    // A result of 0 means the dialog was neither accepted nor rejected by Escape or Enter.
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_EQ(QApplication::focusWidget(), target);
    EXPECT_EQ(TakeRefreshCount(), 0);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
    // Enter is no field check.
    EXPECT_TRUE(prompts.messages.empty());
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        // The bad text stays as typed; nothing corrected or cleared it.
        EXPECT_EQ(edit->text(), "200");
    }
}

INSTANTIATE_TEST_SUITE_P(App, Keys,
                         ::testing::Values("m_comboCountry", "m_editLongitude", "m_editEveningMinute", "m_checkGrid",
                                           "m_buttonRefresh", "m_buttonSave", "m_buttonInfo", "m_buttonExit",
                                           "m_listTable"));

using Closing = DialogFixture;

TEST_F(Closing, BeendenAndTheCloseBoxEndTheDialog)
{
    ShowActive();
    QTest::mouseClick(Button(*dlg, "m_buttonExit"), Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    // Beenden closes the dialog as accepted.
    EXPECT_EQ(dlg->result(), QDialog::Accepted);

    // Start builds a new dialog so the close box can be tried on a fresh one.
    Start(FixedDate(2009, 6, 21));
    ShowActive();
    // close() returns true when the dialog agreed to close.
    EXPECT_TRUE(dlg->close());
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(Closing, ABadFieldIsNotCheckedWhileTheDialogCloses)
{
    ShowActive();
    Edit(*dlg, "m_editLongitude")->setFocus();
    // The longitude field must hold focus, so that closing would take focus from a field with bad
    // text.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit(*dlg, "m_editLongitude")->hasFocus(); }));
    Edit(*dlg, "m_editLongitude")->setText(QStringLiteral("200"));
    dlg->close();
    // The dialog is destroyed as well, since focus may also leave the field during teardown.
    dlg.reset();
    EXPECT_TRUE(prompts.messages.empty());
}

// ---------------------------------------------------------------------------
// Nothing is remembered from one dialog to the next

namespace {

QStringList Snapshot(const CTwilightDlg& d)
{
    QStringList state;
    // Records each direct child as name=state in child order, so a changed control or a changed
    // order both make snapshots differ.
    for (const QWidget* control : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        state << control->objectName() + '=' + StateOf(control);
    const int rows = Table(d)->topLevelItemCount();
    // The middle row is 365 / 2 = 182 in year mode and row 0 in day mode, and its morning time
    // also reflects place and summer time.
    state << QString::number(rows) << Table(d)->topLevelItem(rows / 2)->text(1);
    const ChartData chart = d.ReadChartData();
    state << QString::number(chart.morningColour) << QString::number(chart.eveningColour);
    return state;
}

} // namespace

using Memory = DialogFixture;

TEST_F(Memory, ASecondDialogStartsAfresh)
{
    const QStringList fresh = Snapshot(*dlg);
    ShowActive();
    // Index 15 is Österreich, found at that index in the start-up test.
    ChooseWithKeys(Combo(*dlg, "m_comboCountry"), 15);
    ChooseWithKeys(Combo(*dlg, "m_comboCity"), 3);
    ClickButton(Radio(*dlg, "m_radioDay"));
    ClickButton(Check(*dlg, "m_checkGrid"));
    ClickButton(Check(*dlg, "m_checkMorning"));
    ClickButton(Check(*dlg, "m_checkSummerTime"));
    Edit(*dlg, "m_editEveningOffset")->setText(QStringLiteral("-30"));
    // The faked colour dialog answers with this colour when the click below asks for one.
    prompts.colourAnswer = QColor(0x56, 0x34, 0x12);
    // (650, 220) lies inside the morning swatch, which spans 645 to 661 across and 216 to 232
    // down.
    QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, QPoint(650, 220));
    QTest::mouseClick(Button(*dlg, "m_buttonRefresh"), Qt::LeftButton);
    // The snapshot must really have changed, or equality with a new dialog below would prove
    // nothing.
    ASSERT_NE(Snapshot(*dlg), fresh);

    // A new dialog built with the same fixed date must match the first one as it was before any
    // change.
    Start(FixedDate(2009, 6, 21));
    EXPECT_EQ(Snapshot(*dlg), fresh);
}
