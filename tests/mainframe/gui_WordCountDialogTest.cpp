// The word count dialog: the rows of its report for the current document, the documents below it,
// the ticked documents, the selection and the book, the page estimate, and the project's
// word-count options written back on OK.
#include "mainframe/qbWordCountDialog.h"

#include "documents/DocumentTestSupport.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/TestConfig.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "project/qbModule.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/textctrl.h>

namespace quobe::test {
namespace {

// The fixture gives each test a project with two text sections of four and three words, so the
// expected book total is 7. The pointers to the sections are plain pointers that are used only
// while the project is open.
class WordCountDialogTest : public DocumentProjectTest
{
protected:
    void SetUp() override
    {
        DocumentProjectTest::SetUp();
        // The manager, its settings and the module are in place before the project is created, and
        // TearDown takes them away in the opposite order.
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        // The call to release gives up the unique pointer's hold on the configuration, so it is
        // not deleted at the end of this statement.
        m_manager->SetConfig(OpenConfigFile(m_dir.File(wxT("settings.ini"))).release());
        tsModule::AddModule(&m_module);
        m_project = Create(m_dir.File("Count.quobe"));
        ASSERT_TRUE(m_project);
        m_first = AddSection("First", "one two three four");
        m_second = AddSection("Second", "five six seven");
    }

    void TearDown() override
    {
        // TearDown also runs when the assertion on the project stopped SetUp early, so the project
        // may be null here.
        if (m_project)
            Close(m_project);
        tsModule::RemoveModule(&m_module);
        m_manager.reset();
        DocumentProjectTest::TearDown();
    }

    // The text goes through a rich text buffer as a single paragraph, and the section is marked as
    // loaded before the buffer is stored in it.
    qbTextSectionScrap* AddSection(const wxString& title, const wxString& text)
    {
        auto* section = wxDynamicCast(Add(*m_project, m_project->GetContentFolder(), "text-section-document", title),
                                      qbTextSectionScrap);
        EXPECT_NE(nullptr, section);
        wxRichTextBuffer buffer;
        buffer.AddParagraph(text);
        section->SetLoaded(true);
        section->StoreFromBuffer(buffer);
        return section;
    }

    // Joins the rows into one string, each as label, words, characters and pages with a closing
    // bar, such as "Selection 2 9 1|". One comparison then checks the values, the order of the
    // rows and that no further row is present.
    static std::string Rows(const qbWordCountDialog& dialog)
    {
        std::string rows;
        for (const qbWordCountRow& row : dialog.CountRows())
            rows += wxString::Format("%s %d %d %d|", row.label, row.words, row.characters, row.pages).ToStdString();
        return rows;
    }

    std::unique_ptr<tsProjectManager> m_manager;
    qbModule m_module;
    std::unique_ptr<qbProject> m_project;
    qbTextSectionScrap* m_first = nullptr;
    qbTextSectionScrap* m_second = nullptr;
};

TEST_F(WordCountDialogTest, TheReportCountsTheDocumentTheSelectionTheTickedDocumentsAndTheBook)
{
    int firstCharacters = 0;
    int secondCharacters = 0;
    // The word counts are known from the fixture's text, while the character counts are taken from
    // the sections and reused in the expected rows.
    const int firstWords = m_first->GetWordCount(wxString(), &firstCharacters, false, false, false);
    const int secondWords = m_second->GetWordCount(wxString(), &secondCharacters, false, false, false);
    ASSERT_EQ(4, firstWords);
    ASSERT_EQ(3, secondWords);

    // The selected text has 2 words and 9 characters with its space. At 10 characters a page that
    // is 0.9 of a page, which rounds to 1.
    qbWordCountDialog dialog(nullptr, m_project.get(), m_first, "two three");
    dialog.GetCharactersPerPageField()->ChangeValue("10");
    const int pagesFirst = qbWordCountDialog::EstimatePages(firstCharacters, 10);
    const int pagesBook = qbWordCountDialog::EstimatePages(firstCharacters + secondCharacters, 10);
    // There is no row for selected documents while both are ticked, because it would repeat the
    // book's numbers.
    EXPECT_EQ(wxString::Format("Document 4 %d %d|Selection 2 9 1|Book 7 %d %d|", firstCharacters, pagesFirst,
                               firstCharacters + secondCharacters, pagesBook)
                  .ToStdString(),
              Rows(dialog));

    // Every document is ticked at first, with its count in the list; unticking one adds the row.
    wxCheckListBox* list = dialog.GetDocumentList();
    ASSERT_EQ(2u, list->GetCount());
    EXPECT_EQ(wxString("First (4)"), list->GetString(0));
    EXPECT_EQ(wxString("Second (3)"), list->GetString(1));
    // With the first section unticked, the row covers just the second one and its 3 words.
    list->Check(0, false);
    EXPECT_NE(std::string::npos,
              Rows(dialog).find(wxString::Format("Selected documents 3 %d %d|", secondCharacters,
                                                 qbWordCountDialog::EstimatePages(secondCharacters, 10))
                                    .ToStdString()))
        << Rows(dialog);

    // Without a current document or a selection only the book is counted.
    qbWordCountDialog bookOnly(nullptr, m_project.get(), nullptr, wxString());
    // The estimate uses 1500 characters a page again, because the 10 typed into the first dialog
    // was never transferred to the project.
    EXPECT_EQ(wxString::Format("Book 7 %d %d|", firstCharacters + secondCharacters,
                               qbWordCountDialog::EstimatePages(firstCharacters + secondCharacters, 1500))
                  .ToStdString(),
              Rows(bookOnly));
    EXPECT_NE(wxNOT_FOUND, bookOnly.BuildReport().Find("<td>Book:&nbsp;&nbsp;</td><td>7 words</td>"))
        << bookOnly.BuildReport();
}

// A document carrying a tag of "Documents to exclude" is left out of every count.
TEST_F(WordCountDialogTest, ADocumentWithATagToExcludeIsNotCounted)
{
    wxArrayString tags;
    tags.Add("draft");
    m_second->SetTags(tags);
    // The tag is the second entry and follows a comma and a space, so the list has to be split and
    // trimmed before it matches.
    m_project->GetProjectData().m_documentsToExclude = "notes, draft";
    qbWordCountDialog dialog(nullptr, m_project.get(), nullptr, wxString());
    const std::string rows = Rows(dialog);
    // Position 0 means that the book is the first row, and 4 words remain of the 7 once the tagged
    // section is left out.
    EXPECT_EQ(0u, rows.find("Book 4 ")) << rows;
}

TEST_F(WordCountDialogTest, PagesAreEstimatedHalfUp)
{
    const struct
    {
        int characters;
        int perPage;
        // For example, 2250 / 1500 is 1.5 and gives 2, while 2249 falls just short of the half and
        // gives 1. In the same way 750 gives 1 and 700 gives 0. A page size of zero gives 0 pages
        // instead of a division by zero.
        int pages;
    } cases[] = {{2250, 1500, 2}, {2249, 1500, 1}, {0, 1500, 0}, {700, 1500, 0}, {750, 1500, 1}, {100, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.pages, qbWordCountDialog::EstimatePages(c.characters, c.perPage)) << c.characters;
}

TEST_F(WordCountDialogTest, OKKeepsTheOptionsInTheProjectAndMarksItChanged)
{
    // Saving first clears the changes made by SetUp, so that a modified index later on can be put
    // down to the dialog.
    ASSERT_TRUE(m_project->Save(0));
    // Counting may store counts in the documents; the options are the project's own.
    {
        qbWordCountDialog dialog(nullptr, m_project.get(), m_first, wxString());
        EXPECT_EQ(wxString("1500"), dialog.GetCharactersPerPageField()->GetValue());
        dialog.TransferDataFromWindow();
        // Transferring the options as they were shown must not mark the project as changed.
        EXPECT_FALSE(m_project->IsIndexModified());
        // The number at the start of the text counts and the rest is dropped, so this is stored as
        // 1200.
        dialog.GetCharactersPerPageField()->ChangeValue("1200 chars");
        // The box is set to the opposite of the stored option, so it is a change whatever the
        // default is.
        dialog.GetFootnotesBox()->SetValue(!m_project->GetProjectData().m_countFootnotes);
        dialog.TransferDataFromWindow();
    }
    // The dialog has been destroyed by now, so the value has to come from the project itself.
    EXPECT_EQ(1200, m_project->GetProjectData().m_charactersPerPage);
    EXPECT_TRUE(m_project->IsIndexModified());
}

} // namespace
} // namespace quobe::test
