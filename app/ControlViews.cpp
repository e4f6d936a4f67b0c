/*
 * Copies the dialog model's state into the Qt widgets made from the template, and sets up and
 * fills the schedule table. ShowControl asks the model in turn whether the id is a field, a list
 * or a button, and casts the widget to match. Each id must therefore have been created as the
 * widget kind its state implies.
 */
#include "app/ControlViews.h"

#include "app/DialogWidgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

void ShowList(QComboBox& combo, const ListState& list)
{
    // The entries are compared one by one as UTF-8, and the list is rebuilt only when the count or
    // any text differs.
    bool same = combo.count() == qsizetype(list.entries.size());
    for (int i = 0; same && i < combo.count(); ++i)
        same = combo.itemText(i).toStdString() == list.entries[std::size_t(i)];
    if (!same) {
        QStringList entries;
        for (const std::string& entry : list.entries)
            entries.append(Text(entry));
        // clear() also resets the current index, which the check below then sets again.
        combo.clear();
        combo.addItems(entries);
    }
    // list.selected is applied as given; with -1 the combo shows no entry.
    if (combo.currentIndex() != list.selected)
        combo.setCurrentIndex(list.selected);
}

} // namespace

void ShowControl(QWidget& control, const DialogModel& model, Control id)
{
    control.setEnabled(model.Enabled(id));
    if (const FieldState* field = model.Field(id)) {
        // The cast relies on the template having made a QLineEdit for every id the model treats as
        // a field.
        auto& edit = static_cast<QLineEdit&>(control);
        if (edit.text().toStdString() != field->text)
            edit.setText(Text(field->text));
    } else if (const ListState* list = model.List(id)) {
        ShowList(static_cast<QComboBox&>(control), *list);
    } else if (DialogModel::IsButton(id)) {
        // A radio button is unchecked by checking another of its group.
        auto& button = static_cast<QAbstractButton&>(control);
        // Example: the model says unchecked while a radio is checked. Nothing is set here, and the
        // radio clears when its group's newly checked button is set.
        if (model.Checked(id) != button.isChecked() && (model.Checked(id) || !qobject_cast<QRadioButton*>(&button)))
            button.setChecked(model.Checked(id));
    }
}

void SetUpTableWidget(QTreeWidget& table)
{
    // A report view: several rows selectable, whole rows highlighted, every
    // column centred, headings too wide for their column ending in "...".
    table.setRootIsDecorated(false);
    table.setItemsExpandable(false);
    table.setIndentation(0);
    table.setUniformRowHeights(true);
    table.setSelectionMode(QAbstractItemView::ExtendedSelection);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSortingEnabled(false);
    table.setAllColumnsShowFocus(true);
    // The delegate is parented to the table and is deleted with it.
    table.setItemDelegate(new CentredItemDelegate(&table));
    QHeaderView* header = table.header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    auto* headerStyle = new ElidingHeaderStyle;
    // Parented to the header so it is deleted with it; QWidget::setStyle does not take ownership.
    headerStyle->setParent(header);
    header->setStyle(headerStyle);
    // The table's columns; a screen reader reads the short headings in full.
    const std::span<const TableColumn> columns = TableColumns();
    QStringList headings;
    for (const TableColumn& column : columns)
        headings.append(QString::fromUtf8(column.heading));
    table.setColumnCount(int(columns.size()));
    table.setHeaderLabels(headings);
    for (int i = 0; i < int(columns.size()); ++i) {
        table.setColumnWidth(i, columns[std::size_t(i)].width);
        // Only headings that differ from their spoken form get an accessible text; the rest are
        // read as shown.
        if (std::string_view(columns[std::size_t(i)].heading) != columns[std::size_t(i)].spokenHeading)
            table.headerItem()->setData(i, Qt::AccessibleTextRole, QString::fromUtf8(columns[std::size_t(i)].spokenHeading));
    }
}

void ShowRows(QTreeWidget& table, const std::vector<ScheduleRow>& rows)
{
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    for (const ScheduleRow& row : rows) {
        // Each row shows three cells, date, morning and evening, as TextsOf formats them.
        const RowTexts texts = TextsOf(row);
        items.append(new QTreeWidgetItem(QStringList{Text(texts.date), Text(texts.morning), Text(texts.evening)}));
    }
    // The items are made first and added in one call after clear().
    table.clear();
    table.addTopLevelItems(items);
}
