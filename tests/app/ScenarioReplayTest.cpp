// The dialog layer's scenario table (tests/dialog/Scenarios.cpp) replayed
// against the Qt dialog with real input: mouse clicks, key presses and typed
// text on the offscreen platform. What the widgets show after each step must
// be what the layer's state says.

#include "AppTestSupport.h"

#include "Scenarios.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

// Drives the real Qt dialog for the scenario runner. Carry turns one scripted step into real
// input, the query methods read the widgets back, and Take hands over and clears what was recorded
// since the previous Take.
class QtDriver : public DialogDriver
{
public:
    void Carry(const UserStep& step, const std::string& folder) override
    {
        // The file and colour answers are reset at every step, so an answer left from an earlier
        // step cannot answer a later dialog. Only a step that names one sets it.
        m_prompts.saveAnswer.reset();
        if (step.fileAnswer)
            m_prompts.saveAnswer = QString::fromStdString(folder + "/" + step.fileAnswer);
        m_prompts.colourAnswer.reset();
        if (step.colourAnswer)
            m_prompts.colourAnswer = QColor(RedOf(*step.colourAnswer), GreenOf(*step.colourAnswer),
                                            BlueOf(*step.colourAnswer));
        switch (step.what) {
        // Restart already waits for the window, so this case returns before the common wait at the
        // end.
        case Do::Start:
            Restart(step.date);
            return;
        case Do::Click:
            Click(step);
            break;
        case Do::Choose: {
            // The list takes the focus as from the user's click, then the
            // entry is chosen as from its opened list; a field's message that
            // answers the click leaves the list closed.
            auto* combo = Child<QComboBox>(*m_dialog, NameOf(step.control));
            const std::size_t messages = m_prompts.messages.size();
            // Giving focus can move it out of a field whose value is refused. Comparing the
            // message count before and after tells whether that happened.
            combo->setFocus(Qt::MouseFocusReason);
            if (m_prompts.messages.size() == messages) {
                combo->setCurrentIndex(step.number);
                // setCurrentIndex alone does not emit activated, the signal a choice from the
                // opened list sends, so it is emitted by hand.
                emit combo->activated(step.number);
            }
            break;
        }
        case Do::Type: {
            // The field is clicked for focus, emptied with select-all and Delete, then typed into
            // key by key, so the dialog receives real edit events.
            auto* edit = Child<QLineEdit>(*m_dialog, NameOf(step.control));
            QTest::mouseClick(edit, Qt::LeftButton);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QString::fromUtf8(step.text));
            break;
        }
        case Do::Focus:
            QTest::mouseClick(Child(*m_dialog, NameOf(step.control)), Qt::LeftButton);
            break;
        case Do::ClickAt:
            // step.number and step.y give the click's x and y in the dialog's own coordinates.
            QTest::mouseClick(m_dialog.get(), Qt::LeftButton, {}, QPoint(step.number, step.y));
            break;
        case Do::PressKey: {
            // Only Tab and Escape are mapped; any other key in a step is sent as Return.
            const Qt::Key key = step.key == Key::Tab ? Qt::Key_Tab : step.key == Key::Escape ? Qt::Key_Escape
                                                                                              : Qt::Key_Return;
            // The key goes to whichever widget has the focus, as a real key press would.
            QTest::keyClick(QApplication::focusWidget(), key);
            break;
        }
        case Do::SelectRows: {
            QTreeWidget* table = Table(*m_dialog);
            // step.number is clicked plainly and starts a new selection, then step.y is added with
            // Ctrl. A negative row is skipped, and if both name the same row it is clicked twice
            // without Ctrl.
            for (const int row : {step.number, step.y}) {
                if (row < 0)
                    continue;
                // Scrolling first puts the row on screen, so the centre of its rectangle lies
                // inside the viewport.
                table->scrollToItem(table->topLevelItem(row));
                const QPoint at = table->visualItemRect(table->topLevelItem(row)).center();
                QTest::mouseClick(table->viewport(), Qt::LeftButton,
                                  row == step.number ? Qt::NoModifier : Qt::ControlModifier, at);
            }
            break;
        }
        case Do::Menu:
            // The entry matching the step's command is looked up in the shared entry table and
            // triggered by its object name, without opening the menu.
            for (const TableMenuEntry& entry : TableMenuEntries()) {
                if (entry.command == step.command)
                    m_dialog->findChild<QAction*>(QLatin1String(entry.name))->trigger();
            }
            break;
        }
        // A short wait after each step lets queued events and repaints run before the scenario
        // reads the state.
        QTest::qWait(20);
    }

    std::string Text(Control field) override { return Edit(*m_dialog, NameOf(field))->text().toStdString(); }
    std::string Choice(Control list) override { return Combo(*m_dialog, NameOf(list))->currentText().toStdString(); }
    int Count(Control list) override { return int(Combo(*m_dialog, NameOf(list))->count()); }
    bool Checked(Control button) override
    {
        return Child<QAbstractButton>(*m_dialog, NameOf(button))->isChecked();
    }
    bool Enabled(Control control) override { return Child(*m_dialog, NameOf(control))->isEnabled(); }
    // Maps the focused widget back to its template control by object name. No focus, or a widget
    // not in the template, gives Control::None.
    Control Focus() override
    {
        const QWidget* focus = QApplication::focusWidget();
        for (const TemplateControl& row : MainDialogTemplate().controls) {
            if (focus && focus->objectName() == QLatin1String(row.name))
                return row.id;
        }
        return Control::None;
    }
    std::vector<std::string> Rows() override
    {
        std::vector<std::string> rows;
        const QTreeWidget* table = Table(*m_dialog);
        for (int i = 0; i < table->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = table->topLevelItem(i);
            // One string per row: date, morning and evening joined by single spaces.
            rows.push_back((item->text(0) + ' ' + item->text(1) + ' ' + item->text(2)).toStdString());
        }
        return rows;
    }
    COLORREF Colour(Control check) override
    {
        const ChartData chart = m_dialog->ReadChartData();
        // Any control other than CheckMorning reads the evening colour.
        return check == Control::CheckMorning ? chart.morningColour : chart.eveningColour;
    }
    // Counts as closed only when the dialog is hidden with an Accepted result; hidden after a
    // reject does not count.
    bool Closed() override { return m_dialog->isHidden() && m_dialog->result() == QDialog::Accepted; }
    std::string Clipboard() override { return QApplication::clipboard()->text().toStdString(); }

    Happened Take() override
    {
        Happened happened;
        for (const ShownMessage& message : m_prompts.messages)
            happened.messages.emplace_back(message.text.toStdString(), message.caption.toStdString());
        m_prompts.messages.clear();
        // The start-up refresh counts once and is then zeroed by exchange. Later refreshes are
        // counted as the spy's rowsInserted signals, and the spy is cleared.
        happened.refreshes = std::exchange(m_startRefreshes, 0) + int(m_refreshes->count());
        m_refreshes->clear();
        // The chart counts as repainted only if the region painted since the last Take touches the
        // chart frame. The region is then emptied.
        happened.chartRepainted = m_paints->painted.intersects(m_dialog->ChartFrame());
        m_paints->painted = QRegion();
        for (const QString& name : m_prompts.suggestedNames)
            happened.fileNameQuestions.push_back(name.toStdString());
        m_prompts.suggestedNames.clear();
        for (const QColor& colour : m_prompts.colourRequests)
            happened.colourQuestions.push_back(MakeColour(colour.red(), colour.green(), colour.blue()));
        m_prompts.colourRequests.clear();
        // Moves the about-box titles out and leaves the list empty for the next step.
        happened.aboutBoxes = std::exchange(m_aboutBoxes, {});
        return happened;
    }

private:
    // Finds the control in the dialog template and returns the object name its widget carries in
    // the Qt dialog.
    static const char* NameOf(Control control) { return FindControl(MainDialogTemplate(), control)->name; }

    void Restart(const UtcDate& date)
    {
        // The paint log and the spy watch the old dialog and its table model, so they are dropped
        // before that dialog is destroyed.
        m_paints.reset();
        m_refreshes.reset();
        m_dialog.reset();
        m_dialog = std::make_unique<CTwilightDlg>(m_prompts, FixedDate(date.year, date.month, date.day));
        // The start-up fills the table inside the constructor, before a spy
        // can listen: the rows it left count as its one refresh.
        m_startRefreshes = Table(*m_dialog)->topLevelItemCount() > 0 ? 1 : 0;
        // From here on, row insertions into the table's model are counted as refreshes.
        m_refreshes = std::make_unique<QSignalSpy>(Table(*m_dialog)->model(), &QAbstractItemModel::rowsInserted);
        m_paints = std::make_unique<PaintLog>(m_dialog.get());
        m_dialog->show();
        // Input sent before the window is active could be lost, so activation is checked as part
        // of the scenario.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
        QTest::qWait(20);
    }

    void Click(const UserStep& step)
    {
        // The widget is looked up before the handler below is set up for the box the click may
        // open.
        QWidget* control = Child(*m_dialog, NameOf(step.control));
        // The about box runs modally inside the click: note it and close it
        // with the step's key.
        ModalAnswer answer([&](QWidget* box) {
            // Message boxes are left alone here. Any other modal window opened by the click is
            // recorded as an about box.
            if (qobject_cast<QMessageBox*>(box))
                return;
            m_aboutBoxes.push_back(box->windowTitle().toStdString());
            // The key is sent only once the box is active: Escape if the step asks for it,
            // otherwise Return.
            if (QTest::qWaitForWindowActive(box))
                QTest::keyClick(box, step.aboutKey == Key::Escape ? Qt::Key_Escape : Qt::Key_Return);
        });
        // Check boxes and radio buttons are clicked six pixels from their left edge at half
        // height, not at the centre of their full width.
        if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control))
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
        else
            QTest::mouseClick(control, Qt::LeftButton);
        // Runs the events the click queued.
        QApplication::processEvents();
    }

    FakePrompts m_prompts;
    std::unique_ptr<CTwilightDlg> m_dialog;
    std::unique_ptr<QSignalSpy> m_refreshes;
    std::unique_ptr<PaintLog> m_paints;
    std::vector<std::string> m_aboutBoxes;
    // 1 when the constructor left rows in the table, until the first Take uses it up.
    int m_startRefreshes = 0;
};

// Parameterised over the shared scenario table.
class QtScenarios : public ::testing::TestWithParam<Scenario>
{
};

} // namespace

TEST_P(QtScenarios, ReplayAgainstTheQtDialog)
{
    // A new driver per scenario, so no prompts, spies or dialog carry over between scenarios.
    QtDriver driver;
    RunScenario(GetParam(), driver);
}

// Each test is named after its scenario's name field.
INSTANTIATE_TEST_SUITE_P(App, QtScenarios, ::testing::ValuesIn(DialogScenarios()),
                         [](const auto& info) { return std::string(info.param.name); });
