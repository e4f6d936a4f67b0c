// The dialog as a screen reader or an automation client meets it: the tab
// chain, the accessibility actions, the extents they report, the colour
// swatches, and a click whose focus change opens a field check's box.

#include "AppTestSupport.h"

#include "app/AboutDlg.h"
#include "app/DialogUnits.h"
#include "app/QtPrompts.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>

namespace {

// Throws instead of returning nullptr, so a widget without an accessible object fails the test at
// this call and names the widget, rather than crashing later on a null pointer.
QAccessibleInterface* AccessibleOf(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        throw std::runtime_error("no accessible object for " + widget->objectName().toStdString());
    return accessible;
}

// Runs an action the way a screen reader's bridge does: through the action
// interface of the control's accessible object.
bool DoAccessibleAction(QWidget* widget, const QString& action)
{
    // Returns false without acting when the object has no action interface or does not list the
    // action, so callers can assert on the result; true only means doAction was called, not that
    // the control has reacted yet.
    QAccessibleActionInterface* actions = AccessibleOf(widget)->actionInterface();
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

// The accessible child of `parent` with the name `name`, or nullptr.
QAccessibleInterface* AccessibleChildNamed(QAccessibleInterface* parent, const QString& name)
{
    // Only direct children are searched, by their Name text; null children are skipped and the
    // first match wins.
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        if (child && child->text(QAccessible::Name) == name)
            return child;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// 1. The radio buttons are no tab stops, even after a click

using TabChain = DialogFixture;

TEST_F(TabChain, RadioButtonsNeverBecomeTabStops)
{
    ShowActive();
    QRadioButton* month = Radio(*dlg, "m_radioMonth");
    // A mouse click gives the radio button the keyboard focus, which is the state from which Tab
    // is then pressed below.
    ClickButton(month);
    ASSERT_EQ(QApplication::focusWidget(), month);
    ASSERT_TRUE(month->isChecked());

    // Arrow keys still move among them, and each move is a user's choice.
    TakeRefreshCount();
    // Down from the month button must behave like a user's choice: the day button gets focus and
    // the check, the day list is enabled, exactly one refresh runs and the table holds one row; Up
    // back to month disables the list again and gives 30 rows.
    QTest::keyClick(month, Qt::Key_Down);
    QRadioButton* day = Radio(*dlg, "m_radioDay");
    EXPECT_EQ(QApplication::focusWidget(), day);
    EXPECT_TRUE(day->isChecked());
    EXPECT_TRUE(Combo(*dlg, "m_comboDay")->isEnabled());
    EXPECT_EQ(TakeRefreshCount(), 1);
    EXPECT_EQ(RowCount(), 1);
    QTest::keyClick(day, Qt::Key_Up);
    EXPECT_TRUE(month->isChecked());
    EXPECT_FALSE(Combo(*dlg, "m_comboDay")->isEnabled());
    EXPECT_EQ(RowCount(), 30);

    // Two full rounds of Tab from there pass no radio button.
    QStringList visited;
    // Each focus target's object name is recorded so that any failure prints the whole chain and
    // shows where a radio button slipped in.
    for (int i = 0; i < 44; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    for (const char* radio : {"m_radioYear", "m_radioMonth", "m_radioDay"})
        EXPECT_FALSE(visited.contains(QLatin1String(radio))) << radio << ": " << visited.join(" > ").toStdString();
    // The focus policy of every radio button is also checked directly, so a tab-focusable radio
    // button that the walk above happened not to reach still fails.
    for (QRadioButton* radio : dlg->findChildren<QRadioButton*>())
        EXPECT_FALSE(radio->focusPolicy() & Qt::TabFocus) << radio->objectName().toStdString();
}

// ---------------------------------------------------------------------------
// 2. However the user changes a check box or radio button, its handler runs

enum class Way
{
    // Mouse and SpaceKey reach the button through input events; the two action values go through
    // its accessible object's action interface, as DoAccessibleAction does.
    Mouse,
    SpaceKey,
    ToggleAction,
    PressAction,
};

struct ChangeCase
{
    // Used both as the printed parameter and as the generated test-name suffix, so it must keep to
    // the characters gtest allows in test names.
    const char* name;
    const char* control;
    Way way;
    const char* prepare;  // a radio button clicked first, or nullptr
    bool refreshes;       // the table is rebuilt
};

// gtest finds this overload by argument-dependent lookup and prints the case's name in failure
// messages instead of a dump of its bytes.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class UserChange : public DialogFixture, public ::testing::WithParamInterface<ChangeCase>
{
protected:
    // Every branch returns right after acting; for the accessibility actions the change may still
    // be pending in the event loop, which the caller waits for. An ASSERT here returns only from
    // Change, so the test itself goes on and fails at its own wait.
    void Change(QAbstractButton* button, Way way)
    {
        switch (way) {
        case Way::Mouse:
            ClickButton(button);
            return;
        case Way::SpaceKey:
            // Focus is set and awaited first, so the Space key reaches a button that holds the
            // keyboard focus, as a user's key press would.
            button->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
            QTest::keyClick(button, Qt::Key_Space);
            return;
        case Way::ToggleAction:
            ASSERT_TRUE(DoAccessibleAction(button, QAccessibleActionInterface::toggleAction()));
            return;
        case Way::PressAction:
            ASSERT_TRUE(DoAccessibleAction(button, QAccessibleActionInterface::pressAction()));
            return;
        }
    }

    // What the handlers keep in step with the controls: the fields of a shown
    // twilight enabled, the lists of the period enabled, the table built from
    // the inputs as they are now.
    void ExpectStateAndHandlersAgree()
    {
        // Compares each control's enabled state with the checked states read just now, so a
        // handler that did not run or ran on stale state shows up as a mismatch.
        const bool morning = Check(*dlg, "m_checkMorning")->isChecked();
        const bool evening = Check(*dlg, "m_checkEvening")->isChecked();
        for (const char* field : {"m_editMorningOffset", "m_editMorningHour", "m_editMorningMinute"})
            EXPECT_EQ(Edit(*dlg, field)->isEnabled(), morning) << field;
        for (const char* field : {"m_editEveningOffset", "m_editEveningHour", "m_editEveningMinute"})
            EXPECT_EQ(Edit(*dlg, field)->isEnabled(), evening) << field;
        const bool month = Radio(*dlg, "m_radioMonth")->isChecked();
        const bool day = Radio(*dlg, "m_radioDay")->isChecked();
        // The year list stays enabled for every period; the month list is enabled for month and
        // day, the day list only for day.
        EXPECT_TRUE(Combo(*dlg, "m_comboYear")->isEnabled());
        EXPECT_EQ(Combo(*dlg, "m_comboMonth")->isEnabled(), month || day);
        EXPECT_EQ(Combo(*dlg, "m_comboDay")->isEnabled(), day);
        // A fresh calculator builds the rows the current inputs call for; a table left over from
        // before the change differs from them.
        CTwilightCalc calc;
        ExpectTableShows(*dlg, BuildRows(dlg->ReadInputs(), calc));
    }
};

TEST_P(UserChange, StateAndHandlersAgree)
{
    const ChangeCase& c = GetParam();
    ShowActive();
    // The prepared click checks another radio button first, so that the tested one starts
    // unchecked and its change is a real one.
    if (c.prepare)
        ClickButton(Radio(*dlg, c.prepare));
    // The short wait lets events from showing the dialog and from the prepared click settle before
    // refreshes are counted.
    QTest::qWait(20);
    auto* button = Child<QAbstractButton>(*dlg, c.control);
    const bool wasChecked = button->isChecked();
    TakeRefreshCount();
    // From here on, the dialog's repaints are recorded, so only repaints caused by the change are
    // seen.
    PaintLog paints(dlg.get());

    Change(button, c.way);

    // Accessibility actions may act from the event loop, as a click would.
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    // A radio button ends up checked whatever its state was; a check box ends up opposite to its
    // start, e.g. wasChecked true gives an expected false.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isChecked() == (radio || !wasChecked); }, 1000));
    // Every way of changing must repaint the chart frame, including the cases whose `refreshes` is
    // false and whose table is not rebuilt.
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.painted.contains(dlg->ChartFrame()); }, 1000));
    EXPECT_EQ(TakeRefreshCount(), c.refreshes ? 1 : 0);
    ExpectStateAndHandlersAgree();
}

const ChangeCase kChangeCases[] = {
    {"MorningBoxMouse", "m_checkMorning", Way::Mouse, nullptr, false},
    {"MorningBoxSpace", "m_checkMorning", Way::SpaceKey, nullptr, false},
    {"MorningBoxToggleAction", "m_checkMorning", Way::ToggleAction, nullptr, false},
    {"MorningBoxPressAction", "m_checkMorning", Way::PressAction, nullptr, false},
    {"EveningBoxToggleAction", "m_checkEvening", Way::ToggleAction, nullptr, false},
    {"EveningBoxPressAction", "m_checkEvening", Way::PressAction, nullptr, false},
    {"GridToggleAction", "m_checkGrid", Way::ToggleAction, nullptr, false},
    {"SummerTimeSpace", "m_checkSummerTime", Way::SpaceKey, nullptr, true},
    {"SummerTimeToggleAction", "m_checkSummerTime", Way::ToggleAction, nullptr, true},
    {"SummerTimePressAction", "m_checkSummerTime", Way::PressAction, nullptr, true},
    {"DayRadioMouse", "m_radioDay", Way::Mouse, nullptr, true},
    {"DayRadioToggleAction", "m_radioDay", Way::ToggleAction, nullptr, true},
    {"DayRadioPressAction", "m_radioDay", Way::PressAction, nullptr, true},
    {"MonthRadioToggleAction", "m_radioMonth", Way::ToggleAction, nullptr, true},
    {"YearRadioToggleAction", "m_radioYear", Way::ToggleAction, "m_radioDay", true},
    {"YearRadioSpace", "m_radioYear", Way::SpaceKey, "m_radioMonth", true},
};

// The lambda turns each case's name into the test-name suffix, e.g.
// App/UserChange.StateAndHandlersAgree/DayRadioMouse.
INSTANTIATE_TEST_SUITE_P(App, UserChange, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserChange, StatesSetByTheProgramRunNoHandler)
{
    // No user input happens here: the three setChecked calls must leave every handler idle, so the
    // controls and the table keep the state they had before.
    ShowActive();
    QTest::qWait(20);
    TakeRefreshCount();
    PaintLog paints(dlg.get());
    Check(*dlg, "m_checkSummerTime")->setChecked(false);
    Check(*dlg, "m_checkMorning")->setChecked(false);
    Radio(*dlg, "m_radioDay")->setChecked(true);
    // The wait gives any queued handler time to run before the absence of a refresh is taken as
    // proof.
    QTest::qWait(50);
    EXPECT_EQ(TakeRefreshCount(), 0);
    // The morning fields stay enabled although their box is unchecked, and the day list stays
    // disabled although day is checked, because no handler ran.
    EXPECT_TRUE(Edit(*dlg, "m_editMorningOffset")->isEnabled());
    EXPECT_FALSE(Combo(*dlg, "m_comboDay")->isEnabled());
    EXPECT_EQ(RowCount(), 365);
    // intersects rather than contains: a repaint that touches only part of the chart frame also
    // fails the test.
    EXPECT_FALSE(paints.painted.intersects(dlg->ChartFrame()));
}

// ---------------------------------------------------------------------------
// 3. A click whose focus change opens a field check's box

struct PressCase
{
    const char* name;
    const char* control;
    QPoint offset;  // where in the control; (-1, -1): its centre
};

void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.name;
}

// Uses its own fixture with the real prompts, so that the range check raises a real modal message
// box while the mouse button is down.
class PressDuringCheck : public ::testing::TestWithParam<PressCase>
{
protected:
    void SetUp() override
    {
        // The dialog takes the prompts object in its constructor, so `prompts` is declared before
        // `dlg`: it is built first and destroyed only after the dialog.
        dlg = std::make_unique<CTwilightDlg>(prompts, FixedDate(2009, 6, 21));
        // The parent can only be set once the dialog exists, after the prompts object has been
        // handed to it.
        prompts.SetParentWidget(dlg.get());
        dlg->show();
        // The window must be active, so that a press elsewhere actually moves the focus out of the
        // longitude field.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }

    QtPrompts prompts;  // real message boxes, answered below
    std::unique_ptr<CTwilightDlg> dlg;
};

TEST_P(PressDuringCheck, NoControlStaysPressedAndTheClickDoesNotAct)
{
    const PressCase& c = GetParam();
    QLineEdit* longitude = Edit(*dlg, "m_editLongitude");
    // Longitude gets the focus and the out-of-range value 200, so the focus leaving it on the
    // press runs the range check.
    longitude->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return longitude->hasFocus(); }));
    longitude->setText(QStringLiteral("200"));
    QWidget* target = Child(*dlg, c.control);
    // An item view receives mouse events on its viewport, not on the view widget itself.
    if (auto* view = qobject_cast<QAbstractItemView*>(target))
        target = view->viewport();
    // An offset of (-1, -1) selects the centre of the target's rectangle; any other offset is used
    // as given.
    const QPoint point = c.offset.x() < 0 ? target->rect().center() : c.offset;

    QString message;
    // The handler records the box's text and presses Return once the box is active; if the box
    // never becomes active it returns without pressing.
    ModalAnswer answer([&](QWidget* box) {
        if (auto* messageBox = qobject_cast<QMessageBox*>(box)) {
            message = messageBox->text();
            if (!QTest::qWaitForWindowActive(messageBox))
                return;
            QTest::keyClick(messageBox, Qt::Key_Return);
        }
    });
    // Every table rebuild inserts rows, so counting rowsInserted counts refreshes.
    QSignalSpy refreshes(Table(*dlg)->model(), &QAbstractItemModel::rowsInserted);
    const std::vector<ScheduleRow> rows = dlg->TableRows();
    // Records each button's name followed by + or - for its checked state, e.g. "m_checkGrid-" for
    // an unchecked grid box, so any toggle caused by the press changes the string.
    const QString snapshot = [&] {
        QString state;
        for (const QAbstractButton* button : dlg->findChildren<QAbstractButton*>())
            state += button->objectName() + (button->isChecked() ? "+" : "-");
        return state;
    }();

    // The mouse goes down, the focus change checks the field and its box
    // opens; OK closes it, and only then is the mouse let go.
    QTest::mousePress(target, Qt::LeftButton, {}, point);
    // The box ran modally inside the focus change, so it must already have been answered when
    // mousePress returns.
    ASSERT_TRUE(answer.answered);
    EXPECT_EQ(message, "Es dürfen nur Werte zwischen \"-180\" und \"180\" eingegeben werden.");
    // The rejected value 200 is replaced by the text "0.000".
    EXPECT_EQ(longitude->text(), "0.000");
    // Posted events are flushed first, so a button that is still left pressed shows up both as
    // down and in its accessible pressed state.
    QApplication::processEvents();
    for (QAbstractButton* button : dlg->findChildren<QAbstractButton*>()) {
        EXPECT_FALSE(button->isDown()) << button->objectName().toStdString();
        EXPECT_FALSE(AccessibleOf(button)->state().pressed) << button->objectName().toStdString();
    }
    // The press must not have opened any list's popup, neither before the release nor after it.
    for (QComboBox* combo : dlg->findChildren<QComboBox*>())
        EXPECT_FALSE(combo->view()->isVisible()) << combo->objectName().toStdString();
    QTest::mouseRelease(target, Qt::LeftButton, {}, point);
    QTest::qWait(50);

    for (QComboBox* combo : dlg->findChildren<QComboBox*>())
        EXPECT_FALSE(combo->view()->isVisible()) << combo->objectName().toStdString();
    EXPECT_TRUE(dlg->isVisible());
    // Neither the press nor the release may act: no refresh, the same rows, no selected table row,
    // no toggled button and no modal window left open.
    EXPECT_EQ(refreshes.count(), 0);
    EXPECT_EQ(dlg->TableRows().size(), rows.size());
    EXPECT_TRUE(Table(*dlg)->selectionModel()->selectedRows().isEmpty());
    QString after;
    for (const QAbstractButton* button : dlg->findChildren<QAbstractButton*>())
        after += button->objectName() + (button->isChecked() ? "+" : "-");
    EXPECT_EQ(after, snapshot);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The next click is an ordinary one again.
    QTest::mouseClick(Button(*dlg, "m_buttonRefresh"), Qt::LeftButton);
    EXPECT_EQ(refreshes.count(), 1);
}

// (-1, -1) means the centre of the control; the other cases give fixed points inside it, and for
// the table a point in its viewport.
const PressCase kPressCases[] = {
    {"RefreshButton", "m_buttonRefresh", {-1, -1}},
    {"ExitButton", "m_buttonExit", {-1, -1}},
    {"SummerTimeBox", "m_checkSummerTime", {6, 8}},
    {"GridBox", "m_checkGrid", {6, 8}},
    {"DayRadio", "m_radioDay", {6, 8}},
    {"CountryList", "m_comboCountry", {-1, -1}},
    {"Table", "m_listTable", {50, 30}},
};

INSTANTIATE_TEST_SUITE_P(App, PressDuringCheck, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// 4. Check boxes and radio buttons are no narrower than the template

struct WidthCase
{
    const char* control;
    int templateUnits;
};

using TemplateWidths = DialogFixture;

TEST_F(TemplateWidths, CheckBoxesAndRadiosAreNoNarrowerThanTheTemplate)
{
    ShowActive();
    const WidthCase cases[] = {{"m_checkGrid", 34},        {"m_radioDay", 28},          {"m_radioYear", 30},
                               {"m_radioMonth", 36},       {"m_checkSummerTime", 77},   {"m_checkEvening", 77},
                               {"m_checkMorning", 77}};
    for (const auto& [name, units] : cases) {
        auto* button = Child<QAbstractButton>(*dlg, name);
        // The template width in dialog units is converted with the same dlu conversion; the widget
        // must be at least that many pixels wide.
        const int templatePixels = dlu::ToPixelsX(units);
        EXPECT_GE(button->width(), templatePixels) << name;
        // What an accessibility client reads is the control's whole rectangle.
        const QRect extents = AccessibleOf(button)->rect();
        EXPECT_EQ(extents, QRect(button->mapToGlobal(QPoint(0, 0)), button->size())) << name;
        EXPECT_GE(extents.width(), templatePixels) << name;
    }
    // Pins the conversion for two of the widths above: 34 units give 51 pixels and 28 units give
    // 42.
    EXPECT_EQ(dlu::ToPixelsX(34), 51);
    EXPECT_EQ(dlu::ToPixelsX(28), 42);

    // A click anywhere in that rectangle, also right of the text, changes the box.
    QCheckBox* grid = Check(*dlg, "m_checkGrid");
    // x = 51 - 1 = 50 is the last pixel column inside the template width of the grid box, to the
    // right of its text, so the whole width must react to a click.
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(dlu::ToPixelsX(34) - 1, grid->height() / 2));
    EXPECT_TRUE(grid->isChecked());
}

// ---------------------------------------------------------------------------
// 5. The colour swatches for assistive technology

struct SwatchCase
{
    // The accessible name by which the swatch is looked up among the window's children.
    const char* name;
    QRect swatch;  // client pixels
    QColor start;
};

using ColourSwatches = DialogFixture;

TEST_F(ColourSwatches, AreButtonsThatOpenThePicker)
{
    ShowActive();
    QAccessibleInterface* window = AccessibleOf(dlg.get());
    const SwatchCase cases[] = {
        {"Farbe der Morgendämmerung", QRect(645, 216, 17, 17), QColor(0, 0, 255)},
        {"Farbe der Abenddämmerung", QRect(645, 130, 17, 17), QColor(0, 255, 0)},
    };
    for (const SwatchCase& c : cases) {
        // The swatches are looked up among the direct accessible children of the window, by their
        // name only.
        QAccessibleInterface* swatch = AccessibleChildNamed(window, QString::fromUtf8(c.name));
        ASSERT_NE(swatch, nullptr) << c.name;
        EXPECT_EQ(swatch->role(), QAccessible::Button) << c.name;
        // The expected rectangle is the swatch's client rectangle moved to global coordinates;
        // only its position changes, not its size.
        EXPECT_EQ(swatch->rect(), QRect(dlg->mapToGlobal(c.swatch.topLeft()), c.swatch.size())) << c.name;
        EXPECT_FALSE(swatch->state().invisible) << c.name;
        QAccessibleActionInterface* actions = swatch->actionInterface();
        ASSERT_NE(actions, nullptr) << c.name;
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction())) << c.name;

        // The requests are cleared and red is set as the answer before each swatch, so the single
        // expected request belongs to this press.
        prompts.colourRequests.clear();
        prompts.colourAnswer = QColor(255, 0, 0);
        PaintLog paints(dlg.get());
        actions->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.colourRequests.size() == 1; }, 1000)) << c.name;
        // The picker must start on the swatch's current colour: blue for morning, green for
        // evening.
        EXPECT_EQ(prompts.colourRequests[0], c.start) << c.name;
        // After the choice both the swatch and the chart frame must be repainted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints.painted.contains(c.swatch); }, 1000)) << c.name;
        EXPECT_TRUE(paints.painted.contains(dlg->ChartFrame())) << c.name;
    }
    // Both pickers were answered with red, so both stored colours must be red.
    const ChartData chart = dlg->ReadChartData();
    EXPECT_EQ(chart.morningColour, MakeColour(255, 0, 0));
    EXPECT_EQ(chart.eveningColour, MakeColour(255, 0, 0));
}

// ---------------------------------------------------------------------------
// 6. The about box keeps its two paragraphs apart

TEST(AboutBoxLayout, KeepsItsParagraphsVisiblyApart)
{
    CAboutDlg about;
    const QLabel* purpose = about.findChild<QLabel*>(QStringLiteral("m_labelPurpose"));
    const QLabel* method = about.findChild<QLabel*>(QStringLiteral("m_labelMethod"));
    ASSERT_TRUE(purpose && method);
    // Both texts are top aligned: the first ends heightForWidth below its top.
    const int purposeTextBottom = purpose->y() + purpose->heightForWidth(purpose->width());
    const int gap = method->y() - purposeTextBottom;
    // The gap between the first text's end and the second label must be at least half a line of
    // the first label's font.
    EXPECT_GE(gap, purpose->fontMetrics().height() / 2);
    const int methodTextBottom = method->y() + method->heightForWidth(method->width());
    // The second text must also end above the OK button, so neither paragraph is hidden under it.
    EXPECT_LT(methodTextBottom, about.findChild<QWidget*>(QStringLiteral("m_buttonOk"))->y());
}

// ---------------------------------------------------------------------------
// What a screen reader reads of the table and the chart

using ReadAloud = DialogFixture;

TEST_F(ReadAloud, HeadingsInFullChartPointsToTableListsSayWhatTheyAreFor)
{
    ShowActive();
    QAccessibleInterface* table = AccessibleOf(Table(*dlg));
    QStringList headings;
    // Only children with the column-header role are collected, in child order.
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* child = table->child(i);
        if (child && child->role() == QAccessible::ColumnHeader)
            headings.append(child->text(QAccessible::Name));
    }
    // The headers are read aloud by their full names, while the visible header keeps its
    // abbreviated text.
    EXPECT_EQ(headings, QStringList({"Datum (Jahr-Monat-Tag)", "Morgendämmerung", "Abenddämmerung"}));
    // What the table shows is unchanged.
    EXPECT_EQ(Table(*dlg)->headerItem()->text(1), "Mor Dä");

    // The description of the chart's group box must point the listener to the table.
    const QString chart = AccessibleOf(Child<QGroupBox>(*dlg, "m_chartFrame"))->text(QAccessible::Description);
    EXPECT_TRUE(chart.contains("Tabelle")) << chart.toStdString();

    // A list is named by its entry ("2009"); what it is for is its description.
    for (const auto& [list, purpose] : {std::pair{"m_comboYear", "Jahr"}, {"m_comboMonth", "Monat"}, {"m_comboDay", "Tag"}})
        EXPECT_EQ(AccessibleOf(Combo(*dlg, list))->text(QAccessible::Description), purpose) << list;
}
