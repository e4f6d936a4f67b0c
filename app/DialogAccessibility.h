#pragma once
// What a screen reader or an automation client finds at the main dialog's
// push buttons, check boxes, radio buttons and colour swatches.
//
// Qt's own accessible button carries out "toggle" as a bare change of the
// check state, which runs no handler of the dialog, and reports only the box
// and text of a check box as its extent. Here "toggle" and "press" act as a
// click of the user does, through `click`, and the extent is the control's
// whole rectangle. The action runs from the event loop, so that a box it
// opens does not hold up the client that asked for it.

#include <QAccessibleWidget>

#include <functional>

class QAbstractButton;

class AccessibleDialogButton : public QAccessibleWidget
{
public:
    using Click = std::function<void(QAbstractButton*)>;

    AccessibleDialogButton(QAbstractButton* button, Click click);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QAbstractButton* Button() const;

    Click m_click;
};
