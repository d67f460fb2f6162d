// The bookmark selector over a project of three sections: finding a section or a bookmark by the
// search text at each match strength, what the bookmark field offers and answers, the refusal of a
// folder, and the options dialog's settings.
#include "DocumentTestSupport.h"
#include "documents/RichTextLinks.h"
#include "documents/qbBookmarkSelectorDialog.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextbuffer.h>

namespace quobe::test {
namespace {

// Counts the refusals instead of showing a message.
class QuietSelector : public qbBookmarkSelectorDialog2
{
public:
    int m_refused = 0;

protected:
    // The base class calls this hook when OK meets a folder. Counting here keeps a message box
    // from waiting for an answer nobody gives, and still shows that the refusal happened.
    void RefuseDocument() override { ++m_refused; }
};

// Each test gets a new project with three sections. The link dialog's settings are shared by the
// whole program, so the fixture also puts three of them back afterwards and no test sees another's
// choices.
class BookmarkSelectorDialogTest : public DocumentProjectTest
{
protected:
    void SetUp() override
    {
        DocumentProjectTest::SetUp();
        // The accessors return references to the settings themselves, so the old values must be
        // copied before the assignments below overwrite them. The match strength gets no fixed
        // start value; the tests that search set their own.
        m_saved = {LinkDialogMatchStrength(), LinkDialogShowContext(), LinkDialogPage()};
        LinkDialogShowContext() = false;
        LinkDialogPage() = 0;
        m_project = Create(m_dir.File("links.quobe"));
        tsDocument* content = m_project->GetContentFolder();
        // The order of creation counts. It gives the bookmarks the order harbour_wall, old_town,
        // town, and it puts m_harbour ahead of m_plain, which has the same title.
        m_opening = Section(content, "Opening", {{"harbour_wall", "The wall by the sea."}, {"old_town", "Lanes."}});
        m_harbour = Section(content, "Harbour", {{"town", "The town itself."}});
        m_plain = Section(content, "Harbour", {});
    }
    void TearDown() override
    {
        LinkDialogMatchStrength() = m_saved.strength;
        LinkDialogShowContext() = m_saved.context;
        LinkDialogPage() = m_saved.page;
        // The project's file lies in m_dir, which comes from the base fixture, so the project is
        // closed before the base is torn down. The three section pointers are dead from here on.
        m_project.reset();
        DocumentProjectTest::TearDown();
    }

    // A section whose paragraphs are named by their bookmark.
    tsDocument* Section(tsDocument* parent, const wxString& title,
                        const std::vector<std::pair<wxString, wxString>>& bookmarks)
    {
        auto* section = wxDynamicCast(Add(*m_project, parent, "text-section-document", title), qbRichTextScrap);
        // EXPECT with a hand-written return stands in for ASSERT, because a fatal gtest assertion
        // can only be used in a function that returns void.
        EXPECT_NE(nullptr, section);
        if (!section)
            return nullptr;
        wxRichTextBuffer buffer;
        for (const auto& [name, text] : bookmarks) {
            auto* paragraph = new wxRichTextParagraph(text, &buffer);
            // The paragraph's "Id" property is what the selector lists as a bookmark, and the
            // paragraph's text is the context shown with it. The buffer owns the paragraph once it
            // is appended.
            paragraph->GetProperties().SetProperty("Id", name);
            buffer.AppendChild(paragraph);
        }
        // Appending children does not work out their positions, so the ranges are computed before
        // the section takes its content from the buffer.
        buffer.UpdateRanges();
        section->SetLoaded(true);
        section->StoreFromBuffer(buffer);
        return section;
    }

    void Open(QuietSelector& dialog, long style = qbBOOKMARK_SELECTOR_NEW_LINK)
    {
        // A failed assertion leaves only this helper, not the test that called it. The transfer
        // that follows is done by hand because the helper does not show the dialog, which is when
        // wxWidgets would do it.
        ASSERT_TRUE(dialog.Create(m_project->GetContentFolder(), nullptr, wxID_ANY, "Insert Link",
                                  wxDefaultPosition, wxDefaultSize,
                                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | style));
        dialog.TransferDataToWindow();
    }

    void Search(QuietSelector& dialog, const wxString& text)
    {
        // ChangeValue sends no text event, unlike SetValue, so the search runs through the direct
        // call below and not through an event handler as well.
        dialog.GetSearchField()->ChangeValue(text);
        dialog.UpdateSearch();
    }

    std::vector<std::string> VisibleNames(QuietSelector& dialog)
    {
        std::vector<std::string> names;
        // GetVisible holds indexes into GetEntries, not entries, so the names come out in the
        // order of the list's rows.
        for (int index : dialog.GetVisible())
            names.push_back(dialog.GetEntries()[index]->m_bookmarkName.ToStdString());
        return names;
    }

    struct Saved
    {
        // SetUp fills this struct by position, so the order strength, context, page must match the
        // braces there.
        int strength;
        bool context;
        int page;
    } m_saved{};
    // Owns the sections; the raw pointers below are valid only as long as this is set.
    std::unique_ptr<qbProject> m_project;
    tsDocument* m_opening = nullptr;
    tsDocument* m_harbour = nullptr;
    tsDocument* m_plain = nullptr;
};

} // namespace

TEST_F(BookmarkSelectorDialogTest, TheSearchFindsTheFirstMatchingSectionAtEachStrength)
{
    const struct
    {
        // The cases show the scale: 0 wants the whole title in the same letter case, 1 ignores
        // case and accepts a part of the title, and 2 also finds a title that stands inside a
        // longer search text.
        int strength;
        const char* search;
        // Null means that no document is chosen at all. At strength 0 the empty text of a newly
        // opened dialog equals no title, so a failed search has no earlier choice to fall back on,
        // while at strength 1 it falls back on Content.
        const char* expected;
    } cases[] = {
        // Of two sections of one title, the first in the tree.
        {0, "Harbour", "Harbour"},
        {0, "harbour", nullptr},
        {0, "Harb", nullptr},
        {1, "harb", "Harbour"},
        {1, "OPEN", "Opening"},
        // An empty text is in every title: the Content folder itself is the first.
        {1, "", "Content"},
        // No match leaves the choice the empty text made when the dialog opened.
        {1, "See the Harbour chapter", "Content"},
        {2, "See the Harbour chapter", "Harbour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        // Must come before Open, since opening the dialog already makes a choice with the empty
        // search text at the current strength.
        LinkDialogMatchStrength() = c.strength;
        QuietSelector dialog;
        Open(dialog);
        Search(dialog, c.search);
        if (!c.expected) {
            EXPECT_EQ(nullptr, dialog.GetDocument());
            continue;
        }
        ASSERT_NE(nullptr, dialog.GetDocument());
        EXPECT_EQ(c.expected, dialog.GetDocument()->GetTitle());
        // Two sections are titled "Harbour", so the title check above cannot tell them apart; only
        // the pointer shows that the first one was taken.
        if (wxString(c.expected) == "Harbour")
            EXPECT_EQ(m_harbour, dialog.GetDocument());
    }
}

TEST_F(BookmarkSelectorDialogTest, AllBookmarksAreSearchedAndTheFirstStrongMatchIsChosen)
{
    LinkDialogMatchStrength() = 1;
    QuietSelector dialog;
    Open(dialog);
    EXPECT_FALSE(dialog.AreAllBookmarksLoaded()) << "gathered only when the page is first needed";
    // SetSelection sends the page-change events that ChangeSelection leaves out, and the gathering
    // of the bookmarks hangs on them.
    dialog.GetNotebook()->SetSelection(1);
    ASSERT_TRUE(dialog.AreAllBookmarksLoaded());
    // Two from Opening, one from the first Harbour, and none from the second, which has no
    // paragraphs.
    ASSERT_EQ(3u, dialog.GetEntries().size());

    Search(dialog, wxString());
    EXPECT_EQ((std::vector<std::string>{"harbour_wall", "old_town", "town"}), VisibleNames(dialog));
    EXPECT_EQ("3 bookmarks.", dialog.GetStatusText());

    // "old_town" holds the text first, but "town" is the text itself.
    Search(dialog, "Town");
    EXPECT_EQ((std::vector<std::string>{"old_town", "town"}), VisibleNames(dialog));
    EXPECT_EQ("Matched 2 of 3 bookmarks.", dialog.GetStatusText());
    EXPECT_EQ(m_harbour, dialog.GetDocument());
    EXPECT_EQ("town", dialog.GetBookmark());
    // The selection is a row of the filtered list. "town" came third in the full list but stands
    // in row 1 once harbour_wall is filtered out.
    EXPECT_EQ(1, dialog.GetList()->GetSelection());

    // Two words find the name they make run together or joined by an underscore.
    Search(dialog, "old town");
    EXPECT_EQ((std::vector<std::string>{"old_town"}), VisibleNames(dialog));
    EXPECT_EQ(m_opening, dialog.GetDocument());
    EXPECT_EQ("old_town", dialog.GetBookmark());

    // Nothing matches: every bookmark is shown, and the count says none matched.
    Search(dialog, "lighthouse");
    EXPECT_EQ(3u, dialog.GetVisible().size());
    EXPECT_EQ("Matched 0 of 3 bookmarks.", dialog.GetStatusText());

    // High: letter case counts, and a part of a name is no match.
    LinkDialogMatchStrength() = 0;
    // The strength is read anew for each search, so a change takes effect in a dialog that is
    // already open. "Town" now differs from "town" by its capital, and "old_town" is more than the
    // text.
    Search(dialog, "Town");
    EXPECT_EQ("Matched 0 of 3 bookmarks.", dialog.GetStatusText());
    Search(dialog, "town");
    EXPECT_EQ((std::vector<std::string>{"town"}), VisibleNames(dialog));

    // The list's rows name the bookmark and its section.
    const wxString row = dialog.MakeEntryHtml(0);
    // The argument is a row of the filtered list, not an index into the entries: after the last
    // search row 0 is "town". A row past the end gives an empty text, as the check with 5 shows.
    EXPECT_TRUE(row.Contains("town")) << row;
    EXPECT_TRUE(row.Contains(" (Harbour)")) << row;
    EXPECT_EQ(wxString(), dialog.MakeEntryHtml(5));
}

TEST_F(BookmarkSelectorDialogTest, TheBookmarkFieldOffersTheSectionsBookmarksAndAnswersTheNameAlone)
{
    {
        QuietSelector dialog;
        Open(dialog);
        dialog.SetLinkTarget(m_plain, wxString(), wxString());
        // A section without bookmarks still gets the one placeholder item. GetBookmark must answer
        // with an empty name there, or the placeholder's text would end up in a link.
        ASSERT_EQ(1u, dialog.GetBookmarkField()->GetCount());
        EXPECT_EQ("(none)", dialog.GetBookmarkField()->GetValue());
        EXPECT_EQ(wxString(), dialog.GetBookmark());
        EXPECT_EQ(wxString(), dialog.GetEpubType());
    }
    LinkDialogShowContext() = true;
    QuietSelector dialog;
    Open(dialog);
    dialog.SetLinkTarget(m_opening, "old_town", "noteref");
    EXPECT_EQ(m_opening, dialog.GetDocument());
    // One item stands ahead of the two bookmarks, which is why harbour_wall is at index 1 and
    // old_town at index 2.
    ASSERT_EQ(3u, dialog.GetBookmarkField()->GetCount());
    EXPECT_EQ("harbour_wall: The wall by the sea.", dialog.GetBookmarkField()->GetString(1));
    EXPECT_EQ(2, dialog.GetBookmarkField()->GetSelection());
    // With the context switched on the item reads "old_town: Lanes.", yet the name and the context
    // are answered separately.
    EXPECT_EQ("old_town", dialog.GetBookmark());
    EXPECT_EQ("Lanes.", dialog.GetBookmarkContext());
    EXPECT_EQ("noteref", dialog.GetEpubType());

    // Choosing another section in the tree offers its first bookmark.
    dialog.GetTree()->SelectItem(dialog.GetTree()->GetRootItem());
    // Moving the target to a section between the two root selections makes sure that the final
    // answer comes from the tree and is not left over.
    dialog.SetLinkTarget(m_harbour, wxString(), wxString());
    dialog.GetTree()->SelectItem(dialog.GetTree()->GetRootItem());
    EXPECT_EQ(m_project->GetContentFolder(), dialog.GetDocument());
    EXPECT_EQ(0u, dialog.GetBookmarkField()->GetCount()) << "a folder has no bookmarks";
}

TEST_F(BookmarkSelectorDialogTest, OkRefusesAFolderAndKeepsTheDialogOpen)
{
    QuietSelector dialog;
    Open(dialog);
    // Without this the dialog would be hidden from the start, and IsShown could not tell a refused
    // OK from an accepted one.
    dialog.Show();
    dialog.SetLinkTarget(m_project->GetContentFolder(), wxString(), wxString());
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog.ProcessWindowEvent(ok);
    EXPECT_EQ(1, dialog.m_refused);
    EXPECT_TRUE(dialog.IsShown());

    dialog.SetLinkTarget(m_harbour, "town", wxString());
    // ChangeSelection sends no page event, so the page number checked below is not the work of a
    // page-change handler.
    dialog.GetNotebook()->ChangeSelection(1);
    dialog.ProcessWindowEvent(ok);
    // The count stays at 1 from the folder, so the second OK was accepted.
    EXPECT_EQ(1, dialog.m_refused);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(1, LinkDialogPage()) << "the page shown last is remembered";
}

TEST_F(BookmarkSelectorDialogTest, TheOptionsShowAndStoreTheSettings)
{
    LinkDialogMatchStrength() = 2;
    LinkDialogShowContext() = false;
    LinkDialogSearchForSelection() = true;
    qbBookmarkSelectorOptions options(nullptr, wxID_ANY, "Bookmark Selector Options");
    options.TransferDataToWindow();
    EXPECT_EQ(2, options.GetStrengthChoice()->GetSelection()) << "Low, though Medium was preselected";
    EXPECT_FALSE(options.GetContextCheck()->GetValue());
    EXPECT_TRUE(options.GetSearchSelectionCheck()->GetValue());

    // Changing the controls leaves the settings alone until TransferDataFromWindow is called. The
    // index of the choice is the strength itself, from 0 for High to 2 for Low.
    options.GetStrengthChoice()->SetSelection(0);
    options.GetContextCheck()->SetValue(true);
    options.GetSearchSelectionCheck()->SetValue(false);
    // Cancel transfers nothing back.
    EXPECT_EQ(2, LinkDialogMatchStrength());
    options.TransferDataFromWindow();
    EXPECT_EQ(0, LinkDialogMatchStrength());
    EXPECT_TRUE(LinkDialogShowContext());
    EXPECT_FALSE(LinkDialogSearchForSelection());
    // This setting is not among those the fixture saves, so the test itself sets it to true for
    // whatever runs next.
    LinkDialogSearchForSelection() = true;
}

} // namespace quobe::test
