// The chart image must not depend on the fonts a machine offers: crepulo-cli
// chart run under font configurations of the test's own (fontconfig reads
// FONTCONFIG_FILE) must write the very same bytes. Before the chart drew with
// its own face, "Helvetica" became Nimbus Sans where fonts-urw-base35 is
// installed and Liberation Sans elsewhere: 664 label pixels apart.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A font file offered under another name: fontconfig renames it as it scans it.
struct Decoy
{
    const char* file;  // in the Liberation folder
    const char* family;
    const char* foundry;
    const char* style;
};

struct FontSetup
{
    const char* name;
    bool systemAsIs;        // no configuration of our own at all
    bool hideUrwAndDejaVu;  // the fonts that took "Helvetica" and the sans-serif default
    std::vector<Decoy> decoys;
    // An SVG file names its face rather than holding it. Where another
    // foundry's font also calls itself Liberation Sans, ours is named with
    // its foundry ("Liberation Sans [1ASC]"): only the PNG is the same then.
    bool sameSvg = true;
};

void PrintTo(const FontSetup& s, std::ostream* os)
{
    *os << s.name;
}

QString FontDir()
{
    return QStringLiteral(CREPULO_FONT_DIR);
}

QByteArray Xml(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// A configuration that takes the system's (its rendering rules above all) and
// changes only which faces are offered. Each decoy sits in a folder of its
// own, scanned into a cache of its own, so no cache of another run applies.
QString WriteConfig(const FontSetup& setup, const QTemporaryDir& dir)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
    xml += "  <cachedir>" + Xml(dir.filePath("cache")) + "</cachedir>\n";
    xml += "  <include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>\n";
    if (setup.hideUrwAndDejaVu) {
        xml += "  <selectfont><rejectfont>\n";
        for (const char* glob : {"/usr/share/fonts/opentype/urw-base35/*", "/usr/share/fonts/type1/urw-base35/*",
                                 "/usr/share/fonts/X11/Type1/*", "/usr/share/fonts/truetype/dejavu/*"})
            xml += QByteArray("    <glob>") + glob + "</glob>\n";
        xml += "  </rejectfont></selectfont>\n";
    }
    int n = 0;
    for (const Decoy& decoy : setup.decoys) {
        const QString folder = dir.filePath(QStringLiteral("decoy%1").arg(n++));
        QDir().mkpath(folder);
        QFile::copy(FontDir() + "/" + decoy.file, folder + "/" + decoy.file);
        xml += "  <dir>" + Xml(folder) + "</dir>\n";
        xml += "  <match target=\"scan\">\n";
        xml += "    <test name=\"file\" compare=\"eq\"><string>" + Xml(folder + "/" + decoy.file) + "</string></test>\n";
        xml += QByteArray("    <edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>") + decoy.family
               + "</string></edit>\n";
        xml += QByteArray("    <edit name=\"foundry\" mode=\"assign\" binding=\"strong\"><string>") + decoy.foundry
               + "</string></edit>\n";
        xml += QByteArray("    <edit name=\"style\" mode=\"assign\" binding=\"strong\"><string>") + decoy.style
               + "</string></edit>\n";
        xml += "  </match>\n";
    }
    xml += "</fontconfig>\n";
    const QString path = dir.filePath("fonts.conf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return QString();
    return path;
}

struct Image
{
    QByteArray bytes;
    QString error;  // what went wrong, empty when the image was written
};

Image ChartUnder(const FontSetup& setup, const QString& format)
{
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!setup.systemAsIs) {
        const QString config = WriteConfig(setup, dir);
        if (config.isEmpty())
            return {{}, "the font configuration could not be written"};
        environment.insert("FONTCONFIG_FILE", config);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    const QString output = dir.filePath("grafik." + format);
    process.start(QStringLiteral(CREPULO_CLI_PATH), {"chart", "--year", "2009", "--output", output});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {{}, "crepulo-cli failed: " + QString::fromUtf8(process.readAllStandardError())};
    // Fontconfig complains on standard error about a configuration it cannot use.
    const QString err = QString::fromUtf8(process.readAllStandardError());
    if (!err.isEmpty())
        return {{}, "crepulo-cli said: " + err};
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, "no image written"};
    return {file.readAll(), QString()};
}

class ChartFaces : public ::testing::TestWithParam<FontSetup>
{
};

TEST_P(ChartFaces, ImageDoesNotDependOnInstalledFonts)
{
    if (!QFile::exists("/etc/fonts/fonts.conf"))
        GTEST_SKIP() << "no system font configuration to build on";
    static const FontSetup reference{"WithoutUrwAndDejaVu", false, true, {}};
    for (const char* format : {"png", "svg"}) {
        if (QByteArray(format) == "svg" && !GetParam().sameSvg)
            continue;
        const Image expected = ChartUnder(reference, format);
        ASSERT_TRUE(expected.error.isEmpty()) << expected.error.toStdString();
        const Image image = ChartUnder(GetParam(), format);
        ASSERT_TRUE(image.error.isEmpty()) << image.error.toStdString();
        EXPECT_TRUE(image.bytes == expected.bytes) << format << ": the image differs";
    }
}

// Serif and monospace Liberation files are always there (the package depends
// on them) and look nothing like Liberation Sans.
const FontSetup kFontSetups[] = {
    {"AsInstalled", true, false, {}},  // the test setup installs fonts-urw-base35 and fonts-dejavu-core
    {"OtherFacesCalledHelveticaAndArial", false, false,
     {{"LiberationSerif-Regular.ttf", "Helvetica", "AAAA", "Regular"},
      {"LiberationMono-Regular.ttf", "Arial", "AAAA", "Regular"}}},
    {"OtherLiberationSansOfTheSameFoundry", false, false,
     {{"LiberationSerif-Regular.ttf", "Liberation Sans", "1ASC", "Regular"},
      {"LiberationSerif-Bold.ttf", "Liberation Sans", "1ASC", "Bold"}}},
    {"OtherLiberationSansOfAnotherFoundry", false, true,
     {{"LiberationMono-Regular.ttf", "Liberation Sans", "0000", "Regular"},
      {"LiberationSerif-Regular.ttf", "Liberation Sans", "AAAA", "Book"}},
     false},
};

INSTANTIATE_TEST_SUITE_P(Chart, ChartFaces, ::testing::ValuesIn(kFontSetups),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
