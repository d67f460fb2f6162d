// Lexicon documents: the document's record byte for byte, the entries kept apart in a real project
// file and read only when asked for, undoable edits of the entries, and copies into a project.

#include "DocumentTestSupport.h"

#include "documents/qbLexiconDocument.h"
#include "formats/wxRichTextSSMLHandler.h"
#include "project/qbSpeechProfiles.h"
#include "support/StreamFixture.h"

#include <gtest/gtest.h>

#include <wx/cmdproc.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

namespace {

using namespace quobe::test;

// Texts in UTF-8, as the phonetic alphabets need.
wxTTSLexiconEntry Entry(const char* spellingText, const char* alphabet, const char* phonemesText)
{
    const wxString spelling = wxString::FromUTF8(spellingText);
    const wxString phonemes = wxString::FromUTF8(phonemesText);
    // The smallest useful entry: one spelling, and one pronunciation with a single text. The
    // alphabet is an attribute of that text and not of the entry, so pronunciations can differ in
    // alphabet.
    wxTTSLexiconEntry entry;
    wxTTSLexiconEntryData text;
    text.m_text = spelling;
    entry.m_spellings.push_back(text);
    wxTTSLexiconEntryPhoneme pronunciation;
    wxTTSLexiconEntryData written;
    written.m_text = phonemes;
    SetAttribute(written.m_attributes, "alphabet", alphabet);
    pronunciation.m_texts.push_back(written);
    entry.m_pronunciations.push_back(pronunciation);
    return entry;
}

wxArrayString Spellings(const qbLexiconDocument& document)
{
    wxArrayString spellings;
    // A lexicon not yet read gives the same empty list as one without entries. Where the
    // difference matters, the tests look at GetLexicon itself.
    if (const wxTTSLexicon* lexicon = document.GetLexicon()) {
        for (const wxTTSLexiconEntry& entry : lexicon->m_entries)
            spellings.Add(entry.GetFirstSpelling());
    }
    return spellings;
}

wxArrayString List(std::initializer_list<const char*> items)
{
    wxArrayString strings;
    for (const char* item : items)
        strings.Add(item);
    return strings;
}

class LexiconDocumentFileTest : public DocumentProjectTest
{
protected:
    LexiconDocumentFileTest()
    {
        // AddLexicon creates its documents by the type name "lexicon-document", so the two must
        // stay the same.
        m_template.AddDocumentTemplate(new tsFileDocumentTemplate(CLASSINFO(qbLexiconDocument), nullptr,
                                                                  "Lexicon document", "lexicon-document",
                                                                  "quobelex"));
    }

    // As the Document menu adds one: made by type, named, then initialised with its empty lexicon.
    qbLexiconDocument* AddLexicon(qbProject& project, const wxString& title)
    {
        // The cast also gives null when nothing was created or the document is of another class;
        // callers assert on the pointer before using it.
        auto* document = wxDynamicCast(project.CreateDocumentOfType("lexicon-document"), qbLexiconDocument);
        if (!document)
            return nullptr;
        document->SetTitle(title);
        document->SetProject(&project);
        project.GetProjectRoot()->AddChild(document, nullptr);
        // A failure here is recorded but does not stop the test, and the document is returned all
        // the same.
        EXPECT_TRUE(document->InitialiseNew(2, nullptr));
        return document;
    }
};

} // namespace

TEST(LexiconDocumentRecord, TheHeaderIsWrittenInItsOrderAndMatchesItsFixture)
{
    qbLexiconDocument document("Names");
    qbLexiconDocumentProperties& properties = document.GetProperties();
    // The name has no record of its own in the stream. It is set here to show that it is left out,
    // and cleared below in what the reading is expected to give.
    properties.m_info.m_name = "Not stored";
    properties.m_info.m_filename = "names.pls";
    properties.m_info.m_description = wxString::FromUTF8("Names in the book, caf\xc3\xa9 included");
    properties.m_info.m_language = "en-GB";
    properties.m_info.m_alphabet = "ipa";
    // An empty text is still written as a record; it is not dropped.
    properties.m_info.m_namespaces = "";
    properties.m_info.m_meta = "<meta/>";
    properties.m_info.m_metadata = "";
    properties.m_tags = "names, places";
    properties.m_entryCount = 12;
    properties.SetDataId("file 7 1");
    properties.SetMimeType("application/pls+xml");
    // The default is true, so a false after reading can only have come from the stream.
    properties.m_embedFile = false;

    const Bytes written = WrittenBytes(document);
    // Joining the records in one string pins their order as well as their contents, up to the
    // closing end mark.
    EXPECT_EQ(StringRecord("data-filename", "names.pls") +
                  StringRecord("description", Utf8(properties.m_info.m_description)) +
                  StringRecord("language", "en-GB") + StringRecord("alphabet", "ipa") +
                  StringRecord("namespaces", "") + StringRecord("meta", "<meta/>") + StringRecord("metadata", "") +
                  StringRecord("tags", "names, places") + LongRecord("entry-count", 12) +
                  StringRecord("file-data-id", "file 7 1") + StringRecord("mime-type", "application/pls+xml") +
                  BoolRecord("embed-file", false) + kEnd,
              written);
    ExpectMatchesStreamFixture(std::vector<unsigned char>(written.begin(), written.end()), "lexicon-document.bin");

    qbLexiconDocument read("Names");
    ASSERT_TRUE(ReadBytes(read, written));
    // The header read back differs from the one written in two ways: the name is empty, and the
    // data file name is filled from the "data-filename" record.
    qbLexiconDocumentProperties expected = properties;
    expected.m_info.m_name.clear();
    expected.SetDataFileName("names.pls");
    EXPECT_TRUE(expected == read.GetProperties());
    // Writing what was read must give the same bytes again, so opening and saving a document does
    // not change its header.
    EXPECT_EQ(written, WrittenBytes(read));
}

TEST(LexiconDocumentRecord, UnknownRecordsAreSkippedAndCutRecordsKeepWhatArrived)
{
    // The unknown record stands in front, so its value must be stepped over exactly or "tags"
    // after it would be misread. There is no "embed-file" record, and the default of true stays.
    const Bytes stored =
        StringRecord("future", "x") + StringRecord("tags", "t") + LongRecord("entry-count", 3) + kEnd;
    qbLexiconDocument read;
    ASSERT_TRUE(ReadBytes(read, stored));
    EXPECT_EQ("t", read.GetProperties().m_tags);
    EXPECT_EQ(3, read.GetProperties().m_entryCount);
    EXPECT_TRUE(read.GetProperties().m_embedFile);

    const qbLexiconDocument defaults;
    // WrittenBytes takes a document that is not const, hence the cast.
    const Bytes whole = WrittenBytes(const_cast<qbLexiconDocument&>(defaults));
    // Tries every proper beginning of the record, from no bytes at all to one byte short, so cuts
    // fall inside names and values as well as between records. Each reading must succeed with a
    // single warning that names the document.
    for (size_t length = 0; length < whole.size(); ++length) {
        qbLexiconDocument cut("Cut");
        // Made anew in each round, so that the count of warnings starts from zero.
        LogCapture log;
        EXPECT_TRUE(ReadBytes(cut, whole.substr(0, length)));
        ASSERT_EQ(1u, log.m_warnings.size()) << "cut at " << length;
        EXPECT_NE(wxNOT_FOUND, log.m_warnings[0].Find("lexicon document Cut")) << length;
    }
}

TEST_F(LexiconDocumentFileTest, EntriesAreStoredApartAndReadOnlyWhenAskedFor)
{
    const wxString path = m_dir.File("Lexicon.quobe");
    std::unique_ptr<qbProject> project = Create(path);
    qbLexiconDocument* lexicon = AddLexicon(*project, "Names");
    ASSERT_NE(nullptr, lexicon);
    ASSERT_NE(nullptr, lexicon->GetLexicon());
    EXPECT_EQ(0u, lexicon->GetLexicon()->m_entries.size());
    // The id of the stored entries is built from the document's own id, which keeps two lexicons
    // in one project apart.
    EXPECT_EQ(wxString::Format("file %d 1", lexicon->GetId()), lexicon->GetProperties().GetDataId());

    // Added out of alphabetical order on purpose, so that the sorting seen after reopening shows.
    ASSERT_TRUE(lexicon->AddEntry(Entry("Quobe", "ipa", "kwoʊb")));
    ASSERT_TRUE(lexicon->AddEntry(Entry("Ardwen", "x-sampa", "A:dw@n")));
    EXPECT_TRUE(lexicon->IsDataChanged());
    EXPECT_EQ(2, lexicon->GetProperties().m_entryCount);
    ASSERT_TRUE(lexicon->Save(tsSAVE_NO_PROMPT));
    EXPECT_FALSE(lexicon->IsDataChanged());
    project->SetModified(true);
    ASSERT_TRUE(project->Save(0));
    // Taken by value: the entries are compared after the project has been closed, when the old
    // document is no longer used.
    const wxTTSLexicon saved = *lexicon->GetLexicon();
    Close(project);

    project = Open(path);
    ASSERT_NE(nullptr, project);
    auto* reopened = wxDynamicCast(Find(project->GetProjectRoot(), "Names"), qbLexiconDocument);
    ASSERT_NE(nullptr, reopened);
    ASSERT_TRUE(reopened->LoadContent());
    // Loading the document's content brings the header alone; the entries stay unread until
    // LoadLexicon.
    EXPECT_EQ(nullptr, reopened->GetLexicon());
    // A wrong count is planted, so the 2 found below must have been set by LoadLexicon from the
    // entries themselves.
    reopened->GetProperties().m_entryCount = 99;
    ASSERT_TRUE(reopened->LoadLexicon());
    // The entries come back sorted by spelling, "Ardwen" before "Quobe", so the copy is sorted
    // before the two are compared.
    wxTTSLexicon sorted = saved;
    sorted.SortEntries();
    EXPECT_TRUE(sorted == *reopened->GetLexicon());
    EXPECT_EQ(2, reopened->GetProperties().m_entryCount);
    EXPECT_EQ(List({"Ardwen", "Quobe"}), Spellings(*reopened));
    Close(project);
}

TEST_F(LexiconDocumentFileTest, EntryEditsAreUndoneAndRedoneInOrder)
{
    std::unique_ptr<qbProject> project = Create(m_dir.File("Undo.quobe"));
    qbLexiconDocument* lexicon = AddLexicon(*project, "Names");
    ASSERT_NE(nullptr, lexicon);
    wxCommandProcessor& history = *lexicon->GetCommandProcessor();

    // An edit to run, the name its command must carry in the history, and the spellings expected
    // afterwards.
    struct Step
    {
        const char* what;
        std::function<bool()> run;
        const char* commandName;
        wxArrayString after;
    };
    // The steps build on one another: the edit at index 0 meets "Quobe", and the deletion at index
    // 1 meets "Ardwen". Changing their order changes what the indexes mean.
    const std::vector<Step> steps = {
        {"add", [&] { return lexicon->AddEntry(Entry("Quobe", "ipa", "kwoʊb")); }, "Add Entry", List({"Quobe"})},
        {"add another", [&] { return lexicon->AddEntry(Entry("Ardwen", "ipa", "ɑːdwən")); }, "Add Entry",
         List({"Quobe", "Ardwen"})},
        {"edit", [&] { return lexicon->ReplaceEntry(0, Entry("Qobe", "ipa", "kɒb")); }, "Edit Entry",
         List({"Qobe", "Ardwen"})},
        {"delete", [&] { return lexicon->DeleteEntry(1); }, "Delete Entry", List({"Qobe"})},
    };
    // Holds one state more than there are steps: states[0] is the empty lexicon, and states[i + 1]
    // is what steps[i] leaves.
    std::vector<wxArrayString> states = {wxArrayString()};
    for (const Step& step : steps) {
        // Cleared before every step, so that the flag checked below is due to this step and not to
        // an earlier one.
        lexicon->SetModified(false);
        ASSERT_TRUE(step.run()) << step.what;
        EXPECT_EQ(step.commandName, history.GetCurrentCommand()->GetName()) << step.what;
        EXPECT_EQ(step.after, Spellings(*lexicon)) << step.what;
        EXPECT_TRUE(lexicon->IsModified()) << step.what;
        EXPECT_EQ(static_cast<int>(step.after.size()), lexicon->GetProperties().m_entryCount) << step.what;
        states.push_back(step.after);
    }
    // Counts from the size down to 1, as an unsigned index cannot go below zero to end the loop.
    // Undoing the deletion at i = 4 must bring back states[3], "Qobe" and "Ardwen".
    for (size_t i = steps.size(); i > 0; --i) {
        ASSERT_TRUE(history.Undo()) << steps[i - 1].what;
        EXPECT_EQ(states[i - 1], Spellings(*lexicon)) << "undo " << steps[i - 1].what;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_TRUE(history.Redo()) << steps[i].what;
        EXPECT_EQ(states[i + 1], Spellings(*lexicon)) << "redo " << steps[i].what;
    }
    // The edited entry carries its new pronunciation.
    EXPECT_EQ(wxString::FromUTF8("kɒb"), lexicon->GetLexicon()->m_entries[0].m_pronunciations[0].m_texts[0].m_text);
    // One entry is left after the redoing, so index 5 is out of range; both calls refuse it by
    // returning false.
    EXPECT_FALSE(lexicon->ReplaceEntry(5, Entry("x", "ipa", "x")));
    EXPECT_FALSE(lexicon->DeleteEntry(5));
    Close(project);
}

TEST_F(LexiconDocumentFileTest, ACloneHasItsOwnStoredEntriesAndReadOnlyProjectsWriteNoHeader)
{
    std::unique_ptr<qbProject> project = Create(m_dir.File("Clone.quobe"));
    qbLexiconDocument* lexicon = AddLexicon(*project, "Names");
    ASSERT_NE(nullptr, lexicon);
    ASSERT_TRUE(lexicon->AddEntry(Entry("Quobe", "ipa", "kwoʊb")));
    ASSERT_TRUE(lexicon->Save(tsSAVE_NO_PROMPT));

    // The clone is not added to the project's tree, so this pointer owns it.
    std::unique_ptr<tsDocument> cloned(lexicon->Clone(project.get()));
    auto* copy = wxDynamicCast(cloned.get(), qbLexiconDocument);
    ASSERT_NE(nullptr, copy);
    // With an id of its own, the copy's entries are stored apart and saving one document does not
    // overwrite the other's.
    EXPECT_NE(lexicon->GetProperties().GetDataId(), copy->GetProperties().GetDataId());
    ASSERT_NE(nullptr, copy->GetLexicon());
    // Adding to the copy must leave the original with its single entry, which shows that the
    // lexicon itself was copied and is not shared.
    ASSERT_TRUE(copy->AddEntry(Entry("Ardwen", "ipa", "ɑːdwən")));
    EXPECT_EQ(List({"Quobe"}), Spellings(*lexicon));

    project->SetReadOnly(true);
    // In a read-only project nothing at all is written, not even the end mark.
    EXPECT_EQ(Bytes(), WrittenBytes(*lexicon));
    project->SetReadOnly(false);
    // The copy belongs to the project, which must outlive it.
    cloned.reset();
    Close(project);
}

TEST_F(LexiconDocumentFileTest, TheProfilesLexiconsGiveTheSpeechTheirPhonemes)
{
    std::unique_ptr<qbProject> project = Create(m_dir.File("Speech.quobe"));
    qbLexiconDocument* names = AddLexicon(*project, "Names");
    qbLexiconDocument* places = AddLexicon(*project, "Places");
    ASSERT_NE(nullptr, names);
    ASSERT_NE(nullptr, places);
    names->GetProperties().m_tags = "names";
    places->GetProperties().m_tags = "places";
    ASSERT_TRUE(names->AddEntry(Entry("Quobe", "ipa", "kwoʊb")));
    ASSERT_TRUE(places->AddEntry(Entry("Ardwen", "ipa", "ɑːdwən")));

    wxRichTextBuffer buffer;
    buffer.AddParagraph("Quobe went to Ardwen.");
    qbSpeechProfiles& profiles = project->GetProjectData().m_speechProfiles;
    wxProfileDocument& profile = *profiles.GetProfile(0);
    // Takes everything by reference and sets up a new writer on each call, so every call speaks
    // with the profile and the entries as they are at that moment.
    const auto speech = [&] {
        wxRichTextSSMLHandler writer;
        ApplySpeechLexicons(writer, project->GetProjectRoot(), profiles, profile);
        wxMemoryOutputStream out;
        EXPECT_TRUE(writer.SaveFile(&buffer, out));
        // The stream holds UTF-8 bytes, which are copied out in full before decoding; the phonetic
        // letters take more than one byte each.
        std::string bytes(out.GetLength(), '\0');
        out.CopyTo(bytes.data(), bytes.size());
        return wxString::FromUTF8(bytes);
    };
    const wxString quobe = wxString::FromUTF8("<phoneme alphabet=\"ipa\" ph=\"kwoʊb\">Quobe</phoneme>");
    const wxString ardwen = wxString::FromUTF8("<phoneme alphabet=\"ipa\" ph=\"ɑːdwən\">Ardwen</phoneme>");

    // An empty list of tags finds every lexicon. With several tags one match is enough: "places,
    // other" finds Places though nothing is tagged "other".
    EXPECT_EQ(2u, FindSpeechLexicons(project->GetProjectRoot(), "").size());
    EXPECT_EQ(1u, FindSpeechLexicons(project->GetProjectRoot(), "places, other").size());
    // Off by default: the lexicons are not put into the text.
    EXPECT_EQ(wxNOT_FOUND, speech().Find("<phoneme"));
    profiles.SetInlinePronunciations(profile, true);
    profiles.SetLexiconAlphabets(profile, "ipa");
    EXPECT_NE(wxNOT_FOUND, speech().Find(quobe)) << speech();
    EXPECT_NE(wxNOT_FOUND, speech().Find(ardwen)) << speech();
    // Narrowing the tags drops the Places lexicon, so "Ardwen" is spoken without phonemes while
    // "Quobe" keeps them.
    profiles.SetLexiconTags(profile, "names");
    EXPECT_NE(wxNOT_FOUND, speech().Find(quobe));
    EXPECT_EQ(wxNOT_FOUND, speech().Find(ardwen));
    // An entry edited and undone changes what is spoken each time.
    ASSERT_TRUE(names->ReplaceEntry(0, Entry("Quobe", "ipa", "kwɒb")));
    EXPECT_NE(wxNOT_FOUND, speech().Find(wxString::FromUTF8("ph=\"kwɒb\"")));
    ASSERT_TRUE(names->GetCommandProcessor()->Undo());
    EXPECT_NE(wxNOT_FOUND, speech().Find(quobe));
    // Both entries are written in "ipa", so asking for another alphabet leaves no phonemes,
    // although inlining is still on.
    profiles.SetLexiconAlphabets(profile, "x-sampa");
    EXPECT_EQ(wxNOT_FOUND, speech().Find("<phoneme"));
    Close(project);
}
