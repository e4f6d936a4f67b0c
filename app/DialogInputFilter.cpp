#include "app/DialogInputFilter.h"

#include "app/TableMenu.h"
#include "app/TwilightDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>

CDialogInputFilter::CDialogInputFilter(CTwilightDlg& dialog)
    : QObject(&dialog)
    , m_dialog(dialog)
{
}

void CDialogInputFilter::Watch(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void CDialogInputFilter::ClickAsTheUser(QAbstractButton* button)
{
    // While a box opened from the dialog is showing, the dialog cannot be used.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != &m_dialog)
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

void CDialogInputFilter::OpenTableMenu(bool fromKeyboard, const QPoint& globalPos)
{
    // A field's message has answered the click that brought the table the
    // focus: that click does nothing more.
    if (m_bClickCancelled) {
        m_bClickCancelled = false;
        return;
    }
    m_dialog.OnTableContextMenu(fromKeyboard, globalPos);
}

bool CDialogInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    // While the dialog is being destroyed its controls still send events, but
    // the dialog is no longer whole: nothing of it may be asked any more.
    if (m_bClosing)
        return false;
    QTreeWidget* table = m_dialog.TableWidget();
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Boxes opened on top of the dialog are windows of their own and
        // keep Enter and Escape.
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == &m_dialog) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                m_dialog.KeyStep(key == Qt::Key_Escape ? Key::Escape : Key::Enter);
                return true;
            }
        }
        // The menu key and Shift+F10 open the table's menu at its current row.
        // (Where the window system turns the menu key into a context-menu
        // event, the menu is open by now and has the key.)
        if (watched == table && CTableMenu::OpensMenu(*keyEvent)) {
            OpenTableMenu(true, QPoint());
            return true;
        }
        // Ctrl+C reaches the table only when "Kopieren" is off (no row is
        // selected): the table's own copy of the current cell stays out.
        if (watched == table && keyEvent->matches(QKeySequence::Copy))
            return true;
        break;
    }
    case QEvent::ContextMenu:
        // A right click on the rows or the headings, or a context-menu request
        // from the keyboard, on the table.
        if (watched == table || watched == table->viewport()) {
            const auto* request = static_cast<QContextMenuEvent*>(event);
            OpenTableMenu(request->reason() == QContextMenuEvent::Keyboard, request->globalPos());
            return true;
        }
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // A context menu takes the focus only for a moment; the field keeps it.
        // A window that is closing (hidden first, then deactivated) checks
        // nothing, so that no message box appears over a closed window.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (m_bClosing || m_dialog.isHidden() || reason == Qt::PopupFocusReason)
            break;
        const bool refused = m_dialog.FocusStep(QApplication::focusWidget());
        // The field's message has answered the click that moved the focus
        // (it was shown while the mouse button went down): that click does
        // nothing more, and no control is left half pressed.
        if (refused && reason == Qt::MouseFocusReason) {
            m_bClickCancelled = true;
            QTimer::singleShot(0, this, [this] { m_bClickCancelled = false; });
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_bClickCancelled) {
            // A right click's context menu, which follows its press, goes
            // with it (OpenTableMenu clears the flag then).
            if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
                m_bClickCancelled = false;
            return true;
        }
        break;
    case QEvent::ChildAdded: {
        // Widgets created later inside a control (such as a list's editor)
        // get the same filter; pop-ups are windows and are left alone.
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (child && !m_bClosing)
            Watch(child);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
