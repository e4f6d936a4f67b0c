// The nine field checks, run for real: type into a field, leave it with Tab,
// and read what the field holds and which message appeared.

#include "AppTestSupport.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// One message per range of allowed values; both offsets share the -60..60 text.
const char kLongitudeMessage[] = "Es dürfen nur Werte zwischen \"-180\" und \"180\" eingegeben werden.";
const char kLatitudeMessage[] = "Es dürfen nur Werte zwischen \"-90\" und \"90\" eingegeben werden.";
const char kTimeZoneMessage[] = "Es dürfen nur Werte zwischen \"-12\" und \"12\" eingegeben werden.";
const char kOffsetMessage[] = "Es dürfen nur Werte zwischen \"-60\" und \"60\" eingegeben werden.";
const char kHourMessage[] = "Es dürfen nur Werte zwischen \"0\" und \"23\" eingegeben werden.";
const char kMinuteMessage[] = "Es dürfen nur Werte zwischen \"0\" und \"59\" eingegeben werden.";

struct FieldCase
{
    const char* name;
    // The fields are read through the `PrintTo` below and by the test, which looks the edit up by
    // object name.
    const char* field;     // object name of the edit
    const char* typed;     // nullptr: leave the text as it is
    const char* expected;  // the text after the check
    const char* message;   // nullptr: no message
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class FieldChecks : public DialogFixture, public ::testing::WithParamInterface<FieldCase>
{
};

} // namespace

// Typing replaces the whole text, by deleting a full selection first. Tab then moves the focus on,
// which is what runs the check.
TEST_P(FieldChecks, LeavingTheFieldChecksAndNormalises)
{
    const FieldCase& c = GetParam();
    ShowActive();
    auto* edit = Child<QLineEdit>(*dlg, c.field);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Waits until the edit really holds the focus, so that the Tab press leaves this field.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    const QString before = edit->text();
    if (c.typed) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
    }
    QString textWhileShowing;
    // Captures the field while the fake message is showing, to check when the field is written
    // back.
    prompts.onMessage = [&] { textWhileShowing = edit->text(); };
    const std::vector<ScheduleRow> rows = dlg->TableRows();
    // Resets the refresh count, so that the later check counts only what the Tab caused.
    TakeRefreshCount();

    QTest::keyClick(edit, Qt::Key_Tab);

    // The focus has moved on: a rejected value does not keep the user in the field.
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.expected));
    if (c.message) {
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompts.messages[0].caption, "Information...");
        EXPECT_EQ(prompts.messages[0].kind, MessageKind::Information);
        // The field is written back only after the message has been closed.
        EXPECT_EQ(textWhileShowing, c.typed ? QString::fromUtf8(c.typed) : before);
    } else {
        EXPECT_TRUE(prompts.messages.empty());
    }
    // A check never refreshes the table.
    EXPECT_EQ(TakeRefreshCount(), 0);
    // The table also keeps its number of rows.
    EXPECT_EQ(dlg->TableRows().size(), rows.size());
}

// Worked cases. 200 lies outside -180..180, so it becomes 0.000 and a message appears. "12abc"
// keeps its leading 12 with no message, and 12.3456 rounds to 12.346. "51,5" stops at the comma
// and gives 51.000. A time zone of 2.5 keeps only 2, and "007" becomes 7. Text with no number
// becomes zero without any message.
const FieldCase kFieldCases[] = {
    {"LongitudeTooLarge", "m_editLongitude", "200", "0.000", kLongitudeMessage},
    {"LongitudeUpperBound", "m_editLongitude", "180", "180.000", nullptr},
    {"LongitudeBelowLowerBound", "m_editLongitude", "-180.5", "0.000", kLongitudeMessage},
    {"LongitudeTrailingText", "m_editLongitude", "12abc", "12.000", nullptr},
    {"LongitudeNoNumber", "m_editLongitude", "abc", "0.000", nullptr},
    {"LongitudeEmpty", "m_editLongitude", "", "0.000", nullptr},
    {"LongitudeQuarter", "m_editLongitude", "-10.25", "-10.250", nullptr},
    {"LatitudeRounded", "m_editLatitude", "12.3456", "12.346", nullptr},
    {"LatitudeLowerBound", "m_editLatitude", "-90", "-90.000", nullptr},
    {"LatitudeTooLarge", "m_editLatitude", "90.01", "0.000", kLatitudeMessage},
    {"LatitudeCommaStopsTheNumber", "m_editLatitude", "51,5", "51.000", nullptr},
    {"LatitudeUnchanged", "m_editLatitude", nullptr, "51.000", nullptr},
    {"TimeZoneTooLarge", "m_editTimeZone", "13", "0", kTimeZoneMessage},
    {"TimeZoneLowerBound", "m_editTimeZone", "-12", "-12", nullptr},
    {"TimeZoneFraction", "m_editTimeZone", "2.5", "2", nullptr},
    {"EveningOffsetLowerBound", "m_editEveningOffset", "-60", "-60", nullptr},
    {"EveningOffsetUpperBound", "m_editEveningOffset", "60", "60", nullptr},
    {"EveningOffsetTooLarge", "m_editEveningOffset", "61", "0", kOffsetMessage},
    {"MorningOffsetUpperBound", "m_editMorningOffset", "60", "60", nullptr},
    {"MorningOffsetTooSmall", "m_editMorningOffset", "-61", "0", kOffsetMessage},
    {"MorningHourTooLarge", "m_editMorningHour", "24", "0", kHourMessage},
    {"MorningHourStartText", "m_editMorningHour", nullptr, "0", nullptr},
    {"MorningMinuteLeadingZeros", "m_editMorningMinute", "007", "7", nullptr},
    {"MorningMinutePlusSign", "m_editMorningMinute", "+5", "5", nullptr},
    {"EveningHourTooLarge", "m_editEveningHour", "24", "0", kHourMessage},
    {"EveningHourNegative", "m_editEveningHour", "-1", "0", kHourMessage},
    {"EveningMinuteTooLarge", "m_editEveningMinute", "60", "0", kMinuteMessage},
    {"EveningMinuteNoNumber", "m_editEveningMinute", "x", "0", nullptr},
};

// Names each instance after its case.
INSTANTIATE_TEST_SUITE_P(App, FieldChecks, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

using FieldEffect = DialogFixture;

// Changing the field alone leaves the table as it is. Only the next refresh uses the new value,
// with the longitude cut to whole degrees.
TEST_F(FieldEffect, ANewLongitudeCountsFromTheNextRefreshInWholeDegrees)
{
    ShowActive();
    const std::vector<ScheduleRow> before = dlg->TableRows();
    Edit(*dlg, "m_editLongitude")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit(*dlg, "m_editLongitude")->hasFocus(); }));
    Edit(*dlg, "m_editLongitude")->selectAll();
    QTest::keyClicks(Edit(*dlg, "m_editLongitude"), QStringLiteral("13.75"));
    QTest::keyClick(Edit(*dlg, "m_editLongitude"), Qt::Key_Tab);
    EXPECT_EQ(Edit(*dlg, "m_editLongitude")->text(), "13.750");
    ASSERT_EQ(dlg->TableRows().size(), before.size());
    // Row 171 is 21 June: 31 + 28 + 31 + 30 + 31 = 151 days come before June, plus 20. Until the
    // refresh it keeps its old morning time.
    EXPECT_EQ(dlg->TableRows()[171].morning, before[171].morning);

    QTest::mouseClick(Button(*dlg, "m_buttonRefresh"), Qt::LeftButton);

    ScheduleInput expected;  // the start-up inputs of 2009 at PLZ=46 ...
    expected.year = 2009;
    expected.longitude = 13;  // ... with 13.750 counted as 13 degrees
    // The expected rows come from the same calculation, run separately on the changed input.
    CTwilightCalc calc;
    ExpectTableShows(*dlg, BuildRows(expected, calc));
    // Seven degrees further east the sun rises about half an hour earlier.
    EXPECT_NE(dlg->TableRows()[171].morning, before[171].morning);
}

TEST_F(FieldEffect, ClickingAButtonChecksTheFieldFirst)
{
    ShowActive();
    Edit(*dlg, "m_editTimeZone")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit(*dlg, "m_editTimeZone")->hasFocus(); }));
    // The text is set directly rather than typed. Clicking Refresh then takes the focus away, so
    // the field's check runs first: 15 lies outside -12..12, which gives the message and resets
    // the field to 0.
    Edit(*dlg, "m_editTimeZone")->setText(QStringLiteral("15"));
    QTest::mouseClick(Button(*dlg, "m_buttonRefresh"), Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8(kTimeZoneMessage));
    EXPECT_EQ(Edit(*dlg, "m_editTimeZone")->text(), "0");
}
