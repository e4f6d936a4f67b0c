/*
 * Turns template rows into Qt widgets. NewControl picks the widget class for each kind.
 * CreateTemplateControl names the widget and sets its pixel geometry from dialog units. LabelInput
 * joins a static text to its input as buddy. Drop-down lists take their closed height from the
 * edit fields and spend the rest of their template height on visible entries.
 */
#include "app/DialogTemplate.h"

#include "app/DialogWidgets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Closed height of the drop-down lists: that of the edit fields beside them.
constexpr int kComboHeightUnits = 14;

QWidget* NewControl(QWidget* parent, ControlKind kind, const QString& text)
{
    switch (kind) {
    case ControlKind::DropDownList:
        return new QComboBox(parent);
    case ControlKind::Edit:
        return new QLineEdit(parent);
    case ControlKind::CheckBox:
        return new TemplateCheckBox(text, parent);
    case ControlKind::RadioButton:
        return new TemplateRadioButton(text, parent);
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, parent);
        // Enter presses no button of this dialog.
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    case ControlKind::ListView:
        return new QTreeWidget(parent);
    case ControlKind::GroupBox:
        return new ChartFrameBox(text, parent);
    case ControlKind::DefaultButton: {
        auto* button = new QPushButton(text, parent);
        button->setDefault(true);
        return button;
    }
    case ControlKind::StaticText:
    case ControlKind::WrappedText:
        break;
    }
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Only WrappedText wraps; a plain static text stays on one line and is widened in
    // CreateTemplateControl instead.
    label->setWordWrap(kind == ControlKind::WrappedText);
    return label;
}

} // namespace

QWidget* CreateTemplateControl(QWidget* parent, ControlKind kind, const char* name, const QString& text,
                               const dlu::DialogRect& rect)
{
    QWidget* control = NewControl(parent, kind, text);
    control->setObjectName(QLatin1String(name));
    switch (kind) {
    case ControlKind::DropDownList: {
        // The template height includes the opened list: the closed box gets
        // the edit height and the list shows as many entries as fit.
        auto* combo = static_cast<QComboBox*>(control);
        combo->setGeometry(dlu::ToPixels(rect.x, rect.y, rect.width, kComboHeightUnits));
        // Example: a 150 px template height minus a 24 px closed box leaves 126 px; with 15 px
        // entries that shows 8, and never fewer than 5.
        const int listPixels = dlu::ToPixelsY(rect.height) - combo->height();
        // Font height plus 2 px approximates one entry; the floor of 1 keeps the division below
        // from dividing by zero.
        const int entryPixels = std::max(1, combo->fontMetrics().height() + 2);
        combo->setMaxVisibleItems(std::max(5, listPixels / entryPixels));
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::StaticText:
        control->setGeometry(dlu::ToPixels(rect));
        // Widened to the size hint but never narrowed; the height stays the template's.
        control->resize(std::max(control->width(), control->sizeHint().width()), control->height());
        break;
    default:
        control->setGeometry(dlu::ToPixels(rect));
        break;
    }
    return control;
}

void LabelInput(QWidget* dialog, const char* labelName, const char* inputName)
{
    auto* label = dialog->findChild<QLabel*>(QLatin1String(labelName), Qt::FindDirectChildrenOnly);
    QWidget* input = dialog->findChild<QWidget*>(QLatin1String(inputName), Qt::FindDirectChildrenOnly);
    // Both names must exist as direct children; without assertions a missing one just leaves the
    // label with no buddy.
    Q_ASSERT(label && input);
    // With a buddy, the label's mnemonic moves the focus to the input.
    if (label && input)
        label->setBuddy(input);
}
