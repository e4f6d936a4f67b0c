#include "win32/TwilightDlg.h"

#include "chart/ChartTypes.h"
#include "core/StartUpValues.h"
#include "core/TwilightCalc.h"
#include "locations/Locations.h"
#include "schedule/Export.h"
#include "schedule/FileReplacing.h"
#include "schedule/NumberText.h"
#include "schedule/OutputNames.h"
#include "win32/ResourceIds.h"
#include "win32/WideText.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>

namespace {

const char* const kMonthNames[12] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                     "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

// The nine checked fields and the rule of each.
struct CheckedField
{
    int id;
    InputField field;
};
constexpr CheckedField kCheckedFields[] = {
    {IDC_EDIT_LONGITUDE, InputField::Longitude},
    {IDC_EDIT_LATITUDE, InputField::Latitude},
    {IDC_EDIT_TIME_ZONE, InputField::TimeZone},
    {IDC_EDIT_MORNING_OFFSET, InputField::MorningOffset},
    {IDC_EDIT_EVENING_OFFSET, InputField::EveningOffset},
    {IDC_EDIT_MORNING_HOUR, InputField::MorningHour},
    {IDC_EDIT_MORNING_MINUTE, InputField::MorningMinute},
    {IDC_EDIT_EVENING_HOUR, InputField::EveningHour},
    {IDC_EDIT_EVENING_MINUTE, InputField::EveningMinute},
};

constexpr const char* kInformationCaption = "Information...";
constexpr const char* kErrorCaption = "Fehler...";

// The dialogs whose keys the message filter sees; there is one in the
// program, more in a test.
std::vector<const CTwilightDlg*> g_filteredDialogs;
HHOOK g_messageFilter = nullptr;

// A clock limit's start text: two digits, as "00" and "59".
std::string TwoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%2.2d", value);
    return text;
}

int WholeNumberOf(HWND edit)
{
    return LeadingInteger(WindowTextUtf8(edit));
}

void AppendEntry(HWND list, std::string_view utf8)
{
    // At the end, whatever the list's sort style: a position is a value.
    SendMessageW(list, CB_INSERTSTRING, WPARAM(-1), LPARAM(Wide(utf8).c_str()));
}

int Selection(HWND list)
{
    return int(SendMessageW(list, CB_GETCURSEL, 0, 0));
}

std::string ListText(HWND list)
{
    const int position = Selection(list);
    if (position < 0)
        return {};
    std::wstring text(std::size_t(SendMessageW(list, CB_GETLBTEXTLEN, WPARAM(position), 0)) + 1, L'\0');
    text.resize(std::size_t(SendMessageW(list, CB_GETLBTEXT, WPARAM(position), LPARAM(text.data()))));
    return Utf8(text);
}

// The pixels of a window at 96 dots per inch, the program's pixel sizes (the
// table's column widths, the swatches), at the window's own resolution, so
// that they keep their place beside the controls, which scale by their dialog
// units.
int Scaled(HWND window, int pixels)
{
    return MulDiv(pixels, int(GetDpiForWindow(window)), USER_DEFAULT_SCREEN_DPI);
}

RECT ScaledRect(HWND window, int left, int top, int right, int bottom)
{
    return RECT{Scaled(window, left), Scaled(window, top), Scaled(window, right), Scaled(window, bottom)};
}

constexpr int kColumnWidths[3] = {100, 120, 120};

// A suggested file name as the layer makes it for the text file, with
// `ending` in place of ".txt" and a slash of a place name ("Bruck/Mur") made
// a dash, so that it stays one file name.
std::string SuggestedName(const std::string& country, const std::string& place, int placePosition,
                          std::string_view ending)
{
    std::string name = SuggestedFileName(country, place, placePosition);
    name.resize(name.size() - 4);  // ".txt"
    std::replace(name.begin(), name.end(), '/', '-');
    return name + std::string(ending);
}

// `path` with the ending of the chosen type: kept when the name has it, the
// ending of another offered type replaced, otherwise added ("plan" and
// "plan.json" give "plan.csv" for CSV).
std::string PathWithTypeEnding(const std::string& path, const std::vector<FileType>& types, int chosen)
{
    const std::string_view ending = types[std::size_t(chosen)].extension;
    std::vector<std::string_view> endings;
    for (const FileType& type : types)
        endings.push_back(type.extension);
    if (EndingIndex(path, std::span(&ending, 1)))
        return path;
    if (const std::optional<std::size_t> other = EndingIndex(path, endings))
        return path.substr(0, path.size() - endings[*other].size()) + std::string(ending);
    return path + std::string(ending);
}

void WriteOutput(Prompts& prompts, HWND owner, const std::string& path, const std::string& bytes,
                 std::string_view what)
{
    const SaveOutcome saved = WriteFileReplacing(path, bytes);
    if (saved.result != SaveResult::Written)
        prompts.ShowMessage(owner, SaveFailureMessage(saved, path, what), kErrorCaption, MessageKind::Error);
}

// Check boxes, radio buttons and static texts of the dialog widen to the
// right where the dialog's font needs more room for their text than the
// template gives, as on Linux; no control moves or gets narrower.
void WidenTextControls(HWND dialog)
{
    const HDC dc = GetDC(dialog);
    const HGDIOBJ oldFont = SelectObject(dc, HFONT(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        GetClassNameW(child, className, int(std::size(className)));
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        const bool isStatic = _wcsicmp(className, L"Static") == 0;
        const LONG kind = style & BS_TYPEMASK;
        const bool isCheck = _wcsicmp(className, L"Button") == 0 &&
                             (kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON);
        if (!isStatic && !isCheck)
            continue;
        std::wstring text(std::size_t(GetWindowTextLengthW(child)) + 1, L'\0');
        text.resize(std::size_t(GetWindowTextW(child, text.data(), int(text.size()))));
        SIZE extent = {};
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
        // A check box's box and the gap after it.
        const int needed = extent.cx + (isCheck ? GetSystemMetrics(SM_CXMENUCHECK) + 2 * GetSystemMetrics(SM_CXEDGE) : 0);
        RECT area = {};
        GetWindowRect(child, &area);
        if (area.right - area.left < needed)
            SetWindowPos(child, nullptr, 0, 0, needed, area.bottom - area.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(dialog, dc);
}

} // namespace

UtcDay CurrentUtcDay()
{
    SYSTEMTIME now = {};
    GetSystemTime(&now);
    return {int(now.wYear), int(now.wMonth), int(now.wDay)};
}

CTwilightDlg::CTwilightDlg(Prompts& prompts, std::function<UtcDay()> today)
    : m_prompts(prompts)
    , m_today(today ? std::move(today) : std::function<UtcDay()>(CurrentUtcDay))
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    m_hIconSmall = HICON(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    m_hIconLarge = HICON(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
}

CTwilightDlg::~CTwilightDlg()
{
    if (m_hWnd && !m_bModal)
        DestroyWindow(m_hWnd);
    if (m_hIconSmall)
        DestroyIcon(m_hIconSmall);
    if (m_hIconLarge)
        DestroyIcon(m_hIconLarge);
}

INT_PTR CTwilightDlg::DoModal(HINSTANCE instance)
{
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
    auto* dialog = reinterpret_cast<CTwilightDlg*>(GetWindowLongPtrW(window, DWLP_USER));
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<CTwilightDlg*>(lParam);
        dialog->m_hWnd = window;
        SetWindowLongPtrW(window, DWLP_USER, LONG_PTR(dialog));
    }
    if (!dialog)
        return FALSE;
    const INT_PTR result = dialog->OnMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, DWLP_USER, 0);
        dialog->m_hWnd = nullptr;
    }
    return result;
}

LRESULT CALLBACK CTwilightDlg::MessageFilter(int code, WPARAM wParam, LPARAM lParam)
{
    if (code >= 0) {
        const MSG& message = *reinterpret_cast<const MSG*>(lParam);
        for (const CTwilightDlg* dialog : g_filteredDialogs) {
            if (dialog->PreTranslateMessage(message))
                return TRUE;
        }
    }
    return CallNextHookEx(g_messageFilter, code, wParam, lParam);
}

bool CTwilightDlg::PreTranslateMessage(const MSG& message) const
{
    if (message.message != WM_KEYDOWN || (message.wParam != VK_RETURN && message.wParam != VK_ESCAPE))
        return false;
    return m_hWnd && (message.hwnd == m_hWnd || IsChild(m_hWnd, message.hwnd));
}

bool PumpMessage(const CTwilightDlg& dialog)
{
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        return false;
    // As the dialog manager's own loop does for a modal dialog.
    if (CallMsgFilterW(&message, MSGF_DIALOGBOX))
        return true;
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
        g_filteredDialogs.push_back(this);
        OnInitDialog();
        return FALSE;  // the focus is set: on the country list
    case WM_DESTROY:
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
            // Any change of a row or of the selection redraws the chart.
            InvalidateChart();
            SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        if (header->idFrom == UINT_PTR(IDC_TABLE) && header->code == LVN_KEYDOWN) {
            const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
            if (key->wVKey == 'C' && (GetKeyState(VK_CONTROL) & 0x8000))
                OnCopyRows();
        }
        return FALSE;
    }
    case WM_CONTEXTMENU:
        if (HWND(wParam) == Control(IDC_TABLE)) {
            const bool fromKeyboard = lParam == -1;
            OnTableContextMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, fromKeyboard);
            return TRUE;
        }
        return FALSE;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
            OnInfoButton();
            return TRUE;
        }
        return FALSE;
    case WM_QUERYDRAGICON:
        return INT_PTR(m_hIconLarge);
    case WM_LBUTTONDOWN:
        OnLButtonDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return TRUE;
    case WM_PAINT:
        OnPaint();
        return TRUE;
    case WM_CLOSE:
        Close(IDCANCEL);
        return TRUE;
    case WM_DPICHANGED:
        // The dialog manager scales the controls; the pixel sizes follow.
        // The default handling then moves and sizes the window.
        PostMessageW(m_hWnd, kPixelSizesMessage, 0, 0);
        return FALSE;
    case kPixelSizesMessage:
        PlaceSwatches();
        for (int i = 0; i < 3; ++i)
            SendMessageW(Control(IDC_TABLE), LVM_SETCOLUMNWIDTH, WPARAM(i), Scaled(m_hWnd, kColumnWidths[i]));
        InvalidateRect(m_hWnd, nullptr, TRUE);
        return TRUE;
    default:
        return FALSE;
    }
}

bool CTwilightDlg::OnCommand(int id, int notification)
{
    if (notification == EN_KILLFOCUS) {
        for (const CheckedField& checked : kCheckedFields) {
            if (checked.id == id) {
                OnKillFocusField(id, checked.field);
                return true;
            }
        }
        return false;
    }
    if (notification == CBN_SELCHANGE) {
        switch (id) {
        case IDC_COMBO_COUNTRY:
            OnSelChangeCountry();
            return true;
        case IDC_COMBO_CITY:
            OnSelChangeCity();
            return true;
        case IDC_COMBO_YEAR:
        case IDC_COMBO_MONTH:
            OnSelChangeYearOrMonth();
            return true;
        case IDC_COMBO_DAY:
            OnRefresh();
            return true;
        default:
            return false;
        }
    }
    if (notification != BN_CLICKED)
        return false;
    switch (id) {
    case IDOK:      // "Beenden"
    case IDCANCEL:  // the close box, Alt+F4
        Close(id);
        return true;
    case IDC_REFRESH:
    case IDC_CHECK_SUMMER_TIME:
        OnRefresh();
        return true;
    case IDC_RADIO_YEAR:
    case IDC_RADIO_MONTH:
    case IDC_RADIO_DAY:
        UpdatePeriodControls();
        OnRefresh();
        return true;
    case IDC_CHECK_MORNING:
    case IDC_CHECK_EVENING:
        UpdateTwilightControls();
        InvalidateChart();
        return true;
    case IDC_CHECK_GRID:
        InvalidateChart();
        return true;
    case IDC_SAVE_TABLE:
        OnSaveTable();
        return true;
    case IDC_INFO:
        OnInfoButton();
        return true;
    case IDM_COPY_ROWS:
        OnCopyRows();
        return true;
    case IDM_EXPORT_TABLE:
        OnExportTable();
        return true;
    default:
        return false;
    }
}

void CTwilightDlg::Close(int result)
{
    // Fields losing the focus while the window goes are not checked any more.
    m_bClosing = true;
    if (m_bModal)
        EndDialog(m_hWnd, result);
    else
        DestroyWindow(m_hWnd);
}

void CTwilightDlg::OnInitDialog()
{
    WidenTextControls(m_hWnd);
    SetUpSystemMenu();
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, LPARAM(m_hIconLarge));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, LPARAM(m_hIconSmall));

    const UtcDay today = m_today();

    CheckRadioButton(m_hWnd, IDC_RADIO_YEAR, IDC_RADIO_DAY, IDC_RADIO_YEAR);
    CheckDlgButton(m_hWnd, IDC_CHECK_SUMMER_TIME, startup::kSummerTime ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_CHECK_MORNING, BST_CHECKED);
    CheckDlgButton(m_hWnd, IDC_CHECK_EVENING, BST_CHECKED);

    SetWindowTextUtf8(Control(IDC_EDIT_MORNING_OFFSET), std::to_string(startup::kMorningOffsetMinutes));
    SetWindowTextUtf8(Control(IDC_EDIT_MORNING_HOUR), TwoDigits(startup::kNotBeforeHour));
    SetWindowTextUtf8(Control(IDC_EDIT_MORNING_MINUTE), TwoDigits(startup::kNotBeforeMinute));
    SetWindowTextUtf8(Control(IDC_EDIT_EVENING_OFFSET), std::to_string(startup::kEveningOffsetMinutes));
    SetWindowTextUtf8(Control(IDC_EDIT_EVENING_HOUR), TwoDigits(startup::kNotAfterHour));
    SetWindowTextUtf8(Control(IDC_EDIT_EVENING_MINUTE), TwoDigits(startup::kNotAfterMinute));
    for (const int id : {IDC_EDIT_LONGITUDE, IDC_EDIT_LATITUDE, IDC_EDIT_TIME_ZONE})
        SetWindowTextUtf8(Control(id), "0");

    // A year outside the list selects its nearest end; month and day stay.
    const HWND years = Control(IDC_COMBO_YEAR);
    SendMessageW(years, CB_RESETCONTENT, 0, 0);
    for (int year = startup::kFirstYear; year <= startup::kLastYear; ++year)
        AppendEntry(years, std::to_string(year));
    SendMessageW(years, CB_SETCURSEL, WPARAM(startup::StartYear(today.year) - startup::kFirstYear), 0);

    const HWND months = Control(IDC_COMBO_MONTH);
    SendMessageW(months, CB_RESETCONTENT, 0, 0);
    for (const char* name : kMonthNames)
        AppendEntry(months, name);
    SendMessageW(months, CB_SETCURSEL, WPARAM(std::clamp(today.month, 1, 12) - 1), 0);

    FillDayList(Selection(years) + startup::kFirstYear, Selection(months) + 1);
    // 29 February of a leap year clamped to a common year shows the 28th.
    const HWND days = Control(IDC_COMBO_DAY);
    const int dayCount = int(SendMessageW(days, CB_GETCOUNT, 0, 0));
    SendMessageW(days, CB_SETCURSEL, WPARAM(std::clamp(today.day - 1, 0, dayCount - 1)), 0);

    FillCountryList();
    SetUpTable();

    m_morningColour = kMorningStartColour;
    m_eveningColour = kEveningStartColour;
    PlaceSwatches();

    FillCityList();
    UpdatePeriodControls();
    UpdateTwilightControls();

    SendMessageW(Control(IDC_COMBO_CITY), CB_SETCURSEL, WPARAM(startup::kPlacePosition), 0);
    ApplySelectedLocation();

    OnRefresh();

    SetFocus(Control(IDC_COMBO_COUNTRY));
}

void CTwilightDlg::PlaceSwatches()
{
    m_morningSwatch = ScaledRect(m_hWnd, 645, 216, 662, 233);
    m_eveningSwatch = ScaledRect(m_hWnd, 645, 130, 662, 147);
}

void CTwilightDlg::SetUpSystemMenu()
{
    const HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE);
    if (!systemMenu)
        return;
    const wchar_t* text = nullptr;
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
    SendMessageW(table, LVM_DELETEALLITEMS, 0, 0);
    struct Column
    {
        const char* heading;
        int width;
    };
    const Column columns[] = {{"Datum (Jahr-Monat-Tag)", kColumnWidths[0]},
                              {"Mor Dä", kColumnWidths[1]},
                              {"Abd Dä", kColumnWidths[2]}};
    for (int i = 0; i < 3; ++i) {
        std::wstring heading = Wide(columns[i].heading);
        LVCOLUMNW column = {};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_CENTER;
        column.cx = Scaled(m_hWnd, columns[i].width);
        column.pszText = heading.data();
        column.iSubItem = i;
        SendMessageW(table, LVM_INSERTCOLUMNW, WPARAM(i), LPARAM(&column));
    }
    const LPARAM styles = SendMessageW(table, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    SendMessageW(table, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, styles | LVS_EX_FULLROWSELECT);
}

void CTwilightDlg::FillCountryList()
{
    const HWND countries = Control(IDC_COMBO_COUNTRY);
    SendMessageW(countries, CB_RESETCONTENT, 0, 0);
    for (int country = 0; country < CountryCount(); ++country)
        AppendEntry(countries, CountryName(country));
    SendMessageW(countries, CB_SETCURSEL, WPARAM(startup::kCountry), 0);
}

void CTwilightDlg::FillCityList()
{
    const HWND places = Control(IDC_COMBO_CITY);
    SendMessageW(places, CB_RESETCONTENT, 0, 0);
    const int country = Selection(Control(IDC_COMBO_COUNTRY));
    if (country < 0)
        return;
    for (int row = CountryFirstRow(country); row <= CountryLastRow(country); ++row)
        AppendEntry(places, PlaceName(row));
    SendMessageW(places, CB_SETCURSEL, 0, 0);
    ApplySelectedLocation();
}

void CTwilightDlg::ApplySelectedLocation()
{
    const int country = Selection(Control(IDC_COMBO_COUNTRY));
    const int position = Selection(Control(IDC_COMBO_CITY));
    if (country < 0 || position < 0)
        return;
    const PlaceFieldTexts texts = FieldTextsOfPlace(PlaceChoice{country, position});
    SetWindowTextUtf8(Control(IDC_EDIT_LONGITUDE), texts.longitude);
    SetWindowTextUtf8(Control(IDC_EDIT_LATITUDE), texts.latitude);
    SetWindowTextUtf8(Control(IDC_EDIT_TIME_ZONE), texts.timeZone);
}

void CTwilightDlg::FillDayList(int year, int month)
{
    const HWND days = Control(IDC_COMBO_DAY);
    SendMessageW(days, CB_RESETCONTENT, 0, 0);
    const int count = CTwilightCalc::DaysInMonth(std::uint8_t(month), std::uint32_t(year));
    for (int day = 1; day <= count; ++day)
        AppendEntry(days, std::to_string(day));
}

void CTwilightDlg::UpdatePeriodControls()
{
    const bool year = IsDlgButtonChecked(m_hWnd, IDC_RADIO_YEAR) == BST_CHECKED;
    const bool month = IsDlgButtonChecked(m_hWnd, IDC_RADIO_MONTH) == BST_CHECKED;
    const bool day = IsDlgButtonChecked(m_hWnd, IDC_RADIO_DAY) == BST_CHECKED;
    EnableWindow(Control(IDC_COMBO_YEAR), year || month || day);
    EnableWindow(Control(IDC_COMBO_MONTH), month || day);
    EnableWindow(Control(IDC_COMBO_DAY), day);
}

void CTwilightDlg::UpdateTwilightControls()
{
    const bool morning = IsDlgButtonChecked(m_hWnd, IDC_CHECK_MORNING) == BST_CHECKED;
    const bool evening = IsDlgButtonChecked(m_hWnd, IDC_CHECK_EVENING) == BST_CHECKED;
    for (const int id : {IDC_EDIT_MORNING_OFFSET, IDC_EDIT_MORNING_HOUR, IDC_EDIT_MORNING_MINUTE})
        EnableWindow(Control(id), morning);
    for (const int id : {IDC_EDIT_EVENING_OFFSET, IDC_EDIT_EVENING_HOUR, IDC_EDIT_EVENING_MINUTE})
        EnableWindow(Control(id), evening);
}

void CTwilightDlg::OnSelChangeCountry()
{
    FillCityList();
    OnRefresh();
}

void CTwilightDlg::OnSelChangeCity()
{
    ApplySelectedLocation();
    OnRefresh();
}

void CTwilightDlg::OnSelChangeYearOrMonth()
{
    FillDayList(Selection(Control(IDC_COMBO_YEAR)) + startup::kFirstYear, Selection(Control(IDC_COMBO_MONTH)) + 1);
    SendMessageW(Control(IDC_COMBO_DAY), CB_SETCURSEL, 0, 0);
    OnRefresh();
}

ScheduleInput CTwilightDlg::ReadInputs() const
{
    ScheduleInput input;
    input.longitude = WholeNumberOf(Control(IDC_EDIT_LONGITUDE));
    input.latitude = WholeNumberOf(Control(IDC_EDIT_LATITUDE));
    input.timeZone = WholeNumberOf(Control(IDC_EDIT_TIME_ZONE));
    input.morningOffsetMinutes = WholeNumberOf(Control(IDC_EDIT_MORNING_OFFSET));
    input.notBefore = ClockTime{WholeNumberOf(Control(IDC_EDIT_MORNING_HOUR)),
                                WholeNumberOf(Control(IDC_EDIT_MORNING_MINUTE))};
    input.eveningOffsetMinutes = WholeNumberOf(Control(IDC_EDIT_EVENING_OFFSET));
    input.notAfter = ClockTime{WholeNumberOf(Control(IDC_EDIT_EVENING_HOUR)),
                               WholeNumberOf(Control(IDC_EDIT_EVENING_MINUTE))};
    input.summerTime = IsDlgButtonChecked(m_hWnd, IDC_CHECK_SUMMER_TIME) == BST_CHECKED;
    if (IsDlgButtonChecked(m_hWnd, IDC_RADIO_YEAR) == BST_CHECKED)
        input.period = Period::Year;
    else if (IsDlgButtonChecked(m_hWnd, IDC_RADIO_MONTH) == BST_CHECKED)
        input.period = Period::Month;
    else if (IsDlgButtonChecked(m_hWnd, IDC_RADIO_DAY) == BST_CHECKED)
        input.period = Period::Day;
    else
        input.period = Period::None;
    input.year = Selection(Control(IDC_COMBO_YEAR)) + startup::kFirstYear;
    input.month = Selection(Control(IDC_COMBO_MONTH)) + 1;
    input.day = Selection(Control(IDC_COMBO_DAY)) + 1;
    return input;
}

void CTwilightDlg::OnRefresh()
{
    FillTable();
    InvalidateChart();
}

void CTwilightDlg::FillTable()
{
    const ScheduleInput input = ReadInputs();
    const HWND table = Control(IDC_TABLE);
    SendMessageW(table, WM_SETREDRAW, FALSE, 0);
    SendMessageW(table, LVM_DELETEALLITEMS, 0, 0);
    m_rows = BuildRows(input, theTwilightCalc);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const RowTexts row = TextsOf(m_rows[i]);
        const std::string* texts[] = {&row.date, &row.morning, &row.evening};
        for (int column = 0; column < 3; ++column) {
            std::wstring text = Wide(*texts[column]);
            LVITEMW item = {};
            item.mask = LVIF_TEXT;
            item.iItem = int(i);
            item.iSubItem = column;
            item.pszText = text.data();
            SendMessageW(table, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, WPARAM(i), LPARAM(&item));
        }
    }
    SendMessageW(table, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(table, nullptr, TRUE);

    m_tableInputs.input = input;
    m_tableInputs.longitudeText = WindowTextUtf8(Control(IDC_EDIT_LONGITUDE));
    m_tableInputs.latitudeText = WindowTextUtf8(Control(IDC_EDIT_LATITUDE));
    m_tableInputs.timeZoneText = WindowTextUtf8(Control(IDC_EDIT_TIME_ZONE));
    m_tableInputs.place.reset();
    const int country = Selection(Control(IDC_COMBO_COUNTRY));
    const int place = Selection(Control(IDC_COMBO_CITY));
    if (country >= 0 && place >= 0)
        m_tableInputs.place = PlaceChoice{country, place};
}

std::vector<ScheduleRow> CTwilightDlg::SelectedRows() const
{
    const HWND table = Control(IDC_TABLE);
    std::vector<ScheduleRow> rows;
    for (int i = int(SendMessageW(table, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); i >= 0;
         i = int(SendMessageW(table, LVM_GETNEXTITEM, WPARAM(i), LVNI_SELECTED))) {
        if (std::size_t(i) < m_rows.size())
            rows.push_back(m_rows[std::size_t(i)]);
    }
    return rows;
}

void CTwilightDlg::OnKillFocusField(int id, InputField field)
{
    if (m_bClosing)
        return;
    const HWND edit = Control(id);
    const FieldCheck check = CheckField(field, WindowTextUtf8(edit));
    if (check.refused)
        m_prompts.ShowMessage(m_hWnd, RangeMessage(RangeOf(field)), kInformationCaption, MessageKind::Information);
    SetWindowTextUtf8(edit, check.text);
}

void CTwilightDlg::OnSaveTable()
{
    const HWND places = Control(IDC_COMBO_CITY);
    SaveFileRequest request;
    request.suggestedName =
        SuggestedName(ListText(Control(IDC_COMBO_COUNTRY)), ListText(places), Selection(places), ".txt");
    request.types = {{"Text (*.txt)", "*.txt", ""}, {"Alle Dateien (*.*)", "*.*", ""}};
    const std::optional<SavedFile> file = m_prompts.AskSaveFile(m_hWnd, request);
    if (file)
        WriteOutput(m_prompts, m_hWnd, file->path, ExportTableBytes(TableRows()), "die Tabelle");
}

void CTwilightDlg::OnInfoButton()
{
    m_prompts.ShowAbout(m_hWnd);
}

TableDescription CTwilightDlg::DescribeShownTable() const
{
    const TableInputs& made = m_tableInputs;
    return DescribeTable(made.input, made.longitudeText, made.latitudeText, made.timeZoneText, made.place);
}

void CTwilightDlg::OnTableContextMenu(POINT screenPoint, bool fromKeyboard)
{
    const HWND table = Control(IDC_TABLE);
    if (fromKeyboard) {
        // At the current row, or at the table's corner when no row is current.
        RECT area = {};
        const int current = int(SendMessageW(table, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
        area.left = LVIR_BOUNDS;
        if (current < 0 || !SendMessageW(table, LVM_GETITEMRECT, WPARAM(current), LPARAM(&area)))
            GetClientRect(table, &area);
        screenPoint = POINT{area.left, area.bottom};
        ClientToScreen(table, &screenPoint);
    }
    const HMENU menu = CreatePopupMenu();
    const bool anySelected = SendMessageW(table, LVM_GETSELECTEDCOUNT, 0, 0) > 0;
    AppendMenuW(menu, MF_STRING | (anySelected ? 0 : MF_GRAYED), IDM_COPY_ROWS, L"&Kopieren\tStrg+C");
    AppendMenuW(menu, MF_STRING, IDM_EXPORT_TABLE, L"E&xportieren...");
    const int chosen = int(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                                          screenPoint.x, screenPoint.y, 0, m_hWnd, nullptr));
    DestroyMenu(menu);
    if (chosen)
        OnCommand(chosen, BN_CLICKED);
}

void CTwilightDlg::OnCopyRows()
{
    const std::vector<ScheduleRow> rows = SelectedRows();
    if (rows.empty())
        return;
    // The clipboard's line end is CR LF.
    std::wstring text;
    for (const wchar_t c : Wide(ClipboardText(rows))) {
        if (c == L'\n')
            text += L'\r';
        text += c;
    }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!memory)
        return;
    auto* target = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, target);
    GlobalUnlock(memory);
    if (OpenClipboard(m_hWnd)) {
        EmptyClipboard();
        if (SetClipboardData(CF_UNICODETEXT, memory))
            memory = nullptr;
        CloseClipboard();
    }
    if (memory)
        GlobalFree(memory);
}

void CTwilightDlg::OnExportTable()
{
    std::vector<FileType> types;
    std::vector<TableFormat> formats;
    for (const TableFormatInfo& info : TableFormats()) {
        if (info.format == TableFormat::Text)
            continue;
        types.push_back({info.filter, std::string("*") + info.extension, info.extension});
        formats.push_back(info.format);
    }
    const HWND places = Control(IDC_COMBO_CITY);
    SaveFileRequest request;
    request.title = "Exportieren";
    request.suggestedName = SuggestedName(ListText(Control(IDC_COMBO_COUNTRY)), ListText(places), Selection(places),
                                          types.front().extension);
    request.types = types;
    const std::optional<SavedFile> file = m_prompts.AskSaveFile(m_hWnd, request);
    if (!file || file->type < 0 || std::size_t(file->type) >= types.size())
        return;
    // The chosen type is the format asked for; the name has that type's
    // ending by now, and the command line's rule for --output and --format
    // holds.
    const TableFormat asked = formats[std::size_t(file->type)];
    const std::string path = PathWithTypeEnding(file->path, types, file->type);
    const std::optional<TableFormat> format = TableFormatForOutput(asked, path);
    if (!format) {
        m_prompts.ShowMessage(m_hWnd, EndingContradictsFormatMessage(path, asked), kErrorCaption, MessageKind::Error);
        return;
    }
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::optional<std::string> bytes = TableFormatBytes(*format, DescribeShownTable(), TableRows(), now);
    if (!bytes) {
        m_prompts.ShowMessage(m_hWnd,
                              "Die Tabelle enthält Zeiten, die sich nicht in einen Kalender übertragen lassen; es "
                              "wurde nichts gespeichert.",
                              kErrorCaption, MessageKind::Error);
        return;
    }
    WriteOutput(m_prompts, m_hWnd, path, *bytes, "die Tabelle");
}

void CTwilightDlg::OnLButtonDown(POINT point)
{
    COLORREF* colour = nullptr;
    RECT swatch = {};
    if (PtInRect(&m_morningSwatch, point)) {
        colour = &m_morningColour;
        swatch = m_morningSwatch;
    } else if (PtInRect(&m_eveningSwatch, point)) {
        colour = &m_eveningColour;
        swatch = m_eveningSwatch;
    }
    if (!colour)
        return;
    if (const std::optional<COLORREF> chosen = m_prompts.AskColour(m_hWnd, *colour))
        *colour = *chosen;
    InvalidateRect(m_hWnd, &swatch, FALSE);
    InvalidateChart();
}

RECT CTwilightDlg::ChartFrame() const
{
    RECT frame = {};
    GetWindowRect(Control(IDC_CHART_FRAME), &frame);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&frame), 2);
    return frame;
}

void CTwilightDlg::InvalidateChart()
{
    const RECT frame = ChartFrame();
    InvalidateRect(m_hWnd, &frame, FALSE);
}

void CTwilightDlg::OnPaint()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(m_hWnd, &paint);
    // Each swatch filled with its colour and framed one pixel wide in the
    // inverted colour, as the Linux dialog draws them.
    for (const auto& [swatch, colour] : {std::pair{m_morningSwatch, m_morningColour},
                                         std::pair{m_eveningSwatch, m_eveningColour}}) {
        const HBRUSH fill = CreateSolidBrush(colour);
        const HBRUSH frame = CreateSolidBrush(InvertedColour(colour));
        FillRect(dc, &swatch, fill);
        FrameRect(dc, &swatch, frame);
        DeleteObject(fill);
        DeleteObject(frame);
    }
    EndPaint(m_hWnd, &paint);
}
