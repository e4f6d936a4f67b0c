#pragma once
// The main window on Qt: a binding of the dialog layer (dialog/DialogModel.h).
// The widgets show the layer's state; a user's click, choice, typing and
// focus change go to the layer as steps; the effects it returns (messages,
// the table, the chart, questions for a file name or a colour) are carried
// out here with Qt's widgets and the dialog's Prompts. The controls are the
// template's; tests and tools find them by their object names.

#include "app/Prompts.h"
#include "chart/ChartPainter.h"
#include "dialog/DialogModel.h"
#include "dialog/UtcDate.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QRect>

#include <map>
#include <memory>
#include <vector>

class CCompareDlg;
class CDialogInputFilter;
class CTableMenu;
class ColourSwatch;
class QAbstractButton;
class QAccessibleInterface;
class QAction;
class QMouseEvent;
class QPaintEvent;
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
    // "Aktualisieren": the table built again from the inputs as they stand.
    void OnRefresh();

    const DialogModel& Model() const { return m_model; }
    // The inputs of a refresh as they stand.
    ScheduleInput ReadInputs() const { return m_model.Inputs(); }
    // The rows of the table, in table order.
    const std::vector<ScheduleRow>& TableRows() const { return m_model.State().rows; }

    // The table's context menu (right click, the menu key, Shift+F10).
    void OnTableContextMenu(bool fromKeyboard, const QPoint& globalPos);
    void OnCompareWithTrueTwilight();

    // The rectangle of group box "Grafische Darstellung" in client pixels,
    // which the chart fills.
    QRect ChartFrame() const;
    // What the chart shows now.
    ChartData ReadChartData() const;

    // Steps of the input filter: Enter or Escape in the window, and the
    // keyboard focus now at `focus`. FocusStep is true when a field's message
    // answered the focus change.
    void KeyStep(Key key);
    bool FocusStep(QWidget* focus);
    QTreeWidget* TableWidget() const { return m_listTable; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The accessible objects of the dialog's buttons, check boxes, radio
    // buttons and colour swatches (see DialogAccessibility.h).
    static QAccessibleInterface* AccessibleButtonFactory(const QString& className, QObject* object);

    void CreateControls();
    ColourSwatch* CreateSwatch(const char* name, const char* accessibleName);
    void SetUpTableMenu();
    void ConnectControls();

    // Runs a step's effects in order, then shows the state.
    void Step(const Effects& effects);
    void CarryOut(const Effect& effect);
    void ShowState();
    void FillTableWidget();
    void ShowComparison(bool bringToFront);
    // The control of the template that `widget` is or lies in; None for another.
    Control ControlOf(const QWidget* widget) const;

    DialogModel m_model;
    // The modal boxes of the dialog (message box, save dialogs, colour picker);
    // never null.
    Prompts* const m_prompts;
    UtcDateSource m_today;

    QPixmap m_hIconSmall;  // 16 x 16
    QPixmap m_hIconLarge;  // 32 x 32

    // The controls of template 102 by their ids.
    std::map<Control, QWidget*> m_controls;
    QTreeWidget* m_listTable = nullptr;
    QWidget* m_chartFrame = nullptr;
    // The swatches as assistive technology finds them.
    ColourSwatch* m_morningSwatchButton = nullptr;
    ColourSwatch* m_eveningSwatchButton = nullptr;

    CDialogInputFilter* m_inputFilter = nullptr;
    std::unique_ptr<CTableMenu> m_tableMenu;
    QAction* m_actionCopy = nullptr;  // "Kopieren", offered while rows are selected
    // Created when first asked for; kept up to date while it is open.
    QPointer<CCompareDlg> m_compareDlg;
    // Set while the widgets are being set from the state: what they report
    // then is the program's own doing, not the user's.
    bool m_bShowing = false;
};
