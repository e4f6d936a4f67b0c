#pragma once
// The modal boxes the dialogs open: messages, the save-file dialogs, the print
// dialog and the colour picker. The program uses QtPrompts; tests pass a fake
// that records what was shown and answers at once.

#include "app/FileTypes.h"
#include "dialog/DialogModel.h"

#include <QColor>
#include <QString>

#include <optional>

class QPrinter;

class Prompts
{
public:
    virtual ~Prompts() = default;

    // A modal box with one OK button; returns when it has been closed.
    virtual void ShowMessage(const QString& text, const QString& caption, MessageKind kind) = 0;

    // The save-file dialog, opened with `suggested` as the file name. Returns
    // the chosen full path, or nullopt when the user cancelled.
    virtual std::optional<QString> AskSaveFileName(const QString& suggested) = 0;

    // The save-file dialog of an output with file types of its own (a PDF
    // file, the export formats). Returns the chosen path, with the chosen
    // type's ending (PathWithTypeEnding), and the type; nullopt when the user
    // cancelled.
    virtual std::optional<SavedFile> AskSaveFile(const SaveFileRequest& request) = 0;

    // The print dialog for `printer`, whose page layout is set already. True
    // when the user chose to print: `printer` is then set up for the chosen
    // printer (or file). False when the user cancelled.
    virtual bool AskPrint(QPrinter& printer) = 0;

    // The colour picker, opened with `initial`. Returns the chosen colour, or
    // nullopt when the user cancelled.
    virtual std::optional<QColor> AskColour(const QColor& initial) = 0;
};
