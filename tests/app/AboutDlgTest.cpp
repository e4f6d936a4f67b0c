// The about box: its texts, and Enter and Escape closing it although the main
// dialog ignores both keys.

#include "AppTestSupport.h"

#include "app/AboutDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

// The box is checked without being shown: its texts, its fixed size, and the OK button's fixed
// place as the default button. The wrapped labels must also fit the heights they were given.
TEST(AboutBox, ShowsTheTemplateTexts)
{
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), "Info über Crepulo");
    EXPECT_EQ(about.size(), QSize(375, 216));
    EXPECT_EQ(about.m_labelVersion->text(), "Crepulo Version 1.0");
    EXPECT_EQ(about.m_labelPurpose->text(),
              "Dieses Programm dient dazu, die standortabhängigen Dämmerungszeiten der Produktfamilie \"Zendral\" "
              "zu berechnen und anzuzeigen.");
    EXPECT_EQ(about.m_labelMethod->text(),
              "Die Berechnung basiert auf der \"Bürgerlichen Dämmerung\". Diese entspricht der Zeit, wenn sich der "
              "Sonnenmittelpunkt 6° unter dem wahren Horizont befindet.");
    EXPECT_TRUE(about.m_labelPurpose->wordWrap());
    EXPECT_TRUE(about.m_labelMethod->wordWrap());
    EXPECT_EQ(about.m_buttonOk->text(), "OK");
    EXPECT_TRUE(about.m_buttonOk->isDefault());
    EXPECT_EQ(about.m_buttonOk->geometry(), QRect(150, 177, 75, 26));
    // The wrapped texts fit their rectangles, one below the other, above "OK".
    for (const QLabel* label : {about.m_labelPurpose, about.m_labelMethod})
        EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
    // The strict comparisons keep the labels from overlapping. QRect::bottom() is the last row
    // inside a rectangle, so a label may touch the next one but never reach into it.
    EXPECT_LT(about.m_labelVersion->geometry().bottom(), about.m_labelPurpose->y());
    EXPECT_LT(about.m_labelPurpose->geometry().bottom(), about.m_labelMethod->y());
    EXPECT_LT(about.m_labelMethod->geometry().bottom(), about.m_buttonOk->y());
}

// The same close test runs once for each key listed in the instantiation below.
class AboutKeys : public ::testing::TestWithParam<Qt::Key>
{
};

TEST_P(AboutKeys, CloseTheBox)
{
    CAboutDlg about;
    bool pressed = false;
    // The key press is queued with a zero timer so that it runs inside exec()'s event loop after
    // the box is up. `pressed` records that the box became active and the key was really sent.
    QTimer::singleShot(0, &about, [&] {
        if (!QTest::qWaitForWindowActive(&about))
            return;
        pressed = true;
        QTest::keyClick(QApplication::focusWidget(), GetParam());
    });
    // Closes the box should the key not do it, so that the test cannot hang.
    QTimer::singleShot(5000, &about, [&] { about.done(-1); });
    // exec() returns the code given to done(). Only the watchdog above passes -1, so any other
    // result means the key closed the box.
    const int result = about.exec();
    EXPECT_TRUE(pressed);
    EXPECT_NE(result, -1);
    EXPECT_FALSE(about.isVisible());
}

// Return and the keypad's Enter both have to close the box, as does Escape.
INSTANTIATE_TEST_SUITE_P(App, AboutKeys, ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape));

using InfoButton = DialogFixture;

// The main dialog must be shown and active so that the click reaches the Info button. The box
// opens inside that click, which is why ModalAnswer polls for it from the event loop.
TEST_F(InfoButton, OpensTheAboutBoxModally)
{
    ShowActive();
    QString title;
    bool keyPressed = false;
    ModalAnswer answer([&](QWidget* box) {
        title = box->windowTitle();
        if (QTest::qWaitForWindowActive(box)) {
            keyPressed = true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // If Return left the box open, it is closed here so that the click can return.
        if (box->isVisible())
            box->close();
    });
    QTest::mouseClick(Button(*dlg, "m_buttonInfo"), Qt::LeftButton);
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(title, "Info über Crepulo");
    EXPECT_TRUE(keyPressed);
    // No modal box remains, and closing the box did not also close the main dialog.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(dlg->isVisible());
}

// After Escape closes the box, the main dialog must become active again within a second. The focus
// must return to the Info button that opened it.
TEST_F(InfoButton, MainWindowIsActiveAgainAfterTheAboutBox)
{
    ShowActive();
    QPushButton* info = Button(*dlg, "m_buttonInfo");
    ModalAnswer answer([](QWidget* box) {
        if (QTest::qWaitForWindowActive(box))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QTest::mouseClick(info, Qt::LeftButton);
    ASSERT_TRUE(answer.answered);
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get(), 1000));
    EXPECT_EQ(QApplication::focusWidget(), info);
}
