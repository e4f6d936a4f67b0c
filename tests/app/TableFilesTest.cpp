// The files the table's context menu writes: the year sheet on a printer (a
// PDF-format printer here) and as a PDF file, read back with poppler's
// pdftotext, and the export formats byte for byte; cancelled dialogs and
// unwritable targets.

#include "AppTestSupport.h"

#include "core/StartUpValues.h"
#include "schedule/Formats.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>

namespace {

// The text of a PDF file as poppler reads it, with the layout kept, so that a
// table row stays on one line; empty when pdftotext fails.
QString PdfText(const QString& path)
{
    // "-" as the output file sends the text to standard output. A run longer than 30 seconds or a
    // nonzero exit gives an empty string, which then fails every contains check.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The number of pages pdfinfo counts; 0 when it fails.
int PdfPages(const QString& path)
{
    QProcess pdfinfo;
    // pdfinfo prints a "Pages:" line; the number after it is the page count.
    pdfinfo.start(QStringLiteral("/usr/bin/pdfinfo"), {path});
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0)
        return 0;
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    // Without that line the result is 0, which never matches an expected page count.
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

// Each file test starts with the dialog shown and active and with its own empty temporary folder.
class TableFiles : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        ShowActive();
    }
    void TearDown() override
    {
        // A menu left open by a failed assertion is closed, so no popup stays open past the test.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    QMenu* Menu() const { return Child<QMenu>(*dlg, "m_menuTable"); }

    // Opens the menu with the keyboard on the table and chooses an entry by
    // its accelerator.
    void Choose(Qt::Key accelerator)
    {
        QTreeWidget* table = Table(*dlg);
        table->setFocus();
        // The Menu key on the focused table opens the menu. The assertions check that it opened,
        // and that the accelerator both chose an entry and closed it.
        QTest::keyClick(table, Qt::Key_Menu);
        ASSERT_TRUE(Menu()->isVisible());
        QTest::keyClick(Menu(), accelerator);
        ASSERT_FALSE(Menu()->isVisible());
    }

    // Switches the table to one month, June 2009 at start-up.
    void ChooseMonth() { ClickButton(Radio(*dlg, "m_radioMonth")); }

    // Every row of the table on a line of its own in `text`: date, morning
    // and evening, in that order, as the month sheet shows them.
    void ExpectEveryRowIn(const QString& text) const
    {
        ASSERT_GT(RowCount(), 0);
        for (int row = 0; row < RowCount(); ++row) {
            // Matches a line holding the row's date, morning and evening, each followed by
            // whitespace. The cells go into the pattern unescaped, and dates and times hold only
            // digits, '-' and ':'.
            const QRegularExpression line(QStringLiteral("(^|\\n)[^\\n]*%1\\s+%2\\s+%3\\s").arg(Cell(row, 0), Cell(row, 1), Cell(row, 2)));
            // Stops at the first missing row and names its date.
            ASSERT_TRUE(line.match(text).hasMatch()) << Cell(row, 0).toStdString();
        }
    }

    // Hidden files are included, so a leftover temporary file also counts.
    QStringList FilesInFolder() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    // Requires exactly one message: an error with the caption "Fehler..." and the given text.
    void ExpectOneError(const QString& text) const
    {
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, text);
        EXPECT_EQ(prompts.messages[0].caption, "Fehler...");
        EXPECT_EQ(prompts.messages[0].kind, MessageKind::Error);
    }

    QTemporaryDir folder;
};

// Answers the print dialog with a printer that writes a PDF file.
std::function<bool(QPrinter&)> PrintInto(const QString& path, bool print = true,
                                         std::optional<QPageLayout>* layoutSeen = nullptr)
{
    // The lambda captures by value. Only layoutSeen is a pointer, and the caller must keep it
    // alive until the print runs.
    return [=](QPrinter& printer) {
        if (layoutSeen)
            *layoutSeen = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // false answers the print dialog as cancelled.
        return print;
    };
}

} // namespace

// ---------------------------------------------------------------------------
// Printing

TEST_F(TableFiles, PrintPutsEveryRowOnTheSheet)
{
    // June 2009 fits on one page.
    ChooseMonth();
    const QString path = folder.filePath("druck.pdf");
    std::optional<QPageLayout> layout;
    prompts.printAnswer = PrintInto(path, true, &layout);
    QTreeWidget* table = Table(*dlg);
    table->setFocus();
    // Ctrl+P on the focused table prints without going through the menu.
    QTest::keyClick(table, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(prompts.printRequests, 1);
    EXPECT_TRUE(prompts.messages.empty());
    // The print dialog opens on the sheet's page: A4 landscape.
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->orientation(), QPageLayout::Landscape);
    EXPECT_EQ(layout->pageSize().id(), QPageSize::A4);

    EXPECT_EQ(PdfPages(path), 1);
    const QString text = PdfText(path);
    // The sheet's title names the month, the year, the country and the place.
    EXPECT_TRUE(text.contains("Dämmerungszeiten Juni 2009 – Deutschland, PLZ=46")) << text.left(300);
    ExpectEveryRowIn(text);
}

TEST_F(TableFiles, PrintOfAYearTakesTwoPagesThroughTheMenu)
{
    const QString path = folder.filePath("jahr.pdf");
    prompts.printAnswer = PrintInto(path);
    // D is the accelerator of "Drucken...".
    Choose(Qt::Key_D);
    EXPECT_EQ(prompts.printRequests, 1);
    // A whole year takes two pages.
    EXPECT_EQ(PdfPages(path), 2);
    const QString text = PdfText(path);
    for (const char* month : {"Januar", "Juni", "Dezember"})
        EXPECT_TRUE(text.contains(QLatin1String(month))) << month;
    // The year sheet shows the day of the month rather than the full date: 21 June appears as 21
    // with 04:34 and 22:40.
    EXPECT_TRUE(text.contains(QRegularExpression("21\\s+04:34\\s+22:40")));
}

TEST_F(TableFiles, CancelledPrintWritesNothing)
{
    // false cancels the print dialog after it has been asked once.
    prompts.printAnswer = PrintInto(folder.filePath("druck.pdf"), false);
    Choose(Qt::Key_D);
    EXPECT_EQ(prompts.printRequests, 1);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

TEST_F(TableFiles, PrintIntoAFolderThatDoesNotExistShowsTheError)
{
    const QString path = folder.filePath("fehlt/druck.pdf");
    prompts.printAnswer = PrintInto(path);
    Choose(Qt::Key_D);
    // Unlike the PDF and export errors, the print error gives no reason.
    ExpectOneError("Konnte \"" + path + "\" nicht zum schreiben öffnen.");
    EXPECT_FALSE(QFile::exists(path));
}

// ---------------------------------------------------------------------------
// "Als PDF speichern..."

TEST_F(TableFiles, SavedPdfHoldsEveryRow)
{
    ChooseMonth();
    // A name without an ending, and type 0, the only type offered.
    prompts.fileAnswer = SavedFile{folder.filePath("blatt"), 0};
    // P is the accelerator of "Als PDF speichern...".
    Choose(Qt::Key_P);
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    const SaveFileRequest& request = prompts.fileRequests[0];
    EXPECT_EQ(request.title, "Als PDF speichern");
    EXPECT_EQ(request.suggestedName, "Crepulo - Land-Deutschland - Stadt-PLZ=46.pdf");
    ASSERT_EQ(request.types.size(), 1u);
    EXPECT_EQ(request.types[0].filter, "PDF (*.pdf)");
    EXPECT_TRUE(prompts.messages.empty());

    // The name got its ending.
    EXPECT_EQ(FilesInFolder(), QStringList{"blatt.pdf"});
    const QString path = folder.filePath("blatt.pdf");
    // The file begins with the PDF header.
    EXPECT_TRUE(ReadAll(path).startsWith("%PDF-"));
    EXPECT_EQ(PdfPages(path), 1);
    ExpectEveryRowIn(PdfText(path));
}

TEST_F(TableFiles, CancelledPdfWritesNothing)
{
    // nullopt cancels the file dialog.
    prompts.fileAnswer = std::nullopt;
    Choose(Qt::Key_P);
    EXPECT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

TEST_F(TableFiles, PdfIntoAFolderThatDoesNotExistShowsTheError)
{
    const QString path = folder.filePath("fehlt/blatt.pdf");
    prompts.fileAnswer = SavedFile{path, 0};
    Choose(Qt::Key_P);
    // The same open error as the table save, with the missing folder as its reason.
    ExpectOneError("Konnte \"" + path + "\" nicht zum schreiben öffnen. Grund: Ordner fehlt.");
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

// ---------------------------------------------------------------------------
// "Exportieren..."

struct ExportCase
{
    // The case's name, used by PrintTo and the name generator.
    const char* name;
    int type;  // position of the file type in the dialog
    TableFormat format;
    const char* file;
};

// Lets gtest print a case by its name.
void PrintTo(const ExportCase& c, std::ostream* os)
{
    *os << c.name;
}

// Reuses the TableFiles fixture with one file type per case.
class Export : public TableFiles, public ::testing::WithParamInterface<ExportCase>
{
};

TEST_P(Export, WritesTheFormatsBytesForTheRowsOnScreen)
{
    const ExportCase& c = GetParam();
    // The bare name "tabelle" gets its ending from the type at index c.type.
    prompts.fileAnswer = SavedFile{folder.filePath("tabelle"), c.type};
    // The export writes the current time into the file. Reading the clock before and after, cut to
    // whole seconds, bounds that stamp.
    const auto before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    Choose(Qt::Key_X);
    const auto after = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    const SaveFileRequest& request = prompts.fileRequests[0];
    EXPECT_EQ(request.title, "Exportieren");
    // The suggestion ends in .csv, the first type, whichever type is then chosen.
    EXPECT_EQ(request.suggestedName, "Crepulo - Land-Deutschland - Stadt-PLZ=46.csv");
    ASSERT_EQ(request.types.size(), 3u);
    EXPECT_EQ(request.types[0].filter, "CSV (*.csv)");
    EXPECT_EQ(request.types[1].filter, "JSON (*.json)");
    EXPECT_EQ(request.types[2].filter, "iCalendar (*.ics)");
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(FilesInFolder(), QStringList{QString::fromUtf8(c.file)});

    // The start-up table of 2009: PLZ=46 as chosen from the list.
    ScheduleInput input;
    // Year 2009, with the rest of ScheduleInput left at its defaults, to rebuild the start-up
    // table's description.
    input.year = 2009;
    const TableDescription description =
        DescribeTable(input, "6.000", "51.000", "1", PlaceChoice{startup::kCountry, startup::kPlacePosition});
    ASSERT_TRUE(description.gazetteer.has_value());
    const QByteArray written = ReadAll(folder.filePath(QString::fromUtf8(c.file)));
    bool matched = false;
    // Each whole second from before to after is tried as the stamp until one reproduces the
    // written bytes. With before 12:00:00 and after 12:00:01, two stamps are tried.
    for (auto stamp = before; stamp <= after && !matched; stamp += std::chrono::seconds(1)) {
        // The expected bytes come from the rows the dialog holds, so only the format and the stamp
        // are under test.
        const std::optional<std::string> expected = TableFormatBytes(c.format, description, dlg->TableRows(), stamp);
        ASSERT_TRUE(expected.has_value());
        matched = written == QByteArray::fromStdString(*expected);
    }
    EXPECT_TRUE(matched) << written.left(400).toStdString();
    EXPECT_TRUE(written.contains("2009-06-21")) << c.name;
}

INSTANTIATE_TEST_SUITE_P(App, Export,
                         ::testing::Values(ExportCase{"Csv", 0, TableFormat::Csv, "tabelle.csv"},
                                           ExportCase{"Json", 1, TableFormat::Json, "tabelle.json"},
                                           ExportCase{"ICalendar", 2, TableFormat::Ics, "tabelle.ics"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableFiles, ExportDescribesTheRefreshThatMadeTheRows)
{
    // A typed position and an offset typed after the last refresh: the rows
    // on screen were made without the offset, and the file says so.
    for (const auto& [name, text] : {std::pair{"m_editLongitude", "13.4"}, std::pair{"m_editLatitude", "52.5"}}) {
        QLineEdit* edit = Edit(*dlg, name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    QTest::mouseClick(Button(*dlg, "m_buttonRefresh"), Qt::LeftButton);
    QLineEdit* offset = Edit(*dlg, "m_editEveningOffset");
    offset->setFocus();
    offset->selectAll();
    QTest::keyClicks(offset, "30");
    // Tab leaves the field without a refresh, so the rows stay those made without the offset.
    QTest::keyClick(offset, Qt::Key_Tab);
    ASSERT_EQ(offset->text(), "30");

    prompts.fileAnswer = SavedFile{folder.filePath("tabelle.json"), 1};
    // X is the accelerator of "Exportieren..."; type 1 is JSON.
    Choose(Qt::Key_X);
    const QString json = QString::fromUtf8(ReadAll(folder.filePath("tabelle.json")));
    // A typed position leaves no place from the list.
    EXPECT_TRUE(json.contains("\"place\": null")) << json.left(600);
    EXPECT_TRUE(json.contains("\"longitude\": {\"given\": \"13.400\", \"degrees\": 13}")) << json.left(600);
    // The offset typed after the refresh does not reach the file, which still says 0.
    EXPECT_TRUE(json.contains("\"eveningOffsetMinutes\": 0,")) << json.left(600);
    // Row 171 is 21 June, the 172nd day of 2009: 151 days to the end of May plus 21. Its cells as
    // shown must appear in the JSON.
    EXPECT_TRUE(json.contains(QStringLiteral("{\"date\": \"2009-06-21\", \"morning\": \"%1\", \"evening\": \"%2\"}")
                                  .arg(Cell(171, 1), Cell(171, 2))));
}

TEST_F(TableFiles, CancelledExportWritesNothing)
{
    prompts.fileAnswer = std::nullopt;
    Choose(Qt::Key_X);
    EXPECT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

TEST_F(TableFiles, ExportIntoAFolderThatDoesNotExistShowsTheError)
{
    const QString path = folder.filePath("fehlt/tabelle.ics");
    prompts.fileAnswer = SavedFile{path, 2};
    Choose(Qt::Key_X);
    ExpectOneError("Konnte \"" + path + "\" nicht zum schreiben öffnen. Grund: Ordner fehlt.");
    EXPECT_TRUE(FilesInFolder().isEmpty());
}

TEST_F(TableFiles, ExportOverAnExistingFileReplacesItWhole)
{
    const QString path = folder.filePath("tabelle.csv");
    {
        // The inner block closes the old file before the export writes over it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(50000, 'x'));
    }
    // With the day table, the CSV is one header line and one row, both ending in CRLF.
    ClickButton(Radio(*dlg, "m_radioDay"));
    prompts.fileAnswer = SavedFile{path, 0};
    Choose(Qt::Key_X);
    // None of the 50000 old bytes may remain.
    EXPECT_EQ(ReadAll(path), "date,morning,evening\r\n2009-06-21,04:34,22:40\r\n");
    EXPECT_EQ(FilesInFolder(), QStringList{"tabelle.csv"});
}
