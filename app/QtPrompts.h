#pragma once
// Prompts through Qt's own modal boxes.

#include "app/Prompts.h"

#include <QPointer>
#include <QWidget>

class QtPrompts : public Prompts
{
public:
    explicit QtPrompts(QWidget* parent = nullptr);

    // The window the boxes are modal to and centred on. Without one they take
    // the application's active window.
    void SetParentWidget(QWidget* parent);

    // QMessageBox: the right icon, one OK button, kept above other windows.
    void ShowMessage(const QString& text, const QString& caption, MessageKind kind) override;
    // QFileDialog for saving: filters "Text (*.txt)" and "Alle Dateien (*.*)",
    // asks before overwriting, adds no extension to a name typed without one.
    std::optional<QString> AskSaveFileName(const QString& suggested) override;
    // QFileDialog for saving with the request's file types: choosing another
    // type changes the typed name's ending, a name without the chosen type's
    // ending gets it, and the user is asked before a file is replaced, also
    // one whose name got its ending here.
    std::optional<SavedFile> AskSaveFile(const SaveFileRequest& request) override;
    // QPrintDialog: printers (through CUPS) and printing into a file; copies,
    // but no page range, since the sheet is always printed whole.
    bool AskPrint(QPrinter& printer) override;
    // QColorDialog.
    std::optional<QColor> AskColour(const QColor& initial) override;

private:
    QWidget* ParentWidget() const;
    // "Replace the file at `path`?" with Yes and No; true for Yes.
    bool AskReplace(const QString& path);

    QPointer<QWidget> m_parent;
};
