#include "app/FileTypes.h"

QString PathWithTypeEnding(const QString& path, const std::vector<FileType>& types, int chosen)
{
    if (chosen < 0 || std::size_t(chosen) >= types.size())
        return path;
    const QString& ending = types[std::size_t(chosen)].extension;
    if (path.endsWith(ending, Qt::CaseInsensitive))
        return path;
    for (const FileType& other : types) {
        if (path.endsWith(other.extension, Qt::CaseInsensitive))
            return path.left(path.size() - other.extension.size()) + ending;
    }
    return path + ending;
}
