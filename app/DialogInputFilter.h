#pragma once
// The keyboard, mouse and focus events of the main dialog and of every widget
// inside it, turned into the dialog's steps: Enter and Escape go to the
// dialog layer (which does nothing with them, so Qt presses no button and
// does not close the window), a focus change is reported as one, and the
// table's context menu opens from the mouse, the menu key and Shift+F10.
// A click whose focus change brought up a field's message does nothing more.

#include <QObject>
#include <QPoint>

class CTwilightDlg;
class QAbstractButton;
class QWidget;

class CDialogInputFilter : public QObject
{
public:
    explicit CDialogInputFilter(CTwilightDlg& dialog);

    // Watches `widget` and every widget inside it, now and later.
    void Watch(QWidget* widget);

    // Set while the dialog is being destroyed: fields losing the focus then
    // are not checked any more.
    void SetClosing() { m_bClosing = true; }

    // An accessibility client's press or toggle, carried out as the user's
    // click: the control takes the focus first, as on a mouse click, and the
    // click is dropped when that focus change brought up a field's message.
    void ClickAsTheUser(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenTableMenu(bool fromKeyboard, const QPoint& globalPos);

    CTwilightDlg& m_dialog;
    // Set when a field's message has answered a focus change made by a click:
    // that click then does nothing more. Cleared once the click is over.
    bool m_bClickCancelled = false;
    bool m_bClosing = false;
};
