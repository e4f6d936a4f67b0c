#pragma once
// A dialog template as data: one row per control with its kind, text,
// rectangle in dialog units and the name assistive technology reads for it.
// One loop turns the rows into widgets, in row order, which is also the order
// of the tab chain.

#include "app/DialogUnits.h"

#include <QString>
#include <QWidget>

#include <span>
#include <type_traits>

enum class ControlKind
{
    DropDownList,  // the rectangle's height includes the opened list
    Edit,
    CheckBox,
    RadioButton,
    PushButton,    // never pressed by Enter
    ListView,      // a report view
    GroupBox,      // a frame whose inside the dialog paints
    StaticText,    // left and top aligned
};

// One control of the template of the dialog class `Dialog`.
template <class Dialog>
struct TemplateControl
{
    ControlKind kind;
    const char* name;            // object name, by which tests and tools find the control
    const char* text;            // UTF-8; "" for lists, fields and the table
    dlu::DialogRect rect;        // dialog units
    const char* accessibleName;  // nullptr: the control's own text names it
    const char* labelFor;        // a static text: object name of the input it names; else nullptr
    void (*bind)(Dialog&, QWidget*);  // stores the control in its member; nullptr: no member
};

namespace detail {
template <class Pointer>
struct MemberOwner;
template <class Owner, class Member>
struct MemberOwner<Member Owner::*>
{
    using Type = Owner;
};
} // namespace detail

// Stores `control` in the member `Member` of the dialog, as the member's type.
template <auto Member>
void BindControl(typename detail::MemberOwner<decltype(Member)>::Type& dialog, QWidget* control)
{
    auto& member = dialog.*Member;
    member = static_cast<std::remove_reference_t<decltype(member)>>(control);
}

// Creates one control of the kind in `parent` at its template rectangle. Check
// boxes, radio buttons and static texts widen where their text needs more
// room than the template gives; no control is narrower than its rectangle.
QWidget* CreateTemplateControl(QWidget* parent, ControlKind kind, const char* name, const QString& text,
                               const dlu::DialogRect& rect);

// Makes the static text named `labelName` the label of the input named `inputName`.
void LabelInput(QWidget* dialog, const char* labelName, const char* inputName);

// Creates every control of `controls` in `dialog`, in order, stores each in its
// member, names it for assistive technology and joins the static texts to the
// inputs they name.
template <class Dialog>
void CreateTemplateControls(Dialog& dialog, std::span<const TemplateControl<Dialog>> controls)
{
    for (const TemplateControl<Dialog>& row : controls) {
        QWidget* control = CreateTemplateControl(&dialog, row.kind, row.name, QString::fromUtf8(row.text), row.rect);
        if (row.accessibleName) {
            control->setAccessibleName(QString::fromUtf8(row.accessibleName));
            // Screen readers on Linux take a list's name from its current
            // entry; what the list is for reaches them as its description.
            if (row.kind == ControlKind::DropDownList)
                control->setAccessibleDescription(QString::fromUtf8(row.accessibleName));
        }
        if (row.bind)
            row.bind(dialog, control);
    }
    for (const TemplateControl<Dialog>& row : controls) {
        if (row.labelFor)
            LabelInput(&dialog, row.name, row.labelFor);
    }
}
