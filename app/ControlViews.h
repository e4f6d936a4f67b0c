#pragma once
// The dialog layer's state shown in Qt's widgets: a field's text, a list's
// entries and choice, a check state, the enabled state, the table's rows.
// Setting a widget to what it shows already changes nothing, so a control's
// own editing (the cursor in a field, an open list) is left alone.

#include "dialog/DialogModel.h"

#include <vector>

class QTreeWidget;
class QWidget;

// Shows the state of `id` in `control`, the widget made for it from the template.
void ShowControl(QWidget& control, const DialogModel& model, Control id);

// The table as a report view: several rows selectable, whole rows
// highlighted, every column centred, headings too wide for their column
// ending in "...", the three columns with their widths in pixels.
void SetUpTableWidget(QTreeWidget& table);

// Replaces the table's rows by `rows`.
void ShowRows(QTreeWidget& table, const std::vector<ScheduleRow>& rows);
