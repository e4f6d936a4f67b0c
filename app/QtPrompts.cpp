#include "app/QtPrompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// Gives the window a box was modal to the activation back once the box has
// closed, as Windows does for an owned box. Without a window manager nothing
// else would, and the keyboard would reach no control of the window.
class ReactivateOwner
{
public:
    explicit ReactivateOwner(QWidget* owner)
        : m_owner(owner ? owner->window() : nullptr)
    {
    }
    ~ReactivateOwner()
    {
        const QWidget* modal = QApplication::activeModalWidget();
        if (m_owner && m_owner->isVisible() && (!modal || modal == m_owner))
            m_owner->activateWindow();
    }
    ReactivateOwner(const ReactivateOwner&) = delete;
    ReactivateOwner& operator=(const ReactivateOwner&) = delete;

private:
    QPointer<QWidget> m_owner;
};

} // namespace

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
    if (m_parent)
        return m_parent;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void QtPrompts::ShowMessage(const QString& text, const QString& caption, MessageKind kind)
{
    const ReactivateOwner reactivate(ParentWidget());
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information, caption, text,
                    QMessageBox::Ok, ParentWidget());
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setDefaultButton(QMessageBox::Ok);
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
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

std::optional<QColor> QtPrompts::AskColour(const QColor& initial)
{
    const ReactivateOwner reactivate(ParentWidget());
    const QColor chosen = QColorDialog::getColor(initial, ParentWidget());
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}
