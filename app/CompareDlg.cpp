/*
 * Builds the comparison window: a wrapped place label, a seven-column tree used as a flat table, a
 * selectable summary label and a close button stacked in one vertical layout. SetComparison
 * refills all three from a Comparison on each call. It rebuilds every row, keeps the keyboard on
 * its former row, and widens the window to its columns while the window is not visible. Headings,
 * spoken headings and the column count all come from one table, so the header and each row's cells
 * stay in step. When the window hides, activation goes back to its visible parent.
 */
#include "app/CompareDlg.h"

#include "sky/TextFormat.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// A column: its heading and the name a screen reader reads for it.
struct Column
{
    const char* heading;
    // Set as the header item's AccessibleTextRole, so a screen reader reads this instead of the
    // short visible heading.
    const char* spokenHeading;
};

// The order here is the order of the seven cells each row builds in SetComparison; its size sets
// the column count throughout this file.
const Column kColumns[] = {
    {"Datum", "Datum (Jahr-Monat-Tag)"},
    {"Morgen (Tabelle)", "Morgendämmerung der Tabelle"},
    {"Morgen (wahr)", "Wahre Morgendämmerung"},
    {"Differenz", "Differenz am Morgen in Minuten"},
    {"Abend (Tabelle)", "Abenddämmerung der Tabelle"},
    {"Abend (wahr)", "Wahre Abenddämmerung"},
    {"Differenz", "Differenz am Abend in Minuten"},
};

// Each cell's text is compared with this en dash to give it the spoken text "keine"; only a cell
// holding exactly this string gets it.
const QString kNone = QStringLiteral("–");

QString TrueTimeCell(std::optional<int> seconds)
{
    return QString::fromStdString(::TrueTimeText(seconds));
}

QString DifferenceCell(std::optional<int> tenths)
{
    return QString::fromStdString(::DifferenceText(tenths));
}

QString SummaryLine(const QString& name, const DifferenceSummary& s)
{
    return name + QStringLiteral(": ") + QString::fromStdString(SummaryText(s));
}

QString PlaceText(const SkyInput& in, const QString& placeName)
{
    // An empty name adds no prefix, so a typed position starts straight with the place text and no
    // leading ": ".
    const QString name = placeName.isEmpty() ? QString() : placeName + QStringLiteral(": ");
    return name + QString::fromStdString(ComparisonPlaceText(in))
           + QStringLiteral("\nWahre Dämmerung: Sonnenmitte 6° unter dem Horizont des eingegebenen Ortes, ohne "
                            "Lichtbrechung. ")
           + QString::fromUtf8(kDifferenceSentence);
}

} // namespace

CCompareDlg::CCompareDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("m_dialogCompare"));
    setWindowTitle(QStringLiteral("Vergleich mit der wahren Dämmerung"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setModal(false);

    m_labelPlace = new QLabel(this);
    m_labelPlace->setObjectName(QStringLiteral("m_labelPlace"));
    m_labelPlace->setWordWrap(true);
    m_labelPlace->setTextFormat(Qt::PlainText);

    m_listCompare = new QTreeWidget(this);
    m_listCompare->setObjectName(QStringLiteral("m_listCompare"));
    m_listCompare->setAccessibleName(QStringLiteral("Vergleich der Tabelle mit der wahren Dämmerung"));
    m_listCompare->setAccessibleDescription(
        QStringLiteral("Je Tag die Zeiten der Tabelle, die wahren Zeiten und die Differenz in Minuten."));
    // Flat rows with no tree decoration or indentation, since every item is top level.
    m_listCompare->setRootIsDecorated(false);
    m_listCompare->setItemsExpandable(false);
    m_listCompare->setIndentation(0);
    m_listCompare->setUniformRowHeights(true);
    m_listCompare->setAllColumnsShowFocus(true);
    m_listCompare->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listCompare->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listCompare->setColumnCount(int(std::size(kColumns)));
    QStringList headings;
    for (const Column& column : kColumns)
        headings.append(QString::fromUtf8(column.heading));
    m_listCompare->setHeaderLabels(headings);
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        // The spoken heading goes on the header item per column, while the visible heading stays
        // short.
        m_listCompare->headerItem()->setData(c, Qt::AccessibleTextRole, QString::fromUtf8(kColumns[c].spokenHeading));
        m_listCompare->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    }
    m_listCompare->header()->setSectionsMovable(false);
    // The last column is not stretched, so the widths come only from resizeColumnToContents in
    // SetComparison.
    m_listCompare->header()->setStretchLastSection(false);

    m_labelSummary = new QLabel(this);
    m_labelSummary->setObjectName(QStringLiteral("m_labelSummary"));
    m_labelSummary->setAccessibleName(QStringLiteral("Zusammenfassung"));
    m_labelSummary->setTextFormat(Qt::PlainText);
    // Reachable with Tab, so that the keyboard and a screen reader get to it.
    m_labelSummary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_labelSummary->setFocusPolicy(Qt::StrongFocus);

    auto* buttons = new QDialogButtonBox(this);
    m_buttonClose = buttons->addButton(QStringLiteral("&Schließen"), QDialogButtonBox::RejectRole);
    m_buttonClose->setObjectName(QStringLiteral("m_buttonClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_labelPlace);
    // Stretch factor 1: the table takes all the height the labels and buttons leave.
    layout->addWidget(m_listCompare, 1);
    layout->addWidget(m_labelSummary);
    layout->addWidget(buttons);

    // Tab runs from the table to the summary and then to the close button.
    setTabOrder(m_listCompare, m_labelSummary);
    setTabOrder(m_labelSummary, m_buttonClose);
    m_listCompare->setFocus();
    resize(600, 560);
}

void CCompareDlg::SetComparison(const Comparison& comparison, const QString& placeName)
{
    m_labelPlace->setText(PlaceText(comparison.input, placeName));

    // Read before clear(), which drops the current index; -1 when there was none, which the clamp
    // below turns into row 0.
    const int current = m_listCompare->currentIndex().row();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(comparison.rows.size()));
    for (const ComparisonRow& r : comparison.rows) {
        // Cells in column order: date, morning table time, true time and difference, then the same
        // three for the evening.
        auto* item = new QTreeWidgetItem(QStringList{
            QString::fromStdString(FormatDate(r.date)), QString::fromStdString(FormatTime(r.morning)),
            TrueTimeCell(r.trueMorningSeconds), DifferenceCell(r.morningDifferenceTenths),
            QString::fromStdString(FormatTime(r.evening)), TrueTimeCell(r.trueEveningSeconds),
            DifferenceCell(r.eveningDifferenceTenths)});
        for (int c = 0; c < int(std::size(kColumns)); ++c) {
            item->setTextAlignment(c, Qt::AlignCenter);
            // A dash reads as nothing; say what it means.
            if (item->text(c) == kNone)
                item->setData(c, Qt::AccessibleTextRole, QStringLiteral("keine"));
        }
        items.append(item);
    }
    // The old rows are cleared only once all new items exist, and the new ones are added in one
    // call.
    m_listCompare->clear();
    m_listCompare->addTopLevelItems(items);
    int columnsWidth = 0;
    for (int c = 0; c < int(std::size(kColumns)); ++c) {
        // Each column is sized to its widest cell or heading, and the widths are summed for the
        // window width below.
        m_listCompare->resizeColumnToContents(c);
        columnsWidth += m_listCompare->columnWidth(c);
    }
    // Opened first: as wide as the columns need, so that none is cut.
    if (!isVisible()) {
        // The extra width is both side margins, the tree's frame on both sides and a vertical
        // scroll bar, so the columns still fit when a scroll bar shows. Example: columns 520,
        // margins 9 and 9, frame 1, bar 17 gives 520 + 9 + 9 + 2 + 17 = 557.
        const QMargins margins = layout()->contentsMargins();
        const int chrome = margins.left() + margins.right() + 2 * m_listCompare->frameWidth()
                           + m_listCompare->verticalScrollBar()->sizeHint().width();
        // Only grows: a window already wider keeps its width, and the height is left alone.
        resize(std::max(width(), columnsWidth + chrome), height());
    }
    // The keyboard stays on the row it was on, without selecting it.
    if (!items.isEmpty()) {
        // Clamped into the new row range: with 10 new rows a former row 14 becomes 9, and -1
        // becomes 0.
        const QModelIndex row = m_listCompare->model()->index(std::clamp(current, 0, int(items.size()) - 1), 0);
        // NoUpdate moves the current index without touching the selection.
        m_listCompare->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    }

    // The summary's heading line is followed by one line for the morning and one for the evening.
    m_labelSummary->setText(QString::fromUtf8(kSummaryHeading) + '\n'
                            + SummaryLine(QStringLiteral("Morgen"), comparison.morning) + '\n'
                            + SummaryLine(QStringLiteral("Abend"), comparison.evening));
}

void CCompareDlg::hideEvent(QHideEvent* event)
{
    // The base handler runs first, so the hide is complete before the owner is activated.
    QDialog::hideEvent(event);
    // Only a visible owner is activated, so a hidden or absent parent is not brought forward.
    if (QWidget* owner = parentWidget(); owner && owner->isVisible())
        owner->activateWindow();
}
