#pragma once
// The context menu of the main dialog's table. It opens at the mouse on a
// right click and at the current row from the keyboard (the menu key,
// Shift+F10). The entries' shortcuts act only while the table has the
// keyboard focus, so that Ctrl+C in a field still copies the field's text.

#include <QKeySequence>
#include <QPoint>

#include <functional>

class QAbstractItemView;
class QAction;
class QKeyEvent;
class QMenu;

class CTableMenu
{
public:
    // The menu of `table`; the table owns it (it goes when the table goes).
    explicit CTableMenu(QAbstractItemView* table);

    // Appends an entry: its object name, its German text with the accelerator
    // marked by "&" ("&Kopieren"), its shortcut (empty: none) and what it runs.
    QAction* AddEntry(const char* name, const QString& text, const QKeySequence& shortcut, std::function<void()> run);
    void AddSeparator();

    // Opens the menu at `globalPos` (screen pixels), where the mouse was.
    void OpenAt(const QPoint& globalPos);
    // Opens the menu at the table's current row, or at the top left of its
    // rows when that row is out of sight.
    void OpenAtCurrentRow();

    // True for the keys that open a context menu from the keyboard: the menu
    // key and Shift+F10.
    static bool OpensMenu(const QKeyEvent& event);


private:
    QAbstractItemView* m_table;
    QMenu* m_menu;
};
