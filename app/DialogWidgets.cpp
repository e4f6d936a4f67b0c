/*
 * Implements the main dialog's small Qt widgets. Each class overrides one or two virtual hooks of
 * its Qt base and otherwise keeps the base's behaviour. The check boxes and radio buttons widen
 * their hit test to the whole rectangle, and the radio buttons stay out of the tab chain. An
 * invisible button stands in for a swatch for assistive technology. A group box draws its frame
 * and title itself, a delegate centres every cell, and a proxy style shortens header labels to
 * their column's width.
 */
#include "app/DialogWidgets.h"

#include "app/DialogUnits.h"

#include <QPainter>
#include <QStyleOption>

bool TemplateCheckBox::hitButton(const QPoint& pos) const
{
    // Qt's default hit test covers only the indicator and the text; testing against the whole
    // widget rectangle makes a click right of the text count as well.
    return rect().contains(pos);
}

TemplateRadioButton::TemplateRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent)
{
    // Click focus only, so Tab passes over the button, while a click still gives it the focus and
    // the arrow keys then move within its group.
    setFocusPolicy(Qt::ClickFocus);
}

bool TemplateRadioButton::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void TemplateRadioButton::focusInEvent(QFocusEvent* event)
{
    // The base class adds the tab stop to whichever button of the group gets
    // the focus; it is taken off again at once.
    QRadioButton::focusInEvent(event);
    setFocusPolicy(Qt::ClickFocus);
}

ColourSwatch::ColourSwatch(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Every mouse press goes through to the dialog beneath, whose own hit test decides whether a
    // swatch was hit.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Draws nothing, so the swatch that the dialog paints beneath the button stays visible.
void ColourSwatch::paintEvent(QPaintEvent*)
{
}

void ChartFrameBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // The frame's top edge runs through the middle of the title's line of text, so the title sits
    // on the line like a group-box caption.
    const int edgeY = metrics.height() / 2;
    const QRect outer = rect().adjusted(0, edgeY, -1, -1);
    painter.setPen(palette().color(QPalette::Mid));
    // Two rectangles offset by one pixel, the Mid one up and left and the Light one down and
    // right, give the etched look.
    painter.drawRect(outer.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(outer.adjusted(1, 1, 0, 0));
    const QString text = title();
    if (text.isEmpty())
        return;
    // The title starts 4 dialog units from the left edge and is 4 pixels wider than its text,
    // which leaves 2 pixels on each side once the text is centred.
    const QRect titleRect(dlu::ToPixelsX(4), 0, metrics.horizontalAdvance(text) + 4, metrics.height());
    // Filling with the window colour erases the frame line behind the title before the text is
    // drawn.
    painter.fillRect(titleRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(titleRect, Qt::AlignCenter, text);
}

void CentredItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Set after the base has filled the option, so it overrides any alignment the model gives for
    // a cell.
    option->displayAlignment = Qt::AlignCenter;
}

void ElidingHeaderStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    if (element == CE_HeaderLabel) {
        if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
            QStyleOptionHeader elided(*header);
            const int margin = pixelMetric(PM_HeaderMargin, option, widget);
            // The header margin is taken off both sides: with a 100 px column and a margin of 4
            // px, the text gets 92 px before it is cut and ended in "...".
            elided.text = header->fontMetrics.elidedText(header->text, Qt::ElideRight,
                                                         header->rect.width() - 2 * margin);
            QProxyStyle::drawControl(element, &elided, painter, widget);
            return;
        }
    }
    // Other elements, and header labels drawn without a header option, go to the base style
    // unchanged.
    QProxyStyle::drawControl(element, option, painter, widget);
}
