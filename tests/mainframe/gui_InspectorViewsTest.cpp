// The inspector's checking views on a small book with one known fault of each kind: each view lists
// exactly its faults, each with its document, its snippet and the range the editor selects; and the
// list follows an edit of the inspected text.

#include "mainframe/qbInspectorPane.h"
#include "mainframe/qbInspectorSpellingPanel.h"
#include "mainframe/qbQuobeInspectorPaletteHandler.h"
#include "project/InMemoryProject.h"
#include "richtextutils/BookContentFixtures.h"

#include "documents/qbMySpellInterface.h"
#include "documents/qbTextSectionScrap.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/button.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/stattext.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace quobe::test;

// Where Linux systems usually keep the English Hunspell files. The fixture loads them when the
// dictionary is there; the tests that need spelling ask the engine whether it is ready and skip
// themselves otherwise.
const char kAffix[] = "/usr/share/hunspell/en_US.aff";
const char kDictionary[] = "/usr/share/hunspell/en_US.dic";

// The handler over the test's project rather than the program's current one.
class BookHandler : public qbQuobeInspectorPaletteHandler
{
public:
    // Keeps a reference, so the project must outlive the handler. In the fixture it does: the
    // project belongs to the base class, which is built before the members of the derived class
    // and destroyed after them.
    explicit BookHandler(qbProject& project) : m_project(project) {}

protected:
    qbProject* GetProject() const override { return &m_project; }

private:
    qbProject& m_project;
};

// Footnotes are known while one lives.
struct FootnoteTemplates
{
    // The templates in force are remembered before this object's own take their place, and the
    // destructor puts them back while the members still live. Two of these may nest, provided the
    // inner one ends first.
    FootnoteTemplates() : previous(wxRichTextSpecialObjectTemplates::GetCurrent())
    {
        templates.Add(new wxRichTextFootnoteObjectTemplate);
        templates.BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(&templates);
    }
    ~FootnoteTemplates() { wxRichTextSpecialObjectTemplates::SetCurrent(previous); }
    wxRichTextSpecialObjectTemplates templates;
    wxRichTextSpecialObjectTemplates* previous;
};

// One listed item as the tests compare it.
struct Listed
{
    wxString text;
    wxString document;
    wxString snippet;
    // A half-open range of text positions: the end is one past the last position, so an empty
    // heading at 0 is 0-0 and a word of seven letters at 16 is 16-23.
    long start;
    long end;
    bool operator==(const Listed& other) const
    {
        return text == other.text && document == other.document && snippet == other.snippet &&
               start == other.start && end == other.end;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Listed; without it a failed comparison prints the bytes of the struct and not the item.
void PrintTo(const Listed& listed, std::ostream* out)
{
    *out << "{" << listed.text.utf8_string() << " | " << listed.document.utf8_string() << " | "
         << listed.snippet.utf8_string() << " | " << listed.start << "-" << listed.end << "}";
}

// The texts with the faults lie in two buffers of the fixture, and the tests hand them to the
// handler with the id of a section. The sections themselves get no text until a test stores a
// buffer in them. GoogleTest builds a new fixture for each test, so a word ignored in one engine
// does not carry over.
class InspectorViewsTest : public InMemoryProjectTest
{
protected:
    InspectorViewsTest() : m_handler(m_project)
    {
        if (wxFileName::FileExists(kDictionary)) {
            SpellCheckOption affix("affix-file", "", kAffix, SpellCheckOption::KindText);
            SpellCheckOption dictionary("dict-file", "", kDictionary, SpellCheckOption::KindText);
            m_engine.BeginOptionBatch();
            m_engine.ApplyOption(affix);
            m_engine.ApplyOption(dictionary);
            m_engine.EndOptionBatch();
        }
        // The personal word list is pointed at a temporary file of its own, so that the tests do
        // not change the list of the person running them; the destructor removes the file.
        m_engine.GetPersonalWordList().SetFileName(wxFileName::CreateTempFileName("quobe-words"));
        // The engine is set for the handler class, not for one handler, so the inspector panels
        // that use the shared handler check with this dictionary too.
        qbQuobeInspectorPaletteHandler::SetSpellingEngine(&m_engine);
        m_project.EnsureRootFolders();

        // The writer's check: no "very".
        wxRichTextAdvancedFindPresetLibrary library("Checks");
        wxRichTextAdvancedFindPreset preset;
        preset.SetName("House spelling");
        preset.SetSearchText("very");
        preset.SetFlags(wxRichTextAdvancedFindPreset::FindText);
        preset.SetMessage("Say it without very.");
        preset.SetDetails("A stronger word is better.");
        library.GetPresets().Add(preset);
        m_project.GetProjectData().m_findPresetCollection.Add(library);
        qbBuildConfiguration configuration("Book", "");
        // The selection names a place and a library in it: "project" and the library "Checks",
        // whatever the case of the letters.
        configuration.SetString("Custom checking", "project/checks");
        m_project.GetProjectData().m_configurations.AddConfiguration(configuration);
        m_project.SetCurrentConfigurationIndex(0);

        m_opening = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Opening");
        m_later = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Later");
        // An empty heading, then a misspelt word.
        Paragraph(m_openingText, "", "Heading 1");
        Paragraph(m_openingText, "The garden was wrytten quiet.", "Normal");
        // A style the sheet lacks, a citation without an entry, a picture without alternative text
        // and a hit of the custom check.
        Paragraph(m_laterText, "Kept in a lost style.", "Lost Style");
        wxRichTextParagraph* cited = Paragraph(m_laterText, "As told ", "Normal");
        // The special object is a carrier: its template name and properties are written into the
        // field, which is what stays in the text. No bibliography entry is made for the short
        // name, and that is the fault.
        wxRichTextSpecialObject citation;
        citation.SetTemplateName("bib-ref");
        citation.SetProperty("Field-Short name", "Nobody");
        auto* field = new wxRichTextField("bib-ref", cited);
        citation.WriteToProperties(field->GetProperties());
        cited->AppendChild(field);
        wxRichTextParagraph* pictured = Paragraph(m_laterText, "See ", "Normal");
        wxImage picture(4, 2);
        auto* image = new wxRichTextImage(picture, pictured);
        // The picture has an Id but no alternative text. The Id shows in the images view and makes
        // the picture a bookmark in the bookmarks test.
        image->GetProperties().SetProperty("Id", wxString("map"));
        pictured->AppendChild(image);
        Paragraph(m_laterText, "A very warm rose.", "Normal");
        // The paragraphs were appended to the tree directly, which does not work out their
        // positions; this has to be done before a test or the handler reads a range.
        m_openingText.UpdateRanges();
        m_laterText.UpdateRanges();
    }
    ~InspectorViewsTest() override
    {
        // The class-wide pointer is cleared while the engine still lives; left in place it would
        // point at a destroyed engine once this fixture is gone.
        qbQuobeInspectorPaletteHandler::SetSpellingEngine(nullptr);
        wxRemoveFile(m_engine.GetPersonalWordList().GetFileName());
    }

    // Appends a paragraph that carries its style by name alone: no style sheet is consulted, so an
    // unknown name is kept too. The buffer owns the paragraph, and the returned pointer is good
    // until the buffer is cleared or destroyed.
    static wxRichTextParagraph* Paragraph(wxRichTextBuffer& buffer, const wxString& text, const wxString& style)
    {
        wxRichTextAttr attributes;
        attributes.SetParagraphStyleName(style);
        auto* paragraph = new wxRichTextParagraph(text, &buffer, &attributes);
        buffer.AppendChild(paragraph);
        return paragraph;
    }

    // Runs a view over both texts: one Prepare, then a gathering per buffer into the same list,
    // where the second adds to the first. The id of each item is turned into the title of its
    // document, with "-" for an id the project does not know, so that a wrong id shows up in the
    // comparison instead of crashing.
    std::vector<Listed> List(const wxString& view)
    {
        wxRichTextInspectorPaletteList items;
        m_handler.Prepare(nullptr, view);
        m_handler.GatherItems(view, items, &m_openingText, m_opening->GetId(), 0);
        m_handler.GatherItems(view, items, &m_laterText, m_later->GetId(), 0);
        std::vector<Listed> listed;
        for (const auto& item : items) {
            tsDocument* document = m_project.FindDocumentById(item->m_documentId);
            listed.push_back({item->m_text, document ? document->GetTitle() : wxString("-"), item->m_secondLine,
                              item->m_rangeStart, item->m_rangeEnd});
        }
        return listed;
    }

    BookHandler m_handler;
    qbMySpellInterface m_engine;
    qbTextSectionScrap* m_opening = nullptr;
    qbTextSectionScrap* m_later = nullptr;
    wxRichTextBuffer m_openingText;
    wxRichTextBuffer m_laterText;
};

TEST_F(InspectorViewsTest, EachFaultOfTheBookIsListedInItsViewWithItsDocumentSnippetAndPlace)
{
    if (!m_engine.IsEngineReady())
        GTEST_SKIP() << "no English dictionary at " << kDictionary;
    // The formatting view finds the paragraphs of the styles asked for: the empty heading and the
    // paragraph of the style the sheet lacks.
    for (auto& option : m_handler.GetFormattingOptions()) {
        // The option is changed through a reference to the handler's own entry, and the gathering
        // reads it from there. A bar separates the style names.
        if (option.kind == qbInspectorFormattingOption::ParagraphStyleName) {
            option.styleNames = "Heading 1|Lost Style";
            option.enabled = true;
        }
    }
    // Each paragraph uses one position more than its contents, for its end. "Kept in a lost
    // style." is 21 characters at 0, so the next paragraph starts at 22; "As told " is 8, which
    // puts the citation at 30-31. A field or a picture counts as one position.
    const long later0 = m_laterText.GetChild(0)->GetRange().GetStart();
    const wxRichTextRange cited = m_laterText.GetChild(1)->GetRange();
    const wxRichTextRange pictured = m_laterText.GetChild(2)->GetRange();
    const wxRichTextRange warm = m_laterText.GetChild(3)->GetRange();
    // Positions in the opening: the empty heading uses position 0, so the second paragraph starts
    // at 1; "The garden was " is 15 characters, and the misspelt word runs from 16 to 23.
    const struct
    {
        const char* fault;
        const char* view;
        std::vector<Listed> listed;
    } cases[] = {
        {"an empty heading and a missing style", "formatting",
         {{"Paragraph style name: Heading 1", "Opening", "", 0, 0},
          {"Paragraph style name: Lost Style", "Later", "Kept in a lost style.", later0, later0 + 21}}},
        {"a misspelt word", "spelling",
         {{"The garden was <b>wrytten</b> quiet.", "Opening", "", 16, 23}}},
        {"a citation without an entry", "citations", {{"Citation 1", "Later", "", cited.GetStart() + 8, cited.GetStart() + 9}}},
        {"a picture without alternative text", "images",
         {{"Image 1", "Later", "Type: PNG | Id: map", pictured.GetStart() + 4,
           pictured.GetStart() + 5}}},
        {"a custom-check hit", "customchecking",
         {{"Say it without very.", "Later", "A stronger word is better. <b>very</b>", warm.GetStart() + 2,
           warm.GetStart() + 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(c.listed, List(c.view));
    }
}

TEST_F(InspectorViewsTest, CustomCheckingListsNothingWhenTheConfigurationSelectsNoChecks)
{
    for (const char* selection : {"(none)", "", "global/*"}) {
        SCOPED_TRACE(selection);
        m_project.GetCurrentConfiguration()->SetString("Custom checking", selection);
        EXPECT_TRUE(List("customchecking").empty());
    }
    // The case of the letters does not matter to the selection.
    m_project.GetCurrentConfiguration()->SetString("Custom checking", "PROJECT/Checks");
    EXPECT_EQ(1u, List("customchecking").size());
}

TEST_F(InspectorViewsTest, AWordOfTheIgnoreListIsNotListed)
{
    if (!m_engine.IsEngineReady())
        GTEST_SKIP() << "no English dictionary at " << kDictionary;
    m_engine.GetAlwaysIgnore().Add("wrytten");
    EXPECT_TRUE(List("spelling").empty()) << "a word of the ignore list is not listed";
}

TEST_F(InspectorViewsTest, AMisspellingInANoteIsListedAtItsNoteWithTheLinkToIt)
{
    if (!m_engine.IsEngineReady())
        GTEST_SKIP() << "no English dictionary at " << kDictionary;
    const FootnoteTemplates footnotes;
    // Two notes, one after the other: each is walked in a content of its own.
    wxRichTextBuffer text;
    wxRichTextParagraph* first = Append(text, "Roses grew.");
    AppendNote(first, "Planted by Marrgery.");
    wxRichTextParagraph* second = Append(text, "Lilies too.");
    AppendNote(second, "A gift from Haroldd.");
    text.UpdateRanges();
    wxRichTextInspectorPaletteList items;
    m_handler.GatherItems("spelling", items, &text, m_opening->GetId(), 0);

    ASSERT_EQ(2u, items.GetCount());
    const struct
    {
        const char* word;
        wxRichTextParagraph* paragraph;
        // A path of child indexes from the buffer down: paragraph 0, then its child 1, as child 0
        // is the plain text before the note.
        std::vector<int> path;
    } expected[] = {{"Marrgery", first, {0, 1}}, {"Haroldd", second, {1, 1}}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].word);
        const wxRichTextInspectorPaletteItem& item = *items[i];
        EXPECT_EQ(expected[i].word, item.m_data1);
        EXPECT_EQ(expected[i].path, item.m_objectPath) << "the note in the text";
        // The word lies inside the note, whose contents have positions of their own, so the item
        // selects the note itself in the paragraph. "Roses grew." is 11 characters, so the first
        // note is at 11; GetEnd is inclusive and the item's end is not, hence the one added and
        // the range 11-12.
        const wxRichTextRange note = expected[i].paragraph->GetChild(1)->GetRange();
        EXPECT_EQ(note.GetStart(), item.m_rangeStart) << "choosing the item selects the note";
        EXPECT_EQ(note.GetEnd() + 1, item.m_rangeEnd);
        EXPECT_TRUE(item.m_secondLine.Contains("spelling:editfootnote," + item.m_key + "," + expected[i].word))
            << item.m_secondLine;
        EXPECT_TRUE(item.m_secondLine.Contains(">in a footnote</a>")) << item.m_secondLine;
    }
}

// A listing of every document takes the place of the one before in the same list: the same items,
// each at its place, and nothing of the last listing left.
TEST_F(InspectorViewsTest, ALongListingTakesThePlaceOfTheOneBefore)
{
    if (!m_engine.IsEngineReady())
        GTEST_SKIP() << "no English dictionary at " << kDictionary;
    wxRichTextBuffer text;
    wxString words;
    // Each "dogg " is five characters in a single paragraph, so word n, counted from 0, starts at
    // 5 times n, and the last, number 2499, at 12495.
    for (int i = 0; i < 2500; ++i)
        words += "dogg ";
    text.AddParagraph(words);
    // FillAllDocuments reads the sections of the project and is given no buffer, so the text is
    // first stored in the section and then loaded from it. The later section was given no text and
    // adds nothing.
    ASSERT_TRUE(m_opening->StoreFromBuffer(text));
    m_opening->SetLoaded(true);
    ASSERT_TRUE(m_opening->LoadBuffer(false));
    const wxString view = "spelling";
    wxRichTextInspectorPaletteList items;
    // The same list goes in all three times without being cleared here: a refill that merely added
    // would hold 5000 items at the second pass.
    for (int refresh = 0; refresh < 3; ++refresh) {
        SCOPED_TRACE(refresh);
        m_handler.Prepare(nullptr, view);
        ASSERT_TRUE(m_handler.FillAllDocuments(nullptr, view, items, m_opening->GetId()));
        ASSERT_EQ(2500u, items.GetCount());
        EXPECT_EQ(0, items[0]->m_index);
        EXPECT_EQ(2499, items[2499]->m_index);
        EXPECT_EQ(static_cast<long>(5 * 2499), items[2499]->m_rangeStart);
    }
}

// The notes read by one refresh are kept for the next: a note edited in between is read as it is
// now, in the spelling and the custom checking views, and one text in two notes is listed at both.
TEST_F(InspectorViewsTest, ANoteEditedAfterARefreshIsListedAsItIsNow)
{
    if (!m_engine.IsEngineReady())
        GTEST_SKIP() << "no English dictionary at " << kDictionary;
    const FootnoteTemplates footnotes;
    wxRichTextBuffer text;
    // Rebuilds both paragraphs and their notes, so the first note can have a new text at the same
    // path, {0, 1}. A reading kept by its place alone would give the old words.
    auto write = [&text](const wxString& note) {
        text.Clear();
        AppendNote(Append(text, "Roses grew."), note);
        AppendNote(Append(text, "Lilies too."), "Planted by Marrgery.");
        text.UpdateRanges();
    };
    auto listed = [&](const wxString& view) {
        wxRichTextInspectorPaletteList items;
        m_handler.Prepare(nullptr, view);
        m_handler.GatherItems(view, items, &text, m_opening->GetId(), 0);
        std::vector<std::pair<wxString, std::vector<int>>> shown;
        // The word found stands in a different field for each view: m_data1 for spelling, m_data3
        // for a custom check.
        for (const auto& item : items)
            shown.emplace_back(view == "spelling" ? item->m_data1 : item->m_data3, item->m_objectPath);
        return shown;
    };
    using Shown = std::vector<std::pair<wxString, std::vector<int>>>;
    // The third case goes back to the first text, so whatever was kept has to give the right
    // answer again after a different text came between. Its two notes read alike and have to be
    // listed at two paths.
    const struct
    {
        const char* note;
        Shown spelling;
        Shown checking;
    } cases[] = {
        {"Planted by Marrgery.", {{"Marrgery", {0, 1}}, {"Marrgery", {1, 1}}}, {}},
        {"Planted by Haroldd, very early.", {{"Haroldd", {0, 1}}, {"Marrgery", {1, 1}}}, {{"very", {0, 1}}}},
        {"Planted by Marrgery.", {{"Marrgery", {0, 1}}, {"Marrgery", {1, 1}}}, {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.note);
        write(each.note);
        EXPECT_EQ(each.spelling, listed("spelling"));
        EXPECT_EQ(each.checking, listed("customchecking"));
    }
}

// Three listed places of two words; the possessive with a typographic apostrophe is no misspelling.
wxRichTextInspectorPaletteList ListedWords(BookHandler& handler, wxRichTextBuffer& text, int documentId)
{
    // Clears and refills the given buffer, so a test can list the same sentence again after
    // changing the ignore list. In the order of the text the items are "dogg", "Annes", "dogg".
    text.Clear();
    text.AddParagraph(wxString::FromUTF8("The shepherd\u2019s dogg met Annes dogg."));
    text.UpdateRanges();
    wxRichTextInspectorPaletteList items;
    handler.Prepare(nullptr, "spelling");
    handler.GatherItems("spelling", items, &text, documentId, 0);
    return items;
}

TEST_F(InspectorViewsTest, IgnoringOrAddingAWordTakesEveryItemOfItOutOfTheList)
{
    if (!m_engine.IsEngineReady())
        GTEST_SKIP() << "no English dictionary at " << kDictionary;
    wxRichTextBuffer text;
    wxRichTextInspectorPaletteList items = ListedWords(m_handler, text, m_opening->GetId());
    ASSERT_EQ(3u, items.GetCount());
    ASSERT_EQ(wxS("dogg"), items[0]->m_data1);
    ASSERT_EQ(wxS("Annes"), items[1]->m_data1);

    // The link form: the word may hold commas; an unknown verb does nothing.
    EXPECT_FALSE(m_handler.DoSpellingLinkAction(nullptr, items, nullptr, "spelling", "spelling:bless," + items[0]->m_key + ",dogg"));
    EXPECT_EQ(3u, items.GetCount());
    // The key is that of the first item, yet the action works by word: items 0 and 2 both go, and
    // "Annes" moves up to 0.
    EXPECT_TRUE(m_handler.DoSpellingLinkAction(nullptr, items, nullptr, "spelling", "spelling:ignore," + items[0]->m_key + ",dogg"));
    ASSERT_EQ(1u, items.GetCount()) << "both places of the word go";
    EXPECT_EQ(wxS("Annes"), items[0]->m_data1);
    EXPECT_NE(wxNOT_FOUND, m_engine.GetAlwaysIgnore().Index("dogg"));
    EXPECT_TRUE(ListedWords(m_handler, text, m_opening->GetId()).GetCount() == 1) << "an ignored word stays out";

    // Added to the project's own word list: gone from the list, and not listed again.
    qbQuobeInspectorPaletteHandler::SetSpellingExceptionsMode([] { return 1; });
    // With the mode function giving 1, an added word goes to the project's list, where it is
    // looked up below. That function is set for the whole class, so the end of the test takes it
    // away again with nullptr; otherwise later tests would still use it.
    EXPECT_TRUE(m_handler.DoSpellingAction(nullptr, items, nullptr, "spelling", "add", items[0]->m_key, "Annes"));
    EXPECT_TRUE(items.IsEmpty());
    wxRichTextAdvancedFindPresetLibrary* words = qbMySpellInterface::FindSpellingWordList(&m_project);
    ASSERT_NE(nullptr, words);
    EXPECT_NE(-1, words->FindExceptionByText("Annes"));

    // A project that cannot be changed takes no word.
    m_project.SetReadOnly(true);
    wxRichTextInspectorPaletteList more = ListedWords(m_handler, text, m_opening->GetId());
    EXPECT_FALSE(m_handler.DoSpellingAction(nullptr, more, nullptr, "spelling", "add", more[0]->m_key, "dogg"));
    m_project.SetReadOnly(false);
    qbQuobeInspectorPaletteHandler::SetSpellingExceptionsMode(nullptr);
}

TEST_F(InspectorViewsTest, TheOutlineFootnotesLinksAndTablesOfASectionAreListedAtTheirPlaces)
{
    const FootnoteTemplates footnotes;
    wxRichTextBuffer text;
    // Sets the outline level directly on the paragraph, counted from 0: level 1 shows as an indent
    // of four non-breaking spaces.
    auto heading = [&](const wxString& title, int level) {
        wxRichTextParagraph* paragraph = Append(text, title);
        paragraph->GetAttributes().SetOutlineLevel(level);
        return paragraph;
    };
    heading("The Garden", 0);
    heading("  ", 1);
    heading("Roses", 1);
    wxRichTextParagraph* linked = Append(text, "See ");
    wxRichTextAttr toLater;
    // The target is a document id and, after the comma, a name inside it, listed as title#name.
    // The project has no document 9999, so that link is listed as unknown.
    toLater.SetURL(wxString::Format("doc:%d,beds", m_later->GetId()));
    // The link is an attribute of a run of text, so two runs side by side with different targets
    // are two items; the second line gives each run's text, leading space included.
    linked->AppendChild(new wxRichTextPlainText("the beds", linked, &toLater));
    wxRichTextAttr toNowhere;
    toNowhere.SetURL("doc:9999");
    linked->AppendChild(new wxRichTextPlainText(" and more", linked, &toNowhere));
    AppendNote(linked, "Planted in spring.");
    wxRichTextParagraph* tabled = Append(text, "");
    auto* table = new wxRichTextTable(tabled);
    table->CreateTable(2, 3);
    tabled->AppendChild(table);
    text.UpdateRanges();

    auto list = [&](const char* view) {
        wxRichTextInspectorPaletteList items;
        m_handler.GatherItems(view, items, &text, m_opening->GetId(), 0);
        std::vector<std::pair<wxString, wxString>> shown;
        for (const auto& item : items) {
            shown.emplace_back(item->m_text, item->m_secondLine);
            EXPECT_EQ(m_opening->GetId(), item->m_documentId);
            EXPECT_LE(0, item->m_rangeStart) << item->m_text << ": a place to select";
        }
        return shown;
    };
    using Shown = std::vector<std::pair<wxString, wxString>>;
    EXPECT_EQ((Shown{{"The Garden", ""}, {"&nbsp;&nbsp;&nbsp;&nbsp;Roses", ""}}), list("outline"))
        << "a heading of spaces only is none";
    EXPECT_EQ((Shown{{"Later#beds", "the beds"}, {"Unknown document", " and more"}}), list("links"));
    EXPECT_EQ((Shown{{"Footnote 1", "Planted in spring."}}), list("footnotes"));
    EXPECT_EQ((Shown{{"Table 1", "2 rows x 3 cols"}}), list("tables"));

    // Headings by their style names, where the project keeps no outline styles of its own.
    text.Clear();
    // These paragraphs are given no outline level, just a style name, so the depth comes from the
    // name: "Heading 1" gets no indent, "Heading 2" one step, and "Normal" is left out.
    Paragraph(text, "Spring", "Heading 1");
    Paragraph(text, "Sowing", "Heading 2");
    Paragraph(text, "Seeds go in.", "Normal");
    text.UpdateRanges();
    EXPECT_EQ((Shown{{"Spring", ""}, {"&nbsp;&nbsp;&nbsp;&nbsp;Sowing", ""}}), list("outline"));
}

TEST_F(InspectorViewsTest, BoxesIndexEntriesCommentsConditionsPagesAndListsAreListedAtTheirPlaces)
{
    wxRichTextBuffer text;
    const auto field = [](wxRichTextParagraph* paragraph, const wxString& type,
                          std::initializer_list<std::pair<const char*, const char*>> properties) {
        auto* object = new wxRichTextField(type, paragraph);
        for (const auto& [name, value] : properties)
            object->GetProperties().SetProperty(name, wxString(value));
        paragraph->AppendChild(object);
        return object;
    };
    wxRichTextParagraph* boxed = Append(text, "Beside ");
    auto* box = new wxRichTextBox(boxed);
    box->GetProperties().SetProperty("Id", wxString("aside"));
    boxed->AppendChild(box);
    // A table is a box to the class system, not to the writer.
    auto* table = new wxRichTextTable(boxed);
    table->CreateTable(1, 1);
    boxed->AppendChild(table);

    wxRichTextParagraph* indexed = Append(text, "Roses ");
    wxRichTextSpecialObject entry;
    entry.SetTemplateName("index-entry");
    // Entry becomes the text of the item; the second line joins it with the key as "Roses,
    // Flowers".
    entry.SetProperty("Entry", "Roses");
    entry.SetProperty("Key1", "Flowers");
    auto* entryField = new wxRichTextField("index-entry", indexed);
    entry.WriteToProperties(entryField->GetProperties());
    indexed->AppendChild(entryField);

    wxRichTextParagraph* commented = Append(text, "Prune ");
    // Comments and conditions are both fields of the type "element"; ActualTag tells them apart.
    // The comment has a start and an end tag, and its item comes from the start tag, which holds
    // the note. With both author and initials given, the initials are shown.
    field(commented, "element",
          {{"object-name", "element"}, {"ActualTag", "comment"}, {"StartTag", "yes"}, {"NoteText", "Check <dates>"},
           {"NoteAuthor", "Ann Gardener"}, {"NoteInitials", "AG"}, {"NoteTags", "todo"}});
    field(commented, "element", {{"object-name", "element"}, {"ActualTag", "comment"}, {"EndTag", "yes"}});
    field(commented, "element",
          {{"object-name", "element"}, {"ActualTag", "condition"}, {"StartTag", "yes"}, {"CondNotes", "Print only"},
           {"CondTags", "print"}});
    // The page number is text and may be a roman one: in "1: Page iv" the 1 is the running number
    // of the item and "iv" the property.
    field(commented, "page", {{"object-name", "page"}, {"Field-Page number", "iv"}});

    // Two lists: one style's run, then another's; a plain paragraph between closes nothing more.
    wxRichTextParagraph* first = Append(text, "Dig");
    // A list is a run of neighbouring paragraphs with one list style: "Dig" and "Water" make the
    // first, "One" starts the second without a gap because its style differs, and the item shows
    // the first paragraph of its run.
    first->GetAttributes().SetListStyleName("Bullets");
    Append(text, "Water")->GetAttributes().SetListStyleName("Bullets");
    Append(text, "One")->GetAttributes().SetListStyleName("Numbers");
    Append(text, "After.");
    text.UpdateRanges();

    struct Row
    {
        wxString text;
        wxString second;
        wxString third;
        long start;
    };
    auto list = [&](const char* view) {
        wxRichTextInspectorPaletteList items;
        m_handler.GatherItems(view, items, &text, m_opening->GetId(), 0);
        std::vector<Row> shown;
        for (const auto& item : items) {
            shown.push_back({item->m_text, item->m_secondLine, item->m_thirdLine, item->m_rangeStart});
            EXPECT_EQ(m_opening->GetId(), item->m_documentId);
        }
        return shown;
    };
    const auto startOf = [](wxRichTextObject* object) { return object->GetRange().GetStart(); };

    const std::vector<Row> boxes = list("boxes");
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Box 1", boxes[0].text);
    EXPECT_EQ("Id: aside", boxes[0].second);
    EXPECT_EQ(startOf(box), boxes[0].start);

    const std::vector<Row> index = list("index");
    ASSERT_EQ(1u, index.size());
    EXPECT_EQ("Roses", index[0].text);
    EXPECT_EQ("Roses, Flowers", index[0].second);
    EXPECT_EQ(startOf(entryField), index[0].start);

    const std::vector<Row> comments = list("comments");
    ASSERT_EQ(1u, comments.size()) << "the end tag is no comment of its own";
    EXPECT_EQ("Comment 1", comments[0].text);
    // The note's angle brackets are escaped, since the lines of an item may hold markup, such as
    // the bold word in the spelling view.
    EXPECT_EQ("Check &lt;dates&gt;", comments[0].second);
    EXPECT_EQ("AG. Tags: todo", comments[0].third);

    const std::vector<Row> conditions = list("conditions");
    ASSERT_EQ(1u, conditions.size());
    EXPECT_EQ("Condition 1", conditions[0].text);
    EXPECT_EQ("Print only", conditions[0].second);
    EXPECT_EQ("Tags: print", conditions[0].third);

    const std::vector<Row> pages = list("pages");
    ASSERT_EQ(1u, pages.size());
    EXPECT_EQ("1: Page iv", pages[0].text);

    const std::vector<Row> lists = list("lists");
    ASSERT_EQ(2u, lists.size());
    EXPECT_EQ("List 1: Bullets", lists[0].text);
    EXPECT_EQ("Dig", lists[0].second);
    EXPECT_EQ(startOf(first), lists[0].start);
    EXPECT_EQ("List 2: Numbers", lists[1].text);
    EXPECT_EQ("One", lists[1].second);
}

TEST_F(InspectorViewsTest, BookmarksAreListedByNameWithTheTextBesideThem)
{
    // The picture of the later section has the Id "map"; a paragraph of the opening gets one.
    auto* opening = wxDynamicCast(m_openingText.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
    // The Id is what makes the paragraph a bookmark. Its range counts the paragraph's end as well:
    // 29 characters fill 1 to 29 and the end is at 30, so the item runs 1-31, where the formatting
    // view leaves the end out.
    opening->GetProperties().SetProperty("Id", wxString("garden"));
    wxRichTextObject* picture = nullptr;
    for (wxRichTextObject* paragraph : m_laterText.GetChildren())
        for (wxRichTextObject* child : wxDynamicCast(paragraph, wxRichTextParagraph)->GetChildren())
            if (wxDynamicCast(child, wxRichTextImage))
                picture = child;
    ASSERT_NE(nullptr, picture);
    const std::vector<Listed> expected = {
        {"garden", "Opening", "The garden was wrytten quiet.", opening->GetRange().GetStart(),
         opening->GetRange().GetEnd() + 1},
        {"map", "Later", "See", picture->GetRange().GetStart(), picture->GetRange().GetEnd() + 1},
    };
    EXPECT_EQ(expected, List("bookmarks"));
}

TEST(InspectorSnippets, TheMatchIsBoldBetweenItsContextsCutAndEscaped)
{
    // The limit passed below is 50. A match of these 50 letters and a "z" loses the "z" and gets
    // dots, with its context kept; a match of 151 is cut to 100 and stands without context and
    // without bold.
    const wxString fifty(50, 'a');
    // A match with no context on either side is not made bold, as there is nothing to set it off
    // from. A match of white space is named in brackets, since it could not be seen otherwise.
    const struct
    {
        const char* before;
        wxString match;
        const char* after;
        wxString snippet;
    } cases[] = {
        {"a <b> ", "word", " & c", "a &lt;b&gt; <b>word</b> &amp; c"},
        {"", "alone", "", "alone"},
        {"", "", "", "(no text)"},
        {"tab\t", "x", "", "tab(tab)<b>x</b>"},
        {"x", " ", "", "x<b> (space)</b>"},
        {"b", fifty + "z", "", "b<b>" + fifty + "...</b>"},
        {"b", wxString(151, 'm'), "c", wxString(100, 'm') + "..."},
        {"", "a<b>&", "", "a&lt;b&gt;&amp;"},
        {"<", "\t", ">", "&lt;<b>(tab)(space)</b>&gt;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.snippet);
        EXPECT_EQ(c.snippet, FormatFindContext(c.before, c.match, c.after, 50));
    }
    // The context before a match is cut from its front, so the part next to the match stays: of 61
    // characters the last 50 are kept, 49 "p" and the "q".
    const wxString longBefore = wxString(60, 'p') + "q";
    // In the check after this one, "(tab)" and 48 letters make 53 characters, and the last 50
    // leave "b)" of the tab. Cutting first would have kept all 49 characters and shown "(tab)"
    // whole.
    EXPECT_EQ(wxString(49, 'p') + "q<b>w</b>", FormatFindContext(longBefore, "w", "", 50));
    // A tab is written out before the context is cut to its length.
    EXPECT_EQ("b)" + wxString(48, 'c') + "<b>w</b>", FormatFindContext("\t" + wxString(48, 'c'), "w", "", 50));
}

TEST_F(InspectorViewsTest, AnEditOfTheInspectedTextIsListedAtTheNextRefresh)
{
    if (!m_engine.IsEngineReady())
        GTEST_SKIP() << "no English dictionary at " << kDictionary;
    // The panel is handed no handler, so the shared one has to be there before it; the fixture's
    // m_handler takes no part in this test.
    qbQuobeInspectorPaletteHandler::Get();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Inspector");
    auto* editor = new wxRichTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, 200));
    auto* panel = new qbRichTextInspectorPalettePanel(frame);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(editor, 1, wxEXPAND);
    sizer->Add(panel, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    panel->FillViewChoice();
    editor->WriteText("A quiet garden.");
    panel->Inspect(editor, -1);
    ASSERT_TRUE(panel->SelectView("spelling"));
    EXPECT_EQ(0u, panel->GetItems().GetCount());

    editor->SetInsertionPointEnd();
    editor->WriteText(" Thier roses.");
    EXPECT_EQ(2, panel->GetRefreshState())
        << "the edit marks its own text for refreshing, so that a listing of every document keeps the others";
    panel->RefreshItems(false);
    ASSERT_EQ(1u, panel->GetItems().GetCount());
    const wxRichTextInspectorPaletteItem* item = panel->GetItems()[0];
    EXPECT_EQ(wxS("Thier"), item->m_data1);
    // "A quiet garden." is 15 characters and a space follows, so the word is at 16-21; the
    // control's GetRange takes the same exclusive end as the item.
    EXPECT_EQ(wxS("Thier"), editor->GetRange(item->m_rangeStart, item->m_rangeEnd));

    // Destroy puts off the deletion to the event loop. Waiting until no top-level window is left
    // keeps the panel from outliving the engine of the fixture.
    frame->Destroy();
    WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
}

// Below the list of misspellings the chosen word is named, with its actions; a button acts on the
// item the panel names, and the panel follows the list when the action took the item away.
TEST_F(InspectorViewsTest, TheSpellingPanelNamesTheChosenWordAndItsButtonsActOnIt)
{
    if (!m_engine.IsEngineReady())
        GTEST_SKIP() << "no English dictionary at " << kDictionary;
    qbQuobeInspectorPaletteHandler::Get();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Inspector");
    auto* editor = new wxRichTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, 200));
    auto* panel = new qbRichTextInspectorPalettePanel(frame);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(editor, 1, wxEXPAND);
    sizer->Add(panel, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    panel->FillViewChoice();
    editor->WriteText("Thier roses and Thier lilies grow by the Quibbel.");
    panel->Inspect(editor, -1);
    ASSERT_TRUE(panel->SelectView("spelling"));
    ASSERT_EQ(3u, panel->GetItems().GetCount());
    auto* spelling = dynamic_cast<qbInspectorSpellingPanel*>(panel->GetViewPage());
    ASSERT_NE(nullptr, spelling) << "the spelling view shows its panel under the list";

    // The items stand in the order of the text: "Thier" at 0 and 1, "Quibbel" at 2.
    panel->SelectItem(2, false);
    EXPECT_EQ(2, spelling->m_itemIndex);
    EXPECT_EQ(wxS("Quibbel"), spelling->m_word);
    EXPECT_EQ(wxS("Quibbel"), spelling->GetWordLabel()->GetLabel());
    EXPECT_TRUE(spelling->GetIgnoreButton()->IsEnabled());

    // Ignore takes every place of the word out of the list; what stays is named or nothing is.
    panel->SelectItem(0, false);
    ASSERT_EQ(wxS("Thier"), spelling->m_word);
    // The click is made by hand and handed to the button; as a command event it travels up from
    // there to the panel that handles it.
    wxCommandEvent click(wxEVT_BUTTON, qbInspectorSpellingPanel::ID_IGNORE);
    click.SetEventObject(spelling->GetIgnoreButton());
    spelling->GetIgnoreButton()->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(1u, panel->GetItems().GetCount());
    EXPECT_EQ(wxS("Quibbel"), panel->GetItems()[0]->m_data1);
    EXPECT_TRUE(spelling->m_itemIndex == -1 || spelling->m_word == wxS("Quibbel"));

    // A stale index does nothing: the inspector checks that the item still lists the word.
    EXPECT_FALSE(panel->ApplySpellingAction(0, wxS("Thier"), wxS("ignore")));
    // Item 0 is "Quibbel" by now. A caller that still holds index 0 with "Thier" is turned away,
    // so the action does not strike the wrong word and the list keeps its item.
    EXPECT_EQ(1u, panel->GetItems().GetCount());

    // SetItem goes by the index it is given and does not ask the list: 4 is beyond the one item
    // left, yet the buttons are enabled, while -1 shows the placeholder and disables them,
    // whatever the word.
    const struct {
        int index;
        wxString word;
        wxString label;
        bool enabled;
    } cases[] = {
        {-1, wxS("anything"), wxS("(select an item)"), false},
        {4, wxS("R&D"), wxS("R&&D"), true},
    };
    for (const auto& c : cases) {
        spelling->SetItem(c.index, c.word);
        EXPECT_EQ(c.label, spelling->GetWordLabel()->GetLabel());
        EXPECT_EQ(c.enabled, spelling->GetAddButton()->IsEnabled());
        EXPECT_EQ(c.enabled, spelling->GetReplaceButton()->IsEnabled());
    }
    spelling->SetItem(4, wxS("R&D"));
    EXPECT_EQ(wxS("R&D"), spelling->GetWordLabel()->GetLabelText()) << "shown as it is, not as a mnemonic";

    frame->Destroy();
    WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
}

} // namespace

namespace {

// Reduces a listing to what two gatherings must agree on: the word and document id, as word@id,
// and the start. It also checks that each item's index is its place in the list, so a refill that
// leaves old numbers behind fails here.
std::vector<std::pair<wxString, long>> TextsAndStarts(const wxRichTextInspectorPaletteList& items)
{
    std::vector<std::pair<wxString, long>> listed;
    for (size_t i = 0; i < items.GetCount(); ++i) {
        EXPECT_EQ(static_cast<int>(i), items[i]->m_index);
        listed.emplace_back(items[i]->m_data1 + "@" + wxString::Format("%d", items[i]->m_documentId),
                            items[i]->m_rangeStart);
    }
    return listed;
}

} // namespace

// After typing, a listing of every document gathers only the edited one again, and gives what a whole
// gathering gives: its items in the book's order, in place of its old ones.
TEST_F(InspectorViewsTest, TheEditedDocumentIsGatheredAgainInItsPlaceOfTheWholeListing)
{
    if (!m_engine.IsEngineReady())
        GTEST_SKIP() << "no English dictionary at " << kDictionary;
    // Both ways of listing read the sections, so each buffer of the fixture is stored in its
    // section and loaded from there.
    for (auto [document, text] : {std::pair{m_opening, &m_openingText}, std::pair{m_later, &m_laterText}}) {
        ASSERT_TRUE(document->StoreFromBuffer(*text));
        document->SetLoaded(true);
        ASSERT_TRUE(document->LoadBuffer(false));
    }
    const wxString view = "spelling";
    wxRichTextInspectorPaletteList items;
    m_handler.Prepare(nullptr, view);
    ASSERT_TRUE(m_handler.FillAllDocuments(nullptr, view, items, m_opening->GetId()));
    ASSERT_EQ(1u, items.GetCount());

    // The cases build on each other, as the list and the sections carry over: "wrytten" alone at
    // first, then "smal" makes two, "Anuther" three, and taking "smal" out again leaves two.
    const struct
    {
        qbTextSectionScrap* edited;
        const char* typed;
        size_t listed;
    } cases[] = {
        // The later section had nothing listed: its word goes after the opening's.
        {m_later, "A smal house.", 2},
        // The opening's new word goes before the later section's items, beside its own.
        {m_opening, "Anuther day.", 3},
        // The later section back as it was: its word leaves the list.
        {m_later, "", 2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        // The edit goes to the section's working buffer and is not stored, as with typing; the
        // buffer of the fixture keeps the first text, which the last case copies back.
        wxRichTextBuffer& buffer = each.edited->GetWorkingBuffer();
        if (*each.typed)
            buffer.AddParagraph(each.typed);
        else
            buffer.Copy(m_laterText);
        buffer.UpdateRanges();
        m_handler.Prepare(nullptr, view);
        ASSERT_TRUE(m_handler.RefillDocument(nullptr, view, items, each.edited->GetId()));
        // The measure is a gathering from nothing into a new list over the same texts, while items
        // has been carried along since the first listing.
        wxRichTextInspectorPaletteList whole;
        m_handler.Prepare(nullptr, view);
        ASSERT_TRUE(m_handler.FillAllDocuments(nullptr, view, whole, each.edited->GetId()));
        EXPECT_EQ(each.listed, items.GetCount());
        EXPECT_EQ(TextsAndStarts(whole), TextsAndStarts(items));
    }
    // A document the book does not hold is left to a whole gathering.
    EXPECT_FALSE(m_handler.RefillDocument(nullptr, view, items, 9999));
}
