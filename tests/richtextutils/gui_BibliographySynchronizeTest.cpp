// The question asked while citations are collected interactively: a citation whose fields differ
// from its database entry lets the user keep either version or ignore the difference, once or for
// the rest of the pass.

#include "BibliographyFixtures.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"

#include "richtextutils/bibliography/BibliographyGeneration.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "ui/wxMessageDialogEx.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/html/htmlwin.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>

namespace {

using quobe::test::AddCitation;
using quobe::test::AddParagraph;
using quobe::test::CitationOf;
using quobe::test::ModalDriver;

wxRichTextBibRef Entry(const wxString& shortName, const wxString& title)
{
    wxRichTextBibRef entry;
    entry.SetFieldString("Short name", shortName);
    entry.SetFieldString("Title", title);
    return entry;
}

class BibliographySynchronize : public testing::Test
{
protected:
    void SetUp() override
    {
        settings.EnsureInternalDatabase();
        settings.GetDatabase(0)->Append(Entry("A", "Database alpha"));
        settings.GetDatabase(0)->Append(Entry("B", "Database beta"));
        collected.GetTemplate().SetDefaults();
        first = AddCitation(AddParagraph(buffer, "See "), Entry("A", "Typed alpha"));
        second = AddCitation(AddParagraph(buffer, "See "), Entry("B", "Typed beta"));
    }

    // Counts the dialogs as they open: one that was answered stays modal until its answer is handled.
    class Watch : public wxModalDialogHook
    {
    public:
        Watch() { Register(); }
        ~Watch() override { Unregister(); }
        int opened = 0;
        wxDialog* current = nullptr;

    protected:
        int Enter(wxDialog* dialog) override
        {
            ++opened;
            current = dialog;
            return wxID_NONE;
        }
        void Exit(wxDialog*) override { current = nullptr; }
    };

    // Answers the next question with the button, ticking "Apply to all" first when asked; counts it.
    ModalDriver::Step Answer(int button, bool applyToAll)
    {
        return [this, button, applyToAll] {
            auto* dialog = wxDynamicCast(watch.current, wxMessageDialogEx);
            if (!dialog || !dialog->IsShown() || watch.opened <= questions)
                return false;
            // The first question is photographed once the window manager has drawn it.
            if (questions == 0 && ++waited < 25) {
                dialog->Update();
                return false;
            }
            ++questions;
            wxString message = dialog->GetMessageControl()->GetLabel();
            message.Replace("\n", " ");
            messages.push_back(message);
            if (dialog->GetHtmlPane())
                pages.push_back(dialog->GetHtmlPane()->ToText());
            if (questions == 1)
                quobe::test::SaveScreenPicture(dialog, "bibliography_synchronize.png");
            for (wxWindow* child : dialog->GetChildren())
                if (auto* check = wxDynamicCast(child, wxCheckBox))
                    check->SetValue(applyToAll);
            quobe::test::ClickLater(dialog, button);
            return true;
        };
    }

    int Run(std::vector<ModalDriver::Step> steps)
    {
        ModalDriver driver(std::move(steps));
        wxRichTextBibSyncChoice answer;
        unsigned int counter = 1;
        const int count =
            UpdateCitations(counter, &buffer, settings, collected, 5, true, nullptr, nullptr, answer, true);
        EXPECT_TRUE(driver.Finished());
        return count;
    }

    Watch watch;
    wxRichTextBibInfo settings;
    wxRichTextBibRefDB collected;
    wxRichTextBuffer buffer;
    wxRichTextField* first = nullptr;
    wxRichTextField* second = nullptr;
    int questions = 0;
    int waited = 0;
    std::vector<wxString> messages;
    std::vector<wxString> pages;
};

TEST_F(BibliographySynchronize, KeepingTheContentForAllCarriesTheTextIntoTheDatabaseWithoutAskingAgain)
{
    EXPECT_EQ(2, Run({Answer(wxID_YES, true)}));
    EXPECT_EQ(1, questions);
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(wxNOT_FOUND, messages[0].Find("the database 'Internal Database'"));
    EXPECT_NE(wxNOT_FOUND, pages[0].Find("Typed alpha"));
    EXPECT_NE(wxNOT_FOUND, pages[0].Find("Database alpha"));
    EXPECT_EQ("Typed alpha", settings.GetDatabase(0)->GetItem(0)->GetFieldString("Title"));
    EXPECT_EQ("Typed beta", settings.GetDatabase(0)->GetItem(1)->GetFieldString("Title"));
    EXPECT_EQ("Typed alpha", collected.GetItem(0)->GetFieldString("Title"));
}

TEST_F(BibliographySynchronize, KeepingTheDatabaseRewritesTheCitationAndIgnoringChangesNeither)
{
    EXPECT_EQ(2, Run({Answer(wxID_NO, false), Answer(wxID_CANCEL, false)}));
    EXPECT_EQ(2, questions);
    // Kept from the database: the text now carries the database's fields.
    EXPECT_EQ("Database alpha", CitationOf(first).GetFieldString("Title"));
    EXPECT_EQ("Database alpha", settings.GetDatabase(0)->GetItem(0)->GetFieldString("Title"));
    // Ignored: the bibliography uses the database's version, the text and the database stay.
    EXPECT_EQ("Typed beta", CitationOf(second).GetFieldString("Title"));
    EXPECT_EQ("Database beta", settings.GetDatabase(0)->GetItem(1)->GetFieldString("Title"));
    EXPECT_EQ("Database beta", collected.GetItem(1)->GetFieldString("Title"));
}

} // namespace
