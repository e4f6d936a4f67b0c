/*
 * Builds a QMenu owned by the table. Each entry's action is added to both the menu and the table,
 * so one QAction serves the menu item and the keyboard shortcut. The caller decides when to open
 * the menu: OpensMenu recognises the keyboard requests, and the two Open methods place the menu.
 */
#include "app/TableMenu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>

CTableMenu::CTableMenu(QAbstractItemView* table)
    : m_table(table)
    , m_menu(new QMenu(table))
{
    m_menu->setObjectName(QStringLiteral("m_menuTable"));
    m_menu->setAccessibleName(QStringLiteral("Tabelle"));
}

QAction* CTableMenu::AddEntry(const char* name, const QString& text, const QKeySequence& shortcut,
                              std::function<void()> run)
{
    QAction* action = m_menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    // WidgetShortcut limits the shortcut to the widget holding the action, so it fires only while
    // the table itself has the focus.
    action->setShortcutContext(Qt::WidgetShortcut);
    // The table carries the action too, so its shortcut works while the table
    // has the focus, also with the menu closed.
    m_table->addAction(action);
    // The table is the connection's context, so the connection ends with the table; run is moved
    // into the lambda.
    QObject::connect(action, &QAction::triggered, m_table, [run = std::move(run)] { run(); });
    return action;
}

void CTableMenu::AddSeparator()
{
    m_menu->addSeparator();
}

void CTableMenu::OpenAt(const QPoint& globalPos)
{
    m_menu->popup(globalPos);
}

void CTableMenu::OpenAtCurrentRow()
{
    QWidget* rows = m_table->viewport();
    const QRect current = m_table->visualRect(m_table->currentIndex());
    QPoint at(0, 0);
    // The menu opens at the bottom left of the current cell when any part of it is visible in the
    // rows' area; otherwise it opens at the rows' top left corner.
    if (current.isValid() && rows->rect().intersects(current))
        at = QPoint(current.left(), current.bottom());
    m_menu->popup(rows->mapToGlobal(at));
}

bool CTableMenu::OpensMenu(const QKeyEvent& event)
{
    // The keypad flag is dropped, so a key on the keypad is treated like the same key elsewhere.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
           || (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}
