// The page's bridge to the dialog layer (dialog/DialogModel.h): plain C
// functions that the page's script calls. The page reports the user's steps
// (a focus move, a typed text, a click, a choice, the selected rows, a table
// command, the answer to a question) and shows what comes back: the effects
// of the step and the dialog's state. Each function only converts between the
// script's numbers and texts and the layer's types; every rule is the layer's.
// Texts go out as UTF-8 JSON, a download's bytes as a buffer with its size.

#include "chart/ChartScene.h"
#include "chart/SheetScene.h"
#include "dialog/DialogChart.h"
#include "dialog/DialogModel.h"
#include "schedule/Export.h"
#include "schedule/Formats.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

namespace {

using nlohmann::json;

DialogModel g_model;
// The last text handed out; valid until the next call.
std::string g_out;
// The bytes of the last download.
std::string g_download;

const char* HandOut(const json& value)
{
    g_out = value.dump(-1, ' ', false, json::error_handler_t::replace);
    return g_out.c_str();
}

// "#0000ff" for a 0x00BBGGRR colour, as a colour input takes it.
std::string CssColour(COLORREF colour)
{
    const char digits[] = "0123456789abcdef";
    std::string css = "#";
    for (const int part : {RedOf(colour), GreenOf(colour), BlueOf(colour)}) {
        css += digits[part >> 4];
        css += digits[part & 15];
    }
    return css;
}

// The colour of "#rrggbb".
COLORREF ColourOfCss(const std::string& css)
{
    const unsigned long rgb = css.size() == 7 && css[0] == '#' ? std::strtoul(css.c_str() + 1, nullptr, 16) : 0;
    return MakeColour(int(rgb >> 16 & 255), int(rgb >> 8 & 255), int(rgb & 255));
}

const char* KindName(EffectKind kind)
{
    switch (kind) {
    case EffectKind::ShowMessage: return "ShowMessage";
    case EffectKind::FillTable: return "FillTable";
    case EffectKind::RepaintChart: return "RepaintChart";
    case EffectKind::RepaintSwatch: return "RepaintSwatch";
    case EffectKind::MoveFocus: return "MoveFocus";
    case EffectKind::AskFileName: return "AskFileName";
    case EffectKind::AskSaveFile: return "AskSaveFile";
    case EffectKind::AskColour: return "AskColour";
    case EffectKind::OpenAboutBox: return "OpenAboutBox";
    case EffectKind::CloseDialog: return "CloseDialog";
    case EffectKind::CopyText: return "CopyText";
    case EffectKind::PrintSheet: return "PrintSheet";
    case EffectKind::SaveSheetPdf: return "SaveSheetPdf";
    case EffectKind::ShowComparison: return "ShowComparison";
    case EffectKind::UpdateComparison: return "UpdateComparison";
    }
    return "";
}

json EffectsJson(const Effects& effects)
{
    json list = json::array();
    for (const Effect& effect : effects) {
        json item{{"kind", KindName(effect.kind)}, {"control", int(effect.control)}};
        switch (effect.kind) {
        case EffectKind::ShowMessage:
            item["text"] = effect.text;
            item["caption"] = effect.caption;
            item["error"] = effect.icon == MessageKind::Error;
            break;
        case EffectKind::AskFileName:
        case EffectKind::CopyText:
            item["text"] = effect.text;
            break;
        case EffectKind::AskSaveFile:
            item["text"] = effect.request.suggestedName;
            break;
        case EffectKind::AskColour:
            item["colour"] = CssColour(effect.colour);
            break;
        default:
            break;
        }
        list.push_back(std::move(item));
    }
    return list;
}

const char* Step(const Effects& effects)
{
    return HandOut(EffectsJson(effects));
}

// The year sheet of the table on screen, in the dialog's curve colours.
SheetContent SheetOfShownTable()
{
    const ShownTable table = g_model.TableAsShown();
    SheetContent content;
    content.description = table.description;
    content.rows = table.rows;
    content.programVersion = CREPULO_VERSION;
    content.morningColour = table.morningColour;
    content.eveningColour = table.eveningColour;
    return content;
}

// A chart as the shared scene, for a canvas: {"frame": [left, top, right,
// bottom], "items": [...]} in the chart's pixels, the items painted in order:
// ["f", left, top, right, bottom, colour] a filled rectangle,
// ["l", x1, y1, x2, y2, width, colour] a wide line with square ends,
// ["t", left, top, right, bottom, text, face, height, weight, colour,
//  horizontal, vertical] a text placed in its box (alignments 0 start,
// 1 centre, 2 end). Colours are 0x00BBGGRR. The page shows no true twilight,
// so the scene has no one-pixel polylines.
const char* SceneOut(const ChartData& data)
{
    json items = json::array();
    for (const ScenePrimitive& item : BuildChartScene(data).items) {
        if (const auto* fill = std::get_if<SceneFill>(&item)) {
            items.push_back({"f", fill->rect.left, fill->rect.top, fill->rect.right, fill->rect.bottom, fill->colour});
        } else if (const auto* line = std::get_if<SceneLine>(&item)) {
            items.push_back({"l", line->from.x, line->from.y, line->to.x, line->to.y, line->width, line->colour});
        } else if (const auto* text = std::get_if<SceneText>(&item)) {
            items.push_back({"t", text->box.left, text->box.top, text->box.right, text->box.bottom, text->text,
                             text->font.face, text->font.height, text->font.weight, text->colour,
                             int(text->horizontal), int(text->vertical)});
        }
    }
    return HandOut(json{{"frame", {data.frame.left, data.frame.top, data.frame.right, data.frame.bottom}},
                        {"items", items}});
}

} // namespace

extern "C" {

// ---- The user's steps; each returns its effects as a JSON array of
// {"kind", "control", "text", "caption", "error", "colour"}.

// The dialog opens on today's date in UTC.
EMSCRIPTEN_KEEPALIVE const char* crepulo_start(int year, int month, int day)
{
    return Step(g_model.Start(UtcDate{year, month, day}));
}

// The keyboard focus moved to a control (0: to none of the dialog's controls).
EMSCRIPTEN_KEEPALIVE const char* crepulo_focus(int control)
{
    return Step(g_model.Focus(Control(control)));
}

// A field's text as the user has typed it.
EMSCRIPTEN_KEEPALIVE void crepulo_set_text(int control, const char* text)
{
    g_model.SetText(Control(control), text);
}

EMSCRIPTEN_KEEPALIVE const char* crepulo_click(int control)
{
    return Step(g_model.Click(Control(control)));
}

EMSCRIPTEN_KEEPALIVE const char* crepulo_choose(int control, int position)
{
    return Step(g_model.Choose(Control(control), position));
}

// The selected rows, their numbers separated by commas ("171,172").
EMSCRIPTEN_KEEPALIVE const char* crepulo_select_rows(const char* rows)
{
    std::vector<int> numbers;
    for (const char* at = rows; *at;) {
        char* end = nullptr;
        const long number = std::strtol(at, &end, 10);
        if (end == at)
            break;
        numbers.push_back(int(number));
        at = *end == ',' ? end + 1 : end;
    }
    return Step(g_model.SelectRows(std::move(numbers)));
}

// An entry of the table's commands by its position in TableMenuEntries().
EMSCRIPTEN_KEEPALIVE const char* crepulo_table_command(int position)
{
    const auto entries = TableMenuEntries();
    if (position < 0 || std::size_t(position) >= entries.size())
        return Step({});
    return Step(g_model.RunTableCommand(entries[std::size_t(position)].command));
}

// A click on the colour swatch beside a check box.
EMSCRIPTEN_KEEPALIVE const char* crepulo_click_swatch(int check)
{
    return Step(g_model.ClickSwatch(Control(check)));
}

// The colour picker's answer, "#rrggbb", or "" when it was cancelled.
EMSCRIPTEN_KEEPALIVE const char* crepulo_answer_colour(const char* css)
{
    const std::string text = css;
    return Step(g_model.AnswerColour(text.empty() ? std::nullopt : std::optional(ColourOfCss(text))));
}

// Answers the file question with a download of the file type at `type`: its
// effects, and {"kind": "Download", "text": name} first when there is a file,
// whose bytes crepulo_download_bytes then gives.
EMSCRIPTEN_KEEPALIVE const char* crepulo_answer_download(int type)
{
    const DownloadAnswer answer = g_model.AnswerDownload(type);
    json effects = EffectsJson(answer.effects);
    if (answer.file) {
        g_download = answer.file->bytes;
        effects.insert(effects.begin(), json{{"kind", "Download"}, {"text", answer.file->name}});
    }
    return HandOut(effects);
}

EMSCRIPTEN_KEEPALIVE const char* crepulo_download_bytes()
{
    return g_download.data();
}

EMSCRIPTEN_KEEPALIVE int crepulo_download_size()
{
    return int(g_download.size());
}

// The about box's steps: a click on its control, or a key (0 Enter, 1 Escape).
EMSCRIPTEN_KEEPALIVE const char* crepulo_about_click(int control)
{
    return Step(AboutBoxModel().Click(Control(control)));
}

EMSCRIPTEN_KEEPALIVE const char* crepulo_about_key(int key)
{
    return Step(AboutBoxModel().PressKey(key == 1 ? Key::Escape : Key::Enter));
}

// ---- What the page shows.

// The dialog's state: {"lists": {id: {entries, selected, enabled}},
// "fields": {id: {text, enabled}}, "checks": {id: {checked, enabled}},
// "buttons": {id: enabled}, "colours": {id of the check box: "#rrggbb"},
// "selectedRows": [...], "focus": id, "canCopy": bool, "chartText": "..."}.
EMSCRIPTEN_KEEPALIVE const char* crepulo_state()
{
    const MainDialogState& state = g_model.State();
    json lists = json::object(), fields = json::object(), checks = json::object(), buttons = json::object();
    for (const TemplateControl& row : MainDialogTemplate().controls) {
        const std::string id = std::to_string(int(row.id));
        if (const ListState* list = g_model.List(row.id))
            lists[id] = {{"entries", list->entries}, {"selected", list->selected}, {"enabled", list->enabled}};
        else if (const FieldState* field = g_model.Field(row.id))
            fields[id] = {{"text", field->text}, {"enabled", field->enabled}};
        else if (DialogModel::IsButton(row.id))
            checks[id] = {{"checked", g_model.Checked(row.id)}, {"enabled", g_model.Enabled(row.id)}};
        else if (row.kind == ControlKind::PushButton)
            buttons[id] = g_model.Enabled(row.id);
    }
    return HandOut(json{{"lists", lists},
                        {"fields", fields},
                        {"checks", checks},
                        {"buttons", buttons},
                        {"colours",
                         {{std::to_string(int(Control::CheckMorning)), CssColour(state.morningColour)},
                          {std::to_string(int(Control::CheckEvening)), CssColour(state.eveningColour)}}},
                        {"selectedRows", state.selectedRows},
                        {"focus", int(state.focus)},
                        {"canCopy", g_model.CanCopy()},
                        {"chartText", ChartDescription(state)}});
}

// The table's rows as [[date, morning, evening], ...].
EMSCRIPTEN_KEEPALIVE const char* crepulo_rows()
{
    json rows = json::array();
    for (const ScheduleRow& row : g_model.State().rows) {
        const RowTexts texts = TextsOf(row);
        rows.push_back({texts.date, texts.morning, texts.evening});
    }
    return HandOut(rows);
}

// The chart of the dialog's state, in the dialog's client pixels.
EMSCRIPTEN_KEEPALIVE const char* crepulo_chart()
{
    const ChartData defaults;
    return SceneOut(ChartDataOf(g_model.State(), g_model.ChosenPeriod(), defaults.frame, defaults.faceColour));
}

// The year sheet's chart of the table on screen, as large as the dialog's.
EMSCRIPTEN_KEEPALIVE const char* crepulo_sheet_chart()
{
    const SheetContent content = SheetOfShownTable();
    const PixelRect dialog = ChartData().frame;
    return SceneOut(SheetChartData(content, PixelRect{0, 0, dialog.right - dialog.left, dialog.bottom - dialog.top}));
}

// Where a text `size` pixels long starts in [start, end) by the scene's
// alignment (0 start, 1 centre, 2 end).
EMSCRIPTEN_KEEPALIVE int crepulo_aligned_start(int start, int end, int size, int align)
{
    return AlignedStart(start, end, size, SceneAlign(align));
}

// The text file of the table on screen, whose SHA-256 the year sheet's footer
// names; crepulo_download_size gives its size.
EMSCRIPTEN_KEEPALIVE const char* crepulo_text_file()
{
    g_download = ExportTableBytes(g_model.TableAsShown().rows);
    return g_download.data();
}

// The year sheet's texts for the table on screen, made on a date with the
// SHA-256 of the text file (hexadecimal): {"place", "groups": [[[label,
// value], ...], ...], "note", "table": {"headings": [...], "blocks":
// [{"caption", "rows": [[day or date, morning, evening], ...]}, ...],
// "legend": [...]}, "footers": [[left, middle, right], ...]}, one footer
// per page.
EMSCRIPTEN_KEEPALIVE const char* crepulo_sheet(int year, int month, int day, const char* sha256)
{
    SheetContent content = SheetOfShownTable();
    content.createdOn = TableDate{year, month, day};
    content.fingerprint = SheetFingerprint(sha256);
    const int pages = SheetPageCount(content.description.input.period);
    json footers = json::array();
    for (int page = 1; page <= pages; ++page) {
        const auto texts = SheetFooterTexts(content, page, pages);
        footers.push_back({texts[0], texts[1], texts[2]});
    }
    const SheetTableTexts texts = SheetTableOf(content);
    json blocks = json::array();
    for (const SheetTableBlock& block : texts.blocks) {
        json rows = json::array();
        for (const RowTexts& row : block.rows)
            rows.push_back({row.date, row.morning, row.evening});
        blocks.push_back({{"caption", block.caption}, {"rows", rows}});
    }
    return HandOut(json{{"place", PlaceLabel(content.description)},
                        {"groups", SheetInputGroups(content.description)},
                        {"note", SheetNoteText(content.description.input)},
                        {"table", {{"headings", texts.headings}, {"blocks", blocks}, {"legend", texts.legend}}},
                        {"footers", footers}});
}

// The texts of the about box's template: {"caption", "texts": [...], "ok"}.
EMSCRIPTEN_KEEPALIVE const char* crepulo_about()
{
    const DialogTemplate& about = AboutBoxTemplate();
    json texts = json::array();
    std::string ok;
    for (const TemplateControl& row : about.controls) {
        if (row.id == Control::Ok)
            ok = row.text;
        else
            texts.push_back(row.text);
    }
    return HandOut(json{{"caption", about.caption}, {"texts", texts}, {"ok", ok}});
}

// The main dialog's template as the page names its controls by it:
// {"controls": [{"id", "name", "text", "accessibleName", "labelFor"}, ...],
// "columns": [{"heading", "spoken"}, ...]}.
EMSCRIPTEN_KEEPALIVE const char* crepulo_template()
{
    json controls = json::array();
    for (const TemplateControl& row : MainDialogTemplate().controls) {
        controls.push_back({{"id", int(row.id)},
                            {"name", row.name},
                            {"text", row.text},
                            {"accessibleName", row.accessibleName ? row.accessibleName : ""},
                            {"labelFor", row.labelFor ? row.labelFor : ""}});
    }
    json columns = json::array();
    for (const TableColumn& column : TableColumns())
        columns.push_back({{"heading", column.heading}, {"spoken", column.spokenHeading}});
    return HandOut(json{{"controls", controls}, {"columns", columns}});
}

// The file types of "Exportieren": [{"name": "CSV (*.csv)", "ending": ".csv"}, ...].
EMSCRIPTEN_KEEPALIVE const char* crepulo_export_types()
{
    json types = json::array();
    for (const FileTypeText& type : ExportFileTypes())
        types.push_back({{"name", type.filter}, {"ending", type.extension}});
    return HandOut(types);
}

// The table's commands: [{"name": "m_actionCopy", "text": "&Kopieren"}, ...].
EMSCRIPTEN_KEEPALIVE const char* crepulo_table_commands()
{
    json commands = json::array();
    for (const TableMenuEntry& entry : TableMenuEntries())
        commands.push_back({{"name", entry.name}, {"text", entry.text}});
    return HandOut(commands);
}

} // extern "C"
