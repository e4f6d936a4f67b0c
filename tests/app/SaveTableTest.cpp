// "Tabelle speichern": the file's bytes, the suggested name, cancelling and
// the error boxes. The save dialog is answered through the fake prompts.

#include "AppTestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Writes `bytes` to a new file at `path`. It returns true only when the file opened and every byte
// was written, so a short write counts as failure and the test stops before comparing against a
// partial file.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The heading every saved table starts with. Counting each escaped byte as one, it is 22
// characters, a tab, 15, a tab, 14 and CRLF: 55 bytes.
const QByteArray kHeading = "Datum (Jahr-Monat-Tag)\tMorgend\xE4mmerung\tAbendd\xE4mmerung\r\n";

// Each save test starts with the dialog shown and active and with its own empty temporary folder
// to write into.
class SaveTable : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // An ASSERT in SetUp ends the test before any path from an invalid folder is used.
        ASSERT_TRUE(folder.isValid());
        ShowActive();
    }
    // The save dialog is answered with whatever prompts.saveAnswer holds when the button is
    // clicked, so each test sets that answer first.
    void Save() { QTest::mouseClick(Button(*dlg, "m_buttonSave"), Qt::LeftButton); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(SaveTable, DayTableIsHeadingAndOneRowInWindows1252)
{
    // The day radio button narrows the table to the start-up day, 2009-06-21. That gives one
    // 26-byte row: 10 for the date, two tabs, 5, two tabs, 5 and CRLF.
    ClickButton(Radio(*dlg, "m_radioDay"));
    const QString path = folder.filePath("tag.txt");
    prompts.saveAnswer = path;
    Save();
    EXPECT_TRUE(prompts.messages.empty());
    // The doubled tabs between columns and the CRLF line end are part of the format and are
    // checked byte for byte.
    EXPECT_EQ(ReadAll(path), kHeading + "2009-06-21\t\t04:34\t\t22:40\r\n");
}

TEST_F(SaveTable, YearTablesHaveOneLinePerDay)
{
    const QString path = folder.filePath("jahr.txt");
    prompts.saveAnswer = path;
    Save();
    const QByteArray year2009 = ReadAll(path);
    // 55 heading bytes plus 365 rows of 26 bytes each gives 9545 bytes for 2009.
    EXPECT_EQ(year2009.size(), 55 + 365 * 26);
    EXPECT_TRUE(year2009.startsWith(kHeading + "2009-01-01\t\t"));
    EXPECT_TRUE(year2009.contains("\r\n2009-06-21\t\t04:34\t\t22:40\r\n"));
    EXPECT_TRUE(year2009.endsWith("\r\n"));

    // Restarting on a date in 2012 switches the table to that leap year within the same test.
    Start(FixedDate(2012, 3, 1));
    ShowActive();
    prompts.saveAnswer = path;
    Save();
    const QByteArray year2012 = ReadAll(path);
    // 55 + 366 × 26 = 9571. The extra row is 29 February, which the next check finds.
    EXPECT_EQ(year2012.size(), 9571);
    EXPECT_TRUE(year2012.contains("\r\n2012-02-29\t\t"));
}

TEST_F(SaveTable, TheFileHoldsTheRowsAsShown)
{
    // Rows are written as the table shows them: an offset typed since the last
    // refresh takes effect at the next one, in the table and in the file alike.
    const QByteArray shown = Table(*dlg)->topLevelItem(0)->text(1).toLatin1();
    // Only the field changes. No refresh follows, so both the table and the file should keep the
    // earlier time.
    Edit(*dlg, "m_editMorningOffset")->setText(QStringLiteral("-60"));
    const QString path = folder.filePath("gezeigt.txt");
    prompts.saveAnswer = path;
    Save();
    EXPECT_TRUE(ReadAll(path).startsWith(kHeading + "2009-01-01\t\t" + shown + "\t\t"));
    // The table must also be unchanged, which shows that saving did not refresh it.
    EXPECT_EQ(Table(*dlg)->topLevelItem(0)->text(1).toLatin1(), shown);
}

TEST_F(SaveTable, CancelWritesNothing)
{
    const QString path = folder.filePath("alt.txt");
    // Existing content whose survival shows that cancelling never opened the target.
    ASSERT_TRUE(WriteAll(path, "alter Inhalt"));
    // nullopt answers the save dialog as cancelled.
    prompts.saveAnswer = std::nullopt;
    Save();
    // The dialog was still asked once, with a suggested name, before it was cancelled.
    EXPECT_EQ(prompts.suggestedNames.size(), 1u);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(ReadAll(path), "alter Inhalt");
    // Hidden files are listed too, so a leftover temporary file would also fail this check.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"alt.txt"});
}

TEST_F(SaveTable, ConfirmedOverwriteReplacesTheWholeFile)
{
    const QString path = folder.filePath("alt.txt");
    // 20000 bytes, far more than the 81-byte day table, so any tail left by a write without
    // truncation would show in the size.
    ASSERT_TRUE(WriteAll(path, QByteArray(20000, 'x')));
    ClickButton(Radio(*dlg, "m_radioDay"));
    prompts.saveAnswer = path;
    Save();
    // 55 heading bytes plus one 26-byte row, and nothing of the old content.
    EXPECT_EQ(ReadAll(path).size(), 81);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"alt.txt"});
}

TEST_F(SaveTable, NameWithUmlautsAndWithoutExtension)
{
    // A name with a non-ASCII letter and no dot. It must be written under exactly that path, with
    // no ending added and no message.
    const QString path = folder.filePath("Dämmerung");
    prompts.saveAnswer = path;
    Save();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(ReadAll(path).size(), 55 + 365 * 26);
}

TEST_F(SaveTable, AFolderThatDoesNotExistShowsTheOpenError)
{
    // The subfolder "fehlt" is never created inside the temporary folder.
    const QString path = folder.filePath("fehlt/tabelle.txt");
    prompts.saveAnswer = path;
    Save();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Konnte \"" + path + "\" nicht zum schreiben öffnen. Grund: Ordner fehlt.");
    EXPECT_EQ(prompts.messages[0].caption, "Fehler...");
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Error);
    // The failed open must not leave a file behind.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SaveTable, AFullDeviceShowsTheWriteError)
{
    // /dev/full opens but fails writes for lack of space, which reaches the write error rather
    // than the open error. Systems without it skip the test.
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    prompts.saveAnswer = QStringLiteral("/dev/full");
    Save();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Konnte \"/dev/full\" nicht vollständig schreiben; die Tabelle ist dort "
                                        "unvollständig. Grund: Datenträger voll.");
    EXPECT_EQ(prompts.messages[0].caption, "Fehler...");
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Error);
}

// ---------------------------------------------------------------------------
// The suggested file name

struct NameCase
{
    // The case's name, shown by gtest through PrintTo and the name generator.
    const char* name;
    int country;  // position in the country list
    int place;    // position in the place list
    const char* suggested;
};

// Lets gtest print a case by its name instead of as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

// Uses the plain DialogFixture, so each case shows the dialog itself.
class SuggestedName : public DialogFixture, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(SuggestedName, NamesCountryAndPlace)
{
    const NameCase& c = GetParam();
    ShowActive();
    // Country 0 keeps the start-up country and a negative place keeps the start-up place. Other
    // positions are chosen through the keyboard.
    if (c.country != 0)
        ChooseWithKeys(Combo(*dlg, "m_comboCountry"), c.country);
    if (c.place >= 0)
        ChooseWithKeys(Combo(*dlg, "m_comboCity"), c.place);
    // Cancelling still records the suggested name, which is all this test reads.
    prompts.saveAnswer = std::nullopt;
    QTest::mouseClick(Button(*dlg, "m_buttonSave"), Qt::LeftButton);
    ASSERT_EQ(prompts.suggestedNames.size(), 1u);
    EXPECT_EQ(prompts.suggestedNames[0], QString::fromUtf8(c.suggested));
}

// Each case gives a name, a country position, a place position (-1 keeps the start-up place) and
// the full suggestion. The suggestion is the program name, the country and the place joined by " -
// ", plus ".txt".
const NameCase kNameCases[] = {
    {"StartUp", 0, -1, "Crepulo - Land-Deutschland - Stadt-PLZ=46.txt"},
    {"FirstRegion", 0, 0, "Crepulo - Land-Deutschland - PLZ-PLZ=00.txt"},
    {"FirstCityOfBelgium", 1, 0, "Crepulo - Land-Belgien - PLZ-Antwerpen.txt"},
    {"LaterCityOfSpain", 20, 10, "Crepulo - Land-Spanien - Stadt-La Coruña.txt"},
    // A slash would make the suggestion a folder and a file.
    {"SlashInTheName", 15, 4, "Crepulo - Land-Österreich - Stadt-Bruck-mur.txt"},
};

// The lambda names each instantiated test after its case's name field.
INSTANTIATE_TEST_SUITE_P(App, SuggestedName, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });
