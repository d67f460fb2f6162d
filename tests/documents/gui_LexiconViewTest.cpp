// The lexicon view's panel on a lexicon document: entries added, edited, deleted and cleared
// with undo, the list and count that follow, the search row, and PLS files imported and exported;
// the phoneme dialog's alphabets and what it gives back.
#include "project/InMemoryProject.h"

#include "documents/qbLexiconDocument.h"
#include "documents/qbLexiconDocumentView.h"
#include "documents/qbLexiconPropertiesDialog.h"
#include "documents/qbPhonemeDialog.h"
#include "framework/tsRootDocument.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using quobe::test::WaitFor;

namespace {

// Builds a pronunciation with a single text. The text is read as UTF-8, which the IPA letters
// need. For several alphabets a test appends further texts to the result.
wxTTSLexiconEntryPhoneme Phonemes(const char* alphabet, const char* text)
{
    wxTTSLexiconEntryPhoneme pronunciation;
    wxTTSLexiconEntryData item;
    item.m_text = wxString::FromUTF8(text);
    SetAttribute(item.m_attributes, "alphabet", alphabet);
    pronunciation.m_texts.push_back(item);
    return pronunciation;
}

// The panel under test is reached through a real view on a document in an in-memory project.
// Questions and error messages both arrive at one handler, which records them and answers with
// m_answerYes.
class LexiconViewTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        qbLexiconDocumentPanel::SetQuestionHandler([this](const wxString& message) {
            m_messages.Add(message);
            return m_answerYes;
        });
        m_document = Add<qbLexiconDocument>(m_project.GetProjectRoot(), "Names");
        m_document->SetLoaded(true);
        m_document->EnsureLexiconLoaded();
        ASSERT_TRUE(m_document->GetLexicon());
        m_frame = new wxFrame(nullptr, wxID_ANY, "Lexicon", wxDefaultPosition, wxSize(500, 400));
        // As the framework shows a document: the view, its window, then the document in it.
        m_view = std::make_unique<qbLexiconDocumentView>();
        m_view->SetDocument(m_document);
        m_document->SetView(m_view.get());
        ASSERT_TRUE(m_view->CreateWindow(m_frame));
        m_frame->Show();
        ASSERT_TRUE(m_view->Activate());
        // The panel is taken from the view, which has one after CreateWindow, so this cannot move
        // further up.
        m_panel = m_view->GetPanel();
    }
    void TearDown() override
    {
        // The document outlives the view, so its pointer is cleared before the view is deleted.
        // The view in turn goes before the frame its window was created in.
        m_document->SetView(nullptr);
        m_view.reset();
        qbLexiconDocumentPanel::SetQuestionHandler(nullptr);
        m_frame->Destroy();
        WaitFor([this] { return !wxTopLevelWindows.Find(m_frame); });
    }

    // Reads the document's entries and not the list control, in stored order. Comparing it with
    // the list and the count shows whether the panel has kept up.
    wxArrayString Spellings() const
    {
        wxArrayString spellings;
        for (const wxTTSLexiconEntry& entry : m_document->GetLexicon()->m_entries)
            spellings.Add(entry.GetFirstSpelling());
        return spellings;
    }
    wxString Count() const { return m_panel->GetEntryCountCtrl()->GetLabel(); }
    // Gives the HTML the list would draw for a row, so tests can look for cell contents without
    // painting anything.
    wxString Row(size_t n) const { return m_panel->GetList()->OnGetItem(n); }

    qbLexiconDocument* m_document = nullptr;
    std::unique_ptr<qbLexiconDocumentView> m_view;
    wxFrame* m_frame = nullptr;
    qbLexiconDocumentPanel* m_panel = nullptr;
    wxArrayString m_messages;
    bool m_answerYes = true;
};

// Converts its items with the current locale, unlike Phonemes, which reads UTF-8. Keep to ASCII
// text here.
wxArrayString List(std::initializer_list<const char*> items)
{
    wxArrayString strings;
    for (const char* item : items)
        strings.Add(item);
    return strings;
}

// The steps recorded are two additions, one replacement and two deletions. The refused spelling,
// the unchanged replacement and the declined deletion must record nothing, or the five undos below
// would not end at an empty lexicon.
TEST_F(LexiconViewTest, EntriesAddedEditedAndDeletedAreEachOneUndoableStep)
{
    EXPECT_EQ("0 entries", Count());
    ASSERT_TRUE(m_panel->AddNewEntry("Quobe", Phonemes("ipa", "kwoʊb")));
    // The sounds-like text becomes the entry's alias and is not kept as a pronunciation.
    ASSERT_TRUE(m_panel->AddNewEntry("Ardwen", Phonemes("sounds-like", "ard when")));
    EXPECT_EQ(List({"Quobe", "Ardwen"}), Spellings());
    EXPECT_EQ("2 entries", Count());
    // A new entry goes to the end and is selected, so the second one is row 1.
    EXPECT_EQ(1, m_panel->GetList()->GetSelection());
    // A reference into the document's own entries, to be read only until they next change.
    const wxTTSLexiconEntry& ardwen = m_document->GetLexicon()->m_entries[1];
    ASSERT_EQ(1u, ardwen.m_aliases.size());
    EXPECT_EQ("ard when", ardwen.m_aliases[0].m_text);
    EXPECT_TRUE(ardwen.m_pronunciations.empty());
    EXPECT_NE(wxNOT_FOUND, Row(0).Find(wxString::FromUTF8("<td width=200>Quobe</td><td>kwoʊb</td>")));
    EXPECT_NE(wxNOT_FOUND, Row(1).Find("<td width=200>Ardwen</td><td>ard when</td>"));
    // A row past the end gives an empty string instead of failing.
    EXPECT_EQ(wxString(), Row(2));

    // A spelling already used, in any case, is refused and adds nothing.
    EXPECT_FALSE(m_panel->AddNewEntry("quobe", Phonemes("ipa", "x")));
    EXPECT_EQ(List({"Sorry, that spelling has already been used."}), m_messages);
    EXPECT_EQ(2u, Spellings().size());

    m_panel->GetList()->SetSelection(0);
    // This is a copy. Editing the stored entry directly would leave the panel nothing to compare
    // against and no old value to undo to.
    wxTTSLexiconEntry edited = m_document->GetLexicon()->m_entries[0];
    EXPECT_FALSE(m_panel->ReplaceSelectedEntry(edited)) << "an unchanged entry is no step";
    edited.m_pronunciations[0].m_texts[0].m_text = wxString::FromUTF8("kwɒb");
    ASSERT_TRUE(m_panel->ReplaceSelectedEntry(edited));
    EXPECT_NE(wxNOT_FOUND, Row(0).Find(wxString::FromUTF8("kwɒb")));

    m_messages.Clear();
    m_answerYes = false;
    EXPECT_FALSE(m_panel->DeleteEntry());
    // The question names the selected entry by its spelling, and answering No makes the call
    // return false.
    EXPECT_EQ(List({"Really delete Quobe?"}), m_messages);
    m_answerYes = true;
    ASSERT_TRUE(m_panel->DeleteEntry());
    EXPECT_EQ(List({"Ardwen"}), Spellings());
    EXPECT_EQ("1 entries", Count());
    // After row 0 is deleted, "Ardwen" moves up into its place and is selected, so the next call
    // deletes it without a new selection.
    EXPECT_EQ(0, m_panel->GetList()->GetSelection());
    ASSERT_TRUE(m_panel->DeleteEntry());
    EXPECT_EQ(wxNOT_FOUND, m_panel->GetList()->GetSelection()) << "nothing left to select";

    // Undo walks back through every step, and the list and count follow without the panel.
    wxCommandProcessor& history = *m_document->GetCommandProcessor();
    // Undone newest first: "Ardwen" returns, then "Quobe" in its old place at the front, then the
    // pronunciation before the edit, and the last two undos take back the additions.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(List({"Ardwen"}), Spellings());
    EXPECT_EQ("1 entries", Count());
    EXPECT_EQ(1u, m_panel->GetList()->GetItemCount());
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(List({"Quobe", "Ardwen"}), Spellings());
    ASSERT_TRUE(history.Undo());
    EXPECT_NE(wxNOT_FOUND, Row(0).Find(wxString::FromUTF8("kwoʊb")));
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(Spellings().IsEmpty());
    EXPECT_EQ("0 entries", Count());
    // Redoing all five steps ends with the two deletions, so the lexicon is empty once more.
    while (history.CanRedo())
        ASSERT_TRUE(history.Redo());
    EXPECT_TRUE(Spellings().IsEmpty());
    EXPECT_TRUE(m_document->IsModified());
}

TEST_F(LexiconViewTest, ClearingIsOneStepAndTheSearchStepsThroughMatchingSpellings)
{
    ASSERT_TRUE(m_panel->AddNewEntry("Quobe", Phonemes("ipa", "kwoʊb")));
    ASSERT_TRUE(m_panel->AddNewEntry("Ardwen", Phonemes("ipa", "ɑːdwən")));
    ASSERT_TRUE(m_panel->AddNewEntry("Wendover", Phonemes("ipa", "wɛndəʊvə")));

    const struct
    {
        const char* text;
        const char* result;
        // The indexes of the matching entries in stored order. The search ignores case and matches
        // inside a spelling, so "WEN" finds "Ardwen" at 1 and "Wendover" at 2.
        std::vector<size_t> entries;
    } searches[] = {
        {"WEN", "2 results found.", {1, 2}},
        {"quo", "1 result found.", {0}},
        {"zz", "0 results found.", {}},
        {"", "", {}},
    };
    for (const auto& search : searches) {
        // SetValue sends a text event, which is what starts the search. ChangeValue would put the
        // text in without any event.
        m_panel->GetSearchCtrl()->SetValue(search.text);
        EXPECT_EQ(search.result, m_panel->GetResultCtrl()->GetLabel()) << search.text;
        EXPECT_EQ(search.entries, m_panel->GetSearchResults()) << search.text;
        // Without a match there is no first result to select, and indexing the empty vector would
        // be undefined.
        if (!search.entries.empty())
            EXPECT_EQ(int(search.entries[0]), m_panel->GetList()->GetSelection()) << search.text;
    }
    m_panel->GetSearchCtrl()->SetValue("wen");
    // The argument counts results, not entries. With the results {1, 2}, result 1 is entry 2.
    m_panel->ShowSearchResult(1);
    EXPECT_EQ(2, m_panel->GetList()->GetSelection());

    m_answerYes = false;
    EXPECT_FALSE(m_panel->ClearAll());
    EXPECT_EQ(3u, Spellings().size());
    m_answerYes = true;
    ASSERT_TRUE(m_panel->ClearAll());
    EXPECT_TRUE(Spellings().IsEmpty());
    // Clearing the entries empties the search field as well, so no old search text stands over a
    // list without rows.
    EXPECT_EQ("", m_panel->GetSearchCtrl()->GetValue());
    EXPECT_EQ("0 entries", Count());
    ASSERT_TRUE(m_document->GetCommandProcessor()->Undo());
    EXPECT_EQ(List({"Quobe", "Ardwen", "Wendover"}), Spellings());
}

// The lexicon is exported, imported into a second document and exported again. Equal files show
// that nothing the format carries was lost or reordered on the way. Damaged files are then tried
// on the imported copy.
TEST_F(LexiconViewTest, APLSFileExportedAndImportedGivesTheSameEntries)
{
    ASSERT_TRUE(m_panel->AddNewEntry("Quobe", Phonemes("ipa", "kwoʊb")));
    wxTTSLexiconEntryPhoneme both = Phonemes("ipa", "ɑːdwən");
    // The x-sampa text is added to the same pronunciation, giving one entry with two alphabets, so
    // the test covers more than one text per entry.
    both.m_texts.push_back(Phonemes("x-sampa", "A:dw@n").m_texts[0]);
    ASSERT_TRUE(m_panel->AddNewEntry("Ardwen", both));
    quobe::test::TempDir dir;
    const wxString pls = dir.File("names.pls");
    // Exported as stored: in spelling order.
    wxTTSLexicon sorted(*m_document->GetLexicon());
    // The sort works on a copy, so the document keeps its own order, with "Quobe" first.
    sorted.SortEntries();
    ASSERT_TRUE(sorted.ExportFile(pls, "PLS Lexicon", "*"));

    auto* copy = Add<qbLexiconDocument>(m_project.GetProjectRoot(), "Copy");
    copy->SetLoaded(true);
    copy->EnsureLexiconLoaded();
    // From here the panel, and with it Count, works on the copy. Spellings and m_document still
    // refer to the first document.
    m_panel->SetDocument(copy);
    ASSERT_TRUE(m_panel->ImportLexiconFile(pls, "PLS Lexicon", "", false));
    ASSERT_EQ(2u, copy->GetLexicon()->m_entries.size());
    // "Ardwen" was added second but exported first, so the import has kept the order of the file.
    EXPECT_EQ("Ardwen", copy->GetLexicon()->m_entries[0].GetFirstSpelling());
    EXPECT_TRUE(copy->GetLexicon()->m_entries[0].HasPronunciationFor("x-sampa"));
    // Written again, the file is the same byte for byte.
    const wxString again = dir.File("again.pls");
    ASSERT_TRUE(copy->GetLexicon()->ExportFile(again, "PLS Lexicon", "*"));
    // The bytes become a string so that a failed comparison prints readable text.
    const auto text = [](const wxString& path) {
        const std::vector<unsigned char> bytes = quobe::test::ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(text(pls), text(again));
    EXPECT_EQ("2 entries", Count());
    // The whole import is a single step: one undo takes out both entries, and the redo below
    // brings them back for the refusals.
    ASSERT_TRUE(copy->GetCommandProcessor()->Undo());
    EXPECT_TRUE(copy->GetLexicon()->m_entries.empty());

    // A file cut short, one that is not a lexicon and one that declares entities are refused
    // with one message, and the entries stay as they were.
    ASSERT_TRUE(copy->GetCommandProcessor()->Redo());
    const std::vector<unsigned char> bytes = quobe::test::ReadBytes(pls);
    const std::string whole(bytes.begin(), bytes.end());
    // The first is the first half of the good file, so it ends before its elements are closed. The
    // last is complete XML whose spelling comes from an entity, so it is the entity declaration
    // that must get it refused.
    const std::string bad[] = {
        whole.substr(0, whole.size() / 2),
        "not a lexicon",
        "<?xml version=\"1.0\"?><!DOCTYPE lexicon [<!ENTITY a \"aaaa\">]><lexicon version=\"1.0\" "
        "xmlns=\"http://www.w3.org/2005/01/pronunciation-lexicon\" alphabet=\"ipa\" xml:lang=\"en\">"
        "<lexeme><grapheme>&a;</grapheme><phoneme>a</phoneme></lexeme></lexicon>",
    };
    for (const std::string& text : bad) {
        const wxString path = dir.File("bad.pls");
        // Opening with "wb" empties the file, so one name can serve for all the bad contents.
        wxFFile file(path, "wb");
        file.Write(text.data(), text.size());
        // Closed before the import, so that buffered bytes are on disk when the file is read.
        file.Close();
        m_messages.Clear();
        EXPECT_FALSE(m_panel->ImportLexiconFile(path, "PLS Lexicon", "", true)) << text;
        EXPECT_EQ(List({"Sorry, could not load this file."}), m_messages) << text;
        // Two entries still there after each refusal means that nothing was cleared or partly
        // added before the error was noticed.
        EXPECT_EQ(2u, copy->GetLexicon()->m_entries.size()) << text;
    }
}

// The dialog has one text field for all alphabets. Choosing another alphabet puts the field's text
// away under the old one and shows what is held for the new one. The test walks through the
// alphabets and checks which texts are left at the end.
TEST_F(LexiconViewTest, ThePhonemeDialogOffersEveryAlphabetAndGivesBackOnlyWhatWasTyped)
{
    qbPhonemeDialog dialog(m_frame);
    // The repeated "ipa" and the uneven spacing are deliberate: names are trimmed and duplicates
    // dropped.
    dialog.SetAlphabetList("ipa, x-sampa,ipa");
    dialog.SetSpelling("Quobe");
    dialog.GetPronunciation() = Phonemes("x-custom", "kwob");
    dialog.TransferDataToWindow();
    // "sounds-like" leads although the list did not name it, the listed alphabets follow, and one
    // found only in the pronunciation comes last.
    EXPECT_EQ(List({"sounds-like", "ipa", "x-sampa", "x-custom"}), dialog.GetAlphabetNames());
    // Four names and the "(none)" row at the top make five.
    EXPECT_EQ(5u, dialog.GetAlphabetCtrl()->GetCount());
    EXPECT_EQ("(none)", dialog.GetAlphabetCtrl()->GetString(0));
    // The first item's alphabet is shown, though nothing describes it.
    EXPECT_EQ("x-custom", dialog.GetCurrentAlphabet());
    EXPECT_EQ("kwob", dialog.GetPronunciationCtrl()->GetValue());
    EXPECT_EQ("Pronunciations defined for alphabets: x-custom", dialog.GetDefinedAlphabetsCtrl()->GetLabel());

    ASSERT_TRUE(dialog.SelectAlphabet("ipa"));
    EXPECT_EQ("", dialog.GetPronunciationCtrl()->GetValue());
    dialog.InsertPronunciationText(wxString::FromUTF8("kwoʊb"));
    // Leaving "ipa" stores the inserted text. The label also names x-sampa, which has just been
    // chosen and has no text yet, so being listed there does not mean that something was typed.
    ASSERT_TRUE(dialog.SelectAlphabet("x-sampa"));
    EXPECT_EQ("Pronunciations defined for alphabets: x-custom, ipa, x-sampa",
              dialog.GetDefinedAlphabetsCtrl()->GetLabel());
    ASSERT_TRUE(dialog.SelectAlphabet("ipa"));
    EXPECT_EQ(wxString::FromUTF8("kwoʊb"), dialog.GetPronunciationCtrl()->GetValue());
    ASSERT_TRUE(dialog.SelectAlphabet("x-custom"));
    // No event is sent, so the emptied text is picked up when the next alphabet is chosen.
    dialog.GetPronunciationCtrl()->ChangeValue("");
    ASSERT_TRUE(dialog.SelectAlphabet("sounds-like"));
    dialog.GetPronunciationCtrl()->ChangeValue("kwobe");
    dialog.GetSpellingCtrl()->ChangeValue("Quobes");
    // The "sounds-like" text is still only in the field at this point, since no other alphabet was
    // chosen after it. The transfer has to take it in along with the spelling.
    ASSERT_TRUE(dialog.TransferDataFromWindow());

    // Alphabets only visited, and the one whose text was cleared, leave nothing.
    EXPECT_EQ("Quobes", dialog.GetSpelling());
    std::vector<std::pair<wxString, wxString>> items;
    for (const wxTTSLexiconEntryData& item : dialog.GetPronunciation().m_texts)
        items.emplace_back(GetAttribute(item.m_attributes, "alphabet"), item.m_text);
    // The order is that in which the alphabets were visited. x-custom dropped out because its text
    // was cleared, and x-sampa because nothing was typed for it.
    const std::vector<std::pair<wxString, wxString>> expected = {{"ipa", wxString::FromUTF8("kwoʊb")},
                                                                  {"sounds-like", "kwobe"}};
    EXPECT_EQ(expected, items);
}

// The fields are checked in the order name, file name, alphabet, and checking stops at the first
// empty one. The second case lacks both file name and alphabet but gets only the message about the
// file name. An empty message means that nothing is missing.
TEST_F(LexiconViewTest, ThePropertiesDialogNamesTheFirstMissingField)
{
    qbLexiconPropertiesDialog dialog(m_frame);
    const struct
    {
        const char* name;
        const char* file;
        const char* alphabet;
        const char* message;
    } cases[] = {
        {"", "names.pls", "ipa", "Please specify a name."},
        {"Names", "", "", "Please specify a file name."},
        {"Names", "names.pls", "", "Please specify an alphabet."},
        {"Names", "names.pls", "ipa", ""},
    };
    for (const auto& c : cases) {
        // The values are set in the properties themselves and no transfer is made, so CheckFields
        // is tested on the data and not on the controls.
        dialog.GetProperties().m_info.m_name = c.name;
        dialog.GetProperties().m_info.m_filename = c.file;
        dialog.GetProperties().m_info.m_alphabet = c.alphabet;
        EXPECT_EQ(c.message, dialog.CheckFields()) << c.name << "/" << c.file << "/" << c.alphabet;
    }
    qbLexiconDocumentProperties properties;
    properties.m_info.m_name = "Places";
    properties.m_tags = "places";
    dialog.SetProperties(properties);
    dialog.TransferDataToWindow();
    // Nothing is typed between the two transfers, so the name and tags must come back from the
    // controls as they went in.
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ("Places", dialog.GetProperties().m_info.m_name);
    EXPECT_EQ("places", dialog.GetProperties().m_tags);
}

} // namespace
