// The bibliography page of Update Book Sections: citations collected from the book sections,
// rewritten with their numbers and links, the page written from the entries, and citations that
// name no entry reported.

#include "project/InMemoryProject.h"
#include "build/qbBookBuilder.h"

#include "build/BookSections.h"
#include "build/prepare/SpecialSections.h"
#include "documents/fields/qbRichTextBibRefFieldTemplate.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxProgressNotifier.h"

#include "PreparationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace quobe::test;

// The short name is the key: a citation stores the same string and FindEntry looks entries up by
// it, so two entries made here should not share one.
wxRichTextBibRef Entry(const wxString& shortName, const wxString& author, const wxString& title)
{
    wxRichTextBibRef entry;
    entry.SetFieldString("Short name", shortName);
    entry.SetFieldString("Type", "Book");
    entry.SetFieldString("Author", author);
    entry.SetFieldString("Title", title);
    return entry;
}

class BibliographyPageTest : public InMemoryProjectTest
{
protected:
    // Questions and Answers are reached through functions outside the fixture, so they are emptied
    // here; otherwise the counts a test checks could include what an earlier one left behind.
    BibliographyPageTest()
    {
        Questions().clear();
        Answers().clear();
        // The message function is set for the whole process, not for this fixture, which is why
        // the destructor puts it back to null.
        tsProjectManager::SetMessageFunction(&Answer);
        m_templates.Add(new qbRichTextBibRefFieldTemplate);
        m_templates.BuildIndex();
        m_project.EnsureRootFolders();
        Settings().EnsureInternalDatabase();
        // Harlow is appended before Okafor, the reverse of the order in which section One cites
        // them, so a page in citation order cannot come from the database's own order. The test of
        // the changed reference also relies on Harlow being item 0.
        Settings().GetDatabase(0)->Append(Entry("Harlow1998", "Margaret Harlow", "The Gardens of the North"));
        Settings().GetDatabase(0)->Append(Entry("Okafor2011", "Okafor, Chidi", "Rivers and Their Towns"));
    }
    ~BibliographyPageTest() override { tsProjectManager::SetMessageFunction(nullptr); }

    // Returns the project's live settings by reference, so a change made through it is what the
    // next builder run sees.
    wxRichTextBibInfo& Settings() { return m_project.GetProjectData().m_bibInfo; }

    // A book section of one paragraph: its title, then a citation of each short name (a citation
    // carries only its short name and a title of its own, as a bare insertion leaves it).
    qbTextSectionScrap* Section(const wxString& title, const std::vector<wxString>& cited, bool asInDatabase = false)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        // The trailing space counts: "One " fills positions 0 to 3, so the first citation stands
        // at 4 and the second at 5, the position expected of a reported citation.
        auto* paragraph = new wxRichTextParagraph(title + " ", &buffer);
        buffer.AppendChild(paragraph);
        for (const wxString& shortName : cited) {
            wxRichTextSpecialObject special;
            special.SetTemplateName("bib-ref");
            special.SetProperty("Field-Short name", shortName);
            // This title deliberately differs from the one in the database, so a test can tell
            // which source a text came from.
            special.SetProperty("Field-Title", "stored title of " + shortName);
            const wxRichTextBibRefDB* internal = Settings().GetDatabase(0);
            // A name the database does not hold gives a negative index and keeps the bare fields,
            // even when the caller asked for citations that agree with the database.
            if (asInDatabase && internal->FindEntry(shortName) >= 0) {
                // The made-up title goes first, so that nothing of it can remain beside the fields
                // the entry writes.
                special.GetProperties().Remove("Field-Title");
                internal->GetItem(size_t(internal->FindEntry(shortName)))->WriteToSpecialObject(special);
            }
            auto* field = new wxRichTextField("bib-ref", paragraph);
            special.WriteToProperties(field->GetProperties());
            paragraph->AppendChild(field);
        }
        // AppendChild does not compute ranges, so they are brought up to date once the whole tree
        // stands and before it is stored.
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        return section;
    }

    // The citations of the section as they are stored now: short name, citation text and link.
    static std::vector<std::vector<wxString>> StoredCitations(tsRichTextDocument* document)
    {
        wxRichTextBuffer buffer;
        document->LoadIntoBuffer(buffer, nullptr);
        std::vector<std::vector<wxString>> citations;
        // Looks at the direct children of top-level paragraphs, which is where Section puts its
        // citations; one inside a box or a note would not be collected. The cast relies on each
        // top-level child being a paragraph.
        for (wxRichTextObject* paragraph : buffer.GetChildren())
            for (wxRichTextObject* child : static_cast<wxRichTextParagraph*>(paragraph)->GetChildren())
                if (IsSpecialObject(child, "bib-ref")) {
                    wxRichTextSpecialObject special;
                    special.ReadFromObject(child);
                    citations.push_back({special.GetProperty("Field-Short name"), special.GetProperty("Citation"),
                                         special.GetProperty("URL")});
                }
        // Detaches the style sheet before the local buffer is destroyed; this does not delete the
        // sheet.
        buffer.SetStyleSheet(nullptr);
        return citations;
    }

    // Passing options with the bibliography switched on asks for the page outright, whatever
    // m_autoBuild says. The builder is made anew for each call, so two runs share nothing but the
    // project.
    bool UpdateBibliography(RecordingNotifier& progress, bool interactive)
    {
        qbUpdateOptions options;
        options.bibliography = true;
        return qbBookBuilder(m_project).UpdateSpecialSections(nullptr, &options, &progress, interactive);
    }

    wxRichTextSpecialObjectTemplates m_templates;
};

} // namespace

// Harlow1998 is cited in both sections, so the test also shows that a repeated citation gets
// neither a second entry nor a second number: Okafor2011 is 1, Harlow1998 is 2.
TEST_F(BibliographyPageTest, UpdateBuildsThePageFromTheCitedEntriesInCitationOrder)
{
    qbTextSectionScrap* one = Section("One", {"Okafor2011", "Harlow1998"});
    qbTextSectionScrap* two = Section("Two", {"Harlow1998"});

    RecordingNotifier progress;
    ASSERT_TRUE(UpdateBibliography(progress, false));
    EXPECT_EQ((std::vector<wxString>{"Building bibliography..."}), progress.messages);

    qbRichTextScrap* page = FindBibliographySection(m_project);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(page->GetId(), Settings().m_documentId);
    const wxString text = StoredText(page);
    EXPECT_TRUE(text.StartsWith("Bibliography\n")) << text;
    const int okafor = text.Find("Rivers and Their Towns");
    const int harlow = text.Find("The Gardens of the North");
    // Both titles have to be found before their order means anything: wxNOT_FOUND is -1 and would
    // count as standing before every real position.
    EXPECT_NE(wxNOT_FOUND, okafor) << text;
    EXPECT_NE(wxNOT_FOUND, harlow) << text;
    EXPECT_LT(okafor, harlow) << "entries are listed in the order they are first cited";
    EXPECT_EQ(wxNOT_FOUND, text.Find("stored title")) << "the database's fields win over the stored ones";

    // Every citation shows its text and links to its entry on the page.
    const wxString link = wxString::Format("doc:%ld,", long(page->GetId()));
    // With a page id of 12 the first link would read "doc:12,Okafor2011". The middle value is the
    // text shown for the citation, here the short name itself.
    EXPECT_EQ((std::vector<std::vector<wxString>>{{"Okafor2011", "Okafor2011", link + "Okafor2011"},
                                                 {"Harlow1998", "Harlow1998", link + "Harlow1998"}}),
              StoredCitations(one));
    EXPECT_EQ((std::vector<std::vector<wxString>>{{"Harlow1998", "Harlow1998", link + "Harlow1998"}}),
              StoredCitations(two));
    // The internal database holds exactly the cited entries, numbered in citation order.
    const wxRichTextBibRefDB* internal = Settings().GetDatabase(0);
    // The fixture filled the database as Harlow, Okafor; after the update it stands as Okafor,
    // Harlow, so the run reorders the database as well as writing the page. The count is asserted
    // because the next lines read both items.
    ASSERT_EQ(2u, internal->GetCount());
    EXPECT_EQ("Okafor2011", internal->GetItem(0)->GetFieldString("Short name"));
    EXPECT_EQ(1, internal->GetItem(0)->GetCitationNumber());
    EXPECT_EQ(2, internal->GetItem(1)->GetCitationNumber());
    EXPECT_TRUE(m_project.GetAllBuildMessages().IsEmpty());
    EXPECT_TRUE(Questions().empty());

    // Run again, the page is rewritten, not added again.
    RecordingNotifier again;
    ASSERT_TRUE(UpdateBibliography(again, false));
    // Comparing the pointers shows that the same document object was reused, which comparing texts
    // would not.
    EXPECT_EQ(page, FindBibliographySection(m_project));
}

TEST_F(BibliographyPageTest, FromTheCommandTheWriterIsToldWhatWasFound)
{
    // Citations that agree with their entries ask nothing.
    Section("One", {"Okafor2011", "Harlow1998"}, true);
    Section("Two", {"Harlow1998"}, true);
    RecordingNotifier progress;
    // One answer is enough for the two messages: the first asks whether to insert a page, the
    // second merely reports the counts.
    Answers() = {wxYES};
    ASSERT_TRUE(UpdateBibliography(progress, true));
    ASSERT_EQ(2u, Questions().size());
    EXPECT_EQ("Quobe could not find a bibliography section with the guide type 'bibliography'.\nInsert a new "
              "bibliography document?",
              Questions()[0].message);
    // Section One has two citations and section Two repeats one of them, which makes 3 in all and
    // 2 different ones.
    EXPECT_EQ("Quobe found 3 citations (2 unique).", Questions()[1].message);
    EXPECT_NE(nullptr, FindBibliographySection(m_project));
}

TEST_F(BibliographyPageTest, ACitationThatNamesNoEntryIsReportedWhereItIs)
{
    qbTextSectionScrap* one = Section("One", {"Harlow1998", "Nobody2020"});
    // An empty short name is a case of its own: there is nothing to look up or to quote, so it
    // gets a different message from a name that is not found.
    Section("Two", {""});

    RecordingNotifier progress;
    ASSERT_TRUE(UpdateBibliography(progress, false));
    const ebEpubErrors& messages = m_project.GetAllBuildMessages();
    // The messages come in book order, the one for section One first, so the items can be read by
    // index.
    ASSERT_EQ(2u, messages.GetCount());
    const ebEpubError& missing = messages.Item(0);
    EXPECT_EQ("WARNING (Quobe): the citation \"Nobody2020\" in document One names no entry of the citation "
              "databases; the fields stored with the citation are used.",
              missing.GetUntranslatedText());
    EXPECT_EQ(one->GetId(), missing.GetDocumentId());
    // The second object of the paragraph "One ": right after the first citation.
    EXPECT_EQ(5, missing.GetPosition());
    EXPECT_FALSE(missing.GetLinks().IsEmpty());
    EXPECT_EQ("WARNING (Quobe): a citation in document Two names no entry: it has no short name.",
              messages.Item(1).GetUntranslatedText());

    // The page still lists the entry with the fields the citation carries.
    const wxString text = StoredText(FindBibliographySection(m_project));
    EXPECT_NE(wxNOT_FOUND, text.Find("The Gardens of the North")) << text;
    EXPECT_NE(wxNOT_FOUND, text.Find("stored title of Nobody2020")) << text;
}

TEST_F(BibliographyPageTest, WithoutCitationsTheCommandOffersToDeleteThePage)
{
    qbTextSectionScrap* one = Section("One", {"Harlow1998"}, true);
    RecordingNotifier progress;
    // The page is first made without interaction, so the single question counted further down
    // belongs to the second run.
    ASSERT_TRUE(UpdateBibliography(progress, false));
    ASSERT_NE(nullptr, FindBibliographySection(m_project));

    // The citation is gone from the book: asked, the writer has the page deleted.
    wxRichTextBuffer uncited;
    uncited.AddParagraph("One");
    one->StoreFromBuffer(uncited);
    Answers() = {wxYES};
    ASSERT_TRUE(UpdateBibliography(progress, true));
    ASSERT_EQ(1u, Questions().size());
    EXPECT_EQ("Quobe did not find any citations.\nDelete the existing bibliography page?", Questions()[0].message);
    EXPECT_EQ(nullptr, FindBibliographySection(m_project));
    // An id of -1 stands for no page, so deleting the page must clear the recorded id as well as
    // remove the document.
    EXPECT_EQ(-1, Settings().m_documentId);
}

TEST_F(BibliographyPageTest, BeforeABuildThePageIsRebuiltOnlyWhenTheProjectAsksForIt)
{
    Section("One", {"Harlow1998"});
    RecordingNotifier off;
    // With null options the project's own settings decide what is rebuilt, and m_autoBuild has not
    // been switched on yet.
    ASSERT_TRUE(qbBookBuilder(m_project).UpdateSpecialSections(nullptr, nullptr, &off, false));
    EXPECT_EQ(nullptr, FindBibliographySection(m_project));

    Settings().m_autoBuild = true;
    RecordingNotifier on;
    ASSERT_TRUE(qbBookBuilder(m_project).UpdateSpecialSections(nullptr, nullptr, &on, false));
    EXPECT_NE(nullptr, FindBibliographySection(m_project));
    // The message is searched for instead of comparing the whole list, because with null options
    // other special sections may report progress too.
    EXPECT_NE(std::find(on.messages.begin(), on.messages.end(), "Building bibliography..."), on.messages.end());
}

// After a reference changed, every section's citations of it take its new fields; the others and
// the sections without such citations are left as they were.
TEST_F(BibliographyPageTest, AChangedReferenceRefreshesItsCitationsInEverySection)
{
    qbTextSectionScrap* one = Section("One", {"Okafor2011", "Harlow1998"});
    qbTextSectionScrap* two = Section("Two", {"Harlow1998"});
    qbTextSectionScrap* three = Section("Three", {"Okafor2011"});
    // The flags are cleared after the sections are stored, so that those checked at the end show
    // what the update did.
    for (qbTextSectionScrap* section : {one, two, three})
        section->SetModified(false);
    // The copy must be taken before the title is changed, since the update finds the changed
    // references by comparing the earlier settings with the present ones.
    const wxRichTextBibInfo previous(Settings());
    Settings().GetDatabase(0)->GetItem(0)->SetFieldString("Title", "The Gardens of the North, revised");

    tsDocumentList sections;
    std::vector<int> depths;
    m_project.GetBookSections(sections, depths);
    // Sections One and Two hold one citation of Harlow1998 each, so 2 is both the number of
    // sections changed and the number of citations refreshed.
    EXPECT_EQ(2, UpdateChangedCitationsInSections(sections, previous, Settings()));
    // Returns the stored title of the citation at the given index, or an empty string past the
    // end, so a lost citation fails a comparison instead of reading outside the vector.
    const auto titleOf = [](tsRichTextDocument* document, size_t index) {
        wxRichTextBuffer buffer;
        document->LoadIntoBuffer(buffer, nullptr);
        std::vector<wxString> titles;
        for (wxRichTextObject* paragraph : buffer.GetChildren())
            for (wxRichTextObject* child : static_cast<wxRichTextParagraph*>(paragraph)->GetChildren())
                if (IsSpecialObject(child, "bib-ref")) {
                    wxRichTextSpecialObject special;
                    special.ReadFromObject(child);
                    titles.push_back(special.GetProperty("Field-Title"));
                }
        buffer.SetStyleSheet(nullptr);
        return index < titles.size() ? titles[index] : wxString();
    };
    // Section One is rewritten for Harlow1998, yet its citation of Okafor2011 keeps a title that
    // differs from the database: the refresh goes by changed entries and does not bring every
    // citation into line.
    EXPECT_EQ("stored title of Okafor2011", titleOf(one, 0));
    EXPECT_EQ("The Gardens of the North, revised", titleOf(one, 1));
    EXPECT_EQ("The Gardens of the North, revised", titleOf(two, 0));
    EXPECT_TRUE(one->IsModified());
    EXPECT_TRUE(two->IsModified());
    EXPECT_FALSE(three->IsModified());
    EXPECT_EQ("stored title of Okafor2011", titleOf(three, 0));
}
