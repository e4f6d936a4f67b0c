/*
 * Converts between the dialog layer's std::string file types and Qt's QString ones, so the rule
 * for a file name's ending is kept only in the layer.
 */
#include "app/FileTypes.h"

namespace {

std::vector<FileTypeText> TypesOf(const std::vector<FileType>& types)
{
    std::vector<FileTypeText> texts;
    for (const FileType& type : types)
        texts.push_back({type.filter.toStdString(), type.extension.toStdString()});
    return texts;
}

} // namespace

QString PathWithTypeEnding(const QString& path, const std::vector<FileType>& types, int chosen)
{
    // The leading :: calls the layer's std::string overload rather than this function, on
    // converted copies of the path and the types.
    return QString::fromStdString(::PathWithTypeEnding(path.toStdString(), TypesOf(types), chosen));
}

SaveFileRequest RequestOf(const SaveRequest& request)
{
    SaveFileRequest qt{QString::fromStdString(request.title), QString::fromStdString(request.suggestedName), {}};
    for (const FileTypeText& type : request.types)
        qt.types.push_back({QString::fromStdString(type.filter), QString::fromStdString(type.extension)});
    return qt;
}
