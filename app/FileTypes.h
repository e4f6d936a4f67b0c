#pragma once
// The file types a save dialog offers, and the ending a chosen name gets: the
// chosen type decides what is written, so the name carries that type's ending.

#include "dialog/DialogModel.h"

#include <QString>

#include <vector>

struct FileType
{
    QString filter;     // as the file dialog lists it: "CSV (*.csv)"
    QString extension;  // the ending with its dot: ".csv"
};

// What a save dialog is opened with.
struct SaveFileRequest
{
    QString title;                // the dialog's caption
    QString suggestedName;        // the file name it starts with
    std::vector<FileType> types;  // at least one; the first is chosen at first
};

// The user's answer: the full path and the position of the chosen type.
struct SavedFile
{
    QString path;
    int type = 0;
};

// `path` with the ending of `types[chosen]`: unchanged when its file name ends
// in it (letter case aside), the ending of another offered type replaced by
// it, otherwise the ending added ("plan" and "plan.json" give "plan.csv" for
// CSV; "plan.txt" gives "plan.txt.csv").
QString PathWithTypeEnding(const QString& path, const std::vector<FileType>& types, int chosen);

// The request of the dialog layer with Qt's strings.
SaveFileRequest RequestOf(const SaveRequest& request);
