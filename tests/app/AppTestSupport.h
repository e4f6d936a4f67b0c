#pragma once
// Shared pieces of the dialog tests: prompts that answer at once, and a
// fixture holding one dialog started on a fixed date.

#include "app/Prompts.h"
#include "app/TwilightDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// The whole file at `path`; empty when it cannot be read.
inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A QString streamed into a failure message ("<< text").
inline std::ostream& operator<<(std::ostream& os, const QString& text)
{
    return os << text.toStdString();
}

struct ShownMessage
{
    QString text;
    QString caption;
    MessageKind kind;
};

// Records every box the dialog asks for and answers as scripted.
class FakePrompts : public Prompts
{
public:
    void ShowMessage(const QString& text, const QString& caption, MessageKind kind) override
    {
        if (onMessage)
            onMessage();
        messages.push_back({text, caption, kind});
    }
    std::optional<QString> AskSaveFileName(const QString& suggested) override
    {
        suggestedNames.push_back(suggested);
        return saveAnswer;
    }
    std::optional<SavedFile> AskSaveFile(const SaveFileRequest& request) override
    {
        fileRequests.push_back(request);
        return fileAnswer;
    }
    bool AskPrint(QPrinter& printer) override
    {
        ++printRequests;
        return printAnswer ? printAnswer(printer) : false;
    }
    std::optional<QColor> AskColour(const QColor& initial) override
    {
        colourRequests.push_back(initial);
        return colourAnswer;
    }

    std::vector<ShownMessage> messages;
    std::function<void()> onMessage;  // runs while the message is "showing"
    std::vector<QString> suggestedNames;
    std::optional<QString> saveAnswer;
    std::vector<SaveFileRequest> fileRequests;
    std::optional<SavedFile> fileAnswer;
    int printRequests = 0;
    std::function<bool(QPrinter&)> printAnswer;  // none: the print dialog is cancelled
    std::vector<QColor> colourRequests;
    std::optional<QColor> colourAnswer;
};

// Answers the next modal box once it runs: `answer` gets the box and must
// close it. Polls from the event loop, so it also works when the box opens
// inside a click or a key press.
class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer)
        : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || answered)
                return;
            answered = true;
            m_timer.stop();
            m_answer(box);
            // A box the answer left open is closed, so that no test hangs.
            if (auto* dialog = qobject_cast<QDialog*>(box); dialog && dialog->isVisible()) {
                leftOpen = true;
                dialog->reject();
            }
        });
        m_timer.start(10);
    }

    bool answered = false;
    bool leftOpen = false;

private:
    std::function<void(QWidget*)> m_answer;
    QTimer m_timer;
};

// The control of `dialog` with the object name `name`. A missing control ends
// the test with a failure (GoogleTest reports the exception).
template <class Widget = QWidget>
Widget* Child(const QWidget& dialog, const char* name)
{
    auto* widget = dialog.findChild<Widget*>(QLatin1String(name));
    if (!widget)
        throw std::runtime_error(std::string("no control named ") + name);
    return widget;
}

inline QComboBox* Combo(const QWidget& dialog, const char* name) { return Child<QComboBox>(dialog, name); }
inline QLineEdit* Edit(const QWidget& dialog, const char* name) { return Child<QLineEdit>(dialog, name); }
inline QCheckBox* Check(const QWidget& dialog, const char* name) { return Child<QCheckBox>(dialog, name); }
inline QRadioButton* Radio(const QWidget& dialog, const char* name) { return Child<QRadioButton>(dialog, name); }
inline QPushButton* Button(const QWidget& dialog, const char* name) { return Child<QPushButton>(dialog, name); }
inline QTreeWidget* Table(const QWidget& dialog) { return Child<QTreeWidget>(dialog, "m_listTable"); }

// Collects the parts of a widget that have been repainted.
class PaintLog : public QObject
{
public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion painted;
};

// The table widget shows exactly the texts of `expected`, row by row, and the
// dialog's outputs take those rows.
inline void ExpectTableShows(const CTwilightDlg& dialog, const std::vector<ScheduleRow>& expected)
{
    const QTreeWidget* table = Table(dialog);
    ASSERT_EQ(std::size_t(table->topLevelItemCount()), expected.size());
    ASSERT_EQ(dialog.TableRows().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QTreeWidgetItem* item = table->topLevelItem(int(i));
        const RowTexts texts = TextsOf(expected[i]);
        ASSERT_EQ(item->text(0).toStdString(), texts.date);
        ASSERT_EQ(item->text(1).toStdString(), texts.morning) << texts.date;
        ASSERT_EQ(item->text(2).toStdString(), texts.evening) << texts.date;
        ASSERT_EQ(TextsOf(dialog.TableRows()[i]).morning, texts.morning) << texts.date;
        ASSERT_EQ(TextsOf(dialog.TableRows()[i]).evening, texts.evening) << texts.date;
    }
}

inline UtcDateSource FixedDate(int year, int month, int day)
{
    return [=] { return UtcDate{year, month, day}; };
}

class DialogFixture : public ::testing::Test
{
protected:
    // 21 June 2009, the date of the worked example (PLZ=46: 04:34 and 22:40).
    void SetUp() override { Start(FixedDate(2009, 6, 21)); }

    void Start(UtcDateSource today)
    {
        dlg.reset();
        dlg = std::make_unique<CTwilightDlg>(prompts, std::move(today));
        refreshes = std::make_unique<QSignalSpy>(Table(*dlg)->model(), &QAbstractItemModel::rowsInserted);
    }

    // Shows the dialog and waits until it has the keyboard focus.
    void ShowActive()
    {
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }

    // Number of table refreshes since the dialog started or since the last call.
    int TakeRefreshCount()
    {
        const int count = int(refreshes->count());
        refreshes->clear();
        return count;
    }

    // Selects a list entry the way a user does with the keyboard (the list
    // reports it as a user's choice).
    static void ChooseWithKeys(QComboBox* combo, int position)
    {
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < position; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
    }

    // Clicks a check box or radio button on its indicator.
    static void ClickButton(QWidget* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    int RowCount() const { return Table(*dlg)->topLevelItemCount(); }
    QString Cell(int row, int column) const { return Table(*dlg)->topLevelItem(row)->text(column); }

    FakePrompts prompts;
    std::unique_ptr<CTwilightDlg> dlg;
    std::unique_ptr<QSignalSpy> refreshes;
};
