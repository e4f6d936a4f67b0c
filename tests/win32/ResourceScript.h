#pragma once
// Reads the dialog templates of win32/Crepulo.rc: the dialog's size, caption,
// font and styles and each control statement (CONTROL "text", id, "class",
// styles, x, y, width, height). Plain C++, so that both the Linux tests (which
// hold the script against the Qt dialog) and the Windows tests (which hold the
// dialog Windows makes from it against the script) read it the same way.

#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

struct ScriptControl
{
    std::string text;  // UTF-8
    int id = 0;
    std::string windowClass;
    std::vector<std::string> styles;  // the names joined by "|"
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct ScriptDialog
{
    int width = 0;
    int height = 0;
    std::string caption;
    std::string font;
    int fontSize = 0;
    std::vector<std::string> styles;
    std::vector<std::string> exStyles;
    std::vector<ScriptControl> controls;
};

namespace script_detail {

inline std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The fields of a statement, split at commas outside quotes; quoted fields
// lose their quotes and "" inside becomes ".
inline std::vector<std::string> Fields(std::string_view text)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    for (std::string& field : fields)
        field = std::string(Trim(field));
    return fields;
}

inline std::vector<std::string> Styles(std::string_view text)
{
    std::vector<std::string> names;
    std::stringstream in{std::string(text)};
    std::string name;
    while (std::getline(in, name, '|'))
        names.emplace_back(Trim(name));
    return names;
}

} // namespace script_detail

// The template `id` of the script; nullopt when it has none or a statement
// does not read.
inline std::optional<ScriptDialog> ReadScriptDialog(const std::string& script, int id)
{
    using namespace script_detail;
    std::istringstream lines(script);
    std::string line;
    const std::string head = std::to_string(id) + " DIALOGEX ";
    bool found = false;
    while (std::getline(lines, line)) {
        if (line.rfind(head, 0) == 0) {
            found = true;
            break;
        }
    }
    if (!found)
        return std::nullopt;
    ScriptDialog dialog;
    const std::vector<std::string> size = Fields(std::string_view(line).substr(head.size()));
    if (size.size() != 4)
        return std::nullopt;
    dialog.width = std::stoi(size[2]);
    dialog.height = std::stoi(size[3]);
    while (std::getline(lines, line)) {
        const std::string_view statement = Trim(line);
        const auto rest = [&](std::string_view keyword) { return Trim(statement.substr(keyword.size())); };
        if (statement.rfind("STYLE ", 0) == 0) {
            dialog.styles = Styles(rest("STYLE "));
        } else if (statement.rfind("EXSTYLE ", 0) == 0) {
            dialog.exStyles = Styles(rest("EXSTYLE "));
        } else if (statement.rfind("CAPTION ", 0) == 0) {
            dialog.caption = Fields(rest("CAPTION ")).at(0);
        } else if (statement.rfind("FONT ", 0) == 0) {
            const std::vector<std::string> font = Fields(rest("FONT "));
            dialog.fontSize = std::stoi(font.at(0));
            dialog.font = font.at(1);
        } else if (statement.rfind("CONTROL ", 0) == 0) {
            const std::vector<std::string> f = Fields(rest("CONTROL "));
            if (f.size() != 8)
                return std::nullopt;
            dialog.controls.push_back({f[0], std::stoi(f[1]), f[2], Styles(f[3]), std::stoi(f[4]), std::stoi(f[5]),
                                       std::stoi(f[6]), std::stoi(f[7])});
        } else if (statement == "END") {
            return dialog;
        }
    }
    return std::nullopt;
}
