/*
 * Builds the dialog font from a list of family fallbacks on Windows or one pinned family
 * elsewhere; a pixel size keeps its height independent of screen dpi.
 */
#include "app/DialogFont.h"

#include "chart/ChartResources.h"

#include <QStringList>

QFont DialogFont()
{
    QFont font;
#ifdef Q_OS_WIN
    font.setFamilies(QStringList{QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Tahoma"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
#else
    font.setFamilies(QStringList{PinnedSansFamily()});
#endif
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}
