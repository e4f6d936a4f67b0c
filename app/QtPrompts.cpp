/*
 * Shows each prompt as a modal Qt box parented to ParentWidget(). Each prompt holds a
 * ReactivateOwner while its box is open, so the owner window gets the activation back when the box
 * closes. AskSaveFile runs the file dialog in a loop. While the dialog is open, its filter signal
 * renames the typed name. After the dialog is accepted, the chosen type's ending is enforced, and
 * a name that got its ending only here triggers a replace question. A No to that question reopens
 * the dialog.
 */
#include "app/QtPrompts.h"

#include "app/ReactivateOwner.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

QtPrompts::QtPrompts(QWidget* parent)
    : m_parent(parent)
{
}

void QtPrompts::SetParentWidget(QWidget* parent)
{
    m_parent = parent;
}

QWidget* QtPrompts::ParentWidget() const
{
    // An explicit parent is used first. Otherwise the box attaches to an open modal box, or to the
    // active window, which may be null and then gives a box without a parent.
    if (m_parent)
        return m_parent;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void QtPrompts::ShowMessage(const QString& text, const QString& caption, MessageKind kind)
{
    // Declared before the box, so it is destroyed after it: the owner is reactivated only once the
    // box has closed.
    const ReactivateOwner reactivate(ParentWidget());
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information, caption, text,
                    QMessageBox::Ok, ParentWidget());
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape also answers OK, since OK is the only button.
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
}

std::optional<QString> QtPrompts::AskSaveFileName(const QString& suggested)
{
    const ReactivateOwner reactivate(ParentWidget());
    QFileDialog dialog(ParentWidget(), QStringLiteral("Speichern unter"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Text (*.txt)"), QStringLiteral("Alle Dateien (*.*)")});
    // A name typed without an extension is used as it is.
    dialog.setDefaultSuffix(QString());
    // With the option switched off, the file dialog itself asks before an existing file is
    // overwritten.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    // A dialog accepted without a name is treated like a cancel.
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

std::optional<SavedFile> QtPrompts::AskSaveFile(const SaveFileRequest& request)
{
    // Without a type there is no filter to select and no ending to add, so no dialog is opened.
    if (request.types.empty())
        return std::nullopt;
    const ReactivateOwner reactivate(ParentWidget());
    QFileDialog dialog(ParentWidget(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FileType& type : request.types)
        filters.append(type.filter);
    dialog.setNameFilters(filters);
    // The first type starts chosen, as SaveFileRequest promises.
    dialog.selectNameFilter(filters.first());
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(request.suggestedName);
    // Another type chosen: the name typed so far gets that type's ending.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        // indexOf gives -1 for a filter not in the list. That case, and a selection of zero or
        // several names, leaves the typed name alone.
        const int type = int(filters.indexOf(filter));
        const QStringList files = dialog.selectedFiles();
        if (type < 0 || files.size() != 1)
            return;
        // Only the file name is passed and selected again. With JSON and CSV offered, "plan.json"
        // becomes "plan.csv" when CSV is chosen.
        const QString name = QFileInfo(files.first()).fileName();
        const QString renamed = PathWithTypeEnding(name, request.types, type);
        // An empty name stays empty rather than turning into a bare ending.
        if (!name.isEmpty() && renamed != name)
            dialog.selectFile(renamed);
    });
    // Goes round again only after a No to the replace question; acceptance of a usable name or any
    // cancel leaves the loop.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty() || files.first().isEmpty())
            return std::nullopt;
        // A filter that is not found counts as the first type.
        const int type = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
        const QString path = PathWithTypeEnding(files.first(), request.types, type);
        // The dialog has asked about the name as typed; a name that got its
        // ending here is asked about now.
        if (path == files.first() || !QFileInfo::exists(path) || AskReplace(path))
            return SavedFile{path, type};
        // The dialog reopens with the name as it now ends, so the user can pick another one.
        dialog.selectFile(QFileInfo(path).fileName());
    }
}

bool QtPrompts::AskReplace(const QString& path)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Speichern unter"),
                    QStringLiteral("„%1“ ist bereits vorhanden.\nSoll die Datei ersetzt werden?")
                        .arg(QFileInfo(path).fileName()),
                    QMessageBox::Yes | QMessageBox::No, ParentWidget());
    // No is the default, so Enter alone does not replace the file.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool QtPrompts::AskPrint(QPrinter& printer)
{
    const ReactivateOwner reactivate(ParentWidget());
    QPrintDialog dialog(&printer, ParentWidget());
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    // Only these two options are set, so the dialog offers no page range.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QColor> QtPrompts::AskColour(const QColor& initial)
{
    const ReactivateOwner reactivate(ParentWidget());
    const QColor chosen = QColorDialog::getColor(initial, ParentWidget());
    // getColor returns an invalid colour when the user cancels.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}
