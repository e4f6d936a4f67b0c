#pragma once
// Small widgets of the main dialog that behave like their Windows
// counterparts: the chart's frame, the table's centred cells and its headings
// that end in "..." where they do not fit.

#include <QGroupBox>
#include <QProxyStyle>
#include <QStyledItemDelegate>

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
