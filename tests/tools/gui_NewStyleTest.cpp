// New styles: the style properties dialog names the style, the formatting dialog formats it, and only
// then does it reach the sheet, under a name no other style of its kind has. Also the style properties
// dialog on its own.
#include "documents/StyleDefinitionCommands.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "support/ModalDriver.h"
#include "tools/qbStylePropertiesDialog.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/textctrl.h>

#include <memory>
#include <vector>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

// Every message, as "caption: text".
std::vector<wxString> g_messages;
// Stands in for the message box. It returns wxOK without waiting for anybody, so code that puts up
// a message runs on. The style flags and the parent window are ignored.
int Record(const wxString& message, const wxString& caption, long, wxWindow*)
{
    g_messages.push_back(caption + ": " + message);
    return wxOK;
}

// Compared with the whole of g_messages, so the caption and the wording must match exactly, and
// the message must have come once.
const wxString kTaken = "New Style: Sorry, that name is taken. Please choose another.";

// What the writer enters in the style properties dialog.
struct NameEntry
{
    // Only the name is required. The constructor is not explicit, so the tests can pass a braced
    // list such as {"Fresh"} or {"Steps"} straight to Create.
    NameEntry(const wxString& typedName, const wxString& typedDescription = wxString(),
              const wxString& chosen = wxString(), bool ticked = false, const wxString& typedCss = wxString())
        : name(typedName), description(typedDescription), copyFrom(chosen), useCss(ticked), css(typedCss)
    {
    }
    wxString name;
    wxString description;
    // Left empty, it leaves the dialog's own selection alone.
    wxString copyFrom;
    // Separate from the text of the CSS, so that a test can type CSS and leave the box unticked.
    bool useCss = false;
    wxString css;
};

class NewStyleTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        // The service keeps a pointer to a member of this fixture, and so TearDown takes it out
        // again before the member goes.
        qbStylePropertiesDialogServices::Install(&m_opener);
        tsProjectManager::SetMessageFunction(&Record);
        g_messages.clear();
        // The style sheet owns the definitions added to it and deletes them, so the fixture does
        // not. Body has bold type and a description, which lets a copy of it be recognised.
        auto* body = new wxRichTextParagraphStyleDefinition("Body");
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        body->SetStyle(bold);
        body->SetDescription("Plain text");
        m_sheet.AddParagraphStyle(body);
        auto* heading = new wxRichTextParagraphStyleDefinition("Heading");
        heading->SetBaseStyle("Body");
        m_sheet.AddParagraphStyle(heading);
        m_sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Strong"));
        // The name that "Salt+Pepper" turns into. It is here so that a name can clash after it has
        // been converted although it did not as typed.
        m_sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("SaltAndPepper"));
        auto* bullets = new wxRichTextListStyleDefinition("Bullets");
        // Indents of 100 and 50 differ from the 60 and 60 that a new list style gets, so a copied
        // list can be told from a new one.
        bullets->SetAttributes(0, 100, 50, wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        m_sheet.AddListStyle(bullets);
        m_sheet.AddBoxStyle(new wxRichTextBoxStyleDefinition("Frame"));
        m_frame = new wxFrame(nullptr, wxID_ANY, "Styles", wxDefaultPosition, wxSize(600, 400));
        m_frame->Show();
    }
    // The message function and the dialog opener are process-wide and are put back to none, so
    // that the next test starts without them.
    void TearDown() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        qbStylePropertiesDialogServices::Install(nullptr);
        m_frame->Destroy();
    }

    // Counts all four kinds together, so a style that ended up in the wrong list, or in two, would
    // show as well.
    size_t StyleCount() const
    {
        return m_sheet.GetParagraphStyleCount() + m_sheet.GetCharacterStyleCount() + m_sheet.GetListStyleCount() +
               m_sheet.GetBoxStyleCount();
    }

    // CreateNewStyle with the entry typed into the name dialog, ended with the button; then, when
    // the formatting dialog is to come, its definition renamed (unless renameTo is empty) and the
    // dialog ended with its button. The formatting dialog's definition is handed to `format` first.
    wxRichTextStyleDefinition* Create(int kind, const NameEntry& entry, int nameButton = wxID_OK,
                                      int formattingButton = wxID_OK, const wxString& renameTo = wxString(),
                                      const wxRichTextAttr* initial = nullptr,
                                      const std::function<void(wxRichTextStyleDefinition&)>& format = nullptr)
    {
        // CreateNewStyle blocks while its dialogs are open, so the typing is done by steps that
        // run in the meantime. A step returns false as long as its dialog is not there yet, and
        // true once it has done its work.
        std::vector<ModalDriver::Step> steps;
        steps.push_back([&] {
            auto* dialog = FindModalDialog<qbStylePropertiesDialog>();
            if (!dialog)
                return false;
            // Copied into members now, because the dialog no longer exists when CreateNewStyle
            // returns.
            m_title = dialog->GetTitle();
            m_label = dialog->GetData().m_nameLabel;
            m_choices = dialog->GetData().m_copyFromChoices;
            dialog->GetNameCtrl()->SetValue(entry.name);
            dialog->GetDescriptionCtrl()->SetValue(entry.description);
            dialog->GetUseCustomCssCtrl()->SetValue(entry.useCss);
            dialog->GetCustomCssCtrl()->SetValue(entry.css);
            if (!entry.copyFrom.empty()) {
                // SetStringSelection fails for a choice that is not offered. Checking it keeps a
                // misspelt name in a test from passing as "copy nothing".
                EXPECT_TRUE(dialog->GetCopyFromCtrl()->SetStringSelection(entry.copyFrom)) << entry.copyFrom;
            }
            // OK is given as a click on the button, so the dialog's own checking and taking over
            // of the fields runs. Other answers just end the dialog.
            if (nameButton == wxID_OK)
                ClickLater(dialog, wxID_OK);
            else
                dialog->EndModal(nameButton);
            return true;
        });
        // With 0 there is no second step, and the driver is finished after the name dialog.
        if (formattingButton != 0) {
            steps.push_back([&] {
                auto* formatting = FindModalDialog<wxRichTextFormattingDialog>();
                if (!formatting)
                    return false;
                EXPECT_EQ("Formatting", formatting->GetTitle());
                // The definition being edited in the dialog. Its name is noted before the renaming
                // below, so m_formattedName is the name the dialog opened with.
                wxRichTextStyleDefinition* definition = formatting->GetStyleDefinition();
                m_formattedName = definition->GetName();
                if (format)
                    format(*definition);
                if (!renameTo.empty())
                    definition->SetName(renameTo);
                // Comes last, because changes to the definition have to be made before the dialog
                // ends to reach the stored style.
                formatting->EndModal(formattingButton);
                return true;
            });
        }
        // Must exist before CreateNewStyle is called, since that call does not return until the
        // dialogs have been answered. The steps capture locals of this function by reference, and
        // those live until the driver is gone.
        ModalDriver driver(steps);
        wxRichTextStyleDefinition* created = CreateNewStyle(kind, &m_sheet, m_frame, true, initial, &m_project);
        // A step that is still waiting means that its dialog never came. Without this check, a
        // null result could be taken for a refusal.
        EXPECT_TRUE(driver.Finished()) << "a dialog was not shown";
        return created;
    }

    qbStylePropertiesDialogOpener m_opener;
    wxFrame* m_frame = nullptr;
    // Handed to CreateNewStyle directly. It is not the project's own sheet, which the renaming
    // test at the end looks up instead.
    wxRichTextStyleSheet m_sheet;
    // This and the three members below hold what the dialogs showed during the latest Create, and
    // each call overwrites them.
    wxString m_title;
    wxString m_label;
    wxArrayString m_choices;
    wxString m_formattedName;
};

TEST_F(NewStyleTest, EachKindAsksWithItsOwnTitleAndOffersItsOwnStylesToCopy)
{
    const struct
    {
        int kind;
        const char* title;
        const char* label;
        // "(default)" comes first and the styles follow in alphabetical order: SaltAndPepper
        // stands before Strong, though it was added after it.
        std::vector<wxString> choices;
        // Compared for the exact class. A list style is also a paragraph style in wxWidgets, so a
        // mere cast would not tell those two apart.
        const wxClassInfo* storedAs;
    } kinds[] = {
        {1, "New Character Style", "Character style name:", {"(default)", "SaltAndPepper", "Strong"},
         wxCLASSINFO(wxRichTextCharacterStyleDefinition)},
        {2, "New Paragraph Style", "Paragraph style name:", {"(default)", "Body", "Heading"},
         wxCLASSINFO(wxRichTextParagraphStyleDefinition)},
        {3, "New List Style", "List style name:", {"(default)", "Bullets"},
         wxCLASSINFO(wxRichTextListStyleDefinition)},
        {4, "New Box Style", "Box style name:", {"(default)", "Frame"}, wxCLASSINFO(wxRichTextBoxStyleDefinition)},
    };
    for (const auto& each : kinds) {
        SCOPED_TRACE(each.title);
        const size_t before = StyleCount();
        // The same name is used for each of the four kinds and none of the styles is removed,
        // which shows that a name has to be unique within its kind only.
        wxRichTextStyleDefinition* created = Create(each.kind, {"Fresh"});
        EXPECT_EQ(each.title, m_title);
        EXPECT_EQ(each.label, m_label);
        EXPECT_EQ(each.choices, std::vector<wxString>(m_choices.begin(), m_choices.end()));
        EXPECT_EQ("Fresh", m_formattedName) << "the formatting dialog shows the named style";
        ASSERT_NE(nullptr, created);
        EXPECT_EQ(each.storedAs, created->GetClassInfo());
        EXPECT_EQ(created, FindStyleDefinition(each.kind, &m_sheet, "Fresh"));
        EXPECT_EQ(before + 1, StyleCount());
    }
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(NewStyleTest, NamesAreMadeStyleNamesAndATakenOneIsRefused)
{
    // Each row is one path through the two dialogs. The name is converted before it is compared,
    // so "Salt+Pepper" clashes with SaltAndPepper, while "Body" is free for a character style
    // because it is a paragraph style's name.
    const struct
    {
        const char* what;
        int kind;
        const char* typed;
        int nameButton;
        int formattingButton; // 0: the formatting dialog is not to come
        // An empty string leaves the name alone. In the last row the new name "Heading" is taken:
        // the message appears, but the style is still added, under "Verse", the name from the
        // first dialog.
        const char* renameTo;
        const char* stored; // null: nothing is added
        bool taken;         // the name-taken message is shown
    } cases[] = {
        {"a plain name", 2, "Verse", wxID_OK, wxID_OK, "", "Verse", false},
        {"a plus sign", 2, "Rock+Roll", wxID_OK, wxID_OK, "", "RockAndRoll", false},
        {"blanks around", 1, "  Quiet  ", wxID_OK, wxID_OK, "", "Quiet", false},
        {"blanks only", 2, "   ", wxID_OK, 0, "", nullptr, false},
        {"taken by the kind", 2, "Body", wxID_OK, 0, "", nullptr, true},
        {"taken once made a style name", 1, "Salt+Pepper", wxID_OK, 0, "", nullptr, true},
        {"another kind's name", 1, "Body", wxID_OK, wxID_OK, "", "Body", false},
        {"name dialog cancelled", 2, "Verse", wxID_CANCEL, 0, "", nullptr, false},
        {"formatting cancelled", 2, "Verse", wxID_OK, wxID_CANCEL, "", nullptr, false},
        {"renamed while formatting", 2, "Verse", wxID_OK, wxID_OK, "Free+Verse", "FreeAndVerse", false},
        {"renamed to a taken name", 2, "Verse", wxID_OK, wxID_OK, "Heading", "Verse", true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        g_messages.clear();
        const size_t before = StyleCount();
        wxRichTextStyleDefinition* created =
            Create(each.kind, {each.typed}, each.nameButton, each.formattingButton, each.renameTo);
        // The row decides which checks apply. A style that is refused must give a null result and
        // also leave the number of styles as it was.
        if (each.stored) {
            ASSERT_NE(nullptr, created);
            EXPECT_EQ(each.stored, created->GetName());
            EXPECT_EQ(created, FindStyleDefinition(each.kind, &m_sheet, each.stored));
            EXPECT_EQ(before + 1, StyleCount());
            // Leaves the sheet as it was for the next case.
            if (each.kind == 1)
                m_sheet.RemoveCharacterStyle(created, true);
            else
                m_sheet.RemoveParagraphStyle(created, true);
        } else {
            EXPECT_EQ(nullptr, created);
            EXPECT_EQ(before, StyleCount());
        }
        // The whole list is compared, so a second message or a message of another kind fails the
        // row too.
        EXPECT_EQ(each.taken ? std::vector<wxString>{kTaken} : std::vector<wxString>{}, g_messages);
    }
    EXPECT_NE(nullptr, m_sheet.FindParagraphStyle("Heading")) << "the taken style is untouched";
}

TEST_F(NewStyleTest, ANewListStyleHasTenIndentedLevels)
{
    wxRichTextStyleDefinition* created = Create(3, {"Steps"});
    // The cast gives null for a null pointer as well as for a style of another class, so the
    // assertion below covers both.
    auto* list = wxDynamicCast(created, wxRichTextListStyleDefinition);
    ASSERT_NE(nullptr, list);
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        const wxRichTextAttr* attributes = list->GetLevelAttributes(level);
        ASSERT_NE(nullptr, attributes);
        // Levels count from 0, so the left indent grows from 60 at level 0 to 600 at level 9,
        // while the sub-indent stays at 60.
        EXPECT_EQ(60 * (level + 1), attributes->GetLeftIndent());
        EXPECT_EQ(60, attributes->GetLeftSubIndent());
        EXPECT_EQ(wxTEXT_ATTR_BULLET_STYLE_SYMBOL, attributes->GetBulletStyle());
        // The second and the fourth level, 1 and 3, have a dash. The other eight have an asterisk.
        EXPECT_EQ(level == 1 || level == 3 ? "-" : "*", attributes->GetBulletText());
    }
}

TEST_F(NewStyleTest, TheStartingPointIsCopiedAndTheDescriptionKeepsItsCustomCss)
{
    // Copied from Body: its bold and its base; the description typed replaces Body's.
    wxRichTextStyleDefinition* fromBody = Create(2, {"Lead", "Opening paragraphs", "Body", true, "p { margin: 0 }"});
    ASSERT_NE(nullptr, fromBody);
    EXPECT_EQ(wxFONTWEIGHT_BOLD, fromBody->GetStyle().GetFontWeight());
    // The CSS is kept inside the description, behind a '|'. Code that shows or replaces a
    // description has to reckon with that second part.
    EXPECT_EQ("Opening paragraphs|p { margin: 0 }", fromBody->GetDescription());
    EXPECT_EQ("Plain text", m_sheet.FindParagraphStyle("Body")->GetDescription()) << "the source is unchanged";

    // Without a description the copied one stays; an unticked CSS box keeps the CSS out.
    wxRichTextStyleDefinition* quiet = Create(2, {"Quiet", "", "Body", false, "p { }"});
    ASSERT_NE(nullptr, quiet);
    // Two things in one: Body's description survives an empty field, and the CSS typed into the
    // dialog is dropped because its box was not ticked.
    EXPECT_EQ("Plain text", quiet->GetDescription());

    // A copied list style keeps its levels rather than getting the ten new ones.
    wxRichTextStyleDefinition* list = Create(3, {"More Bullets", "", "Bullets"});
    ASSERT_NE(nullptr, wxDynamicCast(list, wxRichTextListStyleDefinition));
    // Level 0 keeps the 100 of Bullets. Had the new levels been laid over it, this would be 60.
    EXPECT_EQ(100, static_cast<wxRichTextListStyleDefinition*>(list)->GetLevelAttributes(0)->GetLeftIndent());
}

TEST_F(NewStyleTest, InitialAttributesFormatANewStyleThatCopiesNothing)
{
    wxRichTextAttr italic;
    italic.SetFontStyle(wxFONTSTYLE_ITALIC);
    // No style to copy is chosen here, so the attributes passed by the caller are the starting
    // point.
    wxRichTextStyleDefinition* created = Create(1, {"Aside"}, wxID_OK, wxID_OK, wxString(), &italic);
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(wxFONTSTYLE_ITALIC, created->GetStyle().GetFontStyle());

    // The formatting dialog's edits are what is stored.
    wxRichTextStyleDefinition* underlined =
        Create(2, {"Marked"}, wxID_OK, wxID_OK, wxString(), nullptr,
               [](wxRichTextStyleDefinition& definition) { definition.GetStyle().SetFontUnderlined(true); });
    // The edit was made on the definition in the formatting dialog, just before it was closed with
    // OK, and has to be found in the style that came back.
    ASSERT_NE(nullptr, underlined);
    EXPECT_TRUE(underlined->GetStyle().GetFontUnderlined());
}

TEST_F(NewStyleTest, AReadOnlyProjectGetsNoNewStyle)
{
    m_project.SetReadOnly(true);
    bool asked = false;
    // Watches for a dialog of any type and closes it, so that a dialog that should not come makes
    // the test fail and not hang. The step returns false each time because it is meant to go on
    // watching, which is why Finished is not checked here.
    ModalDriver driver({[&] {
        if (auto* dialog = FindModalDialog<wxDialog>()) {
            asked = true;
            dialog->EndModal(wxID_OK);
        }
        return false;
    }},
                       300);
    const size_t before = StyleCount();
    // The read-only project alone stops the call: the sheet is the ordinary one, to which the
    // other tests add styles.
    EXPECT_EQ(nullptr, CreateNewStyle(2, &m_sheet, nullptr, true, nullptr, &m_project));
    wxMilliSleep(100);
    EXPECT_FALSE(asked);
    EXPECT_EQ(before, StyleCount());
}

TEST_F(NewStyleTest, WithoutTheDialogInstalledNothingIsAskedOrMade)
{
    qbStylePropertiesDialogServices::Install(nullptr);
    const size_t before = StyleCount();
    // No driver is running, so a dialog that did appear would have nobody to answer it. The result
    // must be null with nothing shown.
    EXPECT_EQ(nullptr, CreateNewStyle(2, &m_sheet, nullptr, true));
    EXPECT_EQ(before, StyleCount());
}

// The style properties dialog on its own.
struct DialogDeleter
{
    // Deletes the dialog at once. Destroy would put it off until the event loop is idle, and these
    // tests run no loop.
    void operator()(wxDialog* dialog) const { delete dialog; }
};
using DialogPtr = std::unique_ptr<qbStylePropertiesDialog, DialogDeleter>;

// Sends the click to the button itself, from where a command event travels up to the dialog. All
// of it is done when Press returns. The button must exist, as the result of FindWindow is used
// unchecked.
void Press(wxWindow* dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog->FindWindow(id));
    dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
}

class StylePropertiesDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tsProjectManager::SetMessageFunction(&Record);
        g_messages.clear();
    }
    void TearDown() override { tsProjectManager::SetMessageFunction(nullptr); }
};

TEST_F(StylePropertiesDialogTest, TheCopyFromRowGivesEmptyForItsFirstEntryAndHidesWithoutChoices)
{
    qbStylePropertiesData data;
    data.m_copyFromChoices = wxArrayString();
    DialogPtr bare(new qbStylePropertiesDialog(data, nullptr));
    // Without choices the row is not created at all, so callers have to expect null from its
    // getter. The controls for the default formatting are likewise absent here.
    EXPECT_EQ(nullptr, bare->GetCopyFromCtrl());
    EXPECT_EQ(nullptr, bare->GetDefaultFormattingCtrl());
    EXPECT_EQ(nullptr, bare->FindWindow(qbStylePropertiesDialog::ID_SET_FORMATTING));
    bare->GetData().m_copyFrom = "stale";
    ASSERT_TRUE(bare->TransferDataFromWindow());
    EXPECT_EQ("stale", bare->GetData().m_copyFrom) << "no row, no choice made";

    data.m_copyFromChoices.Add("(default)");
    data.m_copyFromChoices.Add("Body");
    data.m_copyFrom = "body"; // a copy never takes the caller's choice
    DialogPtr dialog(new qbStylePropertiesDialog(data, nullptr));
    ASSERT_NE(nullptr, dialog->GetCopyFromCtrl());
    // The dialog opens on "(default)" although the data said "body", and that first entry is
    // handed back as an empty string, not as its label.
    EXPECT_EQ(0, dialog->GetCopyFromCtrl()->GetSelection());
    ASSERT_TRUE(dialog->TransferDataFromWindow());
    EXPECT_EQ("", dialog->GetData().m_copyFrom);
    dialog->GetCopyFromCtrl()->SetSelection(1);
    ASSERT_TRUE(dialog->TransferDataFromWindow());
    EXPECT_EQ("Body", dialog->GetData().m_copyFrom);
    // Unlike the constructor, a later TransferDataToWindow does follow m_copyFrom: "BODY" selects
    // entry 1.
    dialog->GetData().m_copyFrom = "BODY";
    ASSERT_TRUE(dialog->TransferDataToWindow());
    EXPECT_EQ(1, dialog->GetCopyFromCtrl()->GetSelection()) << "found ignoring case";
}

TEST_F(StylePropertiesDialogTest, AnEmptyNameKeepsTheDialogOpenAndBlanksPass)
{
    qbStylePropertiesData data;
    DialogPtr dialog(new qbStylePropertiesDialog(data, nullptr));
    dialog->GetDescriptionCtrl()->SetValue("About");
    Press(dialog.get(), wxID_OK);
    EXPECT_EQ(std::vector<wxString>{tsProjectManager::AppDisplayName() + ": Please enter a name."}, g_messages);
    // "About" had been typed, so an empty description shows that the check on the name comes
    // before the fields are taken over.
    EXPECT_EQ("", dialog->GetData().m_description) << "the dialog stays, its fields not taken";

    g_messages.clear();
    // The dialog refuses an empty field and nothing more. Names made of blanks are turned away
    // later by CreateNewStyle, as the "blanks only" row above shows.
    dialog->GetNameCtrl()->SetValue("   ");
    Press(dialog.get(), wxID_OK);
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ("About", dialog->GetData().m_description) << "accepted";
    EXPECT_EQ("   ", dialog->GetData().m_name) << "the dialog does not trim";
}

TEST_F(StylePropertiesDialogTest, TheCustomCssIsEditableOnlyWhileTickedAndKeptEitherWay)
{
    qbStylePropertiesData data;
    data.m_name = "Body";
    data.m_customCss = "p { color: red }";
    DialogPtr dialog(new qbStylePropertiesDialog(data, nullptr));
    EXPECT_EQ("Body", dialog->GetNameCtrl()->GetValue());
    EXPECT_EQ("p { color: red }", dialog->GetCustomCssCtrl()->GetValue());
    // The CSS field is enabled by update-UI events, which normally come in idle time. No event
    // loop runs here, so the test has to ask for them after each change of the box.
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dialog->GetCustomCssCtrl()->IsEnabled());
    dialog->GetUseCustomCssCtrl()->SetValue(true);
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dialog->GetCustomCssCtrl()->IsEnabled());
    ASSERT_TRUE(dialog->TransferDataFromWindow());
    EXPECT_TRUE(dialog->GetData().m_useCustomCss);
    dialog->GetUseCustomCssCtrl()->SetValue(false);
    ASSERT_TRUE(dialog->TransferDataFromWindow());
    EXPECT_FALSE(dialog->GetData().m_useCustomCss);
    // Unticking does not lose the text: the dialog returns it with the flag off. It is
    // CreateNewStyle that leaves unticked CSS out of the description.
    EXPECT_EQ("p { color: red }", dialog->GetData().m_customCss);
}

TEST_F(StylePropertiesDialogTest, ASheetShowsItsDefaultFormattingUntilCleared)
{
    qbStylePropertiesData data;
    data.m_styleSheetMode = true;
    data.m_showDefaultFormatting = true;
    // Two attributes are set so that the description is a list with a comma in it, which the
    // checks on the separator below need.
    data.m_defaultFormatting.SetFontWeight(wxFONTWEIGHT_BOLD);
    data.m_defaultFormatting.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    DialogPtr dialog(new qbStylePropertiesDialog(data, nullptr));
    ASSERT_NE(nullptr, dialog->GetDefaultFormattingCtrl());
    EXPECT_FALSE(dialog->GetDefaultFormattingCtrl()->IsEditable());
    EXPECT_EQ(qbStylePropertiesDialog::DescribeDefaultFormatting(data.m_defaultFormatting),
              dialog->GetDefaultFormattingCtrl()->GetValue());
    const wxString shown = dialog->GetDefaultFormattingCtrl()->GetValue();
    EXPECT_TRUE(shown.Contains(",")) << shown;
    // The entries are separated by a bare comma, with no blank after it.
    EXPECT_FALSE(shown.Contains(", ")) << shown;
    Press(dialog.get(), qbStylePropertiesDialog::ID_CLEAR_FORMATTING);
    EXPECT_EQ("", dialog->GetDefaultFormattingCtrl()->GetValue());
    // Clearing has to reach the data as well as the text box, or the formatting would come back
    // with the dialog's result.
    EXPECT_FALSE(dialog->GetData().m_defaultFormatting.HasFontWeight());
}

} // namespace

namespace {

// A renamed paragraph style is followed by the styles based on it and by those that go on to it after
// Return; styles of another kind that happen to share the name are left alone.
TEST(RenameBaseStyleReferencesTest, BaseAndNextStylesFollowTheNewName)
{
    wxRichTextStyleSheet sheet;
    // Already bears its new name. RenameStyleReferences does not rename the style itself but
    // replaces the old name, "Centre", where other styles mention it.
    auto* renamed = new wxRichTextParagraphStyleDefinition("Refrain");
    auto* based = new wxRichTextParagraphStyleDefinition("Verse");
    based->SetBaseStyle("Centre");
    auto* handsOver = new wxRichTextParagraphStyleDefinition("Heading 2");
    handsOver->SetNextStyle("Centre");
    auto* both = new wxRichTextParagraphStyleDefinition("Chorus");
    both->SetBaseStyle("Centre");
    both->SetNextStyle("Centre");
    auto* unrelated = new wxRichTextParagraphStyleDefinition("Normal");
    // Goes on to itself and never mentions "Centre", so it must be neither changed nor counted.
    unrelated->SetNextStyle("Normal");
    auto* character = new wxRichTextCharacterStyleDefinition("Emphasis");
    // A character style with the same base name. It refers to a character style "Centre", not to
    // the paragraph style that was renamed.
    character->SetBaseStyle("Centre");
    for (auto* style : {renamed, based, handsOver, both, unrelated})
        sheet.AddParagraphStyle(style);
    sheet.AddCharacterStyle(character);

    // Styles are counted, not references: "Verse", "Heading 2" and "Chorus" make 3, although
    // "Chorus" had the old name in two places.
    EXPECT_EQ(3, RenameStyleReferences(&sheet, renamed, "Centre", "Refrain"));
    EXPECT_EQ("Refrain", based->GetBaseStyle());
    EXPECT_EQ("Refrain", handsOver->GetNextStyle());
    EXPECT_EQ("Refrain", both->GetBaseStyle());
    EXPECT_EQ("Refrain", both->GetNextStyle());
    EXPECT_EQ("Normal", unrelated->GetNextStyle());
    EXPECT_EQ("Centre", character->GetBaseStyle());
}

// Renamed through the book: the sheet's references and the style's shortcut follow, counted together;
// in a read-only project too, whose text the clean-up leaves alone.
TEST_F(NewStyleTest, RenamedThroughTheBookTheShortcutKeepsItsStyle)
{
    for (const bool readOnly : {false, true}) {
        // The empty name asks the project for its sheet. The same one is used in both passes.
        wxRichTextStyleSheet* sheet = m_project.FindStyleSheet(wxString());
        ASSERT_NE(nullptr, sheet);
        // The styles of the first pass stay in the sheet, so the second needs names of its own.
        // Those based on "Plainsong" in the first pass have followed the new name by then and are
        // not counted again.
        auto* renamed = new wxRichTextParagraphStyleDefinition(readOnly ? "Lyric" : "Refrain");
        auto* based = new wxRichTextParagraphStyleDefinition(readOnly ? "Stanza" : "Verse");
        based->SetBaseStyle("Plainsong");
        sheet->AddParagraphStyle(renamed);
        sheet->AddParagraphStyle(based);
        wxShortcuts& shortcuts = m_project.GetProjectData().m_shortcuts;
        wxShortcut key;
        key.m_category = "Styles/Paragraph Styles";
        key.m_name = "Plainsong";
        // The shortcut refers to the style by category and name, so it would lose its style if the
        // renaming did not reach it.
        shortcuts.Add(key);
        // Set after the styles and the shortcut are in place, so that the renaming is all that
        // meets a read-only project.
        m_project.SetReadOnly(readOnly);

        // One style based on the old name and one shortcut make 2, for the writable project and
        // for the read-only one.
        EXPECT_EQ(2, RenameStyleThroughBook(sheet, &m_project, renamed, "Plainsong", renamed->GetName())) << readOnly;
        EXPECT_EQ(renamed->GetName(), based->GetBaseStyle()) << readOnly;
        // FindShortcut gives -1 when there is no match. The old name must be gone and the new one
        // present, so the entry was renamed and not copied.
        EXPECT_EQ(-1, shortcuts.FindShortcut("Styles/Paragraph Styles", "Plainsong")) << readOnly;
        EXPECT_NE(-1, shortcuts.FindShortcut("Styles/Paragraph Styles", renamed->GetName())) << readOnly;
        // Makes the project writable again before the next pass or the end of the test.
        m_project.SetReadOnly(false);
    }
}

} // namespace
