// The dialogs' font is drawn from the Liberation Sans files the program
// registers, not from whatever the machine offers under that or another name:
// the fixed layouts were made for its widths.

#include "app/DialogFont.h"

#include <QFontDatabase>
#include <QRawFont>

#include <gtest/gtest.h>

namespace {

QByteArray HeadOfFile(const char* file)
{
    return QRawFont(QStringLiteral(CREPULO_FONT_DIR "/") + QLatin1String(file), 11).fontTable("head");
}

QByteArray HeadOfDrawn(const QFont& font)
{
    return QRawFont::fromFont(font, QFontDatabase::Latin).fontTable("head");
}

TEST(DialogFont, IsDrawnFromTheLiberationSansFiles)
{
    const QFont font = DialogFont();
    EXPECT_EQ(font.pixelSize(), 11);
    ASSERT_FALSE(HeadOfFile("LiberationSans-Regular.ttf").isEmpty());
    EXPECT_EQ(HeadOfDrawn(font), HeadOfFile("LiberationSans-Regular.ttf"));
    // Styles make bold titles from it.
    QFont bold = font;
    bold.setBold(true);
    EXPECT_EQ(HeadOfDrawn(bold), HeadOfFile("LiberationSans-Bold.ttf"));
}

} // namespace
