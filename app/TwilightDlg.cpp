/*
 * Runs the main dialog as a view over m_model. User actions such as a click, a list choice, a key,
 * a focus change or a menu command go to the model, which answers with a list of effects. Step
 * carries out each effect in order, and ShowState then copies the model's state onto every
 * control. A prompting effect calls Prompts and passes the answer back through a nested Step.
 * m_bShowing marks the moments when the code itself changes controls, so the table's selection
 * signal fired then is not taken for the user's. The dialog paints the chart and the swatches
 * itself, beneath its child widgets.
 */
#include "app/TwilightDlg.h"

#include "app/AboutDlg.h"
#include "app/ChartArea.h"
#include "app/ControlViews.h"
#include "app/CompareDlg.h"
#include "app/DialogAccessibility.h"
#include "app/DialogFont.h"
#include "app/DialogInputFilter.h"
#include "app/DialogTemplate.h"
#include "app/DialogWidgets.h"
#include "app/ReactivateOwner.h"
#include "app/TableMenu.h"
#include "app/TableOutputs.h"
#include "chart/ChartResources.h"
#include "dialog/TableChecks.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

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

    const DialogTemplate& dialog = MainDialogTemplate();
    // A window with title, system menu, minimize and close buttons but no maximize button; its
    // size is fixed next.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(dialog.caption));
    setFont(DialogFont());
    // The dialog's size comes from the template in dialog units, converted the same way as the
    // controls' rectangles.
    setFixedSize(dlu::ToPixelsX(dialog.width), dlu::ToPixelsY(dialog.height));

    m_hIconSmall = QPixmap(QStringLiteral(":/crepulo/icons/crepulo-16.png"));
    m_hIconLarge = QPixmap(QStringLiteral(":/crepulo/icons/crepulo-32.png"));

    CreateControls();
    ConnectControls();
    m_inputFilter = new CDialogInputFilter(*this);
    m_inputFilter->Watch(this);
    // Runs last, once every control, connection and the input filter exist, since its first Step
    // fills the table and shows state on all controls.
    OnInitDialog();
}

CTwilightDlg::~CTwilightDlg()
{
    // The controls outlive this part of the object (the widget base deletes
    // them); the table's last signals must no longer reach the handlers.
    m_inputFilter->SetClosing();
    // disconnect(this) removes every connection from that object to this dialog, including the
    // selection handler.
    m_listTable->model()->disconnect(this);
    m_listTable->selectionModel()->disconnect(this);
}

void CTwilightDlg::CreateControls()
{
    // The callback records each created control under its id. m_controls is the map that
    // ConnectControls, ShowState, ControlOf and the MoveFocus effect all rely on.
    CreateTemplateControls(*this, MainDialogTemplate().controls,
                           [this](Control id, QWidget* control) { m_controls[id] = control; });
    // at() throws if the template created no control under the id.
    m_listTable = static_cast<QTreeWidget*>(m_controls.at(Control::Table));
    m_chartFrame = m_controls.at(Control::ChartFrame);

    // The chart is a picture; assistive technology is told where its values are.
    m_chartFrame->setAccessibleDescription(
        QStringLiteral("Verlauf der Morgen- und Abenddämmerung im gewählten Zeitraum; dieselben Zeiten stehen in "
                       "der Tabelle."));

    // The three period buttons switch among themselves.
    auto* periodGroup = new QButtonGroup(this);
    // A QButtonGroup is exclusive by default, so checking one of the three buttons unchecks the
    // other two.
    for (Control radio : {Control::RadioYear, Control::RadioMonth, Control::RadioDay})
        periodGroup->addButton(static_cast<QRadioButton*>(m_controls.at(radio)));
    SetUpTableWidget(*m_listTable);
    SetUpTableMenu();

    // Created after the template controls, so the swatch buttons lie above them in the stacking
    // order.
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
    connect(swatch, &QAbstractButton::clicked, this,
            [this, swatch] { Step(m_model.ClickAt(swatch->x(), swatch->y())); });
    return swatch;
}

QAccessibleInterface* CTwilightDlg::AccessibleButtonFactory(const QString& /*className*/, QObject* object)
{
    // Returns null for anything but a button placed directly in this dialog, so Qt uses its other
    // interfaces for those objects.
    auto* button = qobject_cast<QAbstractButton*>(object);
    auto* dialog = button ? qobject_cast<CTwilightDlg*>(button->parentWidget()) : nullptr;
    if (!dialog)
        return nullptr;
    return new AccessibleDialogButton(
        button, [dialog](QAbstractButton* pressed) { dialog->m_inputFilter->ClickAsTheUser(pressed); });
}

void CTwilightDlg::SetUpTableMenu()
{
    m_tableMenu = std::make_unique<CTableMenu>(m_listTable);
    for (const TableMenuEntry& entry : TableMenuEntries()) {
        if (entry.separatorBefore)
            m_tableMenu->AddSeparator();
        QAction* action = m_tableMenu->AddEntry(
            entry.name, QString::fromUtf8(entry.text),
            QKeySequence(QLatin1String(entry.shortcut), QKeySequence::PortableText),
            [this, command = entry.command] { Step(m_model.RunTableCommand(command)); });
        // The copy action is kept so that ShowState can enable it only while the model allows
        // copying.
        if (entry.command == TableCommand::Copy)
            m_actionCopy = action;
    }
    // A screen reader tells where the outputs are.
    m_listTable->setAccessibleDescription(
        QStringLiteral("Kopieren, Drucken, Speichern als PDF, Exportieren, Einstellungen prüfen und Vergleich mit der "
                       "wahren Dämmerung im Kontextmenü (Menütaste oder Umschalt+F10)."));
}

void CTwilightDlg::ConnectControls()
{
    // Lists report only a selection made by the user, as the Windows list
    // notification does; buttons report clicks; fields report their text.
    for (const auto& [id, control] : m_controls) {
        if (auto* list = qobject_cast<QComboBox*>(control)) {
            // activated fires only for a choice the user makes, not for a setCurrentIndex call
            // from ShowState, so showing the state reports nothing back.
            connect(list, &QComboBox::activated, this, [this, id = id](int position) {
                Step(m_model.Chosen(id, position));
            });
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            // The text is only stored, with no Step, so typing redraws nothing; textChanged also
            // fires when ShowState sets the text.
            connect(edit, &QLineEdit::textChanged, this,
                    [this, id = id](const QString& text) { m_model.SetText(id, text.toStdString()); });
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            // clicked fires for clicks and click(), not for setChecked, so ShowState's updates do
            // not come back here.
            connect(button, &QAbstractButton::clicked, this,
                    [this, id = id](bool checked) { Step(m_model.Pressed(id, checked)); });
        }
    }

    // The user's selection of rows goes to the layer, which has the chart redrawn.
    const auto selectionChanged = [this] {
        // Selection changes while the table is being filled or the state shown come from the code,
        // not the user, and are ignored.
        if (m_bShowing)
            return;
        std::vector<int> rows;
        // Collects the row numbers of the fully selected rows.
        for (const QModelIndex& index : m_listTable->selectionModel()->selectedRows())
            rows.push_back(index.row());
        Step(m_model.SelectRows(std::move(rows)));
    };
    connect(m_listTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, selectionChanged);
}

void CTwilightDlg::OnInitDialog()
{
    // Linux window managers own the title-bar menu, so the about entry of the
    // system menu has no place there; "Info..." opens the about box.
    QIcon icon;
    // The small and large pixmaps plus the 48-pixel file give the window manager a choice of icon
    // sizes.
    icon.addPixmap(m_hIconSmall);
    icon.addPixmap(m_hIconLarge);
    icon.addFile(QStringLiteral(":/crepulo/icons/crepulo-48.png"));
    setWindowIcon(icon);
    // The model starts from today's UTC date; its effects fill the table and show the first state.
    Step(m_model.Start(m_today()));
}

void CTwilightDlg::OnRefresh()
{
    Step(m_model.Pressed(Control::Refresh));
}

void CTwilightDlg::KeyStep(Key key)
{
    Step(m_model.PressKey(key));
}

bool CTwilightDlg::FocusStep(QWidget* focus)
{
    // The widget that took the focus is mapped to its control's id before the model sees it.
    const Effects effects = m_model.Focus(ControlOf(focus));
    Step(effects);
    // Tells the caller whether this focus change showed a message box.
    return std::any_of(effects.begin(), effects.end(),
                       [](const Effect& e) { return e.kind == EffectKind::ShowMessage; });
}

Control CTwilightDlg::ControlOf(const QWidget* widget) const
{
    // Walks up from the widget through its parents, stopping at the dialog, so a widget inside a
    // control maps to that control. The result is Control::None when nothing matches.
    for (; widget && widget != this; widget = widget->parentWidget()) {
        for (const auto& [id, control] : m_controls) {
            if (control == widget)
                return id;
        }
    }
    return Control::None;
}

void CTwilightDlg::Step(const Effects& effects)
{
    for (const Effect& effect : effects)
        CarryOut(effect);
    // ShowState runs after all effects, including nested Steps, so the controls end up showing the
    // final state.
    ShowState();
}

void CTwilightDlg::CarryOut(const Effect& effect)
{
    switch (effect.kind) {
    case EffectKind::ShowMessage:
        m_prompts->ShowMessage(Text(effect.text), Text(effect.caption), effect.icon);
        break;
    case EffectKind::FillTable:
        FillTableWidget();
        break;
    case EffectKind::RepaintChart:
        // Only the chart frame's area is repainted; paintEvent draws the chart there.
        update(ChartFrame());
        break;
    case EffectKind::RepaintSwatch:
        update(ToQRect(effect.rect));
        break;
    case EffectKind::MoveFocus:
        // An effect naming a control that does not exist is ignored.
        if (QWidget* control = m_controls.count(effect.control) ? m_controls.at(effect.control) : nullptr)
            control->setFocus();
        break;
    case EffectKind::AskFileName: {
        const std::optional<QString> path = m_prompts->AskSaveFileName(Text(effect.text));
        // The answer goes back at once. The model's follow-up effects run in a nested Step before
        // the rest of this effect list.
        Step(m_model.AnswerFileName(path ? std::optional(path->toStdString()) : std::nullopt));
        break;
    }
    case EffectKind::AskSaveFile: {
        const std::optional<SavedFile> file = m_prompts->AskSaveFile(RequestOf(effect.request));
        Step(m_model.AnswerSaveFile(file ? std::optional(ChosenFile{file->path.toStdString(), file->type})
                                         : std::nullopt));
        break;
    }
    case EffectKind::AskColour: {
        const std::optional<QColor> chosen = m_prompts->AskColour(ToQColor(effect.colour));
        // The validity check also catches a prompt that returns an invalid colour instead of
        // nullopt.
        Step(m_model.AnswerColour(chosen && chosen->isValid() ? std::optional(ToColorRef(*chosen)) : std::nullopt));
        break;
    }
    case EffectKind::OpenAboutBox: {
        // Gives this dialog the activation back once the about box has closed.
        const ReactivateOwner reactivate(this);
        CAboutDlg about(this);
        about.exec();
        break;
    }
    case EffectKind::CloseDialog:
        // accept ends the modal loop that exec() started.
        accept();
        break;
    case EffectKind::CopyText:
        QApplication::clipboard()->setText(Text(effect.text));
        break;
    case EffectKind::PrintSheet:
        // Both outputs take the table as the model reports it shown.
        PrintTable(m_model.TableAsShown(), *m_prompts);
        break;
    case EffectKind::SaveSheetPdf:
        SaveTablePdf(m_model.TableAsShown(), *m_prompts);
        break;
    case EffectKind::ShowComparison:
        ShowComparison(true);
        break;
    case EffectKind::UpdateComparison:
        ShowComparison(false);
        break;
    }
}

void CTwilightDlg::FillTableWidget()
{
    // The flag keeps the selection signals fired while rows are replaced from reaching the model.
    m_bShowing = true;
    ShowRows(*m_listTable, TableRows());
    m_bShowing = false;
}

void CTwilightDlg::ShowState()
{
    m_bShowing = true;
    for (const auto& [id, control] : m_controls)
        ShowControl(*control, m_model, id);
    const MainDialogState& state = m_model.State();
    // The invisible buttons follow the swatches' current places and colours.
    PlaceSwatchButton(*m_morningSwatchButton, state.morningSwatch, state.morningColour);
    PlaceSwatchButton(*m_eveningSwatchButton, state.eveningSwatch, state.eveningColour);
    m_actionCopy->setEnabled(m_model.CanCopy());
    m_bShowing = false;
}

void CTwilightDlg::OnTableContextMenu(bool fromKeyboard, const QPoint& globalPos)
{
    if (fromKeyboard)
        m_tableMenu->OpenAtCurrentRow();
    else
        m_tableMenu->OpenAt(globalPos);
}

void CTwilightDlg::OnCompareWithTrueTwilight()
{
    Step(m_model.RunTableCommand(TableCommand::Compare));
}

void CTwilightDlg::ShowComparison(bool bringToFront)
{
    // The comparison window is created on first use and kept; its finished signal tells the model
    // that it was closed.
    if (!m_compareDlg) {
        m_compareDlg = new CCompareDlg(this);
        connect(m_compareDlg, &QDialog::finished, this, [this] { m_model.ComparisonClosed(); });
    }
    m_compareDlg->SetComparison(CurrentComparison(m_model), Text(ComparisonPlaceName(m_model)));
    // An update only refreshes the window's content, without showing or raising it.
    if (!bringToFront)
        return;
    m_compareDlg->show();
    m_compareDlg->raise();
    m_compareDlg->activateWindow();
}

QRect CTwilightDlg::ChartFrame() const
{
    // The frame widget's geometry, in the dialog's coordinates, is the area the chart is painted
    // into.
    return m_chartFrame->geometry();
}

ChartData CTwilightDlg::ReadChartData() const
{
    const QRect frame = ChartFrame();
    return ChartDataOf(m_model.State(), m_model.ChosenPeriod(),
                       PixelRect{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()},
                       ToColorRef(palette().color(QPalette::Button)));
}

void CTwilightDlg::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The chart is painted on the dialog itself, so the child widgets, including the frame with
    // its unpainted inside, are drawn over it.
    PaintChartArea(painter, m_model.State(), ReadChartData());
    painter.end();
    QDialog::paintEvent(event);
}

void CTwilightDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Step(m_model.ClickAt(event->position().toPoint().x(), event->position().toPoint().y()));
    QDialog::mousePressEvent(event);
}
