/*
 * Backs each dialog button's accessible interface with the widget's live state. The role comes
 * from the checkable and auto-exclusive flags, the state from checked and down, and the name from
 * the accessible name or the button text without mnemonics. Press and toggle are queued to run the
 * given click callback later from the event loop, guarded by a QPointer.
 */
#include "app/DialogAccessibility.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>

namespace {

// A button text without its mnemonic marks: "&Info" reads "Info", "&&" reads "&".
QString WithoutMnemonic(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An ampersand skips to the next character and keeps it: "&&" gives one "&", and a lone
        // "&" at the end is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain.append(text[i]);
    }
    return plain;
}

} // namespace

AccessibleDialogButton::AccessibleDialogButton(QAbstractButton* button, Click click)
    : QAccessibleWidget(button)
    , m_click(std::move(click))
{
}

QAbstractButton* AccessibleDialogButton::Button() const
{
    return static_cast<QAbstractButton*>(widget());
}

QAccessible::Role AccessibleDialogButton::role() const
{
    const QAbstractButton* button = Button();
    if (!button->isCheckable())
        return QAccessible::Button;
    // A checkable auto-exclusive button is reported as a radio button, any other checkable one as
    // a check box.
    return button->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
}

QAccessible::State AccessibleDialogButton::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const QAbstractButton* button = Button();
    state.checkable = button->isCheckable();
    state.checked = button->isChecked();
    state.pressed = button->isDown();
    return state;
}

QString AccessibleDialogButton::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? WithoutMnemonic(Button()->text()) : name;
    }
    return QAccessibleWidget::text(t);
}

QStringList AccessibleDialogButton::actionNames() const
{
    QStringList names;
    // A disabled button offers no press or toggle, only the base class's actions.
    if (widget()->isEnabled()) {
        if (Button()->isCheckable())
            names << toggleAction();
        names << pressAction();
    }
    return names + QAccessibleWidget::actionNames();
}

void AccessibleDialogButton::doAction(const QString& actionName)
{
    if (!widget()->isEnabled())
        return;
    if (actionName != pressAction() && actionName != toggleAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // If the button is destroyed before the queued call runs, the QPointer is null and the click
    // is skipped.
    QPointer<QAbstractButton> button = Button();
    // The callback is copied into the lambda, so the call does not depend on this interface object
    // still existing.
    QTimer::singleShot(0, button, [button, click = m_click] {
        // Enabled is checked again, since it may have changed before the event loop ran the call.
        if (button && button->isEnabled())
            click(button);
    });
}

QStringList AccessibleDialogButton::keyBindingsForAction(const QString& actionName) const
{
    // A button with the keyboard focus is pressed with Space.
    if ((actionName == pressAction() || actionName == toggleAction()) && widget()->focusPolicy() != Qt::NoFocus)
        return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
    return {};
}
