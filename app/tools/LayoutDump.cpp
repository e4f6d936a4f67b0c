// Records the main dialog's layout and look, to show that a change of the code
// moved no control and no pixel. Run by hand on the offscreen platform:
//   crepulo-layout DIR          writes DIR/geometry.txt (every widget inside the
//                               dialog: its path and rectangle in the dialog's
//                               pixels) and DIR/*.png (grabs of the dialog in a
//                               few states and of the about box)
//   crepulo-layout --compare A B  compares two such folders: differing lines
//                               of the geometry and differing pixels per image;
//                               exit status 0 only when both are identical
// The dialog starts on 21 June 2009, so that every run shows the same table.

#include "app/AboutDlg.h"
#include "app/QtPrompts.h"
#include "app/TwilightDlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>

#include <cstdio>
#include <optional>

namespace {

// A widget's name in the tree: its object name, or its class and its place
// among its parent's children where it has none.
QString PathOf(const QWidget* widget, const QWidget* top)
{
    QStringList parts;
    for (const QWidget* w = widget; w && w != top; w = w->parentWidget()) {
        QString part = w->objectName();
        if (part.isEmpty()) {
            const QObjectList siblings = w->parent() ? w->parent()->children() : QObjectList();
            part = QString::fromLatin1(w->metaObject()->className()) + '#'
                   + QString::number(siblings.indexOf(const_cast<QWidget*>(w)));
        }
        parts.prepend(part);
    }
    return parts.join('/');
}

void WriteGeometry(const QWidget& top, QTextStream& out, const QString& state)
{
    for (const QWidget* widget : top.findChildren<QWidget*>()) {
        if (widget->isWindow())
            continue;
        const QRect r(widget->mapTo(&top, QPoint(0, 0)), widget->size());
        out << state << ' ' << PathOf(widget, &top) << ' ' << r.x() << ',' << r.y() << ' ' << r.width() << 'x'
            << r.height() << (widget->isVisible() ? "" : " hidden") << '\n';
    }
}

bool Record(const QString& dir)
{
    QDir().mkpath(dir);
    QFile file(dir + "/geometry.txt");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);

    QtPrompts prompts;  // nothing here opens a box
    CTwilightDlg dialog(prompts, [] { return UtcDate{2009, 6, 21}; });
    dialog.show();
    if (!QTest::qWaitForWindowActive(&dialog))
        return false;
    QApplication::processEvents();
    WriteGeometry(dialog, out, "start");
    bool saved = dialog.grab().save(dir + "/start.png");

    // Every kind of enabled and checked state at once: day period, grid, no
    // morning curve, a selected row.
    for (const char* name : {"m_radioDay", "m_checkGrid", "m_checkMorning"}) {
        auto* button = dialog.findChild<QWidget*>(QLatin1String(name));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    auto* table = dialog.findChild<QTreeWidget*>(QStringLiteral("m_listTable"));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->topLevelItem(0)).center());
    QApplication::processEvents();
    WriteGeometry(dialog, out, "altered");
    saved = dialog.grab().save(dir + "/altered.png") && saved;

    CAboutDlg about(&dialog);
    about.show();
    QApplication::processEvents();
    WriteGeometry(about, out, "about");
    saved = about.grab().save(dir + "/about.png") && saved;
    return saved;
}

// The geometry file as "state path" -> "rectangle [hidden]".
std::optional<QMap<QString, QString>> ReadGeometry(const QString& dir)
{
    QFile file(dir + "/geometry.txt");
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QMap<QString, QString> widgets;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ');
        widgets.insert(parts.mid(0, 2).join(' '), parts.mid(2).join(' '));
    }
    return widgets;
}

int Compare(const QString& a, const QString& b)
{
    const std::optional<QMap<QString, QString>> widgetsA = ReadGeometry(a);
    const std::optional<QMap<QString, QString>> widgetsB = ReadGeometry(b);
    if (!widgetsA || !widgetsB) {
        std::fprintf(stderr, "cannot read geometry.txt\n");
        return 2;
    }
    int differences = 0;
    for (auto it = widgetsA->cbegin(); it != widgetsA->cend(); ++it) {
        if (!widgetsB->contains(it.key()))
            std::printf("only in A: %s %s\n", qPrintable(it.key()), qPrintable(it.value()));
        else if (widgetsB->value(it.key()) != it.value())
            std::printf("moved: %s %s -> %s\n", qPrintable(it.key()), qPrintable(it.value()),
                        qPrintable(widgetsB->value(it.key())));
        else
            continue;
        ++differences;
    }
    for (auto it = widgetsB->cbegin(); it != widgetsB->cend(); ++it) {
        if (!widgetsA->contains(it.key())) {
            std::printf("only in B: %s %s\n", qPrintable(it.key()), qPrintable(it.value()));
            ++differences;
        }
    }
    std::printf("geometry: %lld and %lld widgets, %d differ\n", static_cast<long long>(widgetsA->size()),
                static_cast<long long>(widgetsB->size()), differences);
    for (const char* name : {"start.png", "altered.png", "about.png"}) {
        const QImage imageA = QImage(a + '/' + name).convertToFormat(QImage::Format_ARGB32);
        const QImage imageB = QImage(b + '/' + name).convertToFormat(QImage::Format_ARGB32);
        if (imageA.isNull() || imageA.size() != imageB.size()) {
            std::printf("%s: sizes differ or missing\n", name);
            ++differences;
            continue;
        }
        long long pixels = 0;
        QRect box;
        for (int y = 0; y < imageA.height(); ++y) {
            for (int x = 0; x < imageA.width(); ++x) {
                if (imageA.pixel(x, y) != imageB.pixel(x, y)) {
                    ++pixels;
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        std::printf("%s: %dx%d, %lld pixels differ", name, imageA.width(), imageA.height(), pixels);
        if (pixels > 0)
            std::printf(" within %d,%d %dx%d", box.x(), box.y(), box.width(), box.height());
        std::printf("\n");
        differences += pixels > 0;
    }
    return differences == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--compare")
        return Compare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: crepulo-layout DIR | crepulo-layout --compare DIR_A DIR_B\n");
        return 2;
    }
    if (!Record(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "could not record the layout into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
