#include "app/AboutDlg.h"

#include "app/DialogFont.h"
#include "app/DialogTemplate.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    const DialogTemplate& about = AboutBoxTemplate();
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(about.caption));
    setFont(DialogFont());
    setFixedSize(dlu::ToPixelsX(about.width), dlu::ToPixelsY(about.height));

    CreateTemplateControls(*this, about.controls, [](Control, QWidget*) {});
    m_labelVersion = findChild<QLabel*>(QStringLiteral("m_labelVersion"));
    m_buttonOk = findChild<QPushButton*>(QStringLiteral("m_buttonOk"));
    m_labelPurpose = findChild<QLabel*>(QStringLiteral("m_labelPurpose"));
    m_labelMethod = findChild<QLabel*>(QStringLiteral("m_labelMethod"));

    // Where the font wraps a text into more lines than the template allows,
    // the label grows. The second paragraph starts at least half a line below
    // the end of the first, so that the two stay apart on any font.
    const int paragraphGap = fontMetrics().height() / 2;
    int nextTop = 0;
    for (QLabel* label : {m_labelPurpose, m_labelMethod}) {
        QRect area = label->geometry();
        const int textHeight = label->heightForWidth(area.width());
        if (area.top() < nextTop)
            area.moveTop(nextTop);
        area.setHeight(std::max(area.height(), textHeight));
        label->setGeometry(area);
        nextTop = area.top() + textHeight + paragraphGap;
    }

    connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);
    m_buttonOk->setFocus();
}
