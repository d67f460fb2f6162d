// What rich-text documents do beside their stored form: copies that take the editor's unsaved
// text, the editor's history as the document's, renaming that dates the project, and the styles
// of pasted text joining the project's sheet.
#include "DocumentTestSupport.h"

#include "framework/tsFolderDocument.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsView.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/cmdproc.h>

using namespace quobe::test;

namespace {

// Stands for an open editor: handing over puts its text into the document.
class EditorView : public tsView
{
public:
    // The overrides that manage a window do nothing and report success, because these tests need
    // only the hand-over of text.
    EditorView() : tsView(wxT("editor")) {}
    bool Activate() override { return true; }
    bool CreateWindow(wxWindow*) override { return true; }
    bool DestroyWindow() override { return true; }
    bool SetFocus() override { return true; }
    bool ResetContent() override { return true; }
    bool TransferToDocument(tsDocument* document) override
    {
        // Counted before the type check, so a refused hand-over shows up too. For a document that
        // is not rich text the cast gives null and the result is false.
        ++transfers;
        auto* scrap = wxDynamicCast(document, tsRichTextDocument);
        return scrap && scrap->StoreFromBuffer(editor);
    }

    wxRichTextBuffer editor;
    int transfers = 0;
};

// A rich-text editor without windows.
class RichEditorView : public tsRichTextDocumentView
{
public:
    bool CreateWindow(wxWindow*) override { return true; }
    wxRichTextBuffer* GetEditorBuffer() const override { return &editor; }

    // Mutable because GetEditorBuffer is const but hands out a pointer through which the buffer
    // can be changed.
    mutable wxRichTextBuffer editor;
};

// Holds the answer the installed services give for the setting. The scope's constructor overwrites
// it, so a value lasts until the next scope is made.
bool g_importStylesOnCopy = false;

// Answers the application's settings for as long as the object lives. The destructor installs null
// and not whatever was installed before, so use one scope at a time and do not nest them.
class AdvancedSettingScope : public qbProjectAppServices
{
public:
    explicit AdvancedSettingScope(bool importStyles)
    {
        g_importStylesOnCopy = importStyles;
        qbProjectAppServices::Install(this);
    }
    ~AdvancedSettingScope() override { qbProjectAppServices::Install(nullptr); }
    bool GetAdvancedSettingBool(const wxString& name, bool defaultValue) override
    {
        // Only this one name is answered from the test's value; for any other setting the caller's
        // own default comes back, as if nobody had changed it.
        return name == "Import styles on copy" ? g_importStylesOnCopy : defaultValue;
    }
    AdvancedSettingScope(const AdvancedSettingScope&) = delete;
    AdvancedSettingScope& operator=(const AdvancedSettingScope&) = delete;
};

// The project's copy of a sheet named so, holding the paragraph style when one is named.
wxRichTextStyleSheet* AddProjectSheet(qbProject& project, const wxString& name,
                                      const wxString& style = wxString(), int size = 10);

// The font size is the mark by which the tests tell two definitions of the same style name apart.
wxRichTextAttr SizedAttr(int size)
{
    wxRichTextAttr attr;
    attr.SetFontSize(size);
    return attr;
}

// The sheet takes ownership of the definition, so it must be created with new and not deleted
// here.
void AddParagraphStyle(wxRichTextStyleSheet& sheet, const wxString& name, int size)
{
    auto* style = new wxRichTextParagraphStyleDefinition(name);
    style->SetStyle(SizedAttr(size));
    sheet.AddParagraphStyle(style);
}

void AddCharacterStyle(wxRichTextStyleSheet& sheet, const wxString& name, int size)
{
    auto* style = new wxRichTextCharacterStyleDefinition(name);
    style->SetStyle(SizedAttr(size));
    sheet.AddCharacterStyle(style);
}

// Returns what AddSheet returns, not the address of the local sheet, which is gone when the
// function ends. Tests use the result to see what an import did to the project. With an empty
// style name the sheet has a name but no styles.
wxRichTextStyleSheet* AddProjectSheet(qbProject& project, const wxString& name, const wxString& style,
                                      int size)
{
    wxRichTextStyleSheet sheet;
    sheet.SetName(name);
    if (!style.empty())
        AddParagraphStyle(sheet, style, size);
    return project.GetProjectData().m_styleSheets.AddSheet(sheet);
}

// Makes a configuration naming the sheet the current one.
void UseConfigurationSheet(qbProject& project, const wxString& sheetName)
{
    // The configuration is complete before it becomes current: first the sheet name is set, then
    // its index is looked up by the name "Epub" and selected.
    qbBuildConfiguration* configuration = project.GetProjectData().m_configurations.AddConfiguration(
        qbBuildConfiguration(wxT("Epub"), wxString()));
    configuration->SetString(wxT("Style sheet"), sheetName);
    project.SetCurrentConfigurationIndex(project.GetProjectData().m_configurations.FindIndex(wxT("Epub")));
}

// Gives -1 when there is no such style, so a comparison with an expected size fails instead of the
// test crashing on a null pointer. Passing false keeps the search to this sheet and leaves out any
// sheets linked to it.
int ParagraphStyleSize(const wxRichTextStyleSheet& sheet, const wxString& name)
{
    wxRichTextParagraphStyleDefinition* style = sheet.FindParagraphStyle(name, false);
    return style ? style->GetStyle().GetFontSize() : -1;
}

// One paragraph in "Body Text" whose text run uses "Emphasis"; the document's sheet also holds a
// style the text does not use.
void FillStyledDocument(qbRichTextScrap& document)
{
    document.SetLoaded(true);
    wxRichTextStyleSheet* own = document.GetStyleSheet();
    // The sizes are chosen to differ from the 10 points that tests give the project's own "Body
    // Text". Finding 13 there afterwards means the document's definition came over; finding 10
    // means the project kept its own.
    AddParagraphStyle(*own, wxT("Body Text"), 13);
    AddCharacterStyle(*own, wxT("Emphasis"), 11);
    AddParagraphStyle(*own, wxT("Unused"), 20);
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxT("Styled words"));
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    // A failing ASSERT leaves only this function, which must return void for that reason; the
    // calling test still runs on.
    ASSERT_NE(nullptr, paragraph);
    // The two names sit at different levels: the paragraph style on the paragraph itself, the
    // character style on the text run inside it. An import has to look at both levels to find
    // every style in use.
    paragraph->GetAttributes().SetParagraphStyleName(wxT("Body Text"));
    ASSERT_GT(paragraph->GetChildCount(), 0u);
    paragraph->GetChild(0)->GetAttributes().SetCharacterStyleName(wxT("Emphasis"));
    ASSERT_TRUE(document.StoreFromBuffer(buffer));
}

// Reads the content through a temporary buffer, so a test can compare text without opening an
// editor.
wxString ContentText(qbRichTextScrap& document)
{
    wxRichTextBuffer buffer;
    document.LoadIntoBuffer(buffer, nullptr);
    return buffer.GetText();
}

} // namespace

// Runs four combinations of plain note or book section, modified or not. Clone asks the view for
// its text only when the document is modified: then there is one transfer and the copy reads "as
// edited", otherwise there is none and it reads "as saved".
TEST(RichTextScrapOperationsTest, CopiesTakeTheEditorsUnsavedTextFirst)
{
    for (bool section : {false, true}) {
        for (bool modified : {false, true}) {
            SCOPED_TRACE(wxString::Format("section %d, modified %d", section, modified));
            qbProject project;
            std::unique_ptr<qbRichTextScrap> document(section ? new qbTextSectionScrap(wxT("Chapter"))
                                                              : new qbRichTextScrap(wxT("Note")));
            document->SetProject(&project);
            document->SetLoaded(true);
            wxRichTextBuffer stored;
            stored.AddParagraph(wxT("as saved"));
            document->StoreFromBuffer(stored);
            EditorView view;
            view.editor.AddParagraph(wxT("as edited"));
            document->SetView(&view);
            // Set last, after storing the text and attaching the view, so that Clone sees exactly
            // the value of this round whatever those steps did to the flag.
            document->SetModifiedQuietly(modified);

            std::unique_ptr<tsDocument> copy(document->Clone(&project));
            auto* scrap = wxDynamicCast(copy.get(), qbRichTextScrap);
            ASSERT_NE(nullptr, scrap);
            EXPECT_EQ(modified ? 1 : 0, view.transfers);
            EXPECT_EQ(modified ? wxString(wxT("as edited")) : wxString(wxT("as saved")), ContentText(*scrap));
            EXPECT_EQ(section, scrap->IsBookSection());
            // The view was declared after the document and is destroyed before it, so the document
            // has to let go of it here. Copy and document also leave the project before it ends.
            document->SetView(nullptr);
            scrap->SetProject(nullptr);
            document->SetProject(nullptr);
        }
    }
}

// A document without a view has no command processor. With one it returns the very object the
// editor's buffer uses, and loses it again when the view is taken away.
TEST(RichTextScrapOperationsTest, TheEditorsHistoryIsTheDocumentsHistory)
{
    RichEditorView view;
    qbRichTextScrap document(wxT("Note"));
    EXPECT_EQ(nullptr, document.GetCommandProcessor());
    document.SetView(&view);
    ASSERT_NE(nullptr, view.editor.GetCommandProcessor());
    EXPECT_EQ(view.editor.GetCommandProcessor(), document.GetCommandProcessor());
    // Renaming while the editor is open is a step of the editor's history.
    EXPECT_TRUE(document.RenameWithUndo(wxT("Renamed")));
    EXPECT_EQ(wxT("Renamed"), document.GetTitle());
    ASSERT_TRUE(view.editor.GetCommandProcessor()->CanUndo());
    // Undo goes to the editor's processor and not through the document, which shows that the
    // rename was recorded there: the title returns from "Renamed" to "Note".
    view.editor.GetCommandProcessor()->Undo();
    EXPECT_EQ(wxT("Note"), document.GetTitle());
    document.SetView(nullptr);
    EXPECT_EQ(nullptr, document.GetCommandProcessor());
}

TEST(RichTextScrapOperationsTest, RenamingMarksTheProjectChangedNow)
{
    qbProject project;
    // A change time far in the past, so the check below can pass only if renaming writes a new
    // one.
    project.SetChangeTime(1);
    qbRichTextScrap document(wxT("Before"));
    document.SetProject(&project);
    const wxLongLong before = wxGetUTCTimeMillis();
    EXPECT_TRUE(document.Rename(wxT("After")));
    EXPECT_EQ(wxT("After"), document.GetTitle());
    // Greater or equal, because the rename can happen within the same millisecond in which the
    // earlier time was taken.
    EXPECT_GE(project.GetChangeTimeMs(), before);
    document.SetProject(nullptr);
}

// Both sides define "Body Text", the project with 10 points and the document with 13, so the
// setting decides which one stays. "Emphasis" exists only in the document and is added under
// either setting.
TEST(RichTextScrapOperationsTest, StylesTheTextUsesJoinTheProjectSheet)
{
    struct Case
    {
        const char* name;
        bool importStylesOnCopy;
        int expectedBodySize;
    };
    const Case cases[] = {
        {"the project keeps its own definition", false, 10},
        {"the pasted definition wins", true, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvancedSettingScope setting(c.importStylesOnCopy);
        qbProject project;
        // The pointer is kept across the import, so the checks show that the project's existing
        // sheet was changed in place.
        wxRichTextStyleSheet* projectSheet =
            AddProjectSheet(project, wxT("Default Style Sheet"), wxT("Body Text"), 10);
        qbRichTextScrap document(wxT("Pasted"));
        FillStyledDocument(document);
        // A separate copy, taken before the document joins the project. The import can then change
        // the document's own sheet without disturbing the styles it is reading from.
        wxRichTextStyleSheet pasted(*document.GetStyleSheet());
        document.SetProject(&project);

        EXPECT_TRUE(document.ImportStylesIntoProject(&pasted));
        EXPECT_EQ(c.expectedBodySize, ParagraphStyleSize(*projectSheet, wxT("Body Text")));
        EXPECT_NE(nullptr, projectSheet->FindCharacterStyle(wxT("Emphasis"), false));
        // Only the styles the text uses come over.
        EXPECT_EQ(nullptr, projectSheet->FindParagraphStyle(wxT("Unused"), false));
        // The document follows the project's sheet from now on.
        EXPECT_EQ(c.expectedBodySize, ParagraphStyleSize(*document.GetStyleSheet(), wxT("Body Text")));
        document.SetProject(nullptr);
    }
}

// The import changes "Body Text" from 10 to 13 points and adds "Emphasis". A single Undo must take
// both back, and with nothing left to undo after it, the import was one command and not one for
// each style.
TEST(RichTextScrapOperationsTest, ImportedStylesAreOneUndoableChangeOfTheProject)
{
    AdvancedSettingScope setting(true);
    // Declared before the project so that it outlives it, since the project is given its address.
    // This is the one test here that looks at the project's own history, and it sets the template
    // and initialises the project first.
    tsProjectTemplate projectTemplate(CLASSINFO(qbProject), wxT("Books"), wxT("quobe-project"), wxT("quobe"),
                                      0, nullptr);
    qbProject project;
    project.SetProjectTemplate(&projectTemplate);
    project.Initialise();
    AddProjectSheet(project, wxT("Default Style Sheet"), wxT("Body Text"), 10);
    qbRichTextScrap document(wxT("Pasted"));
    FillStyledDocument(document);
    wxRichTextStyleSheet pasted(*document.GetStyleSheet());
    document.SetProject(&project);

    ASSERT_TRUE(document.ImportStylesIntoProject(&pasted));
    wxCommandProcessor* history = project.GetCommandProcessor();
    ASSERT_NE(nullptr, history);
    ASSERT_TRUE(history->CanUndo());
    // Looks the sheet up by name each time instead of keeping a pointer, so the checks hold even
    // if doing or undoing the change puts another object in its place.
    auto sheet = [&] { return project.GetProjectData().m_styleSheets.FindSheet(wxT("Default Style Sheet")); };
    EXPECT_EQ(13, ParagraphStyleSize(*sheet(), wxT("Body Text")));

    history->Undo();
    EXPECT_EQ(10, ParagraphStyleSize(*sheet(), wxT("Body Text")));
    EXPECT_EQ(nullptr, sheet()->FindCharacterStyle(wxT("Emphasis"), false));
    EXPECT_FALSE(history->CanUndo());
    document.SetProject(nullptr);
}

// Two cases in which an import succeeds without merging anything. The setting is on, so pasted
// definitions would win if there were anything to decide.
TEST(RichTextScrapOperationsTest, ImportingNeedsAProjectSheetAndChangesNothingWithoutNewStyles)
{
    AdvancedSettingScope setting(true);
    // A project without sheets: nothing to merge into, the document keeps its own sheet.
    qbProject bare;
    qbRichTextScrap document(wxT("Pasted"));
    FillStyledDocument(document);
    wxRichTextStyleSheet pasted(*document.GetStyleSheet());
    document.SetProject(&bare);
    // Having no sheet to merge into is not an error: the call returns true, and the document still
    // has its "Body Text" with 13 points and even the style its text does not use.
    EXPECT_TRUE(document.ImportStylesIntoProject(&pasted));
    EXPECT_EQ(13, ParagraphStyleSize(*document.GetStyleSheet(), wxT("Body Text")));
    EXPECT_NE(nullptr, document.GetStyleSheet()->FindParagraphStyle(wxT("Unused"), false));
    document.SetProject(nullptr);

    // Styles already there with the same definitions: the document's sheet is left as it is.
    qbProject project;
    wxRichTextStyleSheet* projectSheet = AddProjectSheet(project, wxT("Default Style Sheet"));
    // Gives the project the same definitions as the pasted sheet, including 13 points for "Body
    // Text", so the import finds no difference to apply.
    projectSheet->Copy(pasted);
    document.SetProject(&project);
    EXPECT_TRUE(document.ImportStylesIntoProject(&pasted));
    EXPECT_NE(nullptr, document.GetStyleSheet()->FindParagraphStyle(wxT("Unused"), false));
    // The document was declared before this project and outlives it, so it must not keep pointing
    // to it.
    document.SetProject(nullptr);
}

// The import setting is off, yet "Body Text" arrives with 13 points, because the project's sheet
// has no styles and there is no definition of its own to keep.
TEST(RichTextScrapOperationsTest, PastingBringsTheTextsStylesIntoTheProject)
{
    AdvancedSettingScope setting(false);
    qbProject project;
    wxRichTextStyleSheet* projectSheet = AddProjectSheet(project, wxT("Default Style Sheet"));
    auto* folder = new tsFolderDocument(wxT("Scraps"));
    folder->SetProject(&project);
    auto* document = new qbRichTextScrap(wxT("Pasted"));
    FillStyledDocument(*document);

    // The document has no project when this is called; the folder is its only link to one.
    // Afterwards the folder is its parent and the styles in use are in the project's sheet.
    EXPECT_TRUE(document->Paste(folder, nullptr));
    EXPECT_EQ(folder, document->GetParent());
    EXPECT_EQ(13, ParagraphStyleSize(*projectSheet, wxT("Body Text")));
    EXPECT_NE(nullptr, projectSheet->FindCharacterStyle(wxT("Emphasis"), false));
    document->SetProject(nullptr);
    folder->SetProject(nullptr);
    // Only the folder is deleted, as the document is now its child. Both were taken out of the
    // project first, while it still exists.
    delete folder;
}

// Paragraphs are joined by a line break when the text is read back, so "first" and "second" become
// "first\nsecond" in either kind of target.
TEST(RichTextScrapOperationsTest, TheWholeContentLoadsIntoABufferOrABox)
{
    qbRichTextScrap document(wxT("Note"));
    document.SetLoaded(true);
    wxRichTextBuffer stored;
    stored.AddParagraph(wxT("first"));
    stored.AddParagraph(wxT("second"));
    document.StoreFromBuffer(stored);

    wxRichTextBuffer buffer;
    EXPECT_TRUE(document.LoadAllUnits(&buffer, 0));
    EXPECT_EQ(wxT("first\nsecond"), buffer.GetText());

    wxRichTextBuffer owner;
    auto* box = new wxRichTextBox(&owner);
    // Once appended, the box belongs to the owner buffer, which deletes it. Loading must fill the
    // box where it is, so its parent is checked afterwards.
    owner.AppendChild(box);
    EXPECT_TRUE(document.LoadAllUnits(box, 0));
    EXPECT_EQ(wxT("first\nsecond"), box->GetText());
    EXPECT_EQ(&owner, box->GetParent());

    // Without a target the call reports failure instead of crashing.
    EXPECT_FALSE(document.LoadAllUnits(nullptr, 0));
}

// The main text comes from where it lives now, the stored content only when it is nowhere else (or when
// asked for fresh); a content object's text is copied out of the main text.
TEST(RichTextScrapOperationsTest, TextUnitsComeFromTheLiveTextAndItsContentObjects)
{
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new wxRichTextFootnoteObjectTemplate);
    // The index is built after the template is added and before anything is looked up by name.
    registry.BuildIndex();
    wxRichTextSpecialObjectTemplates* previous = wxRichTextSpecialObjectTemplates::GetCurrent();
    // The current registry is shared by the whole process and now points to a local object, which
    // is why the previous one is kept and put back at the end.
    wxRichTextSpecialObjectTemplates::SetCurrent(&registry);

    qbRichTextScrap document(wxT("Note"));
    document.SetLoaded(true);
    EXPECT_EQ(0, document.GetContentObjectCount(0)) << "an empty document";

    wxRichTextBuffer stored;
    stored.AddParagraph(wxT("Rain"));
    auto* paragraph = wxDynamicCast(stored.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
    wxRichTextSpecialObjectTemplate* footnote = registry.FindTemplate(wxT("footnote"));
    ASSERT_NE(nullptr, footnote);
    // The footnote is made in steps: the info object is filled with the note's text, that content
    // is stored into the special object, and only then is the special object appended to the
    // paragraph.
    wxRichTextSpecialObject special(footnote);
    wxRichTextBufferObjectInfo info(special);
    info.GetContent().AddParagraph(wxT("All night."));
    StoreSpecialObjectContent(info, special);
    ASSERT_NE(nullptr, footnote->AppendObject(paragraph, special, wxRichTextAttr()));
    // The object was appended directly to the paragraph, so the buffer's positions have to be
    // worked out again before the content is stored.
    stored.UpdateRanges();
    ASSERT_TRUE(document.StoreFromBuffer(stored));

    // Nothing loaded, no view: the stored content, into the caller's buffer.
    wxRichTextBuffer given;
    // The third argument selects the text: -1 is the main text, 0 the first content object. The
    // last argument asks for the stored content instead of the live text. The result is the buffer
    // that holds the text, which need not be the one passed in.
    EXPECT_EQ(&given, document.GetTextUnit(given, 0, -1, false));
    EXPECT_TRUE(given.GetText().StartsWith(wxT("Rain"))) << given.GetText();
    // Loaded: the document's own buffer, not a copy; fresh: the stored content again.
    ASSERT_TRUE(document.LoadBuffer(false));
    wxRichTextBuffer other;
    // Comparing addresses proves that nothing was copied: the caller's buffer is left alone and
    // the document's own one is returned.
    EXPECT_EQ(&document.GetWorkingBuffer(), document.GetTextUnit(other, 0, -1, false));
    EXPECT_EQ(&other, document.GetTextUnit(other, 0, -1, true));

    EXPECT_EQ(1, document.GetContentObjectCount(0));
    wxRichTextBuffer note;
    EXPECT_EQ(&note, document.GetTextUnit(note, 0, 0, false));
    EXPECT_EQ(wxT("All night."), note.GetText());
    wxRichTextBuffer none;
    // With one content object the only valid index is 0, so index 1 gives null.
    EXPECT_EQ(nullptr, document.GetTextUnit(none, 0, 1, false)) << "one past the last";
    EXPECT_EQ(nullptr, document.GetTextUnit(none, 0, 0, true)) << "fresh: only the live text is searched";

    document.SetOutputFileName(wxT("Chapter one.xhtml"));
    // The overlay name is built from the safe file name: "Chapter one.xhtml" becomes
    // "Chapter_one.xhtml" and then, for the alternate form, "Chapter_one_b_overlay.smil".
    EXPECT_EQ(qbRichTextScrap::GetMediaOverlayFileName(document.GetSafeFileName(), true),
              document.GetOwnMediaOverlayFileName(true));
    wxRichTextSpecialObjectTemplates::SetCurrent(previous);
}

// A note tries the scraps setting, then the current configuration's sheet, then the first sheet. A
// section ignores the scraps setting: it tries the configuration's sheet, then the one named
// "Default Style Sheet". A name that matches no sheet is passed over and the next choice is tried.
TEST(RichTextScrapOperationsTest, TheGoverningSheetFollowsTheSettingThenTheConfiguration)
{
    struct Case
    {
        const char* name;
        bool section;
        std::vector<const char*> sheets;
        const char* scrapsSetting;
        const char* configurationSheet; // null: no current configuration
        const char* expected;           // null: none
    };
    const Case cases[] = {
        {"note without sheets", false, {}, "", nullptr, nullptr},
        {"note takes the first sheet", false, {"A", "B"}, "", nullptr, "A"},
        {"note takes the scraps setting", false, {"A", "B"}, "B", "A", "B"},
        {"missing scraps sheet: configuration", false, {"A", "B"}, "Gone", "B", "B"},
        {"missing configuration sheet: first", false, {"A", "B"}, "", "Gone", "A"},
        {"section without configuration",
         true,
         {"A", "Default Style Sheet"},
         "A",
         nullptr,
         "Default Style Sheet"},
        {"section takes the configuration's", true, {"A", "Default Style Sheet"}, "", "A", "A"},
        {"section falls back to the default",
         true,
         {"A", "Default Style Sheet"},
         "",
         "Gone",
         "Default Style Sheet"},
        {"section without a default sheet", true, {"A"}, "", nullptr, nullptr},
        // A new project's first section already shows in the styles it is saved and built with.
        {"section of a project without sheets", true, {}, "", nullptr, "Default Style Sheet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbProject project;
        for (const char* sheet : c.sheets)
            AddProjectSheet(project, sheet);
        project.GetProjectData().m_scrapsStyleSheet = c.scrapsSetting;
        // Null means that no configuration is made current, which is a different case from a
        // configuration naming a sheet the project does not have, such as "Gone".
        if (c.configurationSheet)
            UseConfigurationSheet(project, c.configurationSheet);
        std::unique_ptr<qbRichTextScrap> document(c.section ? new qbTextSectionScrap : new qbRichTextScrap);
        // Outside a project there is no governing sheet, not even the default one.
        EXPECT_EQ(nullptr, document->GetProjectStyleSheet());
        document->SetProject(&project);
        wxRichTextStyleSheet* sheet = document->GetProjectStyleSheet();
        if (c.expected) {
            ASSERT_NE(nullptr, sheet);
            EXPECT_EQ(c.expected, sheet->GetName());
        } else {
            EXPECT_EQ(nullptr, sheet);
        }
        document->SetProject(nullptr);
    }
}

TEST(RichTextScrapOperationsTest, OnlyBookSectionsHaveTheirOwnPropertiesDialog)
{
    qbRichTextScrap note;
    qbTextSectionScrap section;
    // Both classes are asked, because a section is also a rich-text document and has to answer
    // differently from its base class.
    EXPECT_FALSE(note.HasPropertiesDialog());
    EXPECT_TRUE(section.HasPropertiesDialog());
}
