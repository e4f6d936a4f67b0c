#pragma once
// The numbers of the program's resources and of the controls of its two
// dialogs, as the resource script names them. The script writes the numbers
// themselves; the tests check that they and these names agree.

// Resources.
inline constexpr int IDD_ABOUTBOX = 100;    // the about box
inline constexpr int IDS_ABOUTBOX = 101;    // text of the system-menu entry
inline constexpr int IDD_TWILIGHT = 102;    // the main dialog
inline constexpr int IDR_MAINFRAME = 129;   // the program's icon group
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;  // command of the system-menu entry

// Controls of the main dialog.
inline constexpr int IDC_TABLE = 1000;           // list view, the table
inline constexpr int IDC_RADIO_YEAR = 1001;
inline constexpr int IDC_RADIO_MONTH = 1002;
inline constexpr int IDC_RADIO_DAY = 1003;
inline constexpr int IDC_COMBO_YEAR = 1004;
inline constexpr int IDC_COMBO_MONTH = 1005;
inline constexpr int IDC_COMBO_DAY = 1006;
inline constexpr int IDC_COMBO_COUNTRY = 1008;
inline constexpr int IDC_REFRESH = 1009;         // "Aktualisieren"
inline constexpr int IDC_SAVE_TABLE = 1010;      // "Tabelle speichern"
inline constexpr int IDC_CHART_FRAME = 1011;     // group box "Grafische Darstellung"
inline constexpr int IDC_INFO = 1012;            // "Info..."
inline constexpr int IDC_CHECK_MORNING = 1015;
inline constexpr int IDC_CHECK_EVENING = 1016;
inline constexpr int IDC_COMBO_CITY = 1017;
inline constexpr int IDC_CHECK_SUMMER_TIME = 1018;
inline constexpr int IDC_CHECK_GRID = 1019;
inline constexpr int IDC_EDIT_MORNING_OFFSET = 1023;
inline constexpr int IDC_EDIT_MORNING_HOUR = 1024;
inline constexpr int IDC_EDIT_EVENING_OFFSET = 1025;
inline constexpr int IDC_EDIT_MORNING_MINUTE = 1026;
inline constexpr int IDC_EDIT_EVENING_HOUR = 1027;
inline constexpr int IDC_EDIT_EVENING_MINUTE = 1028;
inline constexpr int IDC_EDIT_LONGITUDE = 1032;
inline constexpr int IDC_EDIT_LATITUDE = 1033;
inline constexpr int IDC_EDIT_TIME_ZONE = 1034;

// Entries of the table's context menu.
inline constexpr int IDM_COPY_ROWS = 0x8001;     // "Kopieren"
inline constexpr int IDM_EXPORT_TABLE = 0x8002;  // "Exportieren..."
