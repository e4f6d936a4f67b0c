#include "app/TwilightDlg.h"

#include "app/AboutDlg.h"
#include "app/CompareDlg.h"
#include "app/DialogAccessibility.h"
#include "app/DialogFont.h"
#include "app/DialogUnits.h"
#include "app/DialogWidgets.h"
#include "app/ReactivateOwner.h"
#include "app/TableMenu.h"
#include "app/TableOutputs.h"
#include "chart/ChartResources.h"
#include "core/StartUpValues.h"
#include "locations/Locations.h"
#include "schedule/Export.h"
#include "schedule/NumberText.h"
#include "schedule/RowRules.h"
#include "sky/Comparison.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace {

const char* const kMonthNames[12] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                     "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

std::string Utf8Of(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

int WholeNumberOf(const QLineEdit* edit)
{
    return LeadingInteger(Utf8Of(edit));
}

// A clock limit's start text: two digits, as "00" and "59".
QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A colour as a screen reader says it: "Rot 0, Grün 0, Blau 255".
QString DescribeColour(COLORREF colour)
{
    return QStringLiteral("Rot %1, Grün %2, Blau %3").arg(RedOf(colour)).arg(GreenOf(colour)).arg(BlueOf(colour));
}

QRect ToQRect(const PixelRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

} // namespace

using Kind = ControlKind;
using Dlg = CTwilightDlg;

// Template 102: kind, object name, text, rectangle in dialog units, the name a
// screen reader reads where the control's text does not say it, the input a
// static text names, and the member that holds the control.
const TemplateControl<CTwilightDlg> CTwilightDlg::kTemplate[] = {
    {Kind::DropDownList, "m_comboCountry", "", {17, 218, 72, 98}, "Land", nullptr, BindControl<&Dlg::m_comboCountry>},
    {Kind::DropDownList, "m_comboCity", "", {17, 237, 72, 88}, "PLZ / Stadt", nullptr, BindControl<&Dlg::m_comboCity>},
    {Kind::Edit, "m_editLongitude", "", {166, 218, 40, 14}, "Länge:", nullptr, BindControl<&Dlg::m_editLongitude>},
    {Kind::Edit, "m_editLatitude", "", {252, 218, 40, 14}, "Breite:", nullptr, BindControl<&Dlg::m_editLatitude>},
    {Kind::CheckBox, "m_checkSummerTime", "Sommer-Winterzeit", {142, 238, 77, 10}, nullptr, nullptr,
     BindControl<&Dlg::m_checkSummerTime>},
    {Kind::Edit, "m_editTimeZone", "", {283, 237, 16, 14}, "Zeitzone [WEZ]:", nullptr,
     BindControl<&Dlg::m_editTimeZone>},
    {Kind::CheckBox, "m_checkGrid", "Gitter", {331, 220, 34, 10}, nullptr, nullptr, BindControl<&Dlg::m_checkGrid>},
    {Kind::RadioButton, "m_radioYear", "Jahr", {333, 19, 30, 10}, nullptr, nullptr, BindControl<&Dlg::m_radioYear>},
    {Kind::RadioButton, "m_radioMonth", "Monat", {333, 35, 36, 10}, nullptr, nullptr, BindControl<&Dlg::m_radioMonth>},
    {Kind::RadioButton, "m_radioDay", "Tag", {333, 50, 28, 10}, nullptr, nullptr, BindControl<&Dlg::m_radioDay>},
    {Kind::DropDownList, "m_comboYear", "", {376, 18, 60, 87}, "Jahr", nullptr, BindControl<&Dlg::m_comboYear>},
    {Kind::DropDownList, "m_comboMonth", "", {376, 34, 60, 75}, "Monat", nullptr, BindControl<&Dlg::m_comboMonth>},
    {Kind::DropDownList, "m_comboDay", "", {376, 49, 60, 74}, "Tag", nullptr, BindControl<&Dlg::m_comboDay>},
    {Kind::CheckBox, "m_checkEvening", "Abend Dämmerung", {330, 80, 77, 10}, nullptr, nullptr,
     BindControl<&Dlg::m_checkEvening>},
    {Kind::Edit, "m_editEveningOffset", "", {369, 91, 16, 14}, "Abend Dämmerung: Offset (min)", nullptr,
     BindControl<&Dlg::m_editEveningOffset>},
    {Kind::Edit, "m_editEveningHour", "", {381, 109, 16, 14}, "Nicht nach: Stunde", nullptr,
     BindControl<&Dlg::m_editEveningHour>},
    {Kind::StaticText, "m_labelEveningColon", ":", {401, 112, 8, 8}, nullptr, nullptr, nullptr},
    {Kind::PushButton, "m_buttonRefresh", "Aktualisieren", {446, 236, 50, 14}, nullptr, nullptr, nullptr},
    {Kind::ListView, "m_listTable", "", {446, 18, 262, 210}, "Tabellarische Darstellung", nullptr,
     BindControl<&Dlg::m_listTable>},
    {Kind::PushButton, "m_buttonExit", "Beenden", {656, 237, 50, 14}, nullptr, nullptr, nullptr},
    {Kind::GroupBox, "m_chartFrame", "Grafische Darstellung", {7, 7, 319, 202}, nullptr, nullptr,
     BindControl<&Dlg::m_chartFrame>},
    {Kind::StaticText, "m_labelCountry", "Land", {94, 220, 16, 8}, nullptr, "m_comboCountry", nullptr},
    {Kind::StaticText, "m_labelCity", "PLZ / Stadt", {94, 239, 36, 8}, nullptr, "m_comboCity", nullptr},
    {Kind::StaticText, "m_labelLongitude", "Länge:", {142, 221, 23, 8}, nullptr, "m_editLongitude", nullptr},
    {Kind::StaticText, "m_labelTimeZone", "Zeitzone [WEZ]:", {227, 239, 53, 8}, nullptr, "m_editTimeZone", nullptr},
    {Kind::StaticText, "m_labelLatitude", "Breite:", {227, 221, 22, 8}, nullptr, "m_editLatitude", nullptr},
    {Kind::StaticText, "m_labelTable", "Tabellarische Darstellung", {447, 7, 80, 8}, nullptr, "m_listTable", nullptr},
    {Kind::StaticText, "m_labelHours", "Stunden", {301, 239, 28, 8}, nullptr, nullptr, nullptr},
    {Kind::StaticText, "m_labelEveningOffset", "Offset:", {342, 94, 24, 8}, nullptr, "m_editEveningOffset", nullptr},
    {Kind::StaticText, "m_labelEveningMinutes", "min", {390, 94, 12, 8}, nullptr, nullptr, nullptr},
    {Kind::StaticText, "m_labelNotAfter", "Nicht nach:", {342, 112, 37, 8}, nullptr, "m_editEveningHour", nullptr},
    {Kind::Edit, "m_editEveningMinute", "", {407, 109, 16, 14}, "Nicht nach: Minute", nullptr,
     BindControl<&Dlg::m_editEveningMinute>},
    {Kind::StaticText, "m_labelEveningClock", "Uhr", {428, 112, 12, 8}, nullptr, nullptr, nullptr},
    {Kind::PushButton, "m_buttonSave", "Tabelle speichern", {513, 237, 69, 14}, nullptr, nullptr, nullptr},
    {Kind::PushButton, "m_buttonInfo", "Info...", {599, 237, 40, 14}, nullptr, nullptr, nullptr},
    {Kind::CheckBox, "m_checkMorning", "Morgen Dämmerung", {330, 134, 77, 10}, nullptr, nullptr,
     BindControl<&Dlg::m_checkMorning>},
    {Kind::Edit, "m_editMorningOffset", "", {369, 144, 16, 14}, "Morgen Dämmerung: Offset (min)", nullptr,
     BindControl<&Dlg::m_editMorningOffset>},
    {Kind::Edit, "m_editMorningHour", "", {377, 162, 16, 14}, "Nicht vor: Stunde", nullptr,
     BindControl<&Dlg::m_editMorningHour>},
    {Kind::StaticText, "m_labelMorningColon", ":", {397, 165, 8, 8}, nullptr, nullptr, nullptr},
    {Kind::StaticText, "m_labelMorningMinutes", "min", {389, 147, 12, 8}, nullptr, nullptr, nullptr},
    {Kind::StaticText, "m_labelMorningOffset", "Offset:", {341, 147, 24, 8}, nullptr, "m_editMorningOffset", nullptr},
    {Kind::StaticText, "m_labelNotBefore", "Nicht vor:", {341, 165, 32, 8}, nullptr, "m_editMorningHour", nullptr},
    {Kind::Edit, "m_editMorningMinute", "", {403, 162, 16, 14}, "Nicht vor: Minute", nullptr,
     BindControl<&Dlg::m_editMorningMinute>},
    {Kind::StaticText, "m_labelMorningClock", "Uhr", {423, 165, 12, 8}, nullptr, nullptr, nullptr},
};

// The nine checked fields and the range each is checked against.
const CTwilightDlg::CheckedField CTwilightDlg::kCheckedFields[] = {
    {&Dlg::m_editLongitude, InputField::Longitude},         {&Dlg::m_editLatitude, InputField::Latitude},
    {&Dlg::m_editTimeZone, InputField::TimeZone},           {&Dlg::m_editMorningOffset, InputField::MorningOffset},
    {&Dlg::m_editEveningOffset, InputField::EveningOffset}, {&Dlg::m_editMorningHour, InputField::MorningHour},
    {&Dlg::m_editMorningMinute, InputField::MorningMinute}, {&Dlg::m_editEveningHour, InputField::EveningHour},
    {&Dlg::m_editEveningMinute, InputField::EveningMinute},
};

// What the user's choices run. Lists report only a selection made by the
// user, as the Windows list notification does; buttons report clicks.
const CTwilightDlg::Notification CTwilightDlg::kNotifications[] = {
    {"m_comboCountry", &Dlg::OnSelChangeCountry},
    {"m_comboCity", &Dlg::OnSelChangeCity},
    {"m_comboYear", &Dlg::OnSelChangeYearOrMonth},
    {"m_comboMonth", &Dlg::OnSelChangeYearOrMonth},
    {"m_comboDay", &Dlg::OnDayOrSummerTimeChanged},
    {"m_checkSummerTime", &Dlg::OnDayOrSummerTimeChanged},
    {"m_checkMorning", &Dlg::OnTwilightCheck},
    {"m_checkEvening", &Dlg::OnTwilightCheck},
    {"m_checkGrid", &Dlg::OnGridCheck},
    {"m_radioYear", &Dlg::OnPeriodRadio},
    {"m_radioMonth", &Dlg::OnPeriodRadio},
    {"m_radioDay", &Dlg::OnPeriodRadio},
    {"m_buttonRefresh", &Dlg::OnRefresh},
    {"m_buttonExit", &Dlg::accept},
    {"m_buttonSave", &Dlg::OnSaveTable},
    {"m_buttonInfo", &Dlg::OnInfoButton},
};

// The table's context menu, in menu order. Each entry's accelerator is its own
// letter; the shortcuts act while the table has the focus.
const CTwilightDlg::MenuEntry CTwilightDlg::kTableMenu[] = {
    {"m_actionCopy", "&Kopieren", "Ctrl+C", false, &Dlg::OnCopyRows},
    {"m_actionPrint", "&Drucken...", "Ctrl+P", false, &Dlg::OnPrintTable},
    {"m_actionSavePdf", "Als &PDF speichern...", "", false, &Dlg::OnSaveTablePdf},
    {"m_actionExport", "E&xportieren...", "", false, &Dlg::OnExportTable},
    {"m_actionCheckSettings", "&Einstellungen prüfen...", "", true, &Dlg::OnCheckSettings},
    {"m_actionCompare", "&Mit wahrer Dämmerung vergleichen...", "", false, &Dlg::OnCompareWithTrueTwilight},
};

CTwilightDlg::CTwilightDlg(Prompts& prompts, UtcDateSource today, QWidget* parent)
    : QDialog(parent)
    , m_prompts(&prompts)
    , m_today(today ? std::move(today) : UtcDateSource(CurrentUtcDate))
{
    // Once for the process: the buttons' accessible objects (a factory is global).
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(AccessibleButtonFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Crepulo"));
    setFont(DialogFont());
    setFixedSize(dlu::ToPixelsX(715), dlu::ToPixelsY(258));

    m_hIconSmall = QPixmap(QStringLiteral(":/crepulo/icons/crepulo-16.png"));
    m_hIconLarge = QPixmap(QStringLiteral(":/crepulo/icons/crepulo-32.png"));

    CreateControls();
    ConnectControls();
    WatchKeysAndFocus(this);
    OnInitDialog();
}

CTwilightDlg::~CTwilightDlg()
{
    // The controls outlive this part of the object (the widget base deletes
    // them); the table's last signals must no longer reach the handlers.
    m_bClosing = true;
    m_listTable->model()->disconnect(this);
    m_listTable->selectionModel()->disconnect(this);
}

void CTwilightDlg::CreateControls()
{
    CreateTemplateControls<CTwilightDlg>(*this, kTemplate);

    // The chart is a picture; assistive technology is told where its values are.
    m_chartFrame->setAccessibleDescription(
        QStringLiteral("Verlauf der Morgen- und Abenddämmerung im gewählten Zeitraum; dieselben Zeiten stehen in "
                       "der Tabelle."));

    // The three period buttons switch among themselves.
    m_periodGroup = new QButtonGroup(this);
    for (QRadioButton* radio : {m_radioYear, m_radioMonth, m_radioDay})
        m_periodGroup->addButton(radio);
    SetUpTable();
    SetUpTableMenu();

    m_morningSwatchButton = CreateSwatch("m_swatchMorning", "Farbe der Morgendämmerung");
    m_eveningSwatchButton = CreateSwatch("m_swatchEvening", "Farbe der Abenddämmerung");
}

ColourSwatch* CTwilightDlg::CreateSwatch(const char* name, const char* accessibleName)
{
    // Pressed through assistive technology, it does what a click on the
    // swatch does.
    auto* swatch = new ColourSwatch(this);
    swatch->setObjectName(QLatin1String(name));
    swatch->setAccessibleName(QString::fromUtf8(accessibleName));
    connect(swatch, &QAbstractButton::clicked, this, [this, swatch] { OnLButtonDown(0, swatch->geometry().topLeft()); });
    return swatch;
}

QAccessibleInterface* CTwilightDlg::AccessibleButtonFactory(const QString& /*className*/, QObject* object)
{
    auto* button = qobject_cast<QAbstractButton*>(object);
    auto* dialog = button ? qobject_cast<CTwilightDlg*>(button->parentWidget()) : nullptr;
    if (!dialog)
        return nullptr;
    return new AccessibleDialogButton(button, [dialog](QAbstractButton* pressed) { dialog->ClickAsTheUser(pressed); });
}

void CTwilightDlg::ClickAsTheUser(QAbstractButton* button)
{
    // While a box opened from the dialog is showing, the dialog cannot be used.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this)
        return;
    if (button->focusPolicy() & Qt::ClickFocus) {
        m_bClickCancelled = false;
        button->setFocus(Qt::MouseFocusReason);
        const bool cancelled = m_bClickCancelled;
        m_bClickCancelled = false;
        if (cancelled)
            return;
    }
    button->click();
}

void CTwilightDlg::SetUpTable()
{
    // A report view: several rows selectable, whole rows highlighted, every
    // column centred, headings too wide for their column ending in "...".
    // Its columns are made at start-up.
    m_listTable->setRootIsDecorated(false);
    m_listTable->setItemsExpandable(false);
    m_listTable->setIndentation(0);
    m_listTable->setUniformRowHeights(true);
    m_listTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listTable->setSortingEnabled(false);
    m_listTable->setAllColumnsShowFocus(true);
    m_listTable->setItemDelegate(new CentredItemDelegate(m_listTable));
    QHeaderView* header = m_listTable->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    auto* headerStyle = new ElidingHeaderStyle;
    headerStyle->setParent(header);
    header->setStyle(headerStyle);
}

void CTwilightDlg::SetUpTableMenu()
{
    m_tableMenu = std::make_unique<CTableMenu>(m_listTable);
    for (const MenuEntry& entry : kTableMenu) {
        if (entry.separatorBefore)
            m_tableMenu->AddSeparator();
        QAction* action = m_tableMenu->AddEntry(entry.name, QString::fromUtf8(entry.text),
                                                QKeySequence(QLatin1String(entry.shortcut), QKeySequence::PortableText),
                                                [this, handler = entry.handler] { (this->*handler)(); });
        if (entry.handler == &Dlg::OnCopyRows)
            m_actionCopy = action;
    }
    // A screen reader tells where the outputs are.
    m_listTable->setAccessibleDescription(
        QStringLiteral("Kopieren, Drucken, Speichern als PDF, Exportieren, Einstellungen prüfen und Vergleich mit der "
                       "wahren Dämmerung im Kontextmenü (Menütaste oder Umschalt+F10)."));
}

void CTwilightDlg::UpdateTableMenu()
{
    m_actionCopy->setEnabled(m_listTable->selectionModel()->hasSelection());
}

void CTwilightDlg::ConnectControls()
{
    for (const Notification& notification : kNotifications) {
        QWidget* control = findChild<QWidget*>(QLatin1String(notification.control), Qt::FindDirectChildrenOnly);
        const auto run = [this, handler = notification.handler] { (this->*handler)(); };
        if (auto* list = qobject_cast<QComboBox*>(control))
            connect(list, &QComboBox::activated, this, run);
        else
            connect(static_cast<QAbstractButton*>(control), &QAbstractButton::clicked, this, run);
    }

    // Every change of the table's rows or of their selection redraws the chart.
    QAbstractItemModel* model = m_listTable->model();
    const auto changed = [this] { OnListItemChanged(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    QItemSelectionModel* selection = m_listTable->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, changed);
    connect(selection, &QItemSelectionModel::currentChanged, this, changed);

    // A new table has no selection; a reset of the model says so without a
    // selection change.
    const auto updateMenu = [this] { UpdateTableMenu(); };
    connect(selection, &QItemSelectionModel::selectionChanged, this, updateMenu);
    connect(model, &QAbstractItemModel::modelReset, this, updateMenu);
    connect(model, &QAbstractItemModel::rowsRemoved, this, updateMenu);
}

void CTwilightDlg::WatchKeysAndFocus(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool CTwilightDlg::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Enter and Escape do nothing anywhere in this window: no button is
        // pressed and the dialog does not close. Boxes opened on top of it are
        // windows of their own and keep both keys.
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == this)
                return true;
        }
        // The menu key and Shift+F10 open the table's menu at its current row.
        // (Where the window system turns the menu key into a context-menu
        // event, the menu is open by now and has the key.)
        if (watched == m_listTable && CTableMenu::OpensMenu(*keyEvent)) {
            OnTableContextMenu(true, QPoint());
            return true;
        }
        // Ctrl+C reaches the table only when "Kopieren" is off (no row is
        // selected): the table's own copy of the current cell stays out.
        if (watched == m_listTable && keyEvent->matches(QKeySequence::Copy))
            return true;
        break;
    }
    case QEvent::ContextMenu:
        // A right click on the rows or the headings, or a context-menu request
        // from the keyboard, on the table.
        if (watched == m_listTable || watched == m_listTable->viewport()) {
            const auto* request = static_cast<QContextMenuEvent*>(event);
            OnTableContextMenu(request->reason() == QContextMenuEvent::Keyboard, request->globalPos());
            return true;
        }
        break;
    case QEvent::FocusOut: {
        // A context menu takes the focus only for a moment; the field keeps it.
        // A window that is closing (hidden first, then deactivated) checks
        // nothing, so that no message box appears over a closed window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (m_bClosing || isHidden() || reason == Qt::PopupFocusReason)
            break;
        for (const CheckedField& checked : kCheckedFields) {
            if (watched != this->*checked.edit)
                continue;
            const bool refused = OnKillFocusField(this->*checked.edit, checked.field);
            // The field's message has answered the click that moved the focus
            // (it was shown while the mouse button went down): that click
            // does nothing more, and no control is left half pressed.
            if (refused && reason == Qt::MouseFocusReason) {
                m_bClickCancelled = true;
                QTimer::singleShot(0, this, [this] { m_bClickCancelled = false; });
            }
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_bClickCancelled) {
            // A right click's context menu, which follows its press, goes
            // with it (OnTableContextMenu clears the flag then).
            if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
                m_bClickCancelled = false;
            return true;
        }
        break;
    case QEvent::ChildAdded: {
        // Widgets created later inside a control (such as a list's editor)
        // get the same key filter; pop-ups are windows and are left alone.
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (child && !m_bClosing)
            WatchKeysAndFocus(child);
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void CTwilightDlg::OnInitDialog()
{
    // Linux window managers own the title-bar menu, so the about entry of the
    // system menu has no place there; "Info..." opens the about box.
    QIcon icon;
    icon.addPixmap(m_hIconSmall);
    icon.addPixmap(m_hIconLarge);
    icon.addFile(QStringLiteral(":/crepulo/icons/crepulo-48.png"));
    setWindowIcon(icon);

    const UtcDate today = m_today();

    m_radioYear->setChecked(true);
    m_radioMonth->setChecked(false);
    m_radioDay->setChecked(false);
    m_checkSummerTime->setChecked(startup::kSummerTime);
    m_checkMorning->setChecked(true);
    m_checkEvening->setChecked(true);

    m_editMorningOffset->setText(QString::number(startup::kMorningOffsetMinutes));
    m_editMorningHour->setText(TwoDigits(startup::kNotBeforeHour));
    m_editMorningMinute->setText(TwoDigits(startup::kNotBeforeMinute));
    m_editEveningOffset->setText(QString::number(startup::kEveningOffsetMinutes));
    m_editEveningHour->setText(TwoDigits(startup::kNotAfterHour));
    m_editEveningMinute->setText(TwoDigits(startup::kNotAfterMinute));
    // Overwritten by the start place below.
    for (QLineEdit* edit : {m_editLongitude, m_editLatitude, m_editTimeZone})
        edit->setText(QStringLiteral("0"));

    // A year outside the list selects its nearest end; month and day stay.
    QStringList years;
    for (int year = startup::kFirstYear; year <= startup::kLastYear; ++year)
        years.append(QString::number(year));
    m_comboYear->clear();
    m_comboYear->addItems(years);
    m_comboYear->setCurrentIndex(startup::StartYear(today.year) - startup::kFirstYear);

    m_comboMonth->clear();
    for (const char* name : kMonthNames)
        m_comboMonth->addItem(QLatin1String(name));
    m_comboMonth->setCurrentIndex(std::clamp(today.month, 1, 12) - 1);

    FillDayList(m_comboYear->currentIndex() + startup::kFirstYear, m_comboMonth->currentIndex() + 1);
    // 29 February of a leap year clamped to a common year shows the 28th.
    m_comboDay->setCurrentIndex(std::clamp(today.day - 1, 0, m_comboDay->count() - 1));

    FillCountryList();

    m_listTable->clear();
    m_rows.clear();
    m_listTable->setColumnCount(3);
    m_listTable->setHeaderLabels({QStringLiteral("Datum (Jahr-Monat-Tag)"), QStringLiteral("Mor Dä"),
                                  QStringLiteral("Abd Dä")});
    m_listTable->setColumnWidth(0, 100);
    m_listTable->setColumnWidth(1, 120);
    m_listTable->setColumnWidth(2, 120);
    // A screen reader reads the short headings in full.
    m_listTable->headerItem()->setData(1, Qt::AccessibleTextRole, QStringLiteral("Morgendämmerung"));
    m_listTable->headerItem()->setData(2, Qt::AccessibleTextRole, QStringLiteral("Abenddämmerung"));

    m_morningColour = kMorningStartColour;
    m_eveningColour = kEveningStartColour;
    m_morningSwatch = PixelRect{645, 216, 662, 233};
    m_eveningSwatch = PixelRect{645, 130, 662, 147};
    UpdateSwatchButtons();

    FillCityList();
    UpdatePeriodControls();
    UpdateTwilightControls();

    m_comboCity->setCurrentIndex(startup::kPlacePosition);
    ApplySelectedLocation();

    OnRefresh();

    m_comboCountry->setFocus();
}

void CTwilightDlg::FillCountryList()
{
    m_comboCountry->clear();
    for (int country = 0; country < CountryCount(); ++country)
        m_comboCountry->addItem(QString::fromUtf8(CountryName(country)));
    m_comboCountry->setCurrentIndex(startup::kCountry);
}

void CTwilightDlg::FillCityList()
{
    if (m_comboCountry->count() == 0) {
        m_comboCountry->setEnabled(false);
        m_comboCity->setEnabled(false);
        m_comboCountry->clear();
        m_comboCity->clear();
        return;
    }
    m_comboCity->clear();
    const int country = m_comboCountry->currentIndex();
    if (country < 0)
        return;
    QStringList places;
    for (int row = CountryFirstRow(country); row <= CountryLastRow(country); ++row)
        places.append(QString::fromUtf8(PlaceName(row)));
    m_comboCity->addItems(places);
    m_comboCity->setCurrentIndex(0);
    ApplySelectedLocation();
}

void CTwilightDlg::ApplySelectedLocation()
{
    const int country = m_comboCountry->currentIndex();
    const int position = m_comboCity->currentIndex();
    if (m_comboCity->count() == 0 || country < 0 || position < 0) {
        m_comboCity->setEnabled(false);
        for (QLineEdit* edit : {m_editLongitude, m_editLatitude, m_editTimeZone})
            edit->setText(QStringLiteral("0"));
        return;
    }
    const PlaceCoordinates place = PlaceCoordinatesOf(PlaceRow(country, position));
    m_editLongitude->setText(QString::fromStdString(FormatThreeDecimals(double(place.longitude))));
    m_editLatitude->setText(QString::fromStdString(FormatThreeDecimals(double(place.latitude))));
    m_editTimeZone->setText(QString::number(place.timeZone));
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

Period CTwilightDlg::ReadPeriod() const
{
    if (m_radioYear->isChecked())
        return Period::Year;
    if (m_radioMonth->isChecked())
        return Period::Month;
    if (m_radioDay->isChecked())
        return Period::Day;
    return Period::None;
}

ScheduleInput CTwilightDlg::ReadInputs() const
{
    ScheduleInput input;
    input.longitude = WholeNumberOf(m_editLongitude);
    input.latitude = WholeNumberOf(m_editLatitude);
    input.timeZone = WholeNumberOf(m_editTimeZone);
    input.morningOffsetMinutes = WholeNumberOf(m_editMorningOffset);
    input.notBefore = ClockTime{WholeNumberOf(m_editMorningHour), WholeNumberOf(m_editMorningMinute)};
    input.eveningOffsetMinutes = WholeNumberOf(m_editEveningOffset);
    input.notAfter = ClockTime{WholeNumberOf(m_editEveningHour), WholeNumberOf(m_editEveningMinute)};
    input.summerTime = m_checkSummerTime->isChecked();
    input.period = ReadPeriod();
    input.year = m_comboYear->currentIndex() + startup::kFirstYear;
    input.month = m_comboMonth->currentIndex() + 1;
    input.day = m_comboDay->currentIndex() + 1;
    return input;
}

void CTwilightDlg::FillTable()
{
    const ScheduleInput input = ReadInputs();
    m_rows = BuildRows(input, theTwilightCalc);
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(m_rows.size()));
    for (const ScheduleRow& row : m_rows) {
        const RowTexts texts = TextsOf(row);
        items.append(new QTreeWidgetItem(QStringList{QString::fromStdString(texts.date), QString::fromStdString(texts.morning),
                                                     QString::fromStdString(texts.evening)}));
    }
    m_listTable->clear();
    m_listTable->addTopLevelItems(items);

    m_tableInputs.input = input;
    m_tableInputs.longitudeText = Utf8Of(m_editLongitude);
    m_tableInputs.latitudeText = Utf8Of(m_editLatitude);
    m_tableInputs.timeZoneText = Utf8Of(m_editTimeZone);
    m_tableInputs.place.reset();
    if (m_comboCountry->currentIndex() >= 0 && m_comboCity->currentIndex() >= 0)
        m_tableInputs.place = PlaceChoice{m_comboCountry->currentIndex(), m_comboCity->currentIndex()};
}

void CTwilightDlg::OnRefresh()
{
    FillTable();
    InvalidateChart();
    // An open comparison follows the table.
    if (m_compareDlg && m_compareDlg->isVisible())
        UpdateComparison();
}

const std::vector<ScheduleRow>& CTwilightDlg::TableRows() const
{
    return m_rows;
}

void CTwilightDlg::OnSaveTable()
{
    const std::optional<QString> path = m_prompts->AskSaveFileName(
        SuggestedOutputName(m_comboCountry->currentText().toStdString(), m_comboCity->currentText().toStdString(),
                            m_comboCity->currentIndex(), QStringLiteral(".txt")));
    if (path)
        WriteOutput(*m_prompts, *path, ExportTableBytes(TableRows()), "die Tabelle");
}

std::vector<ScheduleRow> CTwilightDlg::SelectedRows() const
{
    std::vector<int> positions;
    for (const QModelIndex& index : m_listTable->selectionModel()->selectedRows())
        positions.push_back(index.row());
    std::sort(positions.begin(), positions.end());
    std::vector<ScheduleRow> rows;
    rows.reserve(positions.size());
    for (const int position : positions) {
        if (position >= 0 && std::size_t(position) < m_rows.size())
            rows.push_back(m_rows[std::size_t(position)]);
    }
    return rows;
}

ShownTable CTwilightDlg::TableAsShown() const
{
    const TableInputs& made = m_tableInputs;
    ShownTable table;
    table.rows = TableRows();
    table.description =
        DescribeTable(made.input, made.longitudeText, made.latitudeText, made.timeZoneText, made.place);
    table.sky = SkyInputOf(made.input, TypedDegrees(made.longitudeText, made.input.longitude),
                           TypedDegrees(made.latitudeText, made.input.latitude));
    // The lists' choices always have their table: choosing starts a refresh.
    table.countryText = m_comboCountry->currentText().toStdString();
    table.placeText = m_comboCity->currentText().toStdString();
    table.placePosition = m_comboCity->currentIndex();
    table.morningColour = m_morningColour;
    table.eveningColour = m_eveningColour;
    return table;
}

void CTwilightDlg::OnTableContextMenu(bool fromKeyboard, const QPoint& globalPos)
{
    // A field's message has answered the click that brought the table the
    // focus: that click does nothing more.
    if (m_bClickCancelled) {
        m_bClickCancelled = false;
        return;
    }
    UpdateTableMenu();
    if (fromKeyboard)
        m_tableMenu->OpenAtCurrentRow();
    else
        m_tableMenu->OpenAt(globalPos);
}

void CTwilightDlg::OnCopyRows()
{
    CopyRows(SelectedRows());
}

void CTwilightDlg::OnPrintTable()
{
    PrintTable(TableAsShown(), *m_prompts);
}

void CTwilightDlg::OnSaveTablePdf()
{
    SaveTablePdf(TableAsShown(), *m_prompts);
}

void CTwilightDlg::OnExportTable()
{
    ExportTable(TableAsShown(), *m_prompts);
}

void CTwilightDlg::OnCheckSettings()
{
    ShowSettingsCheck(TableAsShown(), *m_prompts);
}

void CTwilightDlg::OnCompareWithTrueTwilight()
{
    if (!m_compareDlg)
        m_compareDlg = new CCompareDlg(this);
    UpdateComparison();
    m_compareDlg->show();
    m_compareDlg->raise();
    m_compareDlg->activateWindow();
}

void CTwilightDlg::UpdateComparison()
{
    const ShownTable table = TableAsShown();
    const QString placeName =
        table.description.gazetteer ? QString::fromUtf8(PlaceLabel(table.description)) : QString();
    m_compareDlg->SetComparison(CompareWithTrueTwilight(table.sky), placeName);
}

void CTwilightDlg::FillDayList(int year, int month)
{
    const int days = CTwilightCalc::DaysInMonth(std::uint8_t(month), std::uint32_t(year));
    QStringList entries;
    for (int day = 1; day <= days; ++day)
        entries.append(QString::number(day));
    m_comboDay->clear();
    m_comboDay->addItems(entries);
}

void CTwilightDlg::UpdatePeriodControls()
{
    // "Jahr" enables the year list, "Monat" also the month list, "Tag" all three.
    const Period period = ReadPeriod();
    m_comboYear->setEnabled(period != Period::None);
    m_comboMonth->setEnabled(period == Period::Month || period == Period::Day);
    m_comboDay->setEnabled(period == Period::Day);
}

void CTwilightDlg::UpdateTwilightControls()
{
    const bool morning = m_checkMorning->isChecked();
    const bool evening = m_checkEvening->isChecked();
    for (QLineEdit* edit : {m_editMorningOffset, m_editMorningHour, m_editMorningMinute})
        edit->setEnabled(morning);
    for (QLineEdit* edit : {m_editEveningOffset, m_editEveningHour, m_editEveningMinute})
        edit->setEnabled(evening);
}

void CTwilightDlg::OnSelChangeYearOrMonth()
{
    FillDayList(m_comboYear->currentIndex() + startup::kFirstYear, m_comboMonth->currentIndex() + 1);
    m_comboDay->setCurrentIndex(0);
    OnRefresh();
}

void CTwilightDlg::OnDayOrSummerTimeChanged()
{
    OnRefresh();
}

void CTwilightDlg::OnPeriodRadio()
{
    UpdatePeriodControls();
    OnRefresh();
}

void CTwilightDlg::OnTwilightCheck()
{
    UpdateTwilightControls();
    InvalidateChart();
}

void CTwilightDlg::OnGridCheck()
{
    InvalidateChart();
}

bool CTwilightDlg::OnKillFocusField(QLineEdit* edit, InputField field)
{
    const FieldCheck check = CheckField(field, Utf8Of(edit));
    // The field is written back once the message has been closed.
    if (check.refused)
        m_prompts->ShowMessage(QString::fromStdString(RangeMessage(RangeOf(field))), QStringLiteral("Information..."),
                               MessageKind::Information);
    edit->setText(QString::fromStdString(check.text));
    return check.refused;
}

void CTwilightDlg::OnInfoButton()
{
    const ReactivateOwner reactivate(this);
    CAboutDlg about(this);
    about.exec();
}

void CTwilightDlg::OnListItemChanged()
{
    InvalidateChart();
}

QRect CTwilightDlg::ChartFrame() const
{
    return m_chartFrame->geometry();
}

void CTwilightDlg::InvalidateChart()
{
    update(ChartFrame());
}

void CTwilightDlg::paintEvent(QPaintEvent* event)
{
    OnPaint();
    QDialog::paintEvent(event);
}

void CTwilightDlg::OnPaint()
{
    QPainter painter(this);
    // The swatches first, on every paint, whatever part was invalidated.
    PaintSwatch(painter, m_morningSwatch, m_morningColour);
    PaintSwatch(painter, m_eveningSwatch, m_eveningColour);
    PaintChart(painter, ReadChartData());
}

ChartData CTwilightDlg::ReadChartData() const
{
    ChartData data;
    const QRect frame = ChartFrame();
    data.frame = PixelRect{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    data.faceColour = ToColorRef(palette().color(QPalette::Button));
    data.period = ChartPeriodOf(ReadPeriod());
    data.grid = m_checkGrid->isChecked();
    data.showMorning = m_checkMorning->isChecked();
    data.showEvening = m_checkEvening->isChecked();
    data.morningColour = m_morningColour;
    data.eveningColour = m_eveningColour;
    data.rows = ChartRowsOf(TableRows());
    for (const QItemSelectionRange& range : m_listTable->selectionModel()->selection()) {
        if (range.parent().isValid())
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row)
            data.selectedRows.push_back(row);
    }
    std::sort(data.selectedRows.begin(), data.selectedRows.end());
    data.selectedRows.erase(std::unique(data.selectedRows.begin(), data.selectedRows.end()), data.selectedRows.end());
    return data;
}

void CTwilightDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(unsigned(event->modifiers().toInt()), event->position().toPoint());
    QDialog::mousePressEvent(event);
}

void CTwilightDlg::OnLButtonDown(unsigned /*flags*/, const QPoint& point)
{
    const std::pair<const PixelRect*, COLORREF*> pairs[] = {
        {&m_morningSwatch, &m_morningColour},
        {&m_eveningSwatch, &m_eveningColour},
    };
    for (const auto& [swatch, colour] : pairs) {
        if (!swatch->Contains(point.x(), point.y()))
            continue;
        *colour = PickColour(*colour);
        update(ToQRect(*swatch));
        InvalidateChart();
        UpdateSwatchButtons();
    }
}

void CTwilightDlg::UpdateSwatchButtons()
{
    m_morningSwatchButton->setGeometry(ToQRect(m_morningSwatch));
    m_morningSwatchButton->setAccessibleDescription(DescribeColour(m_morningColour));
    m_eveningSwatchButton->setGeometry(ToQRect(m_eveningSwatch));
    m_eveningSwatchButton->setAccessibleDescription(DescribeColour(m_eveningColour));
}

COLORREF CTwilightDlg::PickColour(COLORREF initial)
{
    const std::optional<QColor> chosen = m_prompts->AskColour(ToQColor(initial));
    if (!chosen || !chosen->isValid())
        return initial;
    return ToColorRef(*chosen);
}
