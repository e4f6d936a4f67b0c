// crepulo-cli chart run as a process: the image it writes against the chart
// painted here for the same inputs, and refused input and unwritable files
// leaving nothing behind.

#include "chart/ChartPainter.h"
#include "schedule/Schedule.h"
#ifdef CREPULO_CLI_SKY
#include "sky/TrueTwilight.h"
#endif

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds what one run of the tool gave back. exitCode stays -1 after a timeout or a crash, so a
// test that expects 0, 1 or 2 fails instead of passing by accident.
struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool with the "chart" subcommand in front of args and waits up to 60 s. After a timeout
// it returns the default result with empty texts. Both streams are read only after the process has
// ended and are decoded as UTF-8, so the umlauts in the German messages compare as equal.
CliResult RunCli(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(CREPULO_CLI_PATH), QStringList{"chart"} + args);
    CliResult result;
    if (!process.waitForFinished(60000))
        return result;
    // A crash gives no usable exit code, so it maps to -1 like a timeout.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The chart of a 479 x 328 frame, as the dialog would paint it for `input`
// (Deutschland, PLZ=46 unless changed: 6 E, 51 N, zone 1, summer time).
QImage ExpectedChart(const ScheduleInput& input, ChartData data)
{
    CTwilightCalc calc;
    // The frame overrides whatever the caller set; callers fill in only the options under test
    // (grid, colours, curves, selected rows). The 479 x 328 size is the one the tests expect of
    // the written image.
    data.frame = PixelRect{0, 0, 479, 328};
    data.faceColour = ButtonFaceColour();
    data.period = ChartPeriodOf(input.period);
    data.rows = ChartRowsOf(BuildRows(input, calc));
    // QImage equality also compares formats, so the tests convert each loaded file to Format_RGB32
    // before comparing it with this image.
    QImage image(479, 328, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintChart(painter, data);
    // Ends the painter before the image is returned, so all painting is finished when it leaves.
    painter.end();
    return image;
}

// Each test gets a fresh temporary folder that is removed afterwards. Entries lists what the tool
// left there, so a test can assert that no stray or partial files remain.
class ChartCli : public ::testing::Test
{
protected:
    QString PathOf(const QString& name) const { return dir.filePath(name); }
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
};

TEST_F(ChartCli, PngOfAMonthWithGridAndColours)
{
    // The two colours are written in two ways: as a separate argument without '#', and with '='
    // and a lower-case '#' form. Both must parse to the colours set below.
    const CliResult result = RunCli({"--year", "2009", "--month", "6", "--grid", "--morning-colour", "FF0000",
                                     "--evening-colour=#0000ff", "--output", PathOf("juni.png")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, QString());
    EXPECT_EQ(result.out, QString());

    ScheduleInput input;
    input.year = 2009;
    input.period = Period::Month;
    input.month = 6;
    ChartData data;
    data.grid = true;
    data.morningColour = MakeColour(255, 0, 0);
    data.eveningColour = MakeColour(0, 0, 255);
    const QImage image(PathOf("juni.png"));
    // The size is checked first, so a wrong frame fails here with a clear message instead of as a
    // pixel mismatch.
    ASSERT_EQ(image.size(), QSize(479, 328));
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), ExpectedChart(input, data));
    EXPECT_EQ(Entries(), QStringList{"juni.png"});
}

TEST_F(ChartCli, PngOfALeapYearWithoutTheEveningCurve)
{
    // The extension is upper case; the loader is given "PNG" explicitly, so the check does not
    // depend on how the extension is recognised.
    const CliResult result = RunCli({"--year=2008", "--no-evening", "--output", PathOf("jahr.PNG")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    ScheduleInput input;
    input.year = 2008;
    ChartData data;
    data.showEvening = false;
    const QImage image(PathOf("jahr.PNG"), "PNG");
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), ExpectedChart(input, data));
}

// --mark draws the named days as the dialog draws selected rows, in any order
// and each once however often it is named.
TEST_F(ChartCli, MarkedDaysAreDrawnAsSelectedRows)
{
    const CliResult result = RunCli({"--year", "2009", "--mark", "2009-12-31,2009-01-01,2009-06-21,2009-01-01",
                                     "--output", PathOf("markiert.png")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    ScheduleInput input;
    input.year = 2009;
    ChartData data;
    // Days of 2009 counted from 0: 1 January is 0, 21 June is 31+28+31+30+31+20 = 171, and 31
    // December is 364. The doubled 2009-01-01 shows up once, and the rows are in ascending order
    // although they were named in another order.
    data.selectedRows = {0, 171, 364};
    const QImage image(PathOf("markiert.png"));
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), ExpectedChart(input, data));
    data.selectedRows.clear();
    // This proves that marking changes pixels, so the equality above does not hold merely because
    // selected rows draw like plain ones.
    EXPECT_NE(image.convertToFormat(QImage::Format_RGB32), ExpectedChart(input, data));
}

TEST_F(ChartCli, SvgDrawsTheSameChart)
{
    const CliResult result = RunCli({"--year", "2009", "--no-morning", "--output", PathOf("jahr.svg")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QSvgRenderer renderer(PathOf("jahr.svg"));
    ASSERT_TRUE(renderer.isValid());
    // The SVG must declare the same frame as the PNG chart.
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 479, 328));
    QImage drawn(479, 328, QImage::Format_RGB32);
    // Areas the SVG leaves unpainted stay white. Only the sampled points below are compared,
    // because rendering through QSvgRenderer need not match direct painting pixel for pixel.
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    renderer.render(&painter);
    painter.end();
    // Filled shapes land on the same pixels: the frame, the axes, the dots.
    ScheduleInput input;
    input.year = 2009;
    ChartData data;
    data.showMorning = false;
    const QImage expected = ExpectedChart(input, data);
    for (auto [x, y] : {std::pair{0, 0}, {478, 327}, {30, 100}, {100, 292}, {470, 300}})
        EXPECT_EQ(drawn.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
    // This sample must be black, so the comparison above is not passing on matching background
    // alone.
    EXPECT_EQ(drawn.pixel(100, 292), qRgb(0, 0, 0));
    QFile file(PathOf("jahr.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains(">Uhr</text>"));
    EXPECT_TRUE(text.contains(">Datum</text>"));
    // A curve that is turned off must leave its colour out of the file: with --no-morning, #0000ff
    // is absent while #00ff00 stays.
    EXPECT_TRUE(text.contains("#00ff00"));
    EXPECT_FALSE(text.contains("#0000ff"));
}

TEST_F(ChartCli, ExistingFileIsReplacedWhole)
{
    QFile old(PathOf("bild.png"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is 100000 bytes of 'x'. The new file must load as the chart, and no second file
    // may remain next to it.
    old.write(QByteArray(100000, 'x'));
    old.close();
    const CliResult result = RunCli({"--year", "2009", "--output", PathOf("bild.png")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(QImage(PathOf("bild.png")).size(), QSize(479, 328));
    EXPECT_EQ(Entries(), QStringList{"bild.png"});
}

TEST_F(ChartCli, UnwritableFileIsReportedAndNothingIsLeft)
{
    // The parent folder does not exist. The tool must exit with 1, and the message must name the
    // full path.
    const QString missing = PathOf("fehlt/bild.png");
    CliResult result = RunCli({"--year", "2009", "--output", missing});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Konnte \"" + missing + "\" nicht zum schreiben öffnen. Grund: Ordner fehlt.\n");

    // A folder occupies the output name. It must stay the only entry and stay empty, so nothing
    // may be written into it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("ordner.png"));
    result = RunCli({"--year", "2009", "--output", PathOf("ordner.png")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains("nicht zum schreiben öffnen. Grund: Ist ein Ordner.")) << result.err.toStdString();
    EXPECT_EQ(Entries(), QStringList{"ordner.png"});
    EXPECT_TRUE(QDir(PathOf("ordner.png")).isEmpty());
}

#ifdef CREPULO_CLI_SKY
// --true adds the true twilight at the typed position (6.950 E, 51.500 N, not
// the table's 6 E, 51 N) as thin lines; with offsets the device curves move
// away from them, so the lines show beside the curves.
TEST_F(ChartCli, TrueLinesBesideTheCurves)
{
    // A positive morning offset and a negative evening offset move the device curves, while the
    // true lines follow the sun only.
    const QStringList options{"--year", "2009", "--longitude", "6.95", "--latitude", "51.5", "--morning-offset", "45",
                              "--evening-offset", "-45"};
    CliResult result = RunCli(options + QStringList{"--true", "--output", PathOf("wahr.png")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    result = RunCli(options + QStringList{"--output", PathOf("ohne.png")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    ScheduleInput input;
    input.year = 2009;
    // The table is computed at whole degrees, while SkyInputOf receives the exact typed position.
    input.longitude = 6;
    input.latitude = 51;
    input.morningOffsetMinutes = 45;
    input.eveningOffsetMinutes = -45;
    ChartData data;
    const QImage without = ExpectedChart(input, data);
    // One ChartTrueHours per table row, in row order.
    for (const TrueTwilight& day : TrueTwilightOfRows(SkyInputOf(input, 6.95, 51.5)))
        data.trueHours.push_back(ChartTrueHours{day.morning, day.evening});
    const QImage with = QImage(PathOf("wahr.png")).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(with, ExpectedChart(input, data));
    // Without --true the tool draws the plain chart, so every difference in "with" comes from the
    // true lines.
    EXPECT_EQ(QImage(PathOf("ohne.png")).convertToFormat(QImage::Format_RGB32), without);

    // Every pixel that --true changes is in a curve colour, and there are
    // about two lines across the plot's 440 pixels.
    int blue = 0;
    int green = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            // The comparison adds 0 or 1; more than 300 changed pixels of each colour are
            // required.
            blue += with.pixel(x, y) == qRgb(0, 0, 255);
            green += with.pixel(x, y) == qRgb(0, 255, 0);
            EXPECT_TRUE(with.pixel(x, y) == qRgb(0, 0, 255) || with.pixel(x, y) == qRgb(0, 255, 0)) << x << "," << y;
        }
    }
    EXPECT_GT(blue, 300);
    EXPECT_GT(green, 300);
}
#endif

// One invocation that the tool must refuse. name labels the test, and message only needs to appear
// somewhere in the error output.
struct RefusedCase
{
    const char* name;
    QStringList args;
    const char* output;  // appended as --output DIR/output unless empty
    const char* message;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChartCliRefuses : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P(ChartCliRefuses, WithAMessageAndWithoutAFile)
{
    const RefusedCase& c = GetParam();
    QTemporaryDir dir;
    QStringList args = c.args;
    // An empty output means no --output at all, as in the NoOutput case.
    if (*c.output != '\0')
        args << "--output" << dir.filePath(c.output);
    const CliResult result = RunCli(args);
    // Refused input exits with 2, unlike the 1 for a file that cannot be written.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
    // Even on refusal, no file, partial or complete, may appear in the folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Flags take no value, so "--grid=1" counts as unknown. Both "--mark=" and a trailing comma yield
// an empty day. In February 2009, 2009-02-28 passes and 2009-03-01 is the day reported.
const RefusedCase kRefusedCases[] = {
    {"UnknownOption", {"--colour", "FF0000"}, "b.png", "Unbekannte Option --colour."},
    {"FlagWithValue", {"--grid=1"}, "b.png", "Unbekannte Option --grid=1."},
    {"BadDigit", {"--morning-colour", "12345G"}, "b.png", "Ungültige Farbe für --morning-colour: \"12345G\""},
    {"ShortColour", {"--evening-colour=FFF"}, "b.png", "Ungültige Farbe für --evening-colour: \"FFF\""},
    {"ColourWithoutValue", {"--morning-colour"}, "b.png", "Der Option --morning-colour fehlt ihr Wert."},
    {"ColourTwice", {"--evening-colour", "FF0000", "--evening-colour", "00FF00"}, "b.png",
     "Die Option --evening-colour ist mehrfach angegeben."},
    {"TableOptionChecked", {"--year", "2100"}, "b.png", "Es dürfen nur Jahre zwischen \"1900\" und \"2099\""},
    {"NoOutput", {"--grid"}, "", "Die Option --output fehlt"},
    {"UnknownFormat", {}, "b.jpg", "Unbekanntes Bildformat"},
    {"MarkOutsideThePeriod", {"--year", "2009", "--month", "2", "--mark", "2009-02-28,2009-03-01"}, "b.png",
     "Der Tag \"2009-03-01\" bei --mark steht nicht in der Tabelle"},
    {"MarkNotADate", {"--year", "2009", "--mark", "21.06.2009"}, "b.png",
     "Der Tag \"21.06.2009\" bei --mark steht nicht in der Tabelle (Datum als JJJJ-MM-TT"},
    {"MarkEmptyDay", {"--year", "2009", "--mark", "2009-01-01,"}, "b.png", "Der Tag \"\" bei --mark"},
    {"MarkNothing", {"--year", "2009", "--mark="}, "b.png", "Der Tag \"\" bei --mark"},
};

// Test names come from the case names, which must therefore be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Chart, ChartCliRefuses, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChartCliHelp, ListsTheChartOptions)
{
    // "--help" follows "chart", so this is the chart help. It must exit with 0 and write to
    // standard output.
    const CliResult result = RunCli({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option : {"--grid", "--no-morning", "--no-evening", "--morning-colour", "--evening-colour",
                               "--mark", "--year", "--output"})
        EXPECT_TRUE(result.out.contains(option)) << option;
#ifdef CREPULO_CLI_SKY
    // The --true option is listed only when the tool is built with CREPULO_CLI_SKY.
    EXPECT_TRUE(result.out.contains("--true")) << result.out.toStdString();
#endif
}

} // namespace
