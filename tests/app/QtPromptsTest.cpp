// The real modal boxes behind the prompts: what they show and that Enter and
// Escape work in them. Each box is answered from a timer while it runs.

#include "AppTestSupport.h"

#include "app/QtPrompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>


struct MessageCase
{
    // The kind passed to ShowMessage, the icon it must map to, and the key that must close the
    // box.
    MessageKind kind;
    QMessageBox::Icon icon;
    Qt::Key key;
};

class MessageBoxes : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(MessageBoxes, ShowTextCaptionIconAndOneOkButton)
{
    // The owner is never shown; it only serves as the parent of the boxes.
    QWidget owner;
    QtPrompts prompts(&owner);
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool onTop = false;
    bool keyPressed = false;
    // Records the box's text, caption, icon, buttons and stay-on-top flag before any key is
    // pressed.
    ModalAnswer boxAnswer([&](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        if (!message)
            return;
        text = message->text();
        caption = message->windowTitle();
        icon = message->icon();
        buttons = message->standardButtons();
        onTop = message->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (QTest::qWaitForWindowActive(message)) {
            keyPressed = true;
            // The key goes to the widget that has the focus, as a user's key would: Return for
            // information, Escape for error, and each must close a box whose only button is OK.
            QTest::keyClick(QApplication::focusWidget(), GetParam().key);
        }
        // If the key did not close the box, done(0) closes it, so ShowMessage returns and the
        // checks below report the failure instead of the test hanging.
        if (message->isVisible())
            message->done(0);  // the key failed; the checks below say so
    });
    prompts.ShowMessage(QStringLiteral("Es dürfen nur Werte zwischen \"0\" und \"23\" eingegeben werden."),
                        QStringLiteral("Information..."), GetParam().kind);
    EXPECT_EQ(text, "Es dürfen nur Werte zwischen \"0\" und \"23\" eingegeben werden.");
    EXPECT_EQ(caption, "Information...");
    EXPECT_EQ(icon, GetParam().icon);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_TRUE(onTop);
    EXPECT_TRUE(keyPressed);
    EXPECT_FALSE(boxAnswer.leftOpen);
}

INSTANTIATE_TEST_SUITE_P(App, MessageBoxes,
                         ::testing::Values(MessageCase{MessageKind::Information, QMessageBox::Information,
                                                       Qt::Key_Return},
                                           MessageCase{MessageKind::Error, QMessageBox::Critical, Qt::Key_Escape}));

TEST(SaveDialog, OffersTheSuggestedNameAndTheTwoFilters)
{
    QWidget owner;
    QtPrompts prompts(&owner);
    QStringList filters;
    QStringList selected;
    QString suffix;
    bool confirmsOverwrite = false;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    ModalAnswer boxAnswer([&](QWidget* box) {
        auto* dialog = qobject_cast<QFileDialog*>(box);
        if (!dialog)
            return;
        filters = dialog->nameFilters();
        selected = dialog->selectedFiles();
        suffix = dialog->defaultSuffix();
        // Overwrite confirmation counts as on when the DontConfirmOverwrite option is absent.
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        mode = dialog->acceptMode();
        // Rejecting must make AskSaveFileName return an empty optional.
        dialog->reject();
    });
    const std::optional<QString> answer = prompts.AskSaveFileName(QStringLiteral("Crepulo - Land-Belgien - PLZ-Antwerpen.txt"));
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(filters, QStringList({"Text (*.txt)", "Alle Dateien (*.*)"}));
    ASSERT_EQ(selected.size(), 1);
    // The folder is not fixed, so only the end of the preselected full path is compared with the
    // suggested name.
    EXPECT_TRUE(selected[0].endsWith("/Crepulo - Land-Belgien - PLZ-Antwerpen.txt")) << selected[0].toStdString();
    EXPECT_TRUE(suffix.isEmpty());
    EXPECT_TRUE(confirmsOverwrite);
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
}

TEST(SaveDialog, ReturnsTheChosenPath)
{
    QWidget owner;
    QtPrompts prompts(&owner);
    const QString chosen = QDir::temp().filePath(QStringLiteral("crepulo-test-name-without-extension"));
    // The file is removed first, so accepting does not run into the dialog's question about
    // replacing an existing file.
    QFile::remove(chosen);
    ModalAnswer boxAnswer([&](QWidget* box) {
        // Typed into the name field and confirmed with Enter, as a user would.
        auto* dialog = qobject_cast<QFileDialog*>(box);
        // If the dialog has no name field with this object name, or never becomes active, the
        // callback returns without answering.
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name || !QTest::qWaitForWindowActive(dialog))
            return;
        name->setFocus();
        name->setText(chosen);
        QTest::keyClick(name, Qt::Key_Return);
        // If Return did not accept the dialog, rejecting it ends the run, and the missing answer
        // fails the checks below.
        if (dialog->isVisible())
            dialog->reject();
    });
    const std::optional<QString> answer = prompts.AskSaveFileName(QStringLiteral("x.txt"));
    EXPECT_FALSE(boxAnswer.leftOpen);
    ASSERT_TRUE(answer.has_value());
    // The path comes back exactly as typed, without an ending added to it.
    EXPECT_EQ(*answer, chosen);
}

TEST(ColourDialog, StartsOnTheColourAndReturnsTheChoice)
{
    QWidget owner;
    QtPrompts prompts(&owner);
    QColor shown;
    ModalAnswer boxAnswer([&](QWidget* box) {
        if (auto* dialog = qobject_cast<QColorDialog*>(box)) {
            shown = dialog->currentColor();
            // The picker is moved off its starting colour before accepting, so the result must
            // come from the choice and not from the start.
            dialog->setCurrentColor(QColor(255, 128, 0));
            dialog->accept();
        }
    });
    const std::optional<QColor> chosen = prompts.AskColour(QColor(0, 0, 255));
    EXPECT_EQ(shown, QColor(0, 0, 255));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, QColor(255, 128, 0));

    ModalAnswer cancel([](QWidget* box) {
        if (auto* dialog = qobject_cast<QColorDialog*>(box))
            dialog->reject();
    });
    // Rejecting the picker must give an empty optional.
    EXPECT_FALSE(prompts.AskColour(QColor(0, 255, 0)).has_value());
}

// Closing a box left no window active (and so no control with the keyboard
// focus) where no window manager hands the activation back.
struct ReactivationCase
{
    const char* name;
    // Runs one prompt against the given prompts object; its answer is not checked here.
    std::function<void(QtPrompts&)> ask;
};

void PrintTo(const ReactivationCase& c, std::ostream* os)
{
    *os << c.name;
}

class OwnerAfterBox : public ::testing::TestWithParam<ReactivationCase>
{
};

TEST_P(OwnerAfterBox, IsTheActiveWindowAgain)
{
    QWidget owner;
    // The owner is shown and made active first, so that there is an activation for the closed box
    // to hand back.
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    QtPrompts prompts(&owner);
    bool shown = false;
    ModalAnswer answer([&](QWidget* box) {
        // Records whether the box itself became active before it is rejected.
        shown = QTest::qWaitForWindowActive(box);
        // Every prompt in these cases is a dialog, so reject closes each of them.
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
    });
    GetParam().ask(prompts);
    ASSERT_TRUE(answer.answered);
    EXPECT_TRUE(shown);
    // Waits up to a second for the owner to become the active window again after the box has
    // closed.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&owner, 1000));
}

const ReactivationCase kReactivationCases[] = {
    {"MessageBox", [](QtPrompts& p) { p.ShowMessage(QStringLiteral("Text"), QStringLiteral("Information..."), MessageKind::Information); }},
    {"SaveDialog", [](QtPrompts& p) { p.AskSaveFileName(QStringLiteral("x.txt")); }},
    {"ColourPicker", [](QtPrompts& p) { p.AskColour(QColor(0, 0, 255)); }},
    {"SaveFileDialog",
     [](QtPrompts& p) {
         // A title, a suggested name and one file type given as filter and ending.
         p.AskSaveFile({QStringLiteral("Als PDF speichern"), QStringLiteral("x.pdf"), {{"PDF (*.pdf)", ".pdf"}}});
     }},
    {"PrintDialog",
     [](QtPrompts& p) {
         // A default printer is enough, since the dialog is rejected before anything is printed.
         QPrinter printer;
         p.AskPrint(printer);
     }},
};

INSTANTIATE_TEST_SUITE_P(App, OwnerAfterBox, ::testing::ValuesIn(kReactivationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The save dialog of the outputs with file types, and the print dialog

namespace {

// Each entry is a name filter and its ending; the position in this list is the type index, so JSON
// is 1.
const std::vector<FileType> kExportTypes = {
    {"CSV (*.csv)", ".csv"}, {"JSON (*.json)", ".json"}, {"iCalendar (*.ics)", ".ics"}};

// Answers the modal boxes that come up one after another, each by the step
// for its kind of box, in order.
class ModalSteps
{
public:
    using Step = std::function<bool(QWidget*)>;  // false: not this step's box yet

    // A 10 ms timer offers the current modal widget to the next step; a step returning false gets
    // the same box again on the next tick, and once every step is done further boxes are ignored.
    // The timer keeps firing inside the modal loops of the boxes.
    explicit ModalSteps(std::vector<Step> steps)
        : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (box && done < m_steps.size() && m_steps[done](box))
                ++done;
        });
        m_timer.start(10);
    }

    // The number of steps done so far, read by the tests to prove how many boxes came up.
    std::size_t done = 0;

private:
    std::vector<Step> m_steps;
    QTimer m_timer;
};

// The name field of a file dialog, once the dialog has the focus.
QLineEdit* NameField(QFileDialog* dialog)
{
    // Returns nullptr if the field is missing or the dialog never becomes active; otherwise it
    // gives the field the focus before returning it.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name || !QTest::qWaitForWindowActive(dialog))
        return nullptr;
    name->setFocus();
    return name;
}

} // namespace

TEST(SaveFileDialog, AnotherTypeChangesTheEndingAndATypedNameGetsOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QWidget owner;
    QtPrompts prompts(&owner);
    QStringList filters;
    QString title;
    QString nameAfterSwitch;
    ModalAnswer answer([&](QWidget* box) {
        auto* dialog = qobject_cast<QFileDialog*>(box);
        QLineEdit* name = dialog ? NameField(dialog) : nullptr;
        auto* types = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
        // The callback answers only a file dialog that has both a name field and a type list.
        if (!name || !types)
            return;
        filters = dialog->nameFilters();
        title = dialog->windowTitle();
        // The folder is set to the temporary one, so the saved path lies in a known place.
        dialog->setDirectory(folder.path());
        // The user picks "JSON" in the list of types with the keyboard.
        types->setFocus();
        // Down moves from the first filter to the second, JSON, which must change the suggested
        // name's ending: "…Stadt-PLZ=46.csv" becomes "…Stadt-PLZ=46.json".
        QTest::keyClick(types, Qt::Key_Down);
        nameAfterSwitch = name->text();
        name->setFocus();
        // The name is typed without an ending, and the result must carry the chosen type's ending:
        // "plan" gives "plan.json".
        name->setText(QStringLiteral("plan"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    const std::optional<SavedFile> saved =
        prompts.AskSaveFile({QStringLiteral("Exportieren"), QStringLiteral("Crepulo - Land-Deutschland - Stadt-PLZ=46.csv"),
                             kExportTypes});
    EXPECT_FALSE(answer.leftOpen);
    EXPECT_EQ(title, "Exportieren");
    EXPECT_EQ(filters, QStringList({"CSV (*.csv)", "JSON (*.json)", "iCalendar (*.ics)"}));
    EXPECT_EQ(nameAfterSwitch, "Crepulo - Land-Deutschland - Stadt-PLZ=46.json");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->path, folder.filePath("plan.json"));
    // The type index is 1, the position of JSON in kExportTypes.
    EXPECT_EQ(saved->type, 1);
}

// "plan" typed for an existing "plan.csv": the dialog did not ask about
// "plan", so the prompt asks about "plan.csv"; No opens the dialog again.
TEST(SaveFileDialog, AsksBeforeReplacingAFileWhoseNameGotItsEnding)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // An empty "plan.csv" is created, so the name "plan" gets an ending that clashes with an
    // existing file.
    QFile existing(folder.filePath("plan.csv"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QWidget owner;
    QtPrompts prompts(&owner);
    QString question;
    // Returns false until a file dialog with a usable name field is up, so ModalSteps keeps
    // offering it the box.
    const auto typePlan = [&](QWidget* box) {
        auto* dialog = qobject_cast<QFileDialog*>(box);
        QLineEdit* name = dialog ? NameField(dialog) : nullptr;
        if (!name)
            return false;
        dialog->setDirectory(folder.path());
        name->setText(QStringLiteral("plan"));
        QTest::keyClick(name, Qt::Key_Return);
        return true;
    };
    const auto answerQuestion = [&](QMessageBox::StandardButton button) {
        // The step records the question's text and clicks the given button; question is captured
        // by reference, the button by value.
        return [&question, button](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            if (!message)
                return false;
            question = message->text();
            message->button(button)->click();
            return true;
        };
    };
    {
        // Three steps: type "plan", answer No, then reject the dialog that opens again, which must
        // end the run with no result.
        ModalSteps steps({typePlan, answerQuestion(QMessageBox::No), [](QWidget* box) {
                              auto* dialog = qobject_cast<QFileDialog*>(box);
                              if (dialog)
                                  dialog->reject();
                              return dialog != nullptr;
                          }});
        EXPECT_FALSE(prompts.AskSaveFile({QStringLiteral("Exportieren"), QStringLiteral("x.csv"), kExportTypes}));
        // All three steps ran, which proves that the file dialog came up again after No.
        EXPECT_EQ(steps.done, 3u);
        EXPECT_EQ(question, "„plan.csv“ ist bereits vorhanden.\nSoll die Datei ersetzt werden?");
    }
    // With Yes the existing file is replaced: two steps, and the path is "plan.csv" with its
    // ending.
    ModalSteps steps({typePlan, answerQuestion(QMessageBox::Yes)});
    const std::optional<SavedFile> saved =
        prompts.AskSaveFile({QStringLiteral("Exportieren"), QStringLiteral("x.csv"), kExportTypes});
    EXPECT_EQ(steps.done, 2u);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->path, folder.filePath("plan.csv"));
}

TEST(PrintDialog, OffersPrintersAndFilesButNoPageRange)
{
    QWidget owner;
    QtPrompts prompts(&owner);
    QPrinter printer;
    bool shown = false;
    QAbstractPrintDialog::PrintDialogOptions options;
    ModalAnswer answer([&](QWidget* box) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(box)) {
            shown = true;
            options = dialog->options();
            dialog->reject();
        }
    });
    // Rejecting the print dialog makes AskPrint return false.
    EXPECT_FALSE(prompts.AskPrint(printer));
    EXPECT_TRUE(shown);
    // Printing to a file must be offered, while page range, selection and current page must not
    // be.
    EXPECT_TRUE(options.testFlag(QAbstractPrintDialog::PrintToFile));
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintPageRange));
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintSelection));
    EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintCurrentPage));
}
