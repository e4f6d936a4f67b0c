// The dialog layer on its own, with no toolkit and no display: the scenario
// table run against it, and the pieces a binding takes from it.

#include "Scenarios.h"

#include "tests/TestFiles.h"

#include "dialog/DialogChart.h"

#if CREPULO_HAVE_SKY
#include "dialog/TableChecks.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Carries out the layer's effects as a toolkit would, answering its
// questions as the step says.
class LayerDriver : public DialogDriver
{
public:
    // The step and folder are stored before dispatch because effects carried out later read them
    // to answer file-name, colour and about-box questions.
    void Carry(const UserStep& step, const std::string& folder) override
    {
        m_step = step;
        m_folder = folder;
        switch (step.what) {
        case Do::Start:
            CarryOut(m_model.Start(step.date));
            break;
        case Do::Click:
            CarryOut(m_model.Click(step.control));
            break;
        case Do::Choose:
            CarryOut(m_model.Choose(step.control, step.number));
            break;
        case Do::Type:
            CarryOut(m_model.Type(step.control, step.text));
            break;
        case Do::Focus:
            CarryOut(m_model.Focus(step.control));
            break;
        case Do::ClickAt:
            CarryOut(m_model.ClickAt(step.number, step.y));
            break;
        case Do::PressKey:
            CarryOut(m_model.PressKey(step.key));
            break;
        case Do::SelectRows: {
            // number is the first row; a y of zero or more adds a second row, so a negative y
            // selects one row only.
            std::vector<int> rows{step.number};
            if (step.y >= 0)
                rows.push_back(step.y);
            CarryOut(m_model.SelectRows(rows));
            break;
        }
        case Do::Menu:
            CarryOut(m_model.RunTableCommand(step.command));
            break;
        }
    }

    // field must be a control the model keeps a field for, since the pointer is read without a
    // check.
    std::string Text(Control field) override { return m_model.Field(field)->text; }
    std::string Choice(Control list) override
    {
        const ListState& state = *m_model.List(list);
        // A negative selection reads as an empty string; any other index is read through at(),
        // which throws if it lies past the entries.
        return state.selected < 0 ? std::string() : state.entries.at(std::size_t(state.selected));
    }
    int Count(Control list) override { return int(m_model.List(list)->entries.size()); }
    bool Checked(Control button) override { return m_model.Checked(button); }
    bool Enabled(Control control) override { return m_model.Enabled(control); }
    Control Focus() override { return m_model.State().focus; }
    std::vector<std::string> Rows() override
    {
        std::vector<std::string> rows;
        for (const ScheduleRow& row : m_model.State().rows)
            rows.push_back(RowText(row));
        return rows;
    }
    COLORREF Colour(Control check) override
    {
        return check == Control::CheckMorning ? m_model.State().morningColour : m_model.State().eveningColour;
    }
    bool Closed() override { return m_closed; }
    std::string Clipboard() override { return m_clipboard; }
    // Hands back what happened since the last Take and starts a fresh record, so each scenario
    // line sees only its own effects.
    Happened Take() override { return std::exchange(m_happened, Happened{}); }

    DialogModel& Model() { return m_model; }

private:
    // Carries out effects in order. A question is answered at once and the model's reply is
    // carried out in turn. For example, AskFileName leads to AnswerFileName, whose error box lands
    // in the same record.
    void CarryOut(const Effects& effects)
    {
        for (const Effect& effect : effects) {
            switch (effect.kind) {
            case EffectKind::ShowMessage:
                m_happened.messages.emplace_back(effect.text, effect.caption);
                break;
            case EffectKind::FillTable:
                ++m_happened.refreshes;
                break;
            case EffectKind::RepaintChart:
                m_happened.chartRepainted = true;
                break;
            case EffectKind::AskFileName: {
                m_happened.fileNameQuestions.push_back(effect.text);
                std::optional<std::string> answer;
                // With no fileAnswer in the step, the answer stays empty, which the model is given
                // as a cancelled question.
                if (m_step.fileAnswer)
                    answer = m_folder + "/" + m_step.fileAnswer;
                CarryOut(m_model.AnswerFileName(answer));
                break;
            }
            case EffectKind::AskColour:
                m_happened.colourQuestions.push_back(effect.colour);
                CarryOut(m_model.AnswerColour(m_step.colourAnswer));
                break;
            case EffectKind::OpenAboutBox: {
                m_happened.aboutBoxes.push_back(AboutBoxTemplate().caption);
                // A fresh AboutBoxModel receives the step's key, and the box must close on it with
                // that single effect.
                const Effects closing = AboutBoxModel().PressKey(m_step.aboutKey);
                EXPECT_EQ(closing, Effects{Effect{EffectKind::CloseDialog}});
                break;
            }
            case EffectKind::CloseDialog:
                m_closed = true;
                break;
            case EffectKind::CopyText:
                m_clipboard = effect.text;
                break;
            // Effects this driver has no use for are dropped.
            default:
                break;
            }
        }
    }

    // Each driver owns its model, so scenarios share no state.
    DialogModel m_model;
    UserStep m_step;
    std::string m_folder;
    Happened m_happened;
    // Set by CloseDialog and never cleared, so Closed stays true for the rest of the scenario.
    bool m_closed = false;
    std::string m_clipboard;
};

class Scenarios : public ::testing::TestWithParam<Scenario>
{
};

} // namespace

TEST_P(Scenarios, RunAgainstTheLayer)
{
    // A new driver for every scenario, so one cannot leave the model changed for the next.
    LayerDriver driver;
    RunScenario(GetParam(), driver);
}

INSTANTIATE_TEST_SUITE_P(Dialog, Scenarios, ::testing::ValuesIn(DialogScenarios()),
                         [](const auto& info) { return std::string(info.param.name); });

// Every field, list, button the model counts, or push button in the main template must be the
// control of some step in some scenario. Static rows are exempt.
TEST(DialogScenarios, CoverEveryFieldListRadioAndCheckBox)
{
    std::set<Control> stepped;
    for (const Scenario& scenario : DialogScenarios()) {
        for (const ScenarioLine& line : scenario.lines)
            stepped.insert(line.step.control);
    }
    for (const TemplateControl& row : MainDialogTemplate().controls) {
        if (DialogModel::IsField(row.id) || DialogModel::IsList(row.id) || DialogModel::IsButton(row.id)
            || row.kind == ControlKind::PushButton) {
            EXPECT_TRUE(stepped.count(row.id)) << row.name;
        }
    }
}

// ---------------------------------------------------------------------------
// Templates

TEST(Templates, MainDialogAndAboutBoxAsTheTemplatesGiveThem)
{
    const DialogTemplate& main = MainDialogTemplate();
    EXPECT_STREQ(main.caption, "Crepulo");
    // Sizes are checked after dlu conversion to pixels, so a change to either the template or the
    // conversion shows here.
    EXPECT_EQ(dlu::ToPixelsX(main.width), 1073);
    EXPECT_EQ(dlu::ToPixelsY(main.height), 419);
    ASSERT_EQ(main.controls.size(), 44u);
    EXPECT_STREQ(main.controls.front().name, "m_comboCountry");
    EXPECT_STREQ(main.controls.back().name, "m_labelMorningClock");
    const TemplateControl* frame = FindControl(main, Control::ChartFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(dlu::ToPixelsX(frame->rect.x), 11);
    EXPECT_EQ(dlu::ToPixelsY(frame->rect.height), 328);
    // Every input control of the template has exactly one row.
    std::set<Control> ids;
    // Static rows all share one id and are skipped; the other rows must give 27 distinct ids among
    // the 44.
    for (const TemplateControl& row : main.controls) {
        if (row.id != Control::Static) {
            EXPECT_TRUE(ids.insert(row.id).second) << row.name;
        }
    }
    EXPECT_EQ(ids.size(), 27u);

    const DialogTemplate& about = AboutBoxTemplate();
    EXPECT_STREQ(about.caption, "Info über Crepulo");
    ASSERT_EQ(about.controls.size(), 4u);
    EXPECT_EQ(about.controls[1].kind, ControlKind::DefaultButton);
    EXPECT_STREQ(about.controls[0].text, "Crepulo Version 1.0");
}

// ---------------------------------------------------------------------------
// Outputs of the table

TEST(TableOutputs, ExportWritesTheChosenFormatWithItsEnding)
{
    ScratchFolder folder("crepulo-dialog-export");
    // The clock always returns the same instant, so anything the model takes from the current time
    // is the same each run.
    DialogModel model([] { return std::chrono::sys_seconds{std::chrono::seconds{1245571200}}; });
    model.Start({2009, 6, 21});
    // The day view narrows the table to the start date, so the export holds one row.
    model.Click(Control::RadioDay);
    const Effects asked = model.RunTableCommand(TableCommand::Export);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, EffectKind::AskSaveFile);
    EXPECT_EQ(asked[0].request.title, "Exportieren");
    EXPECT_EQ(asked[0].request.suggestedName, "Crepulo - Land-Deutschland - Stadt-PLZ=46.csv");
    ASSERT_EQ(asked[0].request.types.size(), 3u);
    EXPECT_EQ(asked[0].request.types[1].extension, ".json");

    // The second member picks the first of the three types, CSV; each line, the header too, ends
    // with CRLF.
    EXPECT_TRUE(model.AnswerSaveFile(ChosenFile{(folder.path / "plan.csv").string(), 0}).empty());
    EXPECT_EQ(ReadFileBytes(folder.path / "plan.csv"), "date,morning,evening,morningInstant,eveningInstant,noDarkness,morningClamped,eveningClamped\r\n"
              "2009-06-21,04:34,22:40,2009-06-21T04:34:00+02:00,2009-06-21T22:40:00+02:00,false,false,false\r\n");
    // An answer without a question writes nothing.
    EXPECT_TRUE(model.AnswerSaveFile(ChosenFile{(folder.path / "again.csv").string(), 0}).empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path / "again.csv"));
}

TEST(TableOutputs, AFileThatCannotBeWrittenShowsTheErrorBox)
{
    DialogModel model;
    model.Start({2009, 6, 21});
    // Save asks for a file name; answering with a path in a folder that does not exist must give
    // one error box naming that path.
    model.Click(Control::Save);
    const std::string path = (std::filesystem::temp_directory_path() / "crepulo-no-such-folder" / "t.txt").string();
    const Effects effects = model.AnswerFileName(path);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].kind, EffectKind::ShowMessage);
    EXPECT_EQ(effects[0].caption, "Fehler...");
    EXPECT_EQ(effects[0].icon, MessageKind::Error);
    EXPECT_NE(effects[0].text.find(path), std::string::npos);
}

TEST(TableOutputs, CopyNeedsASelectionAndEveryOutputShowsTheRowsOnScreen)
{
    DialogModel model;
    model.Start({2009, 6, 21});
    // Straight after Start no rows are selected, so CanCopy is false and Copy yields no effects.
    EXPECT_FALSE(model.CanCopy());
    EXPECT_TRUE(model.RunTableCommand(TableCommand::Copy).empty());
    // A field typed after the refresh reaches neither the rows nor their description.
    model.Type(Control::Longitude, "13");
    model.Focus(Control::Latitude);
    // The shown table keeps the values of the last refresh: the longitude typed afterwards is in
    // Inputs as 13 but not in the description.
    const ShownTable table = model.TableAsShown();
    EXPECT_EQ(table.description.longitudeText, "6.000");
    ASSERT_TRUE(table.description.gazetteer.has_value());
    EXPECT_EQ(table.description.gazetteer->place, "PLZ=46");
    // Index 171 is 21 June: 31+28+31+30+31 = 151 days before June, plus 21, is the 172nd day.
    EXPECT_EQ(RowText(table.rows[171]), "2009-06-21 04:34 22:40");
    EXPECT_EQ(model.Inputs().longitude, 13);
}

TEST(PathWithTypeEnding, FollowsTheChosenType)
{
    const std::vector<FileTypeText> types = ExportFileTypes();
    const std::pair<const char*, const char*> cases[] = {
        {"plan", "plan.csv"}, {"plan.json", "plan.csv"}, {"plan.CSV", "plan.CSV"}, {"plan.txt", "plan.txt.csv"}};
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(PathWithTypeEnding(typed, types, 0), expected) << typed;
    // A type index past the three types leaves the typed path unchanged.
    EXPECT_EQ(PathWithTypeEnding("plan", types, 7), "plan");
}

#if CREPULO_HAVE_SKY
TEST(TableChecks, SettingsCheckAndComparisonFollowTheTable)
{
    DialogModel model;
    model.Start({2009, 6, 21});
    const Effects check = model.RunTableCommand(TableCommand::CheckSettings);
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(check[0].caption, "Einstellungen prüfen");
    EXPECT_FALSE(check[0].text.empty());

    // Compare opens the comparison window as an effect; it covers the 365 days of 2009.
    EXPECT_EQ(model.RunTableCommand(TableCommand::Compare), Effects{Effect{EffectKind::ShowComparison}});
    EXPECT_EQ(ComparisonPlaceName(model), "Deutschland, PLZ=46");
    EXPECT_EQ(CurrentComparison(model).rows.size(), 365u);
    // While the window is open, it follows every refresh; once closed, no more.
    const Effects refreshed = model.Click(Control::Refresh);
    EXPECT_EQ(refreshed.back().kind, EffectKind::UpdateComparison);
    model.ComparisonClosed();
    EXPECT_NE(model.Click(Control::Refresh).back().kind, EffectKind::UpdateComparison);
}
#else
TEST(TableChecks, WithoutTheTrueTwilightTheUserIsToldSo)
{
    DialogModel model;
    model.Start({2009, 6, 21});
    for (const TableCommand command : {TableCommand::CheckSettings, TableCommand::Compare}) {
        const Effects effects = model.RunTableCommand(command);
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].kind, EffectKind::ShowMessage);
        EXPECT_EQ(effects[0].text, kWithoutTrueTwilight);
    }
    EXPECT_FALSE(model.State().comparisonOpen);
}
#endif

// ---------------------------------------------------------------------------
// Steps of a toolkit that reports the focus and the click apart, shows the
// swatches as its own controls and saves by download (the browser)

TEST(SeparateSteps, AClickThatCameWithARefusingFocusMoveDoesNothingMore)
{
    DialogModel model;
    model.Start({2009, 6, 21});
    // A time zone of 15 is refused when the focus leaves the field.
    model.Type(Control::TimeZone, "15");
    // The focus move arrives first, then the click on the same control.
    const Effects focus = model.Focus(Control::Refresh);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].kind, EffectKind::ShowMessage);
    EXPECT_EQ(focus[0].control, Control::TimeZone);  // the alert stands beside that field
    // The click that came with the refused focus move is swallowed; only the next one refreshes.
    EXPECT_TRUE(model.Click(Control::Refresh).empty());
    // The next click refreshes; so does a list chosen after a focus move without a message.
    EXPECT_EQ(model.Click(Control::Refresh).front().kind, EffectKind::FillTable);
    model.Type(Control::Longitude, "999");
    // A longitude of 999 is refused on the focus move to the country list. The first choice is
    // swallowed and the selection stays at 0; the second choice takes effect.
    EXPECT_EQ(model.Focus(Control::Country).size(), 1u);
    EXPECT_TRUE(model.Choose(Control::Country, 3).empty());
    EXPECT_EQ(model.State().country.selected, 0);
    EXPECT_FALSE(model.Choose(Control::Country, 3).empty());
    EXPECT_EQ(model.State().country.selected, 3);
}

TEST(SeparateSteps, ASwatchClickedAsAControlAsksForItsCurveColour)
{
    DialogModel model;
    model.Start({2009, 6, 21});
    // The swatch beside the evening box asks with the current evening colour. The answer repaints
    // the chart and changes only the evening colour.
    const Effects asked = model.ClickSwatch(Control::CheckEvening);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, EffectKind::AskColour);
    EXPECT_EQ(asked[0].colour, kEveningStartColour);
    EXPECT_EQ(model.AnswerColour(MakeColour(1, 2, 3)).back().kind, EffectKind::RepaintChart);
    EXPECT_EQ(model.State().eveningColour, MakeColour(1, 2, 3));
    EXPECT_EQ(model.State().morningColour, kMorningStartColour);
    // The grid box has no swatch, so it asks nothing, and an answer with no question pending does
    // nothing.
    EXPECT_TRUE(model.ClickSwatch(Control::CheckGrid).empty());
    EXPECT_TRUE(model.AnswerColour(MakeColour(9, 9, 9)).empty());
}

TEST(SeparateSteps, ADownloadAnswersTheFileQuestionWithTheSavedFilesNameAndBytes)
{
    DialogModel model([] { return std::chrono::sys_seconds{std::chrono::seconds{1245571200}}; });
    model.Start({2009, 6, 21});
    // No question asked: nothing to download.
    EXPECT_FALSE(model.AnswerDownload().file.has_value());

    model.Click(Control::Save);
    // With no type given, the saved text file is answered, and the pending question is used up by
    // the answer.
    const DownloadAnswer text = model.AnswerDownload();
    ASSERT_TRUE(text.file.has_value());
    EXPECT_EQ(text.file->name, "Crepulo - Land-Deutschland - Stadt-PLZ=46.txt");
    EXPECT_EQ(text.file->bytes.size(), 9545u);
    EXPECT_FALSE(model.AnswerDownload().file.has_value());  // answered once

    model.Click(Control::RadioDay);
    model.RunTableCommand(TableCommand::Export);
    // Type 1 is JSON, so the name ends in .json and the bytes open with a brace.
    const DownloadAnswer json = model.AnswerDownload(1);
    ASSERT_TRUE(json.file.has_value());
    EXPECT_EQ(json.file->name, "Crepulo - Land-Deutschland - Stadt-PLZ=46.json");
    EXPECT_EQ(json.file->bytes.front(), '{');
    model.RunTableCommand(TableCommand::Export);
    // Type 3 lies past the three export types, so no file is given.
    EXPECT_FALSE(model.AnswerDownload(3).file.has_value());
}

TEST(ChartDescription, NamesThePeriodAndTheRangeOfEachCurveShown)
{
    DialogModel model;
    model.Start({2009, 6, 21});
    model.Click(Control::RadioDay);
    EXPECT_EQ(ChartDescription(model.State()),
              "Grafische Darstellung von 2009-06-21 bis 2009-06-21; Morgendämmerung 04:34 bis 04:34 Uhr; "
              "Abenddämmerung 22:40 bis 22:40 Uhr. Die Zeiten jedes Tages stehen in der Tabellarischen Darstellung.");
    // Clicking the morning box hides the morning curve, so the year description names only the
    // evening range.
    model.Click(Control::CheckMorning);
    model.Click(Control::RadioYear);
    // The earliest evening is in December, not on the first row.
    EXPECT_EQ(ChartDescription(model.State()),
              "Grafische Darstellung von 2009-01-01 bis 2009-12-31; Abenddämmerung 17:08 bis 22:40 Uhr. Die Zeiten "
              "jedes Tages stehen in der Tabellarischen Darstellung.");
}
