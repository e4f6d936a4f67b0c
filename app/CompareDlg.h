#pragma once
// The window "Vergleich mit der wahren Dämmerung": the table's times beside
// the true civil twilight at the typed place, day by day, with the differences
// and their summary. A window of its own beside the main dialog and not modal,
// so both can be read side by side; the main dialog keeps it up to date with
// its table while it is open.

#include "sky/Comparison.h"

#include <QDialog>
#include <QString>

class QHideEvent;
class QLabel;
class QPushButton;
class QTreeWidget;

class CCompareDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CCompareDlg(QWidget* parent = nullptr);

    // Shows `comparison`. `placeName` names a place chosen from the list
    // ("Deutschland, PLZ=46"); empty for a typed position.
    void SetComparison(const Comparison& comparison, const QString& placeName);

protected:
    // The main window is the active window again once this one has closed.
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* m_labelPlace = nullptr;
    QTreeWidget* m_listCompare = nullptr;
    QLabel* m_labelSummary = nullptr;
    QPushButton* m_buttonClose = nullptr;
};
