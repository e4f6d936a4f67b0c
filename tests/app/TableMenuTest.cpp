// The table's context menu: how it opens (right click, menu key, Shift+F10),
// its entries, copying rows, the settings check and the comparison window.
// The files it writes (print, PDF, export) are tested in TableFilesTest.cpp.

#include "AppTestSupport.h"

#include "app/FileTypes.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>

namespace {

// Each menu test starts with the dialog shown and active.
class TableMenu : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        ShowActive();
        // A known clipboard text, so a copy that does nothing is visible as "vorher" left in
        // place.
        QApplication::clipboard()->setText(QStringLiteral("vorher"));
    }
    // A menu left open by a failed assertion is closed, so no popup stays open past the test.
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    QMenu* Menu() const { return Child<QMenu>(*dlg, "m_menuTable"); }
    // Finds the action among the menu's children by object name.
    QAction* Action(const char* name) const { return Child<QAction>(*Menu(), name); }
    // Mouse input for rows goes to the viewport, since item rectangles are given in its
    // coordinates.
    QWidget* Rows() const { return Table(*dlg)->viewport(); }

    // The centre of a row in the viewport, scrolled into sight.
    QPoint RowCentre(int row) const
    {
        QTreeWidget* table = Table(*dlg);
        // Rows such as 170 start off screen; scrolling first keeps the centre inside the viewport.
        table->scrollToItem(table->topLevelItem(row));
        return table->visualItemRect(table->topLevelItem(row)).center();
    }

    void ClickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(Rows(), Qt::LeftButton, modifiers, RowCentre(row));
    }

    // A right click as the window system delivers it: through the window, so
    // that the press is followed by its context-menu event.
    void RightClickRow(int row)
    {
        // Maps the row's centre from viewport to dialog coordinates, which the window uses.
        const QPoint at = Rows()->mapTo(dlg.get(), RowCentre(row));
        QTest::mouseClick(dlg->windowHandle(), Qt::RightButton, {}, at);
    }

    // Opens the menu on row 0 and chooses an entry by its accelerator.
    void Choose(Qt::Key accelerator)
    {
        RightClickRow(0);
        // The menu opens only after queued events have run, so it is waited for rather than
        // checked at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Menu()->isVisible(); }));
        QTest::keyClick(Menu(), accelerator);
        // Choosing by accelerator must also close the menu.
        ASSERT_FALSE(Menu()->isVisible());
    }

    // The menu opened at `at`, or left of it where the screen ends there.
    void ExpectMenuAt(const QPoint& at) const
    {
        // The top edge must match exactly.
        EXPECT_EQ(Menu()->pos().y(), at.y());
        EXPECT_LE(Menu()->pos().x(), at.x());
        // The menu must lie wholly inside its screen; its x is printed when it does not.
        EXPECT_TRUE(Menu()->screen()->geometry().contains(Menu()->geometry())) << Menu()->geometry().x();
    }

    QString RowLine(int row) const
    {
        // A copied row: date, morning and evening separated by two tabs each, ending in LF.
        return Cell(row, 0) + "\t\t" + Cell(row, 1) + "\t\t" + Cell(row, 2) + "\n";
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Opening the menu, its entries

TEST_F(TableMenu, EntriesWithAcceleratorsShortcutsAndSeparator)
{
    QStringList texts;
    QStringList shortcuts;
    // Collects the text and portable shortcut of every action, including the separator's.
    for (QAction* action : Menu()->actions()) {
        texts.append(action->text());
        shortcuts.append(action->shortcut().toString(QKeySequence::PortableText));
    }
    EXPECT_EQ(texts, QStringList({"&Kopieren", "&Drucken...", "Als &PDF speichern...", "E&xportieren...", "",
                                  "&Einstellungen prüfen...", "&Mit wahrer Dämmerung vergleichen..."}));
    // Only Copy and Print have shortcuts: Ctrl+C and Ctrl+P.
    EXPECT_EQ(shortcuts, QStringList({"Ctrl+C", "Ctrl+P", "", "", "", "", ""}));
    // The fifth action, with empty text, is the separator.
    EXPECT_TRUE(Menu()->actions()[4]->isSeparator());
    // The shortcuts belong to the table, not to the window.
    EXPECT_EQ(Action("m_actionCopy")->shortcutContext(), Qt::WidgetShortcut);
    // Print is among the table's own actions, so its shortcut is bound to the table.
    EXPECT_TRUE(Table(*dlg)->actions().contains(Action("m_actionPrint")));
    // A screen reader learns where they are.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(Table(*dlg))
                    ->text(QAccessible::Description)
                    .contains("Kontextmenü (Menütaste oder Umschalt+F10)"));
}

TEST_F(TableMenu, RightClickSelectsTheRowAndOpensAtTheMouse)
{
    // Row 3 was not selected before; the right click must select it and make it current.
    RightClickRow(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Menu()->isVisible(); }));
    EXPECT_EQ(Table(*dlg)->currentIndex().row(), 3);
    EXPECT_TRUE(Table(*dlg)->topLevelItem(3)->isSelected());
    // The menu opens at the clicked point, the centre of row 3.
    ExpectMenuAt(Rows()->mapToGlobal(RowCentre(3)));
    // With a row selected, Copy is enabled.
    EXPECT_TRUE(Action("m_actionCopy")->isEnabled());
}

struct KeyCase
{
    // The case's name, used by PrintTo and the name generator.
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Lets gtest print a case by its name.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class MenuFromKeyboard : public TableMenu, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(MenuFromKeyboard, OpensAtTheCurrentRowAndEscapeGivesTheTableBack)
{
    QTreeWidget* table = Table(*dlg);
    table->setFocus();
    // The focus arrives asynchronously, so it is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->hasFocus(); }));
    // Two Down presses move the current row; the row is read back afterwards rather than assumed.
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Down);
    const int row = table->currentIndex().row();
    QTest::keyClick(table, GetParam().key, GetParam().modifiers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Menu()->isVisible(); }));
    // Opened by key, the menu is placed at the bottom-left corner of the current row, not at a
    // mouse point.
    const QRect rowRect = table->visualRect(table->currentIndex());
    ExpectMenuAt(Rows()->mapToGlobal(QPoint(rowRect.left(), rowRect.bottom())));

    QTest::keyClick(Menu(), Qt::Key_Escape);
    EXPECT_FALSE(Menu()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return table->hasFocus(); }));
    // Escape closes the menu and gives the focus back to the table on the same current row.
    EXPECT_EQ(table->currentIndex().row(), row);
    // The Escape closed only the menu; the dialog stays open.
    EXPECT_TRUE(dlg->isVisible());
}

// The two keyboard ways to open a context menu: the Menu key and Shift+F10.
INSTANTIATE_TEST_SUITE_P(App, MenuFromKeyboard,
                         ::testing::Values(KeyCase{"MenuKey", Qt::Key_Menu, Qt::NoModifier},
                                           KeyCase{"ShiftF10", Qt::Key_F10, Qt::ShiftModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

// The right click that brought the focus away from a refused field has been
// answered by the field's message: it neither opens the menu nor selects.
TEST_F(TableMenu, RightClickAnsweredByAFieldsMessageOpensNoMenu)
{
    QLineEdit* longitude = Edit(*dlg, "m_editLongitude");
    longitude->setFocus();
    longitude->selectAll();
    // 200 is typed and the field is not left. The right click then moves the focus away, and the
    // field's message answers that click.
    QTest::keyClicks(longitude, "200");
    RightClickRow(4);
    // Exactly one message, from the refused field.
    ASSERT_EQ(prompts.messages.size(), 1u);
    // The pause gives a late menu time to appear, so its absence counts.
    QTest::qWait(50);
    EXPECT_FALSE(Menu()->isVisible());
    EXPECT_FALSE(Table(*dlg)->topLevelItem(4)->isSelected());

    // With the message already shown, the same right click now opens the menu.
    RightClickRow(4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Menu()->isVisible(); }));
}

// ---------------------------------------------------------------------------
// Copying

TEST_F(TableMenu, CopyPutsTheSelectedRowsInTableOrder)
{
    // Row 5 is clicked first, then 1 and 170 are added with Ctrl, so the click order differs from
    // table order.
    ClickRow(5);
    ClickRow(1, Qt::ControlModifier);
    ClickRow(170, Qt::ControlModifier);
    // Expected in table order, 1, 5, 170, whatever the order of the clicks.
    const QString expected = RowLine(1) + RowLine(5) + RowLine(170);
    // Row 1 being 2 January confirms that row 0 is 1 January.
    ASSERT_TRUE(expected.startsWith("2009-01-02\t\t"));

    // Ctrl+C through the table's own shortcut.
    QTest::keyClick(Table(*dlg), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), expected);

    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    RightClickRow(170);  // on a selected row: the selection stays
    ASSERT_TRUE(QTest::qWaitFor([&] { return Menu()->isVisible(); }));
    // K is the accelerator of "Kopieren"; the menu copy gives the same text as Ctrl+C.
    QTest::keyClick(Menu(), Qt::Key_K);
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

TEST_F(TableMenu, CopyOfARangeIsTheTextFilesLines)
{
    ClickRow(0);
    // A Shift range of rows 0 to 2 is copied first.
    ClickRow(2, Qt::ShiftModifier);
    QTest::keyClick(Table(*dlg), Qt::Key_C, Qt::ControlModifier);
    // The worked example's day, as in the text file, with LF line ends.
    ClickRow(171);
    QTest::keyClick(Table(*dlg), Qt::Key_C, Qt::ControlModifier);
    // Row 171 is 21 June 2009: the same date and times as the day file's row, with LF instead of
    // CRLF.
    EXPECT_EQ(QApplication::clipboard()->text(), "2009-06-21\t\t04:34\t\t22:40\n");
}

TEST_F(TableMenu, CtrlCInAFieldCopiesTheFieldsText)
{
    ClickRow(3);
    QLineEdit* latitude = Edit(*dlg, "m_editLatitude");
    // The click moves the focus off the table into the field.
    QTest::mouseClick(latitude, Qt::LeftButton);
    latitude->selectAll();
    QTest::keyClick(latitude, Qt::Key_C, Qt::ControlModifier);
    // The field's own Ctrl+C copies its text. The table's shortcut is bound to the table, so it
    // does not fire here although row 3 is still selected.
    EXPECT_EQ(QApplication::clipboard()->text(), "51.000");
    // Ctrl+P there prints nothing either.
    QTest::keyClick(latitude, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(prompts.printRequests, 0);
}

TEST_F(TableMenu, CopyIsOfferedWhileRowsAreSelected)
{
    // At start-up no row is selected.
    EXPECT_FALSE(Table(*dlg)->selectionModel()->hasSelection());
    EXPECT_FALSE(Action("m_actionCopy")->isEnabled());
    Table(*dlg)->setFocus();
    QTest::keyClick(Table(*dlg), Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C on the table with nothing selected leaves the clipboard alone.
    EXPECT_EQ(QApplication::clipboard()->text(), "vorher");

    ClickRow(2);
    EXPECT_TRUE(Action("m_actionCopy")->isEnabled());
    // A refresh makes a new table without a selection.
    QTest::mouseClick(Button(*dlg, "m_buttonRefresh"), Qt::LeftButton);
    // The new rows have no selection, so Copy is disabled again.
    EXPECT_FALSE(Action("m_actionCopy")->isEnabled());
}

// ---------------------------------------------------------------------------
// Settings check

TEST_F(TableMenu, CheckAtStartUpFindsNothing)
{
    // E is the accelerator of "Einstellungen prüfen...".
    Choose(Qt::Key_E);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Keine Auffälligkeiten: die Einstellungen passen zum Zeitraum.");
    EXPECT_EQ(prompts.messages[0].caption, "Einstellungen prüfen");
    // A finding-free check is information, not an error.
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Information);
}

TEST_F(TableMenu, CheckNamesTheLimitThatRulesTheMornings)
{
    // "Nicht vor" 06:30 at the start-up place in 2009, the user guide's example.
    QLineEdit* hour = Edit(*dlg, "m_editMorningHour");
    hour->setFocus();
    hour->selectAll();
    // The hour field gets 6, Tab moves to the minute field, and that gets 30.
    QTest::keyClicks(hour, "6");
    QTest::keyClick(hour, Qt::Key_Tab);
    QTest::keyClicks(Edit(*dlg, "m_editMorningMinute"), "30");
    // The table and the check see the limit only after a refresh.
    QTest::mouseClick(Button(*dlg, "m_buttonRefresh"), Qt::LeftButton);
    ASSERT_EQ(Cell(171, 1), "06:30");  // 21 June, 04:34 without the limit
    Choose(Qt::Key_E);
    ASSERT_EQ(prompts.messages.size(), 1u);
    // One finding: the limit raises the morning time on 180 of 365 days, the first on 9 March.
    EXPECT_EQ(prompts.messages[0].text,
              "1 Hinweis zu den Einstellungen:\n\n„Nicht vor“ greift (180 Tage, erster 2009-03-09)\n"
              "  „Nicht vor“ 06:30 hebt die Morgenzeit an 180 von 365 Tagen an, zuerst am 2009-03-09.");
}

// Beyond 89.9 degrees the check and the comparison used the true twilight of
// 89.9 for the latitude shown; now both say why they cannot look there.
TEST_F(TableMenu, PolarLatitudeWasComputedAt89Point9)
{
    QLineEdit* latitude = Edit(*dlg, "m_editLatitude");
    latitude->setFocus();
    latitude->selectAll();
    // 89.95 lies above the 89.9-degree bound for the true twilight.
    QTest::keyClicks(latitude, "89.95");
    QTest::keyClick(latitude, Qt::Key_Tab);
    QTest::mouseClick(Button(*dlg, "m_buttonRefresh"), Qt::LeftButton);
    // Drops any messages from typing and refreshing, so the check's and the comparison's messages
    // are the first and second.
    prompts.messages.clear();
    Choose(Qt::Key_E);
    // M is the accelerator of the comparison entry.
    Choose(Qt::Key_M);
    ASSERT_EQ(prompts.messages.size(), 2u);
    const QString refusal = QStringLiteral("Die wahre Dämmerung wird nur bis 89.9° nördlicher oder südlicher Breite "
                                           "berechnet, nicht für Breite 89.950°");
    EXPECT_TRUE(prompts.messages[0].text.startsWith(refusal)) << prompts.messages[0].text;
    EXPECT_EQ(prompts.messages[0].caption, "Einstellungen prüfen");
    EXPECT_TRUE(prompts.messages[1].text.startsWith(refusal)) << prompts.messages[1].text;
    EXPECT_EQ(prompts.messages[1].caption, "Vergleich mit der wahren Dämmerung");
    // The refusal leaves no comparison window behind.
    EXPECT_EQ(dlg->findChild<QDialog*>(QStringLiteral("m_dialogCompare")), nullptr);
}

// ---------------------------------------------------------------------------
// What the outputs describe: the rows on screen and the refresh that made them

TEST_F(TableMenu, FieldsEditedAfterTheRefreshDoNotReachTheOutputs)
{
    QLineEdit* hour = Edit(*dlg, "m_editMorningHour");
    hour->setFocus();
    hour->selectAll();
    // 9 in the hour field, left with Tab, without a refresh.
    QTest::keyClicks(hour, "9");
    QTest::keyClick(hour, Qt::Key_Tab);
    // No refresh: the table still has no limit, nor have its outputs.
    Choose(Qt::Key_E);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith("Keine Auffälligkeiten")) << prompts.messages[0].text;

    // After the refresh the check names the 09:00 limit. Messages were not cleared, so this one is
    // the second.
    QTest::mouseClick(Button(*dlg, "m_buttonRefresh"), Qt::LeftButton);
    Choose(Qt::Key_E);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(prompts.messages[1].text.contains("„Nicht vor“ 09:00")) << prompts.messages[1].text;
}

// ---------------------------------------------------------------------------
// The comparison window

class Comparison : public TableMenu
{
protected:
    // Returns null if the menu never appears or the window is not found or not active in time, so
    // callers can ASSERT_NE instead of dereferencing null.
    QDialog* OpenComparison()
    {
        RightClickRow(0);
        if (!QTest::qWaitFor([&] { return Menu()->isVisible(); }))
            return nullptr;
        // M chooses the comparison entry.
        QTest::keyClick(Menu(), Qt::Key_M);
        auto* window = dlg->findChild<QDialog*>(QStringLiteral("m_dialogCompare"));
        if (!window || !QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }

    // The comparison's rows equal the table's in date and the device's times.
    static void ExpectDeviceColumnsAreTheTable(const QTreeWidget* compare, const QTreeWidget* table)
    {
        // Same row count. The comparison's columns 1 and 4 hold the device's morning and evening,
        // which must equal the table's columns 1 and 2.
        ASSERT_EQ(compare->topLevelItemCount(), table->topLevelItemCount());
        for (int row = 0; row < table->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* c = compare->topLevelItem(row);
            const QTreeWidgetItem* t = table->topLevelItem(row);
            ASSERT_EQ(c->text(0), t->text(0));
            ASSERT_EQ(c->text(1), t->text(1)) << t->text(0);
            ASSERT_EQ(c->text(4), t->text(2)) << t->text(0);
        }
    }
};

TEST_F(Comparison, WindowShowsTheTableBesideTheTrueTwilight)
{
    QDialog* window = OpenComparison();
    ASSERT_NE(window, nullptr);
    // Not modal, so the main window stays usable while the comparison is open.
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), "Vergleich mit der wahren Dämmerung");
    auto* compare = Child<QTreeWidget>(*window, "m_listCompare");
    ExpectDeviceColumnsAreTheTable(compare, Table(*dlg));
    // True times carry seconds. A difference is a signed number of minutes with one decimal, or an
    // unsigned 0.0.
    const QRegularExpression trueTime(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    const QRegularExpression difference(QStringLiteral("^([+-]\\d+\\.\\d|0\\.0)$"));
    for (int row = 0; row < compare->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = compare->topLevelItem(row);
        ASSERT_TRUE(trueTime.match(item->text(2)).hasMatch()) << item->text(2);
        ASSERT_TRUE(difference.match(item->text(3)).hasMatch()) << item->text(3);
        ASSERT_TRUE(trueTime.match(item->text(5)).hasMatch()) << item->text(5);
        ASSERT_TRUE(difference.match(item->text(6)).hasMatch()) << item->text(6);
    }
    const QString summary = Child<QLabel>(*window, "m_labelSummary")->text();
    // The summary gives the smallest, largest and mean difference over all 365 days, for the
    // morning and then the evening.
    EXPECT_TRUE(summary.contains(QRegularExpression("\nMorgen: kleinste [+-]\\d+\\.\\d, größte [+-]\\d+\\.\\d, "
                                                    "Mittel [+-]\\d+\\.\\d \\(365 Tage\\)\nAbend: kleinste ")))
        << summary;
    EXPECT_TRUE(Child<QLabel>(*window, "m_labelPlace")->text().startsWith("Deutschland, PLZ=46: Länge 6.000°"));
}

TEST_F(Comparison, TypedPositionOnTheWorkedExampleDay)
{
    // 21 June 2009 at 6.950, 51.500 (computed as 6 and 51): the user guide's
    // example of the comparison.
    ClickButton(Radio(*dlg, "m_radioDay"));
    for (const auto& [name, text] : {std::pair{"m_editLongitude", "6.95"}, std::pair{"m_editLatitude", "51.5"}}) {
        QLineEdit* edit = Edit(*dlg, name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QTest::mouseClick(Button(*dlg, "m_buttonRefresh"), Qt::LeftButton);
    QDialog* window = OpenComparison();
    ASSERT_NE(window, nullptr);
    const QTreeWidget* compare = Child<QTreeWidget>(*window, "m_listCompare");
    ASSERT_EQ(compare->topLevelItemCount(), 1);
    QStringList cells;
    for (int c = 0; c < compare->columnCount(); ++c)
        cells.append(compare->topLevelItem(0)->text(c));
    // Difference is true time minus device time. 04:27:03 − 04:34 = −6 min 57 s = −6.95, shown as
    // −7.0; 22:40:57 − 22:40 = +0.95, shown as +1.0.
    EXPECT_EQ(cells, QStringList({"2009-06-21", "04:34", "04:27:03", "-7.0", "22:40", "22:40:57", "+1.0"}));
    // With a typed position the place label starts with longitude and latitude to three decimals,
    // with no country or place.
    EXPECT_TRUE(Child<QLabel>(*window, "m_labelPlace")->text().startsWith("Länge 6.950°, Breite 51.500°"));
}

TEST_F(Comparison, ADayWithoutTrueTwilightShowsADashReadAsNone)
{
    // 80 degrees north at midsummer: the sun stays above -6 degrees all day.
    ClickButton(Radio(*dlg, "m_radioDay"));
    QLineEdit* latitude = Edit(*dlg, "m_editLatitude");
    latitude->setFocus();
    latitude->selectAll();
    // No Tab: the value is taken when the refresh button is clicked.
    QTest::keyClicks(latitude, "80");
    QTest::mouseClick(Button(*dlg, "m_buttonRefresh"), Qt::LeftButton);
    QDialog* window = OpenComparison();
    ASSERT_NE(window, nullptr);
    const QTreeWidgetItem* day = Child<QTreeWidget>(*window, "m_listCompare")->topLevelItem(0);
    ASSERT_NE(day, nullptr);
    // The true-time and difference columns show a dash, and a screen reader reads it as "keine".
    for (const int column : {2, 3, 5, 6}) {
        EXPECT_EQ(day->text(column), "–") << column;
        EXPECT_EQ(day->data(column, Qt::AccessibleTextRole).toString(), "keine") << column;
    }
    EXPECT_TRUE(Child<QLabel>(*window, "m_labelSummary")->text().contains("Morgen: keine Tage mit beiden Zeiten"));
}

TEST_F(Comparison, FollowsTheTableWhileOpen)
{
    QDialog* window = OpenComparison();
    ASSERT_NE(window, nullptr);
    // The main window is made active again while the comparison stays open, so the radio click
    // goes to it.
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    ClickButton(Radio(*dlg, "m_radioMonth"));
    // June 2009 has 30 rows.
    ASSERT_EQ(RowCount(), 30);
    // The open comparison must have followed the table to the new rows.
    ExpectDeviceColumnsAreTheTable(Child<QTreeWidget>(*window, "m_listCompare"), Table(*dlg));
}

TEST_F(Comparison, KeyboardReachesEveryPartAndEscapeGivesTheMainWindowBack)
{
    QDialog* window = OpenComparison();
    ASSERT_NE(window, nullptr);
    auto* compare = Child<QTreeWidget>(*window, "m_listCompare");
    auto* summary = Child<QLabel>(*window, "m_labelSummary");
    auto* close = Child<QPushButton>(*window, "m_buttonClose");
    // The list has the focus when the window opens.
    EXPECT_TRUE(QTest::qWaitFor([&] { return compare->hasFocus(); }));
    // Tab order: list, summary, close button.
    QTest::keyClick(compare, Qt::Key_Tab);
    EXPECT_TRUE(summary->hasFocus());
    QTest::keyClick(summary, Qt::Key_Tab);
    EXPECT_TRUE(close->hasFocus());
    EXPECT_EQ(close->text(), "&Schließen");

    // What a screen reader reads: the table's name, the columns' full names,
    // the summary's name.
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(compare)->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(compare->headerItem()->data(2, Qt::AccessibleTextRole).toString(), "Wahre Morgendämmerung");
    EXPECT_EQ(compare->headerItem()->data(6, Qt::AccessibleTextRole).toString(), "Differenz am Abend in Minuten");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(summary)->text(QAccessible::Name), "Zusammenfassung");

    // Escape on the close button closes only the comparison.
    QTest::keyClick(close, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get(), 1000));
    // The main window keeps Escape to itself, as before.
    EXPECT_TRUE(dlg->isVisible());
}

// ---------------------------------------------------------------------------
// The ending a saved file gets from its chosen type

struct EndingCase
{
    const char* name;
    // The path as typed in the file dialog.
    const char* typed;
    int chosen;  // 0 CSV, 1 JSON, 2 iCalendar
    const char* path;
};

// Lets gtest print a case by its name.
void PrintTo(const EndingCase& c, std::ostream* os)
{
    *os << c.name;
}

// A plain parameterised test: PathWithTypeEnding needs no dialog.
class TypeEnding : public ::testing::TestWithParam<EndingCase>
{
};

TEST_P(TypeEnding, FollowsTheChosenType)
{
    // The same three types as the export dialog offers, in the same order.
    const std::vector<FileType> types = {{"CSV (*.csv)", ".csv"}, {"JSON (*.json)", ".json"}, {"iCalendar (*.ics)", ".ics"}};
    EXPECT_EQ(PathWithTypeEnding(QString::fromUtf8(GetParam().typed), types, GetParam().chosen),
              QString::fromUtf8(GetParam().path));
}

// Missing endings get the chosen one. The chosen ending stays in any letter case, and another
// offered ending is replaced. An unoffered ending is kept with the chosen one appended. A dot
// inside the name, as in "St. Pölten", is not taken for an ending.
const EndingCase kEndingCases[] = {
    {"Missing", "/tmp/plan", 0, "/tmp/plan.csv"},
    {"Present", "/tmp/plan.json", 1, "/tmp/plan.json"},
    {"OtherLetterCase", "/tmp/PLAN.ICS", 2, "/tmp/PLAN.ICS"},
    {"OtherOfferedType", "/tmp/plan.csv", 2, "/tmp/plan.ics"},
    {"UnofferedType", "/tmp/plan.txt", 0, "/tmp/plan.txt.csv"},
    {"DotInAPlaceName", "/tmp/Crepulo - Land-Österreich - Stadt-St. Pölten", 1,
     "/tmp/Crepulo - Land-Österreich - Stadt-St. Pölten.json"},
};

INSTANTIATE_TEST_SUITE_P(App, TypeEnding, ::testing::ValuesIn(kEndingCases),
                         [](const auto& info) { return std::string(info.param.name); });
