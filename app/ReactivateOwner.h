#pragma once
// Gives the window a box was modal to the activation back once the box has
// closed, as Windows does for an owned box. Without a window manager nothing
// else would, and the keyboard would reach no control of the window.

#include <QApplication>
#include <QPointer>
#include <QWidget>

class ReactivateOwner
{
public:
    explicit ReactivateOwner(QWidget* owner)
        : m_owner(owner ? owner->window() : nullptr)
    {
    }
    ~ReactivateOwner()
    {
        const QWidget* modal = QApplication::activeModalWidget();
        if (m_owner && m_owner->isVisible() && (!modal || modal == m_owner))
            m_owner->activateWindow();
    }
    ReactivateOwner(const ReactivateOwner&) = delete;
    ReactivateOwner& operator=(const ReactivateOwner&) = delete;

private:
    QPointer<QWidget> m_owner;
};
