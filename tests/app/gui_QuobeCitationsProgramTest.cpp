// Citations in the real program: two inserted through Insert > Citation, the bibliography page made
// by Update Book Sections (F9) with the entries of the project's database, saved with the project.
#include "QuobeProgramDriver.h"

#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"

using namespace quobe::test::program;

namespace {

wxRichTextBibRef Entry(const wxString& shortName, const wxString& author, const wxString& title)
{
    wxRichTextBibRef entry;
    entry.SetFieldString("Short name", shortName);
    entry.SetFieldString("Type", "Book");
    entry.SetFieldString("Author", author);
    entry.SetFieldString("Title", title);
    return entry;
}

// Short name and title of each citation of the stored section, in document order.
std::vector<std::pair<wxString, wxString>> StoredCitations(const wxString& path, const wxString& title)
{
    std::vector<std::pair<wxString, wxString>> citations;
    WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        wxRichTextObjectIterator it;
        it.Init(&buffer, wxRichTextObjectIterator::Descend);
        for (bool on = it.FirstObject(); on; on = it.NextObject())
            if (IsSpecialObject(it.GetObject(), "bib-ref")) {
                wxRichTextSpecialObject special;
                special.ReadFromObject(it.GetObject());
                citations.emplace_back(special.GetProperty("Field-Short name"), special.GetProperty("Field-Title"));
            }
    });
    return citations;
}

TEST_F(QuobeUserPath, CitationsInsertedFromTheMenuAreListedOnTheBibliographyPageByUpdate)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Cited.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"), [](qbProject& project) {
        wxRichTextBibInfo& bibliography = project.GetProjectData().m_bibInfo;
        bibliography.EnsureInternalDatabase();
        bibliography.GetDatabase(0)->Append(Entry("Harlow1998", "Margaret Harlow", "The Gardens of the North"));
        bibliography.GetDatabase(0)->Append(Entry("Okafor2011", "Okafor, Chidi", "Rivers and Their Towns"));
        // The project builds its bibliography with the other special pages.
        bibliography.m_autoBuild = true;
    });
    ASSERT_TRUE(program);

    // Insert > Links > Citation: the dialog takes a new citation's short name at once.
    auto cite = [&](const std::string& before, const std::string& shortName, const char* shot) {
        ASSERT_TRUE(TypeInProgram(*program, before));
        Xdo({"key", "--clearmodifiers", "shift+alt+c"});
        std::string tree = WaitForTreeLine(*program, "top wxRichTextBibliographyNewRefDialog");
        ASSERT_TRUE(Contains(tree, "title=\"Insert Citation\"")) << tree << program->Output();
        Xdo({"type", "--delay", "40", shortName});
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, "value=\"" + shortName + "\""), shortName));
        if (shot)
            Screenshot(shot);
        Xdo({"key", "Return"});
        ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    };
    cite("Seen in ", "Harlow1998", "citation-dialog.png");
    cite(" and ", "Okafor2011", nullptr);
    Screenshot("citations-in-text.png");

    // F9: the bibliography is among the suggested parts. The page is made, and each citation that
    // differs from its database entry is asked about: the database's entry is kept.
    Xdo({"key", "--clearmodifiers", "F9"});
    const std::string dialog = WaitForTreeLine(*program, "top qbUpdateDocumentDialog");
    ASSERT_TRUE(Contains(dialog, "title=\"Update Special Book Sections\"")) << dialog;
    Xdo({"key", "Return"});
    std::string messages;
    int synchronised = 0;
    for (int i = 0; i < 240 && program->IsRunning(); ++i) {
        const std::string tree = WindowTree(*program);
        if (Contains(tree, "message title=")) {
            const std::string shown = tree.substr(0, tree.find("top "));
            messages += shown;
            // Yes to making the page; the count is only acknowledged.
            AnswerMessages(Contains(shown, "Insert a new bibliography document?") ? "yes" : "");
            ProbeRequestDone(*program, "answer");
            continue;
        }
        const std::string question = LineWithAll(tree, {"top wxMessageDialogEx", "shown=1"});
        if (!question.empty()) {
            if (synchronised++ == 0)
                Screenshot("citation-synchronise.png");
            Xdo({"key", "--clearmodifiers", "alt+d"});
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            continue;
        }
        if (Contains(tree, "item \"Bibliography\"") && Contains(messages, "Quobe found 2 citations (2 unique)."))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_EQ(2, synchronised) << WindowTree(*program);
    EXPECT_TRUE(Contains(messages, "Insert a new bibliography document?")) << messages;
    ASSERT_TRUE(Contains(messages, "Quobe found 2 citations (2 unique).")) << messages << program->Output();
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    ASSERT_TRUE(ProbeRequest(*program, "select", "Bibliography"));
    WaitForTreeLine(*program, "window qbRichTextEditorCtrl");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("bibliography-page.png");
    Xdo({"key", "--clearmodifiers", "ctrl+s"});

    wxString page;
    for (int i = 0; i < 100 && !page.Contains("Rivers and Their Towns"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        page = StoredSectionText(path, wxT("Bibliography"));
    }
    EXPECT_TRUE(page.StartsWith("Bibliography\n")) << Utf8(page);
    const int harlow = page.Find("The Gardens of the North");
    const int okafor = page.Find("Rivers and Their Towns");
    EXPECT_NE(wxNOT_FOUND, harlow) << Utf8(page);
    EXPECT_LT(harlow, okafor) << Utf8(page);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // The citations took their entries' fields, and the project keeps the page's place.
    EXPECT_EQ((std::vector<std::pair<wxString, wxString>>{{"Harlow1998", "The Gardens of the North"},
                                                          {"Okafor2011", "Rivers and Their Towns"}}),
              StoredCitations(path, wxT("Chapter")));
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    EXPECT_NE(-1, data.m_bibInfo.m_documentId);
    EXPECT_EQ(2u, data.m_bibInfo.GetDatabase(0)->GetCount());
}

} // namespace
