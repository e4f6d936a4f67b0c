// The resource script of crepulo.exe held against the Linux dialog's template:
// the same controls in the same order, at the same places, with the same texts
// and of the same kinds, so that both programs lay the dialogs out alike.

#include "AppTestSupport.h"
#include "ResourceScript.h"

#include "app/AboutDlg.h"
#include "app/DialogUnits.h"

#include <QGroupBox>
#include <QLabel>

#include <fstream>
#include <sstream>

namespace {

std::string ReadScript()
{
    std::ifstream in(CREPULO_RESOURCE_SCRIPT, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The window class a control of the given kind has on Windows.
const char* WindowClassOf(const QWidget* widget)
{
    if (qobject_cast<const QComboBox*>(widget))
        return "ComboBox";
    if (qobject_cast<const QLineEdit*>(widget))
        return "Edit";
    if (qobject_cast<const QTreeWidget*>(widget))
        return "SysListView32";
    if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QGroupBox*>(widget))
        return "Button";
    if (qobject_cast<const QLabel*>(widget))
        return "Static";
    return "?";
}

QString TextOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    return {};
}

bool HasStyle(const ScriptControl& control, const std::string& style)
{
    return std::find(control.styles.begin(), control.styles.end(), style) != control.styles.end();
}

// Each scripted control against the widget at the same place in the Qt
// dialog's child order (which is its template order). With `wrapsGrow`,
// texts of more than one line may grow and move down where the font wraps
// them into more lines (the about box).
void ExpectScriptMatches(const QWidget& dialog, const ScriptDialog& scripted, bool wrapsGrow)
{
    std::vector<const QWidget*> widgets;
    for (const QObject* child : dialog.children()) {
        if (child->isWidgetType())
            widgets.push_back(static_cast<const QWidget*>(child));
    }
    ASSERT_GE(widgets.size(), scripted.controls.size());
    EXPECT_EQ(dialog.size(), QSize(dlu::ToPixelsX(scripted.width), dlu::ToPixelsY(scripted.height)));

    for (std::size_t i = 0; i < scripted.controls.size(); ++i) {
        const ScriptControl& control = scripted.controls[i];
        const QWidget* widget = widgets[i];
        SCOPED_TRACE("control " + std::to_string(i + 1) + " " + widget->objectName().toStdString());
        EXPECT_EQ(control.windowClass, WindowClassOf(widget));
        EXPECT_EQ(QString::fromStdString(control.text), TextOf(widget));
        const QRect placed = widget->geometry();
        EXPECT_EQ(placed.x(), dlu::ToPixelsX(control.x));
        if (wrapsGrow && control.windowClass == "Static" && control.height > 8) {
            EXPECT_GE(placed.y(), dlu::ToPixelsY(control.y));
            EXPECT_GE(placed.height(), dlu::ToPixelsY(control.height));
            EXPECT_EQ(placed.width(), dlu::ToPixelsX(control.width));
            continue;
        }
        EXPECT_EQ(placed.y(), dlu::ToPixelsY(control.y));
        // Texts may widen on Linux where a font needs more room; lists keep
        // the width and take the closed height of the fields.
        if (control.windowClass == "Static" || HasStyle(control, "BS_AUTOCHECKBOX") ||
            HasStyle(control, "BS_AUTORADIOBUTTON")) {
            EXPECT_GE(placed.width(), dlu::ToPixelsX(control.width));
            EXPECT_EQ(placed.height(), dlu::ToPixelsY(control.height));
        } else if (control.windowClass == "ComboBox") {
            EXPECT_EQ(placed.width(), dlu::ToPixelsX(control.width));
        } else {
            EXPECT_EQ(placed.size(), QSize(dlu::ToPixelsX(control.width), dlu::ToPixelsY(control.height)));
        }
    }
}

} // namespace

using ResourceScript = DialogFixture;

TEST_F(ResourceScript, Dialog102IsTheLinuxDialogsTemplate)
{
    const std::optional<ScriptDialog> scripted = ReadScriptDialog(ReadScript(), 102);
    ASSERT_TRUE(scripted);
    EXPECT_EQ(scripted->controls.size(), 44u);
    EXPECT_EQ(QString::fromStdString(scripted->caption), dlg->windowTitle());
    ExpectScriptMatches(*dlg, *scripted, false);
}

TEST(ResourceScriptAbout, Dialog100IsTheLinuxAboutBox)
{
    const std::optional<ScriptDialog> scripted = ReadScriptDialog(ReadScript(), 100);
    ASSERT_TRUE(scripted);
    EXPECT_EQ(scripted->controls.size(), 4u);
    CAboutDlg about;
    EXPECT_EQ(QString::fromStdString(scripted->caption), about.windowTitle());
    ExpectScriptMatches(about, *scripted, true);
}
