#include "chart/ChartResources.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <vector>

#ifndef CREPULO_FONT_DIR
#define CREPULO_FONT_DIR "/usr/share/fonts/truetype/liberation2"
#endif

QColor ToQColor(COLORREF colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

COLORREF ToColorRef(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return MakeColour(rgb.red(), rgb.green(), rgb.blue());
}

namespace {

constexpr COLORREF kLargestPlainColour = 0x00FFFFFF;

QPen MakePen(int style, int width, COLORREF colour)
{
    Qt::PenStyle penStyle = Qt::NoPen;  // an unknown style makes a pen that draws nothing
    switch (style) {
    case PS_SOLID:
    case PS_INSIDEFRAME:
        penStyle = Qt::SolidLine;
        break;
    case PS_DASH:
        penStyle = Qt::DashLine;
        break;
    case PS_DOT:
        penStyle = Qt::DotLine;
        break;
    case PS_DASHDOT:
        penStyle = Qt::DashDotLine;
        break;
    case PS_DASHDOTDOT:
        penStyle = Qt::DashDotDotLine;
        break;
    default:
        break;
    }
    // Flat ends on one-pixel lines leave the end point unpainted, as line
    // drawing on the platform does. Wider pens reach half their width past
    // both ends: square ends, which at the chart's two pixels cover what a
    // round end would but draw several times faster than Qt's round ends.
    const int pixels = std::max(1, std::abs(width));
    const Qt::PenCapStyle cap = pixels > 1 ? Qt::SquareCap : Qt::FlatCap;
    return QPen(QBrush(ToQColor(colour)), pixels, penStyle, cap, Qt::RoundJoin);
}

// A font of its own: every attribute is set, so that a painter does not fill
// unset ones from the font of the widget it paints on (a style hint taken
// from there would pick another face for "Helvetica").
QFont MakeFont(const QString& face, int height, int weight)
{
    QFont font;
    font.setFamilies(QStringList{face});
    font.setStyleHint(QFont::AnyStyle, QFont::PreferDefault);
    font.setHintingPreference(QFont::PreferDefaultHinting);
    font.setPixelSize(std::max(1, std::abs(height)));
    font.setWeight(QFont::Weight(std::clamp(weight == 0 ? FW_NORMAL : weight, 1, 1000)));
    font.setStyle(QFont::StyleNormal);
    font.setUnderline(false);
    font.setOverline(false);
    font.setStrikeOut(false);
    font.setFixedPitch(false);
    font.setKerning(true);
    font.setStretch(QFont::Unstretched);
    font.setCapitalization(QFont::MixedCase);
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    font.setWordSpacing(0);
    return font;
}

constexpr int kCustomSlot = 6;

// The slot a font kind returns; every kind outside 1..8 gets the custom font.
int SlotOfKind(int kind)
{
    switch (kind) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case 7: return 5;
    case 8: return 7;
    default: return kCustomSlot;
    }
}

// The four styles, so that bold and italic text is drawn from its own file
// rather than made up from the regular one.
constexpr const char* kPinnedSansFiles[] = {
    "LiberationSans-Regular.ttf",
    "LiberationSans-Bold.ttf",
    "LiberationSans-Italic.ttf",
    "LiberationSans-BoldItalic.ttf",
};
constexpr char kPinnedSansName[] = "Liberation Sans";

struct PinnedSans
{
    QString family;               // as a QFont is given it
    QString styleNames[2][2];     // [bold][italic]: the files' own style names, empty without the file
};

bool IsBold(int weight)
{
    return weight >= QFont::DemiBold;
}

bool IsItalic(QFont::Style style)
{
    return style != QFont::StyleNormal;
}

// `font` under the pinned family and the style name of our file for its
// weight and slant: the style name picks our file even where another font of
// the same family and foundry offers that weight under another style name.
QFont PinnedFont(const PinnedSans& pinned, QFont font)
{
    font.setFamilies(QStringList{pinned.family});
    const QString& styleName = pinned.styleNames[IsBold(font.weight())][IsItalic(font.style())];
    if (!styleName.isEmpty())
        font.setStyleName(styleName);
    return font;
}

// Whether Qt draws the font of `file` with exactly that file: the same 'head'
// table (it carries the file's checksum and dates, so another build of the face
// differs).
bool DrawsWithFile(const PinnedSans& pinned, const QRawFont& file)
{
    QFont font;
    font.setPixelSize(12);
    font.setWeight(QFont::Weight(file.weight()));
    font.setStyle(file.style());
    return QRawFont::fromFont(PinnedFont(pinned, font), QFontDatabase::Latin).fontTable("head") == file.fontTable("head");
}

PinnedSans RegisterPinnedSans()
{
    // Among fonts of one family, foundry and style name Qt draws with the one
    // registered last. The system's fonts are registered when the database is
    // first filled; filled after our files were added, it lists both in an
    // order of its own. So it is filled first, and ours come last.
    QFontDatabase::families();

    PinnedSans pinned{QString::fromLatin1(kPinnedSansName), {}};
    std::vector<QRawFont> files;
    for (const char* name : kPinnedSansFiles) {
        const QString path = QStringLiteral(CREPULO_FONT_DIR "/") + QLatin1String(name);
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        const QRawFont file(path, 12);
        if (families.isEmpty() || !file.isValid())
            continue;
        pinned.family = families.first();
        pinned.styleNames[IsBold(file.weight())][IsItalic(file.style())] = file.styleName();
        files.push_back(file);
    }
    if (files.empty())
        return pinned;

    // Other fonts may carry the same family name (an older Liberation, a
    // renamed face). Within our foundry ours were registered last; between
    // foundries Qt takes the first it lists. So the family alone is taken when
    // it draws with our files, otherwise the family with the foundry that does.
    QStringList candidates{pinned.family};
    const QString withFoundry = pinned.family + QStringLiteral(" [");
    for (const QString& listed : QFontDatabase::families()) {
        if (listed.startsWith(withFoundry))
            candidates.append(listed);
    }
    for (const QString& candidate : candidates) {
        PinnedSans trial = pinned;
        trial.family = candidate;
        if (std::all_of(files.begin(), files.end(), [&](const QRawFont& file) { return DrawsWithFile(trial, file); }))
            return trial;
    }
    return pinned;
}

const PinnedSans& Pinned()
{
    static const PinnedSans pinned = RegisterPinnedSans();
    return pinned;
}

} // namespace

QString PinnedSansFamily()
{
    return Pinned().family;
}

QFont DrawnFont(const QFont& font)
{
    const QStringList families = font.families();
    const auto names = [&](const char* face) { return families.first().compare(QLatin1String(face), Qt::CaseInsensitive) == 0; };
    if (families.size() != 1 || !(names("Arial") || names("Helvetica")))
        return font;
    return PinnedFont(Pinned(), font);
}

CChartBrush::CChartBrush() : m_brush(ToQColor(0), Qt::SolidPattern), m_nCreated(1) {}

QBrush* CChartBrush::GetBrush(COLORREF colour)
{
    if (colour <= kLargestPlainColour) {
        m_brush = QBrush(ToQColor(colour), Qt::SolidPattern);
        ++m_nCreated;
    }
    return &m_brush;
}

CChartPen::CChartPen() : m_pen(MakePen(PS_SOLID, 4, 0)), m_nCreated(1) {}

QPen* CChartPen::GetPen(int style, int width, COLORREF colour)
{
    colour = PenColour(colour);
    if (width != 0) {
        m_pen = MakePen(style, width, colour);
        ++m_nCreated;
    }
    return &m_pen;
}

CChartFonts::CChartFonts()
    : m_fonts{MakeFont("Arial", -12, FW_NORMAL), MakeFont("Arial", -13, FW_BOLD),
              MakeFont("Arial", -9, FW_NORMAL),  MakeFont("Arial", -17, FW_BOLD),
              MakeFont("Arial", -27, FW_BOLD),   MakeFont("Arial", -60, FW_BOLD),
              MakeFont("Arial", -1, FW_NORMAL),  MakeFont("Arial", -1, FW_NORMAL)},
      m_nCustomCreated(1)
{
}

QFont* CChartFonts::GetFont(int kind, int height, int weight, QString face)
{
    if (kind == 6 && height != 0 && weight != 0 && !face.isEmpty()) {
        m_fonts[kCustomSlot] = MakeFont(face, height, weight);
        ++m_nCustomCreated;
    }
    return &m_fonts[SlotOfKind(kind)];
}

CChartBrush g_chartBrush;
CChartFonts g_chartFonts;
CChartPen g_chartPen;
