// Takes the screenshots of the user guide: shows the dialog on the current
// display, waits until it has been painted and saves what the window shows;
// with a second file name also the about box; with --menu the window with the
// table's context menu open (at the 5th row), with --compare the comparison
// window. Run by hand under a real display server, e.g.
//   xvfb-run -a -s "-screen 0 1280x800x24" crepulo-screenshot docs/images/hauptfenster.png
//       --menu docs/images/kontextmenue.png --compare docs/images/vergleich.png
// (one command line).

#include "app/AboutDlg.h"
#include "app/QtPrompts.h"
#include "app/TwilightDlg.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>

namespace {

bool Save(const QPixmap& picture, const char* file)
{
    if (picture.save(QString::fromLocal8Bit(file)))
        return true;
    std::fprintf(stderr, "cannot write %s\n", file);
    return false;
}

// The window with its table's context menu open, as one picture.
QPixmap WindowWithMenu(CTwilightDlg& dialog)
{
    auto* table = dialog.findChild<QTreeWidget*>(QStringLiteral("m_listTable"));
    table->setFocus();
    table->setCurrentItem(table->topLevelItem(4));
    dialog.OnTableContextMenu(true, QPoint());
    auto* menu = table->findChild<QMenu*>(QStringLiteral("m_menuTable"));
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    QPixmap picture = dialog.grab();
    QPainter painter(&picture);
    painter.drawPixmap(dialog.mapFromGlobal(menu->pos()), menu->grab());
    painter.end();
    menu->close();
    return picture;
}

} // namespace

int main(int argc, char* argv[])
{
    const char* windowFile = nullptr;
    const char* aboutFile = nullptr;
    const char* menuFile = nullptr;
    const char* compareFile = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--menu") == 0 && i + 1 < argc)
            menuFile = argv[++i];
        else if (std::strcmp(argv[i], "--compare") == 0 && i + 1 < argc)
            compareFile = argv[++i];
        else if (!windowFile)
            windowFile = argv[i];
        else if (!aboutFile)
            aboutFile = argv[i];
        else
            windowFile = nullptr, i = argc;
    }
    if (!windowFile) {
        std::fprintf(stderr, "usage: crepulo-screenshot WINDOW.png [ABOUT.png] [--menu MENU.png] [--compare COMPARE.png]\n");
        return 2;
    }
    QApplication application(argc, argv);
    // Qt's own texts (the menu's "Strg+C") in German, as the program shows them.
    QTranslator translator;
    if (translator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
    QtPrompts prompts;
    CTwilightDlg dialog(prompts);
    prompts.SetParentWidget(&dialog);
    dialog.show();
    int status = 1;
    QTimer::singleShot(500, &dialog, [&] {
        status = Save(dialog.grab(), windowFile) ? 0 : 1;
        if (aboutFile) {
            CAboutDlg about(&dialog);
            about.show();
            QApplication::processEvents();
            status = Save(about.grab(), aboutFile) ? status : 1;
        }
        if (menuFile)
            status = Save(WindowWithMenu(dialog), menuFile) ? status : 1;
        if (compareFile) {
            dialog.OnCompareWithTrueTwilight();
            auto* window = dialog.findChild<QDialog*>(QStringLiteral("m_dialogCompare"));
            for (int i = 0; i < 20; ++i)
                QApplication::processEvents();
            status = Save(window->grab(), compareFile) ? status : 1;
        }
        application.quit();
    });
    application.exec();
    return status;
}
