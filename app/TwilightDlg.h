#pragma once
// The main window: one modal dialog holding every input, the table of twilight
// times and the chart area. Every input lives only in its control and is read
// from there at each refresh; the table widget is the only store of results.
// The controls are the dialog's own; tests and tools find them by their object
// names, which are the member names.

#include "app/DialogTemplate.h"
#include "app/Prompts.h"
#include "app/TableOutputs.h"
#include "app/UtcDate.h"
#include "chart/ChartPainter.h"
#include "chart/ChartTypes.h"
#include "schedule/FieldRules.h"
#include "schedule/Formats.h"
#include "schedule/Schedule.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCompareDlg;
class CTableMenu;
class ColourSwatch;
class QAbstractButton;
class QAction;
class QAccessibleInterface;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMouseEvent;
class QPaintEvent;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class CTwilightDlg : public QDialog
{
    Q_OBJECT

public:
    // `prompts` answers every modal box of the dialog and must outlive it;
    // `today` gives the date shown at start-up. The dialog is in its start-up
    // state, with the first table filled, when the constructor returns.
    explicit CTwilightDlg(Prompts& prompts, UtcDateSource today = CurrentUtcDate, QWidget* parent = nullptr);
    ~CTwilightDlg() override;

    // Start-up: every control to its start value, then the first table.
    void OnInitDialog();

    // Location lists.
    void FillCountryList();
    void FillCityList();
    void ApplySelectedLocation();
    void OnSelChangeCountry();
    void OnSelChangeCity();

    // The table.
    void FillTable();
    void OnRefresh();
    // The inputs of a refresh, read from the controls as they are now.
    ScheduleInput ReadInputs() const;
    // The rows the table shows, in table order.
    const std::vector<ScheduleRow>& TableRows() const;
    void OnSaveTable();

    // The table's context menu (right click, the menu key, Shift+F10) and its
    // entries. Every output shows exactly the rows on screen, described by
    // the inputs of the refresh that made them: a field edited since then
    // takes effect at the next refresh, in the table and in the outputs alike.
    void OnTableContextMenu(bool fromKeyboard, const QPoint& globalPos);
    void OnCopyRows();                 // "Kopieren", Ctrl+C: the selected rows
    void OnPrintTable();               // "Drucken...", Ctrl+P: the year sheet
    void OnSaveTablePdf();             // "Als PDF speichern...": the year sheet
    void OnExportTable();              // "Exportieren...": CSV, JSON, iCalendar
    void OnCheckSettings();            // "Einstellungen prüfen..."
    void OnCompareWithTrueTwilight();  // "Mit wahrer Dämmerung vergleichen..."
    // The selected rows of the table, in table order.
    std::vector<ScheduleRow> SelectedRows() const;
    // The rows on screen and the inputs they were computed from.
    ShownTable TableAsShown() const;

    // Inputs and their enabled states.
    void FillDayList(int year, int month);
    void UpdatePeriodControls();
    void UpdateTwilightControls();
    void OnSelChangeYearOrMonth();
    void OnDayOrSummerTimeChanged();
    void OnPeriodRadio();
    void OnTwilightCheck();
    void OnGridCheck();

    void OnInfoButton();
    // Any change of the table's rows or of their selection: the chart is redrawn.
    void OnListItemChanged();
    // Marks the chart area, the rectangle of group box "Grafische Darstellung"
    // in the dialog's client pixels, for repainting.
    void InvalidateChart();
    // That rectangle.
    QRect ChartFrame() const;

    // The chart. OnPaint draws the two colour swatches and the chart from the
    // controls and the table as they are now; it runs inside paintEvent.
    void OnPaint();
    // What the chart shows, read from the controls and the table's texts.
    ChartData ReadChartData() const;
    // A left click at `point` (client pixels): a click on a swatch lets the
    // user pick that curve's colour; swatch and chart are repainted after the
    // picker closes, whether a colour was chosen or not.
    void OnLButtonDown(unsigned flags, const QPoint& point);
    // The colour picker, opened on `initial`: the chosen colour, or `initial`
    // when the picker was cancelled.
    COLORREF PickColour(COLORREF initial);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // An edit field and the check that runs when it loses the focus.
    struct CheckedField
    {
        QLineEdit* CTwilightDlg::*edit;
        InputField field;
    };
    // A control's notification and the handler it runs: a user's choice in a
    // list, a click on a button.
    struct Notification
    {
        const char* control;  // object name
        void (CTwilightDlg::*handler)();
    };
    // An entry of the table's context menu.
    struct MenuEntry
    {
        const char* name;      // object name of its action
        const char* text;      // UTF-8, "&" before the accelerator
        const char* shortcut;  // portable text ("Ctrl+C"); "" for none
        bool separatorBefore;
        void (CTwilightDlg::*handler)();
    };
    // What the rows on screen were computed from, as read at the refresh that
    // made them. It describes the result, not the inputs, which live in their
    // controls as ever.
    struct TableInputs
    {
        ScheduleInput input;
        std::string longitudeText;
        std::string latitudeText;
        std::string timeZoneText;
        std::optional<PlaceChoice> place;  // the list entries chosen then
    };

    // Template 102, in template order.
    static const TemplateControl<CTwilightDlg> kTemplate[];
    static const CheckedField kCheckedFields[];
    static const Notification kNotifications[];
    static const MenuEntry kTableMenu[];

    // The accessible objects of the dialog's buttons, check boxes, radio
    // buttons and colour swatches (see DialogAccessibility.h).
    static QAccessibleInterface* AccessibleButtonFactory(const QString& className, QObject* object);

    void CreateControls();
    ColourSwatch* CreateSwatch(const char* name, const char* accessibleName);
    void SetUpTable();
    void SetUpTableMenu();
    // "Kopieren" is offered while rows are selected.
    void UpdateTableMenu();
    // Fills the comparison window from the table on screen.
    void UpdateComparison();
    void ConnectControls();
    void WatchKeysAndFocus(QWidget* widget);
    // The field check: the field's text against its range, a message when it
    // is refused, the text written back in its fixed format. True when the
    // value was refused.
    bool OnKillFocusField(QLineEdit* edit, InputField field);
    // The period the radio buttons choose; none checked gives Period::None.
    Period ReadPeriod() const;
    // An accessibility client's press or toggle, carried out as the user's
    // click: the control takes the focus first, as on a mouse click, and the
    // click is dropped when that focus change brought up a field's message.
    void ClickAsTheUser(QAbstractButton* button);
    // Puts the swatch buttons on the swatches and describes their colours.
    void UpdateSwatchButtons();

    // The modal boxes of the dialog (message box, save dialog, colour picker);
    // never null.
    Prompts* const m_prompts;
    UtcDateSource m_today;

    QPixmap m_hIconSmall;  // 16 x 16
    QPixmap m_hIconLarge;  // 32 x 32

    // The chart's curve colours and their swatches, set at start-up.
    COLORREF m_morningColour = 0;
    COLORREF m_eveningColour = 0;
    PixelRect m_morningSwatch;
    PixelRect m_eveningSwatch;

    // The controls of template 102 that the dialog works with.
    QGroupBox* m_chartFrame = nullptr;
    QRadioButton* m_radioYear = nullptr;
    QRadioButton* m_radioMonth = nullptr;
    QRadioButton* m_radioDay = nullptr;
    QCheckBox* m_checkSummerTime = nullptr;
    QCheckBox* m_checkMorning = nullptr;
    QCheckBox* m_checkEvening = nullptr;
    QComboBox* m_comboYear = nullptr;
    QComboBox* m_comboMonth = nullptr;
    QComboBox* m_comboDay = nullptr;
    QComboBox* m_comboCountry = nullptr;
    QComboBox* m_comboCity = nullptr;
    QTreeWidget* m_listTable = nullptr;
    QLineEdit* m_editMorningOffset = nullptr;
    QLineEdit* m_editMorningHour = nullptr;
    QLineEdit* m_editMorningMinute = nullptr;
    QLineEdit* m_editEveningOffset = nullptr;
    QLineEdit* m_editEveningHour = nullptr;
    QLineEdit* m_editEveningMinute = nullptr;
    QLineEdit* m_editLongitude = nullptr;
    QLineEdit* m_editLatitude = nullptr;
    QLineEdit* m_editTimeZone = nullptr;
    QCheckBox* m_checkGrid = nullptr;

    // The swatches as assistive technology finds them.
    ColourSwatch* m_morningSwatchButton = nullptr;
    ColourSwatch* m_eveningSwatchButton = nullptr;

    QButtonGroup* m_periodGroup = nullptr;
    std::unique_ptr<CTableMenu> m_tableMenu;
    QAction* m_actionCopy = nullptr;  // "Kopieren", offered while rows are selected
    // Created when first asked for; kept up to date while it is shown.
    QPointer<CCompareDlg> m_compareDlg;
    TableInputs m_tableInputs;
    // The computed rows of the table, in the widget's row order: the widget
    // shows their texts, every output takes them from here.
    std::vector<ScheduleRow> m_rows;
    // Set when a field's message has answered a focus change made by a click:
    // that click then does nothing more. Cleared once the click is over.
    bool m_bClickCancelled = false;
    // Set while the dialog is being destroyed: fields losing the focus then
    // are not checked any more.
    bool m_bClosing = false;
};
