/*
 * Runs the Win32 main dialog as a thin shell around its model (m_model). Window messages become
 * calls on the model, and each call returns effects. Step carries the effects out: messages, file
 * and colour prompts, repaints, focus, clipboard, closing. Step then copies the model's text,
 * lists, checks and enabled flags into the controls; m_bShowing makes the handlers ignore the
 * notifications this copying causes. A WH_MSGFILTER hook on the thread, shared by the open
 * dialogs, hands Enter and Escape to the model before the dialog manager sees them. The swatches
 * and chart are drawn as scenes laid out at 96 DPI and scaled by a world transform.
 */
#include "win32/TwilightDlg.h"

#include "chart/ChartScene.h"
#include "dialog/DialogChart.h"
#include "win32/ResourceIds.h"
#include "win32/SceneGdi.h"
#include "win32/WideText.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace {

// The dialogs whose keys the message filter sees; there is one in the
// program, more in a test.
std::vector<CTwilightDlg*> g_filteredDialogs;
// Installed by the first dialog's WM_INITDIALOG and removed when the last listed dialog is
// destroyed.
HHOOK g_messageFilter = nullptr;

// The controls of template 102 that hold a state of the layer, in template order.
std::vector<Control> StateControls()
{
    // Static texts and the chart frame hold no state. Position i in this list is also position i
    // in m_shownEntries.
    std::vector<Control> controls;
    for (const TemplateControl& row : MainDialogTemplate().controls) {
        if (row.id != Control::Static && row.id != Control::ChartFrame)
            controls.push_back(row.id);
    }
    return controls;
}

int IdOf(Control control)
{
    // The Control values are the dialog item ids themselves.
    return int(control);
}

Control ControlOfId(int id)
{
    // Ids outside template 102, and static rows, give None, which OnCommand ignores.
    for (const TemplateControl& row : MainDialogTemplate().controls) {
        if (int(row.id) == id && row.id != Control::Static)
            return row.id;
    }
    return Control::None;
}

void AppendEntry(HWND list, std::string_view utf8)
{
    // At the end, whatever the list's sort style: a position is a value.
    SendMessageW(list, CB_INSERTSTRING, WPARAM(-1), LPARAM(Wide(utf8).c_str()));
}

std::vector<FileType> FileTypesOf(const std::vector<FileTypeText>& types)
{
    // Each pattern is "*" followed by the extension as given; the extension also becomes the third
    // field.
    std::vector<FileType> shown;
    for (const FileTypeText& type : types)
        shown.push_back({type.filter, "*" + type.extension, type.extension});
    return shown;
}

// Check boxes, radio buttons and static texts of the dialog widen to the
// right where the dialog's font needs more room for their text than the
// template gives, as on Linux; no control moves or gets narrower.
void WidenTextControls(HWND dialog)
{
    const HDC dc = GetDC(dialog);
    // The dialog's own font is selected so that the measurements match what the controls draw. The
    // old font is restored at the end.
    const HGDIOBJ oldFont = SelectObject(dc, HFONT(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        GetClassNameW(child, className, int(std::size(className)));
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        const bool isStatic = _wcsicmp(className, L"Static") == 0;
        // Only auto check boxes and auto radio buttons count among buttons; push buttons and group
        // boxes keep their size.
        const LONG kind = style & BS_TYPEMASK;
        const bool isCheck = _wcsicmp(className, L"Button") == 0 &&
                             (kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON);
        if (!isStatic && !isCheck)
            continue;
        // Room for the terminating null, then trimmed to the number of characters actually copied.
        std::wstring text(std::size_t(GetWindowTextLengthW(child)) + 1, L'\0');
        text.resize(std::size_t(GetWindowTextW(child, text.data(), int(text.size()))));
        SIZE extent = {};
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
        // A check box's box and the gap after it.
        const int needed = extent.cx + (isCheck ? GetSystemMetrics(SM_CXMENUCHECK) + 2 * GetSystemMetrics(SM_CXEDGE) : 0);
        RECT area = {};
        GetWindowRect(child, &area);
        // Only the width is compared and changed; SWP_NOMOVE keeps the position. For example,
        // 100-pixel text with a 13-pixel check mark and 2-pixel edges needs 117 pixels.
        if (area.right - area.left < needed)
            SetWindowPos(child, nullptr, 0, 0, needed, area.bottom - area.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(dialog, dc);
}

} // namespace

UtcDate CurrentUtcDay()
{
    SYSTEMTIME now = {};
    // GetSystemTime gives UTC, not local time.
    GetSystemTime(&now);
    return {int(now.wYear), int(now.wMonth), int(now.wDay)};
}

CTwilightDlg::CTwilightDlg(Prompts& prompts, std::function<UtcDate()> today)
    : m_prompts(prompts)
    , m_today(today ? std::move(today) : std::function<UtcDate()>(CurrentUtcDay))
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // Both icon sizes come from one resource. The destructor frees them, and they serve as the
    // window's icons and the drag icon.
    m_hIconSmall = HICON(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    m_hIconLarge = HICON(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
}

CTwilightDlg::~CTwilightDlg()
{
    // A modeless window is destroyed here. A modal one is already gone once DoModal has returned,
    // and WM_NCDESTROY has cleared m_hWnd.
    if (m_hWnd && !m_bModal)
        DestroyWindow(m_hWnd);
    if (m_hIconSmall)
        DestroyIcon(m_hIconSmall);
    if (m_hIconLarge)
        DestroyIcon(m_hIconLarge);
}

INT_PTR CTwilightDlg::DoModal(HINSTANCE instance)
{
    // Set before the window exists, because Close reads it to choose between EndDialog and
    // DestroyWindow.
    m_bModal = true;
    return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_TWILIGHT), nullptr, DialogProc, LPARAM(this));
}

HWND CTwilightDlg::Create(HINSTANCE instance)
{
    m_bModal = false;
    return CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_TWILIGHT), nullptr, DialogProc, LPARAM(this));
}

INT_PTR CALLBACK CTwilightDlg::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive before WM_INITDIALOG (such as WM_SETFONT) find no pointer and return
    // FALSE for default handling.
    auto* dialog = reinterpret_cast<CTwilightDlg*>(GetWindowLongPtrW(window, DWLP_USER));
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<CTwilightDlg*>(lParam);
        dialog->m_hWnd = window;
        SetWindowLongPtrW(window, DWLP_USER, LONG_PTR(dialog));
    }
    if (!dialog)
        return FALSE;
    const INT_PTR result = dialog->OnMessage(message, wParam, lParam);
    // After WM_NCDESTROY the pointer is cleared, so late messages do not reach the object, and a
    // null m_hWnd tells the other methods that the window is gone.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        dialog->m_hWnd = nullptr;
    }
    return result;
}

LRESULT CALLBACK CTwilightDlg::MessageFilter(int code, WPARAM wParam, LPARAM lParam)
{
    // A negative code must be passed on untouched. Returning TRUE keeps the dialog manager from
    // processing the message, and the first dialog that claims it wins.
    if (code >= 0) {
        const MSG& message = *reinterpret_cast<const MSG*>(lParam);
        for (CTwilightDlg* dialog : g_filteredDialogs) {
            if (dialog->PreTranslateMessage(message))
                return TRUE;
        }
    }
    return CallNextHookEx(g_messageFilter, code, wParam, lParam);
}

bool CTwilightDlg::PreTranslateMessage(const MSG& message)
{
    // Only Enter or Escape key-downs aimed at this dialog or one of its descendants are taken.
    // They are swallowed, so the dialog manager's own IDOK or IDCANCEL handling never runs and the
    // model decides.
    if (message.message != WM_KEYDOWN || (message.wParam != VK_RETURN && message.wParam != VK_ESCAPE))
        return false;
    if (!m_hWnd || (message.hwnd != m_hWnd && !IsChild(m_hWnd, message.hwnd)))
        return false;
    Step(m_model.PressKey(message.wParam == VK_RETURN ? Key::Enter : Key::Escape));
    return true;
}

bool PumpMessage(const CTwilightDlg& dialog)
{
    MSG message;
    // Handles one message per call and returns false on an empty queue, so a caller can loop until
    // false.
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        return false;
    // As the dialog manager's own loop does for a modal dialog.
    if (CallMsgFilterW(&message, MSGF_DIALOGBOX))
        return true;
    // IsDialogMessageW gives the modeless dialog Tab and arrow-key navigation.
    if (dialog.Handle() && IsDialogMessageW(dialog.Handle(), &message))
        return true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

INT_PTR CTwilightDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The dialog manager's modal loop (and PumpMessage) runs every message
        // through the filter hooks before the dialog sees it.
        if (g_filteredDialogs.empty())
            g_messageFilter = SetWindowsHookExW(WH_MSGFILTER, MessageFilter, nullptr, GetCurrentThreadId());
        // The hook is installed before the first dialog is listed, so that dialog already gets
        // filtered keys.
        g_filteredDialogs.push_back(this);
        OnInitDialog();
        return FALSE;  // the layer has set the focus
    case WM_DESTROY:
        // Unlisting and unhooking happen at WM_DESTROY, while the window still exists.
        std::erase(g_filteredDialogs, this);
        if (g_filteredDialogs.empty() && g_messageFilter) {
            UnhookWindowsHookEx(g_messageFilter);
            g_messageFilter = nullptr;
        }
        return FALSE;
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == UINT_PTR(IDC_TABLE) && header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // The user's selection goes to the layer, which has the chart redrawn.
            if (!m_bShowing && (change->uChanged & LVIF_STATE) &&
                ((change->uNewState ^ change->uOldState) & LVIS_SELECTED)) {
                std::vector<int> rows;
                const HWND table = Control(IDC_TABLE);
                // Walks the selected items from -1 until -1 comes back; with rows 2, 3 and 7
                // selected the model gets {2, 3, 7}.
                for (int i = int(SendMessageW(table, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); i >= 0;
                     i = int(SendMessageW(table, LVM_GETNEXTITEM, WPARAM(i), LVNI_SELECTED)))
                    rows.push_back(i);
                Step(m_model.SelectRows(std::move(rows)));
            }
            // A dialog procedure returns a WM_NOTIFY result through DWLP_MSGRESULT.
            SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        if (header->idFrom == UINT_PTR(IDC_TABLE) && header->code == LVN_KEYDOWN) {
            const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
            // The high bit of GetKeyState is set while Ctrl is held down.
            if (key->wVKey == 'C' && (GetKeyState(VK_CONTROL) & 0x8000))
                OnTableCommand(TableCommand::Copy);
        }
        return FALSE;
    }
    case WM_CONTEXTMENU:
        if (HWND(wParam) == Control(IDC_TABLE)) {
            // lParam -1 means the menu was asked for from the keyboard, and the coordinates then
            // carry no position.
            OnTableContextMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, lParam == -1);
            return TRUE;
        }
        return FALSE;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam, so they are masked off before the
        // comparison.
        if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
            // The same box as "Info...".
            m_prompts.ShowAbout(m_hWnd);
            return TRUE;
        }
        return FALSE;
    case WM_QUERYDRAGICON:
        return INT_PTR(m_hIconLarge);
    case WM_LBUTTONDOWN:
        // Client pixels become 96-DPI pixels for the model.
        Step(m_model.ClickAt(Unscaled(GET_X_LPARAM(lParam)), Unscaled(GET_Y_LPARAM(lParam))));
        return TRUE;
    case WM_PAINT:
        OnPaint();
        return TRUE;
    case WM_CLOSE:
        Close(IDCANCEL);
        return TRUE;
    case WM_DPICHANGED:
        // The dialog manager scales the controls; the table's columns follow
        // once the window has its new size.
        PostMessageW(m_hWnd, WM_APP + 1, 0, 0);
        return FALSE;
    // Column widths are recomputed from their 96-DPI values at the new DPI; width 80 at 144 DPI
    // becomes 120.
    case WM_APP + 1:
        for (std::size_t i = 0; i < TableColumns().size(); ++i) {
            const RECT width = Scaled(PixelRect{0, 0, TableColumns()[i].width, 0});
            SendMessageW(Control(IDC_TABLE), LVM_SETCOLUMNWIDTH, WPARAM(i), width.right);
        }
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return TRUE;
    default:
        return FALSE;
    }
}

bool CTwilightDlg::OnCommand(int id, int notification)
{
    // IDCANCEL is handled even while showing or closing, so the window can always be closed.
    if (id == IDCANCEL) {  // the close box, Alt+F4
        Close(IDCANCEL);
        return true;
    }
    const ::Control control = ControlOfId(id);
    // Notifications that ShowState causes, or that arrive while the window goes away, never reach
    // the model.
    if (control == ::Control::None || m_bShowing || m_bClosing)
        return false;
    switch (notification) {
    case EN_CHANGE:
        // The text goes to the model without Step, so the controls are not rewritten from the
        // model on every keystroke.
        m_model.SetText(control, WindowTextUtf8(Control(id)));
        return true;
    case EN_SETFOCUS:
        Step(m_model.Focus(control));
        return true;
    case EN_KILLFOCUS:
        // Leaving a field checks it; where the focus went, the next
        // EN_SETFOCUS tells the layer (or no field has it).
        Step(m_model.Focus(::Control::None));
        return true;
    case CBN_SELCHANGE:
        // CB_GETCURSEL gives -1 when nothing is selected.
        Step(m_model.Chosen(control, int(SendMessageW(Control(id), CB_GETCURSEL, 0, 0))));
        return true;
    case BN_CLICKED:
        // The button already shows its new check state when BN_CLICKED arrives.
        Step(m_model.Pressed(control, IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED));
        return true;
    default:
        return false;
    }
}

void CTwilightDlg::Close(int result)
{
    // Fields losing the focus while the window goes are not checked any more.
    m_bClosing = true;
    // m_bClosing is already set, so focus changes during teardown are ignored by OnCommand and
    // skipped by Step.
    if (m_bModal)
        EndDialog(m_hWnd, result);
    else
        DestroyWindow(m_hWnd);
}

void CTwilightDlg::OnInitDialog()
{
    // Controls are widened first, and the table gets its columns before the model's start effects
    // fill it.
    WidenTextControls(m_hWnd);
    SetUpSystemMenu();
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, LPARAM(m_hIconLarge));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, LPARAM(m_hIconSmall));
    SetUpTable();
    Step(m_model.Start(m_today()));
}

void CTwilightDlg::SetUpSystemMenu()
{
    const HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE);
    if (!systemMenu)
        return;
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW returns a read-only pointer into the resource and its
    // length; the text is not null-terminated, hence the copy by length.
    const int length = LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUTBOX, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0)
        return;
    const std::wstring entry(text, std::size_t(length));
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, entry.c_str());
}

void CTwilightDlg::SetUpTable()
{
    const HWND table = Control(IDC_TABLE);
    int i = 0;
    for (const TableColumn& column : TableColumns()) {
        std::wstring heading = Wide(column.heading);
        LVCOLUMNW item = {};
        item.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        item.fmt = LVCFMT_CENTER;
        // Widths are stored at 96 DPI and scaled to the window's DPI; the subitem index equals the
        // column index.
        item.cx = Scaled(PixelRect{0, 0, column.width, 0}).right;
        item.pszText = heading.data();
        item.iSubItem = i;
        SendMessageW(table, LVM_INSERTCOLUMNW, WPARAM(i), LPARAM(&item));
        ++i;
    }
    const LPARAM styles = SendMessageW(table, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    SendMessageW(table, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, styles | LVS_EX_FULLROWSELECT);
}

void CTwilightDlg::Step(const Effects& effects)
{
    // Effects run in order. CarryOut can call Step for a prompt's answer, so one call may show the
    // state more than once.
    for (const Effect& effect : effects)
        CarryOut(effect);
    // Skipped once the window is gone or closing.
    if (m_hWnd && !m_bClosing)
        ShowState();
}

void CTwilightDlg::CarryOut(const Effect& effect)
{
    switch (effect.kind) {
    case EffectKind::ShowMessage:
        m_prompts.ShowMessage(m_hWnd, effect.text, effect.caption, effect.icon);
        break;
    case EffectKind::FillTable:
        ShowRows();
        break;
    case EffectKind::RepaintChart:
        InvalidateChart();
        break;
    case EffectKind::RepaintSwatch: {
        const RECT swatch = Scaled(effect.rect);
        InvalidateRect(m_hWnd, &swatch, FALSE);
        break;
    }
    case EffectKind::MoveFocus:
        // A null handle (no control for the id) leaves the focus where it is.
        if (const HWND control = Control(IdOf(effect.control)))
            SetFocus(control);
        break;
    case EffectKind::AskFileName: {
        SaveFileRequest request;
        request.suggestedName = effect.text;
        request.types = {{"Text (*.txt)", "*.txt", ""}, {"Alle Dateien (*.*)", "*.*", ""}};
        const std::optional<SavedFile> file = m_prompts.AskSaveFile(m_hWnd, request);
        // An empty optional tells the model the prompt was cancelled.
        Step(m_model.AnswerFileName(file ? std::optional(file->path) : std::nullopt));
        break;
    }
    case EffectKind::AskSaveFile: {
        SaveFileRequest request;
        request.title = effect.request.title;
        request.suggestedName = effect.request.suggestedName;
        request.types = FileTypesOf(effect.request.types);
        const std::optional<SavedFile> file = m_prompts.AskSaveFile(m_hWnd, request);
        Step(m_model.AnswerSaveFile(file ? std::optional(ChosenFile{file->path, file->type}) : std::nullopt));
        break;
    }
    case EffectKind::AskColour:
        Step(m_model.AnswerColour(m_prompts.AskColour(m_hWnd, effect.colour)));
        break;
    case EffectKind::OpenAboutBox:
        m_prompts.ShowAbout(m_hWnd);
        break;
    case EffectKind::CloseDialog:
        Close(IDOK);
        break;
    case EffectKind::CopyText:
        CopyText(effect.text);
        break;
    case EffectKind::PrintSheet:
    case EffectKind::SaveSheetPdf:
    case EffectKind::ShowComparison:
    case EffectKind::UpdateComparison:
        // Not in this edition: its menu offers none of them.
        break;
    }
}

// Each control changes only where it differs from the model, and m_bShowing marks the
// notifications this causes so OnCommand and the list-view handler ignore them.
void CTwilightDlg::ShowState()
{
    m_bShowing = true;
    const std::vector<::Control> controls = StateControls();
    m_shownEntries.resize(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ::Control id = controls[i];
        const HWND control = Control(IdOf(id));
        if (!control)
            continue;
        if (const FieldState* field = m_model.Field(id)) {
            // Setting equal text would still send EN_CHANGE and move the caret.
            if (WindowTextUtf8(control) != field->text)
                SetWindowTextUtf8(control, field->text);
        } else if (const ListState* list = m_model.List(id)) {
            // The copy in m_shownEntries avoids rebuilding a list whose entries have not changed.
            if (m_shownEntries[i] != list->entries) {
                SendMessageW(control, CB_RESETCONTENT, 0, 0);
                for (const std::string& entry : list->entries)
                    AppendEntry(control, entry);
                m_shownEntries[i] = list->entries;
            }
            // A selection of -1 clears the combo box's selection.
            if (int(SendMessageW(control, CB_GETCURSEL, 0, 0)) != list->selected)
                SendMessageW(control, CB_SETCURSEL, WPARAM(list->selected), 0);
        } else if (DialogModel::IsButton(id) && id != ::Control::Ok && id != ::Control::Refresh &&
                   id != ::Control::Save && id != ::Control::Info) {
            CheckDlgButton(m_hWnd, IdOf(id), m_model.Checked(id) ? BST_CHECKED : BST_UNCHECKED);
        }
        if (bool(IsWindowEnabled(control)) != m_model.Enabled(id))
            EnableWindow(control, m_model.Enabled(id));
    }
    m_bShowing = false;
}

void CTwilightDlg::ShowRows()
{
    m_bShowing = true;
    const HWND table = Control(IDC_TABLE);
    // Redrawing is off while the rows are rebuilt, then turned back on and the table invalidated.
    // m_bShowing hides the resulting item-change notifications from the model.
    SendMessageW(table, WM_SETREDRAW, FALSE, 0);
    SendMessageW(table, LVM_DELETEALLITEMS, 0, 0);
    const std::vector<ScheduleRow>& rows = m_model.State().rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowTexts row = TextsOf(rows[i]);
        const std::string* texts[] = {&row.date, &row.morning, &row.evening};
        for (int column = 0; column < 3; ++column) {
            std::wstring text = Wide(*texts[column]);
            LVITEMW item = {};
            item.mask = LVIF_TEXT;
            item.iItem = int(i);
            item.iSubItem = column;
            item.pszText = text.data();
            // Column 0 inserts the row; the other columns set its subitem texts.
            SendMessageW(table, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, WPARAM(i), LPARAM(&item));
        }
    }
    SendMessageW(table, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(table, nullptr, TRUE);
    ++m_tableFills;
    m_bShowing = false;
}

void CTwilightDlg::OnTableCommand(TableCommand command)
{
    Step(m_model.RunTableCommand(command));
}

void CTwilightDlg::OnTableContextMenu(POINT screenPoint, bool fromKeyboard)
{
    const HWND table = Control(IDC_TABLE);
    if (fromKeyboard) {
        // At the current row, or at the table's corner when no row is current.
        RECT area = {};
        const int current = int(SendMessageW(table, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
        // LVM_GETITEMRECT reads which rectangle to return from left. If no row is focused or the
        // call fails, the table's client area is used, and the bottom-left corner is converted to
        // screen coordinates.
        area.left = LVIR_BOUNDS;
        if (current < 0 || !SendMessageW(table, LVM_GETITEMRECT, WPARAM(current), LPARAM(&area)))
            GetClientRect(table, &area);
        screenPoint = POINT{area.left, area.bottom};
        ClientToScreen(table, &screenPoint);
    }
    // The entries this edition has: the year sheet needs Qt's PDF writer, the
    // check and the comparison need ERFA.
    const HMENU menu = CreatePopupMenu();
    for (const TableMenuEntry& entry : TableMenuEntries()) {
        if (entry.command != TableCommand::Copy && entry.command != TableCommand::Export)
            continue;
        std::wstring text = Wide(entry.text);
        if (entry.command == TableCommand::Copy)
            text += L"\tStrg+C";
        const bool offered = entry.command != TableCommand::Copy || m_model.CanCopy();
        // Ids are the command plus 1, because TrackPopupMenu returns 0 when nothing is chosen;
        // command 0 gets id 1 and maps back through chosen - 1.
        AppendMenuW(menu, MF_STRING | (offered ? 0 : MF_GRAYED), UINT_PTR(entry.command) + 1, text.c_str());
    }
    const int chosen = int(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                                          screenPoint.x, screenPoint.y, 0, m_hWnd, nullptr));
    DestroyMenu(menu);
    if (chosen)
        OnTableCommand(TableCommand(chosen - 1));
}

void CTwilightDlg::CopyText(const std::string& utf8)
{
    // The clipboard's line end is CR LF.
    std::wstring text;
    // Each LF gets a CR in front: "a\nb" becomes "a\r\nb".
    for (const wchar_t c : Wide(utf8)) {
        if (c == L'\n')
            text += L'\r';
        text += c;
    }
    // The size includes the terminating null that is copied after the text.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!memory)
        return;
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, target);
    GlobalUnlock(memory);
    if (OpenClipboard(m_hWnd)) {
        EmptyClipboard();
        // After a successful SetClipboardData the clipboard owns the memory; otherwise it is freed
        // below.
        if (SetClipboardData(CF_UNICODETEXT, memory))
            memory = nullptr;
        CloseClipboard();
    }
    if (memory)
        GlobalFree(memory);
}

RECT CTwilightDlg::Scaled(const PixelRect& rect) const
{
    // Before the window exists, 96 DPI is assumed, which leaves values unchanged. MulDiv rounds,
    // so 80 at 120 DPI gives 100.
    const int dpi = m_hWnd ? int(GetDpiForWindow(m_hWnd)) : USER_DEFAULT_SCREEN_DPI;
    return RECT{MulDiv(rect.left, dpi, USER_DEFAULT_SCREEN_DPI), MulDiv(rect.top, dpi, USER_DEFAULT_SCREEN_DPI),
                MulDiv(rect.right, dpi, USER_DEFAULT_SCREEN_DPI), MulDiv(rect.bottom, dpi, USER_DEFAULT_SCREEN_DPI)};
}

int CTwilightDlg::Unscaled(int pixels) const
{
    // The inverse of Scaled: 150 pixels at 144 DPI gives 100. It needs a window handle.
    return MulDiv(pixels, USER_DEFAULT_SCREEN_DPI, int(GetDpiForWindow(m_hWnd)));
}

RECT CTwilightDlg::ChartFrame() const
{
    RECT frame = {};
    GetWindowRect(Control(IDC_CHART_FRAME), &frame);
    // The frame's screen rectangle is mapped into the dialog's client coordinates, the space in
    // which painting and invalidation happen.
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&frame), 2);
    return frame;
}

void CTwilightDlg::InvalidateChart()
{
    const RECT frame = ChartFrame();
    InvalidateRect(m_hWnd, &frame, FALSE);
    ++m_chartRepaints;
}

void CTwilightDlg::OnPaint()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_hWnd, &paint);
    const MainDialogState& state = m_model.State();
    // The swatches and the chart as the scenes of chart/ give them, in the
    // layer's pixels (those at 96 dots per inch); GDI scales them to the
    // window's resolution.
    const RECT frame = ChartFrame();
    // The frame goes to the scene in 96-DPI pixels, and the world transform scales the drawing
    // back up.
    const PixelRect frameAt96{Unscaled(frame.left), Unscaled(frame.top), Unscaled(frame.right), Unscaled(frame.bottom)};
    Scene scene = SwatchScene(state.morningSwatch, state.morningColour);
    scene.Append(SwatchScene(state.eveningSwatch, state.eveningColour));
    // The button-face colour is passed so the chart's background matches the dialog.
    scene.Append(BuildChartScene(ChartDataOf(state, m_model.ChosenPeriod(), frameAt96, GetSysColor(COLOR_BTNFACE))));
    // SaveDC and RestoreDC undo the graphics mode and the transform. At 144 DPI the scale is 1.5.
    const int saved = SaveDC(dc);
    const int dpi = int(GetDpiForWindow(m_hWnd));
    if (dpi != USER_DEFAULT_SCREEN_DPI) {
        SetGraphicsMode(dc, GM_ADVANCED);
        const float scale = float(dpi) / USER_DEFAULT_SCREEN_DPI;
        const XFORM transform = {scale, 0, 0, scale, 0, 0};
        SetWorldTransform(dc, &transform);
    }
    DrawSceneGdi(dc, scene);
    RestoreDC(dc, saved);
    EndPaint(m_hWnd, &paint);
}
