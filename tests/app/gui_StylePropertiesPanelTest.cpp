// The formatting dialog's "Advanced" page for a style, as editing a style from the palette or the
// project's style pages shows it: description and custom CSS in and out of the stored description,
// the generated CSS for a style without its own, highlight colours of character styles, and the
// style's other properties left alone.
#include "app/qbRichTextFormattingDialogFactory.h"
#include "documents/StyleDefinitionCommands.h"
#include "documents/qbStylePropertiesPanel.h"
#include "richtextutils/wxRichTextDropCapsPage.h"
#include "richtextutils/wxRichTextFormattingDialogEx.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

// What the page showed when the dialog came up.
struct Shown
{
    wxString description;
    wxString css;
    bool useCss = false;
    // Read after a forced UI update, so it tells the state the update handlers give the box, not
    // the one it was created with.
    bool cssEnabled = false;
    bool highlighting = false;
    // This and the colour below are filled only when the page has highlighting; otherwise they
    // keep their defaults.
    bool useTextHighlight = false;
    wxColour textHighlight;
};

// Holds a style sheet with one style of each of four kinds and a project manager that has the
// in-memory project as its current one. Tests put a style into the state they need, call Edit,
// then look at m_shown for what the page displayed and at m_sheet for what was stored.
class StylePropertiesPanelTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        // The factory is one static object for the whole program and decides which pages a
        // formatting dialog gets. wxWidgets takes ownership of it, so it is created with new and
        // not kept here.
        wxRichTextFormattingDialog::SetFormattingDialogFactory(new qbRichTextFormattingDialogFactory);
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        m_manager->AddProject(&m_project);
        m_manager->SetCurrentProject(&m_project);

        auto* body = new wxRichTextParagraphStyleDefinition("Body");
        wxRichTextAttr attributes;
        // The bold weight is what makes "font-weight" appear in the generated CSS that the first
        // test looks for.
        attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
        attributes.SetParagraphSpacingAfter(40);
        body->SetStyle(attributes);
        // The sheet owns the definitions added to it and deletes them, so none of them is freed in
        // TearDown.
        m_sheet.AddParagraphStyle(body);
        m_sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Strong"));
        auto* bullets = new wxRichTextListStyleDefinition("Bullets");
        // Level 0 gets a left indent of 100 and a sub-indent of 50, both in tenths of a
        // millimetre, with a standard bullet.
        bullets->SetAttributes(0, 100, 50, wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        m_sheet.AddListStyle(bullets);
        m_sheet.AddBoxStyle(new wxRichTextBoxStyleDefinition("Frame"));
        m_frame = new wxFrame(nullptr, wxID_ANY, "Styles", wxDefaultPosition, wxSize(600, 400));
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // The project is a fixture member and is only lent to the manager by address, so it is
        // taken out again before the manager goes.
        m_manager->SetCurrentProject(nullptr);
        m_manager->RemoveProject(&m_project);
        m_manager.reset();
        // Puts the stock wxWidgets factory back, as the static setting would otherwise carry over
        // into tests that run later in the same process.
        wxRichTextFormattingDialog::SetFormattingDialogFactory(new wxRichTextFormattingDialogFactory);
    }

    // Edits the style through the formatting dialog with its Advanced page, records what the page
    // shows, lets `change` work on the page and confirms with OK. False when the dialog or the page
    // did not come.
    bool Edit(const wxString& name, const wxClassInfo* kind,
              const std::function<void(qbStylePropertiesPanel&)>& change = nullptr)
    {
        // Set by the step while the modal loop runs and read after it has ended; the step can
        // capture it by reference because EditStyleDefinition does not return before the dialog is
        // closed.
        bool pageFound = false;
        std::vector<ModalDriver::Step> steps;
        steps.push_back([&] {
            auto* dialog = FindModalDialog<wxRichTextFormattingDialog>();
            // Returns false as long as no formatting dialog is up; both other ways out return true
            // after seeing to it that the dialog closes.
            if (!dialog)
                return false;
            auto* page = FindFormattingDialogPage<qbStylePropertiesPanel>(*dialog);
            if (!page) {
                // Without this the modal loop would go on waiting. pageFound stays false, so the
                // caller's ASSERT_TRUE reports the absent page.
                dialog->EndModal(wxID_CANCEL);
                return true;
            }
            pageFound = true;
            // Clears what an earlier Edit recorded, so that highlight values from a character
            // style cannot show up in the record of a style without them.
            m_shown = Shown();
            m_shown.description = Text(*page, qbStylePropertiesPanel::ID_DESCRIPTION)->GetValue();
            m_shown.css = Text(*page, qbStylePropertiesPanel::ID_CUSTOM_CSS)->GetValue();
            m_shown.useCss = Check(*page, qbStylePropertiesPanel::ID_USE_CUSTOM_CSS)->GetValue();
            // Update events normally arrive in idle time. Sending them now brings the enabled
            // state of the CSS box in line with its tick before it is read.
            page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            // IsThisEnabled looks at the control's own state; IsEnabled would also be false
            // because of a disabled parent.
            m_shown.cssEnabled = Text(*page, qbStylePropertiesPanel::ID_CUSTOM_CSS)->IsThisEnabled();
            m_shown.highlighting = page->HasHighlightingPage();
            if (m_shown.highlighting) {
                m_shown.useTextHighlight = Check(*page, qbStylePropertiesPanel::ID_USE_TEXT_HIGHLIGHT)->GetValue();
                m_shown.textHighlight = wxDynamicCast(page->FindWindow(qbStylePropertiesPanel::ID_TEXT_HIGHLIGHT),
                                                      wxColourPickerCtrl)
                                            ->GetColour();
            }
            // Runs after the recording, so m_shown holds what the dialog came up with and never
            // the edits made here.
            if (change)
                change(*page);
            ClickLater(dialog, wxID_OK);
            return true;
        });
        ModalDriver driver(steps);
        // Blocks in the modal loop while the driver works through the step; the driver therefore
        // has to exist before this call.
        EditStyleDefinition(name, kind, &m_sheet, &m_project, m_frame, true);
        EXPECT_TRUE(driver.Finished()) << "the formatting dialog was not shown";
        return pageFound;
    }

    // Gives null when the id is missing or belongs to another kind of control. Callers use the
    // result unchecked, so the id must be on the page passed in.
    static wxTextCtrl* Text(wxWindow& page, int id) { return wxDynamicCast(page.FindWindow(id), wxTextCtrl); }
    static wxCheckBox* Check(wxWindow& page, int id) { return wxDynamicCast(page.FindWindow(id), wxCheckBox); }

    std::unique_ptr<tsProjectManager> m_manager;
    // A raw pointer, as top-level windows are ended with Destroy and deleted by wxWidgets itself.
    wxFrame* m_frame = nullptr;
    wxRichTextStyleSheet m_sheet;
    Shown m_shown;
};

TEST_F(StylePropertiesPanelTest, DescriptionAndCustomCssGoInAndOutOfTheStoredDescription)
{
    // The first bar parts the description from the rule, and later bars belong to the rule:
    // "Verse|p[lang|=en].P_Body { }" shows "Verse" and "p[lang|=en].P_Body { }". Without a bar the
    // whole text is description.
    const struct
    {
        const char* what;
        const char* stored;
        const char* shownDescription;
        const char* shownCss; // null: the generated rule, which names the style's class
        bool useCss;
    } cases[] = {
        {"text and a rule", "Plain text|p.P_Body { color: red; }", "Plain text", "p.P_Body { color: red; }", true},
        {"a rule holding a bar", "Verse|p[lang|=en].P_Body { }", "Verse", "p[lang|=en].P_Body { }", true},
        {"no rule of its own", "Plain text", "Plain text", nullptr, false},
        {"nothing at all", "", "", nullptr, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        m_sheet.FindParagraphStyle("Body")->SetDescription(each.stored);
        ASSERT_TRUE(Edit("Body", wxCLASSINFO(wxRichTextParagraphStyleDefinition)));
        EXPECT_EQ(each.shownDescription, m_shown.description);
        EXPECT_EQ(each.useCss, m_shown.useCss);
        EXPECT_EQ(each.useCss, m_shown.cssEnabled) << "the CSS box follows its tick";
        if (each.shownCss) {
            EXPECT_EQ(each.shownCss, m_shown.css);
        } else {
            // The generated rule starts with the bare class, unlike the "p.P_Body" rules in the
            // table, so a stored rule shown by mistake would not pass.
            EXPECT_TRUE(m_shown.css.StartsWith(".P_Body {")) << m_shown.css;
            EXPECT_TRUE(m_shown.css.Contains("font-weight")) << m_shown.css;
            EXPECT_TRUE(m_shown.css.EndsWith("}")) << m_shown.css;
        }
        // For the rows without a rule this also proves that the generated CSS is display only:
        // "Plain text" comes back without a bar or a rule behind it.
        EXPECT_EQ(each.stored, m_sheet.FindParagraphStyle("Body")->GetDescription())
            << "saved unchanged, the description is as it was";
    }
}

TEST_F(StylePropertiesPanelTest, TheWritersEditsAreStored)
{
    ASSERT_TRUE(Edit("Body", wxCLASSINFO(wxRichTextParagraphStyleDefinition), [](qbStylePropertiesPanel& page) {
        Text(page, qbStylePropertiesPanel::ID_DESCRIPTION)->SetValue("For the body");
        Check(page, qbStylePropertiesPanel::ID_USE_CUSTOM_CSS)->SetValue(true);
        // The bar inside the rule must survive being joined to the description with another bar.
        Text(page, qbStylePropertiesPanel::ID_CUSTOM_CSS)->SetValue("p.P_Body { margin: 0 | 1; }");
    }));
    EXPECT_EQ("For the body|p.P_Body { margin: 0 | 1; }", m_sheet.FindParagraphStyle("Body")->GetDescription());

    // Unticked, the rule is dropped and the description stands alone.
    ASSERT_TRUE(Edit("Body", wxCLASSINFO(wxRichTextParagraphStyleDefinition), [](qbStylePropertiesPanel& page) {
        // Works on what the first edit stored. The result has no trailing bar, although the CSS
        // box held a rule when the page came up.
        Check(page, qbStylePropertiesPanel::ID_USE_CUSTOM_CSS)->SetValue(false);
    }));
    EXPECT_EQ("For the body", m_sheet.FindParagraphStyle("Body")->GetDescription());
}

// Drop capitals ticked on their own page, with the Advanced page there too, end up in the style.
TEST_F(StylePropertiesPanelTest, DropCapitalsTickedBesideTheAdvancedPageAreKept)
{
    ASSERT_TRUE(Edit("Body", wxCLASSINFO(wxRichTextParagraphStyleDefinition), [](qbStylePropertiesPanel& page) {
        wxRichTextFormattingDialogEx* dialog = wxRichTextFormattingDialogEx::GetDialog(&page);
        // A failing ASSERT in this lambda leaves only the lambda; Edit still confirms the dialog,
        // so the test does not hang.
        ASSERT_NE(nullptr, dialog);
        auto* dropCaps = FindFormattingDialogPage<wxRichTextDropCapsPage>(*dialog);
        ASSERT_NE(nullptr, dropCaps);
        Check(*dropCaps, wxRichTextDropCapsPage::ID_DISPLAY)->SetValue(true);
    }));
    const RichTextAttributeRecord stored = ReadStyleAdvancedAttributes(m_sheet.FindParagraphStyle("Body"));
    EXPECT_TRUE(stored.HasDropCaps());
    EXPECT_TRUE(stored.m_dropCapsEnabled);
    // Only the tick was set above, so two lines is the count that enabling drop capitals gives by
    // default.
    EXPECT_EQ(2, stored.m_dropCapsLineCount);
}

TEST_F(StylePropertiesPanelTest, OnlyCharacterStylesHaveHighlighting)
{
    const struct
    {
        const char* name;
        const wxClassInfo* kind;
        bool highlighting;
    } kinds[] = {
        {"Strong", wxCLASSINFO(wxRichTextCharacterStyleDefinition), true},
        {"Body", wxCLASSINFO(wxRichTextParagraphStyleDefinition), false},
        {"Bullets", wxCLASSINFO(wxRichTextListStyleDefinition), false},
        {"Frame", wxCLASSINFO(wxRichTextBoxStyleDefinition), false},
    };
    for (const auto& each : kinds) {
        SCOPED_TRACE(each.name);
        // Nothing is changed on the page; confirming with OK is enough to write the properties
        // checked below.
        ASSERT_TRUE(Edit(each.name, each.kind));
        EXPECT_EQ(each.highlighting, m_shown.highlighting);
        const wxRichTextStyleDefinition* stored = FindStyleDefinition(StyleKindOfClass(each.kind), &m_sheet, each.name);
        ASSERT_NE(nullptr, stored);
        // Asks for presence, not value. "Strong" starts without either property and has both after
        // OK, though no colour was chosen; the other kinds must not gain them.
        EXPECT_EQ(each.highlighting, stored->GetProperties().HasProperty("Text highlight colour"));
        EXPECT_EQ(each.highlighting, stored->GetProperties().HasProperty("Background highlight colour"));
    }
}

TEST_F(StylePropertiesPanelTest, HighlightColoursAreReadAndAnUnusedOneIsStoredEmpty)
{
    wxRichTextCharacterStyleDefinition* strong = m_sheet.FindCharacterStyle("Strong");
    // A stored colour is what ticks the box when the page opens: "#FF0000" is shown as red, 255,
    // 0, 0.
    strong->GetProperties().SetProperty("Text highlight colour", wxString("#FF0000"));
    strong->GetProperties().SetProperty("ExtraCSS", wxString(".C_Strong:hover { }"));

    ASSERT_TRUE(Edit("Strong", wxCLASSINFO(wxRichTextCharacterStyleDefinition), [](qbStylePropertiesPanel& page) {
        Check(page, qbStylePropertiesPanel::ID_USE_BACKGROUND_HIGHLIGHT)->SetValue(true);
        wxDynamicCast(page.FindWindow(qbStylePropertiesPanel::ID_BACKGROUND_HIGHLIGHT), wxColourPickerCtrl)
            ->SetColour(wxColour(0, 0x80, 0xFF));
    }));
    EXPECT_TRUE(m_shown.useTextHighlight);
    EXPECT_EQ(wxColour(255, 0, 0), m_shown.textHighlight);
    // Looked up anew after each edit, so the test does not depend on the sheet keeping the same
    // definition object.
    strong = m_sheet.FindCharacterStyle("Strong");
    EXPECT_EQ("#FF0000", strong->GetProperties().GetPropertyString("Text highlight colour"));
    EXPECT_EQ("#0080FF", strong->GetProperties().GetPropertyString("Background highlight colour"));
    EXPECT_EQ(".C_Strong:hover { }", strong->GetProperties().GetPropertyString("ExtraCSS"))
        << "what other parts of the program keep in the list stays";

    ASSERT_TRUE(Edit("Strong", wxCLASSINFO(wxRichTextCharacterStyleDefinition), [](qbStylePropertiesPanel& page) {
        Check(page, qbStylePropertiesPanel::ID_USE_TEXT_HIGHLIGHT)->SetValue(false);
    }));
    strong = m_sheet.FindCharacterStyle("Strong");
    // GetPropertyString also gives an empty string for a missing property, so only this check
    // tells a property stored empty from one that was removed.
    ASSERT_TRUE(strong->GetProperties().HasProperty("Text highlight colour"));
    EXPECT_EQ("", strong->GetProperties().GetPropertyString("Text highlight colour"));
    // Unticking one colour leaves the other as the earlier edit stored it.
    EXPECT_EQ("#0080FF", strong->GetProperties().GetPropertyString("Background highlight colour"));
}

TEST_F(StylePropertiesPanelTest, AReadOnlyProjectKeepsItsDescription)
{
    m_sheet.FindParagraphStyle("Body")->SetDescription("Plain text");
    // The dialog still opens and is confirmed with OK on a read-only project; the typed text just
    // must not reach the sheet.
    m_project.SetReadOnly(true);
    ASSERT_TRUE(Edit("Body", wxCLASSINFO(wxRichTextParagraphStyleDefinition), [](qbStylePropertiesPanel& page) {
        Text(page, qbStylePropertiesPanel::ID_DESCRIPTION)->SetValue("Changed");
    }));
    m_project.SetReadOnly(false);
    EXPECT_EQ("Plain text", m_sheet.FindParagraphStyle("Body")->GetDescription());
}

// Uses no fixture, so there is no project, sheet or style behind the dialog, and the factory is
// set and put back here.
TEST(StylePropertiesPanelPages, BothAdvancedPagesComeInTheirOrder)
{
    wxRichTextFormattingDialog::SetFormattingDialogFactory(new qbRichTextFormattingDialogFactory);
    {
        // Three page bits are set and three pages are expected, two of them with the same title.
        wxRichTextFormattingDialog dialog(0x8000 | 0x4000 | wxRICHTEXT_FORMAT_FONT, nullptr, "Formatting");
        wxBookCtrlBase* book = dialog.GetBookCtrl();
        ASSERT_EQ(3u, book->GetPageCount());
        EXPECT_EQ("Font", book->GetPageText(0));
        EXPECT_EQ("Advanced", book->GetPageText(1));
        EXPECT_EQ("Advanced", book->GetPageText(2));
        // Both titles read "Advanced", so the page's class is the only thing that tells the two
        // apart.
        EXPECT_EQ(nullptr, wxDynamicCast(book->GetPage(1), qbStylePropertiesPanel)) << "the object's page first";
        auto* page = wxDynamicCast(book->GetPage(2), qbStylePropertiesPanel);
        ASSERT_NE(nullptr, page);
        const wxNotebook* notebook = page->GetNotebook();
        ASSERT_EQ(3u, notebook->GetPageCount());
        EXPECT_EQ("More properties", notebook->GetPageText(0));
        EXPECT_EQ("Custom CSS", notebook->GetPageText(1));
        EXPECT_EQ("Highlighting", notebook->GetPageText(2));
        // Outside a dialog's style there is no kind to judge by, and nothing to write either way.
        wxRichTextProperties properties;
        EXPECT_TRUE(page->WriteHighlightProperties(properties));
        // Holds whether the property is absent or stored empty; either way no colour was written.
        EXPECT_EQ("", properties.GetPropertyString("Text highlight colour"));
    }
    // Comes after the inner block, so the dialog is already destroyed when its factory is
    // replaced.
    wxRichTextFormattingDialog::SetFormattingDialogFactory(new wxRichTextFormattingDialogFactory);
}

} // namespace
