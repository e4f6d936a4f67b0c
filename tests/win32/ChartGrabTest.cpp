// The chart as crepulo.exe's dialog shows it on the screen, grabbed from the
// screen's pixels and compared with the Linux chart image (crepulo-cli chart)
// for the same inputs: every pixel outside the texts must be equal. The
// texts' areas come from the scene itself (SceneTextAreas), measured as the
// dialog's painter measures them.
//
// scripts/windows-check.sh asks this program for its cases (--chart-cases),
// makes each case's Linux image with the Linux crepulo-cli into
// build-windows/chart-grab/NAME.png and then runs the tests.

#include "Win32TestSupport.h"

#include "dialog/DialogChart.h"
#include "locations/Locations.h"
#include "win32/SceneGdi.h"

#include <wincodec.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

// An image as 0x00RRGGBB values, row by row.
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<unsigned> rgb;

    unsigned At(int x, int y) const { return rgb[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// A PNG file read with the system's image decoders. Empty when it cannot be read.
Pixels ReadPng(const std::filesystem::path& path)
{
    Pixels image;
    IWICImagingFactory* factory = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    UINT width = 0;
    UINT height = 0;
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&factory)))
        && SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                        WICDecodeMetadataCacheOnDemand, &decoder))
        && SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter))
        && SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0,
                                           WICBitmapPaletteTypeCustom))
        && SUCCEEDED(converter->GetSize(&width, &height))) {
        std::vector<unsigned> bgrx(std::size_t(width) * height);
        if (SUCCEEDED(converter->CopyPixels(nullptr, width * 4, UINT(bgrx.size() * 4),
                                            reinterpret_cast<BYTE*>(bgrx.data())))) {
            image.width = int(width);
            image.height = int(height);
            for (unsigned& value : bgrx)
                value &= 0xFFFFFF;
            image.rgb = std::move(bgrx);
        }
    }
    for (IUnknown* object : std::initializer_list<IUnknown*>{converter, frame, decoder, factory}) {
        if (object)
            object->Release();
    }
    return image;
}

// What the screen shows in `area` (screen pixels), read back from the screen.
Pixels GrabScreen(const RECT& area)
{
    Pixels image;
    image.width = area.right - area.left;
    image.height = area.bottom - area.top;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, image.width, image.height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    const unsigned* values = static_cast<const unsigned*>(bits);
    image.rgb.assign(values, values + std::size_t(image.width) * std::size_t(image.height));
    for (unsigned& value : image.rgb)
        value &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

constexpr COLORREF ColourOfRgb(unsigned rgb) { return MakeColour(int(rgb >> 16), int(rgb >> 8), int(rgb)); }

std::string Hex(unsigned rgb)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", rgb);
    return text;
}

std::filesystem::path LinuxChartFolder()
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path() / ".." / ".." / "chart-grab";
}

} // namespace

// The dialog, driven as a user drives it, on the screen of the test's X server.
class ChartGrab : public DialogFixture
{
public:
    using DialogFixture::Choose;
    using DialogFixture::Click;
    using DialogFixture::Control;
    using DialogFixture::Type;

    void ChoosePlace(std::string_view country, std::string_view place)
    {
        const std::optional<int> countryIndex = FindCountry(country);
        ASSERT_TRUE(countryIndex);
        Choose(IDC_COMBO_COUNTRY, *countryIndex);
        const std::optional<int> position = FindPlacePosition(*countryIndex, place);
        ASSERT_TRUE(position);
        if (*position != 0)
            Choose(IDC_COMBO_CITY, *position);
    }

    void SelectRows(std::initializer_list<int> rows)
    {
        LVITEMW selected = {};
        selected.stateMask = LVIS_SELECTED;
        selected.state = LVIS_SELECTED;
        for (const int row : rows)
            SendMessageW(Control(IDC_TABLE), LVM_SETITEMSTATE, WPARAM(row), LPARAM(&selected));
        Pump();
    }

    // A click on a swatch, the colour picker answering `colour`.
    void PickColour(const RECT& swatch, COLORREF colour)
    {
        prompts.colourAnswer = colour;
        SendMessageW(dlg->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(swatch.left + 2, swatch.top + 2));
        Pump();
    }
    RECT MorningSwatch() const { return dlg->MorningSwatch(); }
    RECT EveningSwatch() const { return dlg->EveningSwatch(); }

protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        m_faceColour = GetSysColor(COLOR_BTNFACE);
    }
    void TearDown() override
    {
        const int element = COLOR_BTNFACE;
        SetSysColors(1, &element, &m_faceColour);
        DialogFixture::TearDown();
    }

    // Until the screen shows the dialog as painted: messages pumped for a
    // while (Wine hands a window's pixels to the X server from its message
    // loop), then the chart frame grabbed until two grabs a moment apart agree.
    Pixels GrabChart()
    {
        const HWND window = dlg->Handle();
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT frame = dlg->ChartFrame();
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&frame), 2);
        Pixels last;
        for (int attempt = 0; attempt < 20; ++attempt) {
            for (int i = 0; i < 10; ++i) {
                Pump();
                Sleep(20);
            }
            Pixels now = GrabScreen(frame);
            if (now.rgb == last.rgb)
                return now;
            last = std::move(now);
        }
        ADD_FAILURE() << "the screen did not settle";
        return last;
    }

    // The chart's text areas in the frame's own pixels, measured as the
    // dialog's painter measures its texts.
    std::vector<PixelRect> TextAreas(int width, int height) const
    {
        const Scene scene = BuildChartScene(ChartDataOf(dlg->Model().State(), dlg->Model().ChosenPeriod(),
                                                        PixelRect{0, 0, width, height}, GetSysColor(COLOR_BTNFACE)));
        const HDC dc = GetDC(dlg->Handle());
        std::vector<PixelRect> areas =
            SceneTextAreas(scene, [dc](const SceneText& text) { return MeasureSceneTextGdi(dc, text); });
        ReleaseDC(dlg->Handle(), dc);
        return areas;
    }

    COLORREF m_faceColour = 0;
};

namespace {

struct ChartGrabCase
{
    const char* name;                  // the Linux image is NAME.png
    std::vector<std::string> cliArgs;  // the inputs as arguments of crepulo-cli chart
    void (*steps)(ChartGrab&);         // the same inputs given in the dialog
};

// The cases: the same inputs as crepulo-cli's arguments and as steps in the
// dialog, which starts with the whole year 2009 for Deutschland, PLZ=46.
const std::vector<ChartGrabCase>& Cases()
{
    static const std::vector<ChartGrabCase> cases = {
        {"jahr-2009", {"--year", "2009"}, [](ChartGrab&) {}},
        {"jahr-2009-markiert",
         {"--year", "2009", "--mark", "2009-01-01,2009-03-29,2009-06-21,2009-12-31"},
         [](ChartGrab& t) { t.SelectRows({0, 87, 171, 364}); }},
        {"monat-2012-02-gitter-grenzen",
         {"--year", "2012", "--month", "2", "--grid", "--not-before", "07:45", "--evening-offset", "20",
          "--not-after", "17:50", "--mark", "2012-02-29"},
         [](ChartGrab& t) {
             t.Click(IDC_CHECK_GRID);
             t.Click(IDC_RADIO_MONTH);
             t.Choose(IDC_COMBO_YEAR, 2012 - 1900);
             t.Choose(IDC_COMBO_MONTH, 1);
             t.Type(IDC_EDIT_MORNING_HOUR, "7");
             t.Type(IDC_EDIT_MORNING_MINUTE, "45");
             t.Type(IDC_EDIT_EVENING_OFFSET, "20");
             t.Type(IDC_EDIT_EVENING_HOUR, "17");
             t.Type(IDC_EDIT_EVENING_MINUTE, "50");
             t.Click(IDC_REFRESH);
             t.SelectRows({28});
         }},
        {"tag-2099-12-31-ohne-morgen",
         {"--country", "3", "--no-summer-time", "--no-morning", "--year", "2099", "--month", "12", "--day", "31"},
         [](ChartGrab& t) {
             t.Choose(IDC_COMBO_COUNTRY, 3);
             t.Click(IDC_CHECK_SUMMER_TIME);
             t.Click(IDC_CHECK_MORNING);
             t.Click(IDC_RADIO_DAY);
             t.Choose(IDC_COMBO_YEAR, 2099 - 1900);
             t.Choose(IDC_COMBO_MONTH, 11);
             t.Choose(IDC_COMBO_DAY, 30);
         }},
        {"wien-1900-farben",
         {"--country", "Österreich", "--place", "Wien", "--year", "1900", "--morning-colour", "FF8000",
          "--evening-colour", "000000", "--mark", "1900-07-01"},
         [](ChartGrab& t) {
             t.ChoosePlace("Österreich", "Wien");
             t.Choose(IDC_COMBO_YEAR, 0);
             t.PickColour(t.MorningSwatch(), RGB(0xFF, 0x80, 0x00));
             t.PickColour(t.EveningSwatch(), RGB(0, 0, 0));
             t.SelectRows({181});
         }},
        {"nordkap-2016-gitter",
         {"--longitude", "25", "--latitude", "70", "--timezone", "2", "--year", "2016", "--grid"},
         [](ChartGrab& t) {
             t.Type(IDC_EDIT_LONGITUDE, "25");
             t.Type(IDC_EDIT_LATITUDE, "70");
             t.Type(IDC_EDIT_TIME_ZONE, "2");
             t.Choose(IDC_COMBO_YEAR, 2016 - 1900);
             t.Click(IDC_REFRESH);
             t.Click(IDC_CHECK_GRID);
         }},
    };
    return cases;
}

} // namespace

// The cases for scripts/windows-check.sh, one a line: the name, then the
// arguments of crepulo-cli chart, separated by tabs.
void PrintChartGrabCases()
{
    for (const ChartGrabCase& c : Cases()) {
        std::string line = c.name;
        for (const std::string& arg : c.cliArgs)
            line += "\t" + arg;
        std::printf("%s\n", line.c_str());
    }
}

namespace {

// COM for the image decoders, for as long as it lives.
struct ComForThread
{
    ComForThread() { started = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }
    ~ComForThread()
    {
        if (started)
            CoUninitialize();
    }
    bool started = false;
};

} // namespace

TEST_F(ChartGrab, ScreenShowsTheLinuxChartOutsideItsTexts)
{
    const ComForThread com;
    ASSERT_TRUE(com.started);
    const std::filesystem::path folder = LinuxChartFolder();
    for (const ChartGrabCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Pixels expected = ReadPng(folder / (std::string(c.name) + ".png"));
        ASSERT_GT(expected.width, 0) << "no Linux chart " << (folder / c.name).string()
                                     << ".png (scripts/windows-check.sh makes them)";
        // The Linux chart's face colour (its first pixel: the frame's fill) is
        // made the system's button face, which the dialog fills its chart with.
        const int element = COLOR_BTNFACE;
        const COLORREF face = ColourOfRgb(expected.At(0, 0));
        SetSysColors(1, &element, &face);

        // Back to the start-up state, then the case's steps.
        dlg.reset();
        prompts = FakePrompts();
        dlg = std::make_unique<CTwilightDlg>(prompts, [] { return UtcDate{2009, 6, 21}; });
        ASSERT_TRUE(dlg->Create(GetModuleHandleW(nullptr)));
        Pump();
        c.steps(*this);
        // The group box's own frame line and caption are the system's control
        // drawn over the chart, not the chart: hidden while grabbing.
        ShowWindow(Control(IDC_CHART_FRAME), SW_HIDE);

        const Pixels shown = GrabChart();
        // The chart frame is the group box, laid out in dialog units of the
        // dialog's font: Windows' (and Wine's own) Tahoma gives the Linux size.
        ASSERT_EQ(shown.width, expected.width) << "the dialog's font is not Tahoma?";
        ASSERT_EQ(shown.height, expected.height) << "the dialog's font is not Tahoma?";
        const std::vector<PixelRect> texts = TextAreas(shown.width, shown.height);
        int compared = 0;
        int differing = 0;
        std::ostringstream first;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                bool inText = false;
                for (const PixelRect& area : texts)
                    inText = inText || area.Contains(x, y);
                if (inText)
                    continue;
                ++compared;
                if (shown.At(x, y) == expected.At(x, y))
                    continue;
                if (++differing <= 10)
                    first << " (" << x << ", " << y << ") " << Hex(shown.At(x, y)) << " instead of "
                          << Hex(expected.At(x, y)) << ";";
            }
        }
        std::printf("chart %s: %d x %d pixels, %zu text areas, %d pixels compared, %d differ\n", c.name,
                    shown.width, shown.height, texts.size(), compared, differing);
        EXPECT_EQ(differing, 0) << first.str();
    }
}
