/*
 * Checks how a document template turns class information into documents and views, and how it
 * passes focus, menu and save-prompt requests on to a document. NoteDoc and NoteView are small
 * creatable classes whose hooks return fixed answers or count calls, so no window or display is
 * involved. The two counters at file scope outlive a single test, so a test that reads one sets it
 * to zero first. Created objects come back as raw pointers, which the tests put into a unique_ptr.
 */
#include "framework/tsDocumentTemplate.h"

#include "framework/tsDocument.h"
#include "framework/tsView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int g_focusCalls = 0;
// Raised only by Stranger's destructor. It reveals the deletion of objects that the template
// refuses, to which the caller never gets a pointer.
int g_objectsDeleted = 0;

class NoteDoc : public tsDocument
{
public:
    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    bool HasStoredContent() const override { return m_storedContent; }
    // A real menu needs a display; counting the requests shows where they go.
    wxMenu* CreateContextMenu() override
    {
        ++m_menuRequests;
        return nullptr;
    }

    int m_menuRequests = 0;
    // Answer of HasStoredContent. Clearing it on one document moves the save prompt mode from 3 to
    // 2.
    bool m_storedContent = true;
    // Supplies the factory that a template needs to build the class from wxCLASSINFO alone; it
    // requires a default constructor.
    wxDECLARE_DYNAMIC_CLASS(NoteDoc);
};
wxIMPLEMENT_DYNAMIC_CLASS(NoteDoc, tsDocument);

class NoteView : public tsView
{
public:
    bool Activate() override { return true; }
    bool CreateWindow(wxWindow*) override { return true; }
    bool DestroyWindow() override { return true; }
    bool SetFocus() override
    {
        ++g_focusCalls;
        return true;
    }
    bool ResetContent() override { return true; }
    wxDECLARE_DYNAMIC_CLASS(NoteView);
};
wxIMPLEMENT_DYNAMIC_CLASS(NoteView, tsView);

// Creatable, but neither a document nor a view.
class Stranger : public wxObject
{
public:
    ~Stranger() override { ++g_objectsDeleted; }
    wxDECLARE_DYNAMIC_CLASS(Stranger);
};
wxIMPLEMENT_DYNAMIC_CLASS(Stranger, wxObject);

TEST(DocumentTemplate, NewTemplateAsksNobodyAndGivesEachDocumentItsOwnTab)
{
    tsDocumentTemplate kind(nullptr, nullptr, "Book section document", "text-section-document", "txt", true);
    EXPECT_EQ(kind.GetTypeName(), "text-section-document");
    EXPECT_EQ(kind.GetDefaultExtension(), "txt");
    EXPECT_TRUE(kind.IsUserCreatable());
    EXPECT_FALSE(kind.GetPromptToSave());
    EXPECT_TRUE(kind.GetUniqueTabs());
    EXPECT_FALSE(kind.GetKeepOutOfTabs());
    EXPECT_FALSE(kind.TitleFollowsFilename());
    EXPECT_EQ(kind.GetUndockedRect(), wxRect(-1, -1, -1, -1));
    EXPECT_EQ(kind.GetUndockedWindowState(), tsDocumentTemplate::UndockedUnknown);
    EXPECT_FALSE(kind.CanCreateFromClipboard(nullptr));
    EXPECT_EQ(kind.CreateDocumentFromClipboard(nullptr), nullptr);
}

TEST(DocumentTemplate, DescriptionsBeyondTheCountAreEmpty)
{
    tsDocumentTemplate kind(nullptr, nullptr, "Book section document", "text-section-document", "txt", true);
    EXPECT_EQ(kind.GetDescriptionCount(), 1);
    EXPECT_EQ(kind.GetDescription(0), "Book section document");
    // An index at or past the count, or below zero, gives an empty string, so a caller may probe
    // without checking the range.
    EXPECT_EQ(kind.GetDescription(1), "");
    EXPECT_EQ(kind.GetDescription(-1), "");

    // Writing index 3 while the count is 1 raises the count to 3 + 1 = 4; the skipped indexes 1
    // and 2 read as empty.
    kind.SetDescription("Poem", 3);
    EXPECT_EQ(kind.GetDescriptionCount(), 4);
    EXPECT_EQ(kind.GetDescription(1), "");
    EXPECT_EQ(kind.GetDescription(2), "");
    EXPECT_EQ(kind.GetDescription(3), "Poem");

    // Lower indexes leave the count alone; indexes outside the table are ignored.
    kind.SetDescription("Chapter", 1);
    kind.SetDescription("too far", tsDocumentTemplate::MaxDescriptions);
    kind.SetDescription("too far", -1);
    EXPECT_EQ(kind.GetDescriptionCount(), 4);
    EXPECT_EQ(kind.GetDescription(1), "Chapter");
}

TEST(DocumentTemplate, CreatesDocumentsCarryingTheTemplateAndTypeName)
{
    tsDocumentTemplate kind(wxCLASSINFO(NoteDoc), nullptr, "Note", "note-document", "txt", true);
    for (tsDocument* made : {kind.CreateDocument(), kind.CreateNewDocument()}) {
        std::unique_ptr<tsDocument> document(made);
        ASSERT_NE(document, nullptr);
        EXPECT_TRUE(document->IsKindOf(wxCLASSINFO(NoteDoc)));
        // The document holds the address of the template, so the template has to outlive the
        // documents it makes.
        EXPECT_EQ(document->GetDocumentTemplate(), &kind);
        EXPECT_EQ(document->GetTypeName(), "note-document");
    }
}

TEST(DocumentTemplate, CreatesForItsDefaultExtensionInAnyCase)
{
    tsDocumentTemplate kind(wxCLASSINFO(NoteDoc), nullptr, "Note", "note-document", "txt", true);
    struct Case
    {
        const char* extension;
        bool made;
    };
    // Case is ignored, but the rest must match in full: "text" is not shortened to "txt", and a
    // leading dot is not stripped.
    const Case cases[] = {{"txt", true},   {"TXT", true}, {"Txt", true},
                          {"text", false}, {"", false},   {".txt", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        std::unique_ptr<tsDocument> document(kind.CreateDocumentForExtension(c.extension));
        EXPECT_EQ(document != nullptr, c.made);
        if (document) {
            EXPECT_EQ(document->GetDocumentTemplate(), &kind);
            EXPECT_EQ(document->GetTypeName(), "note-document");
        }
    }

    // A kind without an extension takes no extension-less file.
    tsDocumentTemplate folder(wxCLASSINFO(NoteDoc), nullptr, "Folder", "folder-document", "", true);
    // Comparing "" with "" would succeed, so an empty extension has to be refused separately.
    EXPECT_EQ(folder.CreateDocumentForExtension(""), nullptr);
}

TEST(DocumentTemplate, MakesNothingWithoutAFittingClass)
{
    g_objectsDeleted = 0;
    tsDocumentTemplate none(nullptr, nullptr, "Nothing", "nothing", "txt", true);
    EXPECT_EQ(none.CreateDocument(), nullptr);
    EXPECT_EQ(none.CreateDocumentForExtension("txt"), nullptr);
    EXPECT_EQ(none.CreateView(), nullptr);

    // Abstract classes have no factory.
    tsDocumentTemplate abstract(wxCLASSINFO(tsDocument), wxCLASSINFO(tsView), "Base", "base", "txt", true);
    EXPECT_EQ(abstract.CreateDocument(), nullptr);
    EXPECT_EQ(abstract.CreateView(), nullptr);

    // A creatable class of the wrong kind is made, refused and deleted.
    tsDocumentTemplate wrong(wxCLASSINFO(Stranger), wxCLASSINFO(Stranger), "Wrong", "wrong", "txt", true);
    EXPECT_EQ(wrong.CreateDocument(), nullptr);
    EXPECT_EQ(wrong.CreateView(), nullptr);
    // One Stranger comes from CreateDocument and one from CreateView, which gives 2.
    EXPECT_EQ(g_objectsDeleted, 2);
}

TEST(DocumentTemplate, CreatesViewsAndFocusesThem)
{
    tsDocumentTemplate kind(wxCLASSINFO(NoteDoc), wxCLASSINFO(NoteView), "Note", "note-document", "txt",
                            true);
    std::unique_ptr<tsView> view(kind.CreateView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(wxCLASSINFO(NoteView)));

    std::unique_ptr<tsDocument> document(kind.CreateDocument());
    ASSERT_NE(document, nullptr);
    g_focusCalls = 0;
    // Neither a document without a view nor a null document may lead to a focus call, so the
    // counter stays at 0.
    kind.FocusView(document.get()); // no view yet
    kind.FocusView(nullptr);
    EXPECT_EQ(g_focusCalls, 0);
    document->SetView(view.get());
    kind.FocusView(document.get());
    EXPECT_EQ(g_focusCalls, 1);
    // The view belongs to its own unique_ptr. Detaching it here means the document, declared later
    // and so destroyed first, no longer refers to it by then.
    document->SetView(nullptr);
}

TEST(DocumentTemplate, ContextMenuIsTheDocumentsOwn)
{
    tsDocumentTemplate kind(wxCLASSINFO(NoteDoc), nullptr, "Note", "note-document", "txt", true);
    NoteDoc document;
    // NoteDoc answers null, so the request count, not the returned menu, proves that the call
    // reached the document.
    kind.CreateContextMenu(&document);
    EXPECT_EQ(document.m_menuRequests, 1);
    EXPECT_EQ(kind.CreateContextMenu(nullptr), nullptr);
}

TEST(DocumentTemplate, SavePromptModeFollowsStoredContent)
{
    tsDocumentTemplate kind(wxCLASSINFO(NoteDoc), nullptr, "Note", "note-document", "txt", true);
    NoteDoc stored;
    NoteDoc transient;
    transient.m_storedContent = false;
    EXPECT_EQ(kind.GetSavePromptMode(&stored), 3);
    EXPECT_EQ(kind.GetSavePromptMode(&transient), 2);
    // A null document is treated like one without stored content.
    EXPECT_EQ(kind.GetSavePromptMode(nullptr), 2);
}

} // namespace
