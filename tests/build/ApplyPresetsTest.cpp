// Find-and-replace presets applied to every content document of a project: which libraries a
// pattern selects, notes and sections left alone when nothing matches, exceptions, the progress,
// and one undo step that gives back every section byte for byte.
#include "project/InMemoryProject.h"

#include "build/cleanup/ApplyPresets.h"
#include "build/qbBookGeneration.h"
#include "documents/qbTextSectionScrap.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/FootnoteFixtures.h"
#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

#include "PreparationTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/gauge.h>

#include <vector>

namespace {

using namespace quobe::test;
using Preset = wxRichTextAdvancedFindPreset;
using Library = wxRichTextAdvancedFindPresetLibrary;

// Turns on the one setting that lets a run be recorded for undo; other names read as false.
class AdvancedUndoHost : public qbBuildHost
{
public:
    bool GetAdvancedSettingBool(const wxString& name) const override { return name == "Advanced undo"; }
};

// The name is built from both texts, as in "colour to color". Exceptions refer to a preset by this
// name, so a change of its form must be made there too.
Preset Replace(const wxString& find, const wxString& replace, bool wholeWord = false)
{
    Preset preset;
    preset.SetName(find + " to " + replace);
    preset.SetSearchText(find);
    preset.SetReplaceText(replace);
    preset.SetMatchWholeWord(wholeWord);
    return preset;
}

// Takes a copy, so the snapshot still holds the old bytes after the document is stored again.
// Comparing bytes also catches a rewrite that leaves the text the same.
std::vector<unsigned char> StoredBytes(tsRichTextDocument* document)
{
    const wxRichTextBinaryStorage& content = document->GetContent();
    return std::vector<unsigned char>(content.GetData(), content.GetData() + content.GetLength());
}

// The text of the first note of the stored text.
wxString StoredNoteText(tsRichTextDocument* document)
{
    wxRichTextBuffer buffer;
    document->LoadIntoBuffer(buffer, nullptr);
    wxString text;
    // Both loops stop once a note with text is found; a note without text is passed over, and a
    // document without notes gives an empty string.
    for (size_t p = 0; p < buffer.GetChildCount() && text.empty(); ++p) {
        auto* paragraph = wxDynamicCast(buffer.GetChild(p), wxRichTextParagraph);
        for (size_t c = 0; paragraph && c < paragraph->GetChildCount() && text.empty(); ++c) {
            if (auto* field = wxDynamicCast(paragraph->GetChild(c), wxRichTextField))
                text = ReadFootnote(field).GetContent().GetText();
        }
    }
    buffer.SetStyleSheet(nullptr);
    return text;
}

class ApplyPresetsTest : public InMemoryProjectTest
{
protected:
    ApplyPresetsTest()
    {
        m_templates.Add(new NoteTemplate("footnote"));
        m_templates.BuildIndex();
        // The current templates are a global setting, so the earlier ones are kept for the
        // destructor to put back. The footnote template has to be current before a section with a
        // note is built or read.
        m_previousTemplates = wxRichTextSpecialObjectTemplates::GetCurrent();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
        m_project.EnsureRootFolders();
        Library house("House style");
        // The spelling presets match whole words, which is why "colours" survives in the tests.
        // The double space preset has no such limit.
        house.GetPresets().Add(Replace("colour", "color", true));
        house.GetPresets().Add(Replace("grey", "gray", true));
        Library typing("Typing");
        typing.GetPresets().Add(Replace("  ", " "));
        // House style goes in first, so it is entry 0 of the collection, where the exception test
        // adds its exception.
        m_project.GetProjectData().m_findPresetCollection.Add(house);
        m_project.GetProjectData().m_findPresetCollection.Add(typing);
    }

    qbTextSectionScrap* Section(const wxString& title, const std::vector<wxString>& paragraphs,
                                const wxString& note = wxString())
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        for (const wxString& text : paragraphs)
            buffer.AppendChild(new wxRichTextParagraph(text, &buffer));
        // The note is attached to the first paragraph, so a section with a note needs at least one
        // paragraph.
        if (!note.empty()) {
            wxRichTextBuffer noteText;
            noteText.AddParagraph(note);
            AddFootnote(wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph), noteText);
        }
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        // Cleared after storing, so that a later IsModified tells whether the presets touched the
        // section.
        section->SetModified(false);
        return section;
    }

    // Runs before the members are destroyed, so the global pointer stops referring to m_templates
    // while that still exists.
    ~ApplyPresetsTest() override { wxRichTextSpecialObjectTemplates::SetCurrent(m_previousTemplates); }

    wxRichTextSpecialObjectTemplates m_templates;
    wxRichTextSpecialObjectTemplates* m_previousTemplates = nullptr;

    // Lists the direct children of the content folder in their order. It is called anew for each
    // run, because tests add and remove sections in between.
    tsDocumentList Content()
    {
        tsDocumentList list;
        for (tsDocument* child : m_project.GetContentFolder()->GetChildren())
            list.push_back(child);
        return list;
    }
};

// The pattern is matched without regard to case, '*' stands for any ending and '|' joins several
// patterns. The count is of replacements, not sections: House style changes one "colour" in the
// first section and "grey" and "colour" in the second, which makes 3, and Typing adds the one
// double space for 4. An empty pattern and "(none)" select nothing.
TEST_F(ApplyPresetsTest, ThePatternChoosesTheLibrariesWhosePresetsRunOverEverySection)
{
    struct Case
    {
        const char* pattern;
        int count;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"Project/House style", 3, "A gray  color.", "gray and color, colours"},
        {"project/house*", 3, "A gray  color.", "gray and color, colours"},
        {"Project/Typing", 1, "A gray colour.", "grey and colour, colours"},
        {"Project/Typing|Project/House style", 4, "A gray color.", "gray and color, colours"},
        {"Project/*", 4, "A gray color.", "gray and color, colours"},
        {"Global/*", 0, "A gray  colour.", "grey and colour, colours"},
        {"(none)", 0, "A gray  colour.", "grey and colour, colours"},
        {"", 0, "A gray  colour.", "grey and colour, colours"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        qbTextSectionScrap* first = Section("First", {"A gray  colour."});
        qbTextSectionScrap* second = Section("Second", {"grey and colour, colours"});
        EXPECT_EQ(c.count, ApplyFindReplacePresets(m_project, Content(), c.pattern, nullptr, true));
        EXPECT_EQ(wxString(c.first), StoredText(first));
        EXPECT_EQ(wxString(c.second), StoredText(second));
        // Both sections leave the project before the next case, or Content() would list them again
        // and disturb the count. Once removed from the folder they are deleted here.
        for (qbTextSectionScrap* section : {first, second}) {
            m_project.GetContentFolder()->RemoveChild(section);
            delete section;
        }
    }
}

TEST_F(ApplyPresetsTest, NotesAreChangedAndUntouchedSectionsAreNotRewritten)
{
    qbTextSectionScrap* noted = Section("Noted", {"Plain text."}, "A grey note.");
    qbTextSectionScrap* tidy = Section("Tidy", {"Nothing to do."});
    const std::vector<unsigned char> tidyBefore = StoredBytes(tidy);
    // The body text has no match, so the single replacement comes from the note.
    EXPECT_EQ(1, ApplyFindReplacePresets(m_project, Content(), "Project/House style", nullptr, false));
    EXPECT_EQ("A gray note.", StoredNoteText(noted));
    EXPECT_EQ(tidyBefore, StoredBytes(tidy));
    EXPECT_FALSE(tidy->IsModified());
}

TEST_F(ApplyPresetsTest, AnExceptionKeepsItsParagraph)
{
    // The exception names the preset and the phrase to protect. "The colour purple" is kept
    // although its capital differs from the phrase, and "A colour." is still changed, so the count
    // is 1.
    m_project.GetProjectData().m_findPresetCollection[0]->GetExceptions().Add(
        wxRichTextAdvancedFindException("colour to color", "the colour purple", false, true));
    qbTextSectionScrap* section = Section("Book", {"The colour purple", "A colour."});
    EXPECT_EQ(1, ApplyFindReplacePresets(m_project, Content(), "Project/House style", nullptr, false));
    EXPECT_EQ("The colour purple\nA color.", StoredText(section));
}

TEST_F(ApplyPresetsTest, OneUndoStepGivesBackEverySectionByteForByte)
{
    AdvancedUndoHost host;
    qbBuildHost::Set(&host);
    qbTextSectionScrap* first = Section("First", {"A grey  colour."}, "grey");
    qbTextSectionScrap* second = Section("Second", {"colour", "grey"});
    const std::vector<unsigned char> firstBefore = StoredBytes(first);
    const std::vector<unsigned char> secondBefore = StoredBytes(second);
    // Three changes in the first body (grey, the double space, colour), one in its note and two in
    // the second section make 6.
    EXPECT_EQ(6, ApplyFindReplacePresets(m_project, Content(), "Project/*", nullptr, true));
    wxCommandProcessor* processor = m_project.GetCommandProcessor();
    ASSERT_NE(nullptr, processor);
    ASSERT_TRUE(processor->CanUndo());
    EXPECT_EQ("Apply Presets", processor->GetCurrentCommand()->GetName());
    ASSERT_TRUE(processor->Undo());
    EXPECT_EQ(firstBefore, StoredBytes(first));
    EXPECT_EQ(secondBefore, StoredBytes(second));
    EXPECT_FALSE(processor->CanUndo()) << "the whole run was one step";
    ASSERT_TRUE(processor->Redo());
    EXPECT_EQ("A gray color.", StoredText(first));
    EXPECT_EQ("gray", StoredNoteText(first));

    // Applying again finds nothing left to do, and adds no empty step.
    EXPECT_EQ(0, ApplyFindReplacePresets(m_project, Content(), "Project/*", nullptr, true));
    // Had the run without matches added a step, this undo would take back that step and leave the
    // first section changed.
    ASSERT_TRUE(processor->Undo());
    EXPECT_EQ(firstBefore, StoredBytes(first));
    // The host is a local object, so it is taken out before it goes out of scope.
    qbBuildHost::Set(nullptr);
}

// Recording needs both the setting and the caller's request. The first run has the setting without
// the request, the second the request without the setting. The second count is 1 because the first
// section already reads "color".
TEST_F(ApplyPresetsTest, WithoutAdvancedUndoOrUndoAskedNothingIsRecorded)
{
    AdvancedUndoHost host;
    qbBuildHost::Set(&host);
    Section("First", {"colour"});
    EXPECT_EQ(1, ApplyFindReplacePresets(m_project, Content(), "Project/*", nullptr, false));
    qbBuildHost::Set(nullptr);
    Section("Second", {"colour"});
    EXPECT_EQ(1, ApplyFindReplacePresets(m_project, Content(), "Project/*", nullptr, true));
    EXPECT_FALSE(m_project.GetCommandProcessor()->CanUndo());
}

TEST_F(ApplyPresetsTest, AReadOnlyProjectIsLeftAlone)
{
    qbTextSectionScrap* section = Section("First", {"colour"});
    // Set after the section is stored, so that just the presets meet the read-only project. The
    // count of 0 and the kept text show that the run was refused.
    m_project.SetReadOnly(true);
    EXPECT_EQ(0, ApplyFindReplacePresets(m_project, Content(), "Project/*", nullptr, true));
    EXPECT_EQ("colour", StoredText(section));
    m_project.SetReadOnly(false);
}

} // namespace
