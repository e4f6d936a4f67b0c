#pragma once
// Small widgets of the main dialog that behave like their Windows
// counterparts: check boxes and radio buttons that answer a click anywhere in
// their rectangle, radio buttons that stay out of the tab chain, the colour
// swatches' face for assistive technology, the chart's frame, the table's
// centred cells and its headings that end in "..." where they do not fit.

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyledItemDelegate>

// A check box of the dialog: a click anywhere in its rectangle, also right of
// its text, changes it.
class TemplateCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override;
};

// A radio button of the dialog: never a tab stop. A click gives it the focus
// and the arrow keys then move among its group; Tab leaves the group. (Qt
// would make the focused button of an exclusive group a tab stop.) A click
// anywhere in its rectangle chooses it.
class TemplateRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit TemplateRadioButton(const QString& text, QWidget* parent = nullptr);

protected:
    bool hitButton(const QPoint& pos) const override;
    void focusInEvent(QFocusEvent* event) override;
};

// What assistive technology finds at a colour swatch, which the dialog itself
// paints: a button with the swatch's name whose press action opens the colour
// picker. It paints nothing, takes no focus and lets the mouse through to the
// dialog beneath, so the window looks and reacts to the mouse as without it.
class ColourSwatch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The chart area's frame: an etched rectangle with its title on the top edge,
// like a Windows group box. The inside is left unpainted, so the chart that the
// dialog paints beneath it shows through.
class ChartFrameBox : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Centres the text of every column, as the table's columns are declared.
class CentredItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Ends a heading that is wider than its column in "...", as a Windows list
// view does. (Fusion's header drops the header's own elide mode.)
class ElidingHeaderStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
