#pragma once
// The widgets of a dialog template (dialog/Templates.h): one loop turns the
// rows into Qt widgets, in row order, which is also the order of the tab chain.

#include "app/DialogUnits.h"
#include "dialog/Templates.h"

#include <QString>
#include <QWidget>

#include <span>

// Creates one control of the kind in `parent` at its template rectangle. Check
// boxes, radio buttons and static texts widen where their text needs more
// room than the template gives; no control is narrower than its rectangle.
QWidget* CreateTemplateControl(QWidget* parent, ControlKind kind, const char* name, const QString& text,
                               const dlu::DialogRect& rect);

// Makes the static text named `labelName` the label of the input named `inputName`.
void LabelInput(QWidget* dialog, const char* labelName, const char* inputName);

// Creates every control of `controls` in `dialog`, in order, names it for
// assistive technology, joins the static texts to the inputs they name, and
// hands each control with an id to `bind`.
template <class Bind>
void CreateTemplateControls(QWidget& dialog, std::span<const TemplateControl> controls, Bind bind)
{
    for (const TemplateControl& row : controls) {
        QWidget* control = CreateTemplateControl(&dialog, row.kind, row.name, QString::fromUtf8(row.text), row.rect);
        if (row.accessibleName) {
            control->setAccessibleName(QString::fromUtf8(row.accessibleName));
            // Screen readers on Linux take a list's name from its current
            // entry; what the list is for reaches them as its description.
            if (row.kind == ControlKind::DropDownList)
                control->setAccessibleDescription(QString::fromUtf8(row.accessibleName));
        }
        if (row.id != Control::Static)
            bind(row.id, control);
    }
    for (const TemplateControl& row : controls) {
        if (row.labelFor)
            LabelInput(&dialog, row.name, row.labelFor);
    }
}
