// The resource script of crepulo.exe held against the dialog templates of the
// dialog layer, control by control: the same controls in the same order, with
// the same ids, kinds, texts and rectangles in dialog units. The script is the
// Windows form of the templates; this test keeps the two one.

#include "ResourceScript.h"

#include "dialog/Templates.h"

#include <gtest/gtest.h>

#include <algorithm>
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

bool HasStyle(const ScriptControl& control, const char* style)
{
    return std::find(control.styles.begin(), control.styles.end(), style) != control.styles.end();
}

// The kind of control a script statement makes.
ControlKind KindOf(const ScriptControl& control)
{
    if (control.windowClass == "ComboBox")
        return ControlKind::DropDownList;
    if (control.windowClass == "Edit")
        return ControlKind::Edit;
    if (control.windowClass == "SysListView32")
        return ControlKind::ListView;
    if (control.windowClass == "Static")
        return control.height > 8 ? ControlKind::WrappedText : ControlKind::StaticText;
    if (HasStyle(control, "BS_AUTOCHECKBOX"))
        return ControlKind::CheckBox;
    if (HasStyle(control, "BS_AUTORADIOBUTTON"))
        return ControlKind::RadioButton;
    if (HasStyle(control, "BS_GROUPBOX"))
        return ControlKind::GroupBox;
    return HasStyle(control, "BS_DEFPUSHBUTTON") ? ControlKind::DefaultButton : ControlKind::PushButton;
}

void ExpectScriptIsTemplate(const ScriptDialog& scripted, const DialogTemplate& dialog)
{
    EXPECT_EQ(scripted.caption, dialog.caption);
    EXPECT_EQ(scripted.width, dialog.width);
    EXPECT_EQ(scripted.height, dialog.height);
    ASSERT_EQ(scripted.controls.size(), dialog.controls.size());
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ScriptControl& control = scripted.controls[i];
        const TemplateControl& row = dialog.controls[i];
        SCOPED_TRACE(std::string("control ") + std::to_string(i + 1) + " " + row.name);
        EXPECT_EQ(control.id, int(row.id));
        EXPECT_EQ(control.text, row.text);
        EXPECT_EQ(control.x, row.rect.x);
        EXPECT_EQ(control.y, row.rect.y);
        EXPECT_EQ(control.width, row.rect.width);
        EXPECT_EQ(control.height, row.rect.height);
        // The main dialog's three default buttons are pushed by no Enter:
        // push buttons of the template either way.
        const ControlKind kind = KindOf(control);
        if (row.kind == ControlKind::PushButton)
            EXPECT_TRUE(kind == ControlKind::PushButton || kind == ControlKind::DefaultButton);
        else
            EXPECT_EQ(int(kind), int(row.kind));
    }
}

} // namespace

TEST(ResourceScript, Dialog102IsTheMainTemplate)
{
    const std::optional<ScriptDialog> scripted = ReadScriptDialog(ReadScript(), 102);
    ASSERT_TRUE(scripted);
    ExpectScriptIsTemplate(*scripted, MainDialogTemplate());
}

TEST(ResourceScript, Dialog100IsTheAboutTemplate)
{
    const std::optional<ScriptDialog> scripted = ReadScriptDialog(ReadScript(), 100);
    ASSERT_TRUE(scripted);
    ExpectScriptIsTemplate(*scripted, AboutBoxTemplate());
}
