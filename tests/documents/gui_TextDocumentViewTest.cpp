// Text documents and book sections opened in their editor in a real frame, typed into with
// simulated keys, saved into the project file and opened again.
#include "DocumentTestSupport.h"
#include "documents/EditorShortcutServices.h"
#include "documents/RichTextLinks.h"
#include "documents/RichTextReplacement.h"
#include "documents/StylesPageSelection.h"
#include "documents/qbCodeFormatterDialog.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "documents/qbLexiconDocument.h"
#include "documents/qbLexiconDocumentView.h"
#include "documents/qbSpeechPalette.h"
#include "documents/qbRichTextEditorContainerWindow.h"
#include "documents/qbRichTextEditorCtrl.h"
#include "documents/qbRichTextScrapView.h"
#include "documents/qbTextSectionScrapView.h"
#include "framework/tsFileDocument.h"
#include "framework/tsFrame.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectAppServices.h"
#include "project/qbNavigationHistory.h"
#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxInsertURLDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"
#include "richtextutils/wxRichTextBookmarkDialog.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextInsertDropCapsDialog.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxCodeEditorSettings.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <map>
#include <wx/clipbrd.h>
#include <wx/datstrm.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/choice.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

namespace quobe::test {
namespace {

// Gives the tests their common steps: show a document and get its view, type into its editor, or
// make a project with one section already open. The m_ members used throughout, such as m_project,
// m_manager, m_dir and m_frame, are inherited. Most round trips below go the same way: save, close
// the views, close the project, open the file again and look the document up by title, since the
// old pointers belong to the closed project.
class TextDocumentViewTest : public FrameDocumentTest
{
protected:
    // Failures are recorded with EXPECT and the method goes on, so it can return null; callers
    // check the pointer with ASSERT before they use it. A view of another class also gives null,
    // because wxDynamicCast checks the class at run time.
    tsRichTextDocumentView* Show(tsDocument* document)
    {
        EXPECT_TRUE(m_manager->ShowDocumentInMainFrame(document, true));
        auto* view = wxDynamicCast(document->GetView(), tsRichTextDocumentView);
        EXPECT_NE(nullptr, view);
        // Simulated keys go to real windows, so the method waits until the editor is on screen
        // before a test may type into it.
        if (view && view->GetEditorCtrl())
            WaitFor([view] { return view->GetEditorCtrl()->IsShownOnScreen(); });
        return view;
    }

    // Clicks into the editor so that the simulated keys reach it.
    void Type(tsRichTextEditorCtrl* ctrl, const char* text)
    {
        // Keystrokes made by wxUIActionSimulator go to whichever window has the focus, not to a
        // control named in the call. The focus is therefore set and waited for before the first
        // key is sent.
        ctrl->SetFocus();
        WaitFor([ctrl] { return wxWindow::FindFocus() == ctrl; });
        wxUIActionSimulator sim;
        sim.Text(text);
        const wxString expected = wxString::FromUTF8(text);
        // Keys arrive through the event loop, so the text is not there when Text returns. Looking
        // for the typed part with Contains, not for equality, lets a test type into an editor that
        // already has text, as when "second" follows "first run". A string that the editor already
        // holds would end the wait at once, so callers type something new.
        WaitFor([ctrl, expected] { return ctrl->GetValue().Contains(expected); });
    }

    // A new project with one section shown in the program's editor window.
    struct OpenedSection
    {
        // The fields are filled in this order, and those after a failed step stay null. A section
        // that was added but could not be shown has section set and the other two null; window is
        // also null when the view's container is of another class.
        tsDocument* section = nullptr;
        qbRichTextEditorContainerWindow* window = nullptr;
        tsRichTextEditorCtrl* ctrl = nullptr;
    };
    // Stores the new project in m_project and does not save it itself. A test that opens the file
    // again has to call Save first and build the path from the same file name with m_dir.File.
    OpenedSection OpenSection(const char* file, const char* title)
    {
        OpenedSection opened;
        m_project = Create(m_dir.File(file));
        opened.section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", title);
        tsRichTextDocumentView* view = opened.section ? Show(opened.section) : nullptr;
        if (!view)
            return opened;
        opened.window = wxDynamicCast(view->GetContainerWindow(), qbRichTextEditorContainerWindow);
        opened.ctrl = view->GetEditorCtrl();
        return opened;
    }
};

// Opens one document of each kind in the same project and compares the classes that came up. The
// table pairs a type name with the view and container expected for it, so a new text kind is
// covered by one more row.
TEST_F(TextDocumentViewTest, EachKindOpensInItsOwnViewWithAnEditableControl)
{
    const wxString path = m_dir.File("Kinds.quobe");
    m_project = Create(path);
    struct Kind
    {
        const char* type;
        wxClassInfo* view;
        wxClassInfo* container;
    };
    for (const Kind& kind :
         {Kind{"text-document", wxCLASSINFO(qbRichTextScrapView), wxCLASSINFO(qbRichTextScrapContainerWindow)},
          Kind{"text-section-document", wxCLASSINFO(qbTextSectionScrapView),
               wxCLASSINFO(qbTextSectionScrapContainerWindow)}}) {
        // The two kinds live in different folders: a text-document goes under the scraps folder, a
        // section under the content folder.
        tsDocument* parent = wxString(kind.type) == "text-document" ? m_project->GetScrapsFolder()
                                                                     : m_project->GetContentFolder();
        tsDocument* document = Add(*m_project, parent, kind.type, wxString("A ") + kind.type);
        ASSERT_NE(nullptr, document);
        tsRichTextDocumentView* view = Show(document);
        ASSERT_NE(nullptr, view) << kind.type;
        // The class infos are compared for identity, so a view that merely derives from the
        // expected class would fail here, and so would a common base. The editor control below is
        // checked with IsKindOf, which lets a subclass pass.
        EXPECT_EQ(kind.view, view->GetClassInfo()) << kind.type;
        ASSERT_NE(nullptr, view->GetContainerWindow());
        EXPECT_EQ(kind.container, view->GetContainerWindow()->GetClassInfo()) << kind.type;
        ASSERT_NE(nullptr, view->GetEditorCtrl());
        EXPECT_TRUE(view->GetEditorCtrl()->IsKindOf(wxCLASSINFO(qbRichTextEditorCtrl)));
        EXPECT_EQ(document, view->GetContainerWindow()->GetDocument());
        EXPECT_TRUE(view->GetEditorCtrl()->IsEditable());
        // Showing an empty document is not an edit, and its paragraph takes the normal style.
        EXPECT_FALSE(document->IsModified()) << kind.type;
        EXPECT_EQ("Normal", view->GetEditorCtrl()->GetBuffer().GetParagraphAtPosition(0)
                                ->GetAttributes().GetParagraphStyleName());
    }
    EXPECT_NE(wxString(), qbTextSectionScrapContainerWindow::GetHelpText());
}

// Follows one section from typing through saving to reopening. It checks the values on the
// document first and in a new editor afterwards, which tells a loss in the file from a loss while
// the editor is being filled.
TEST_F(TextDocumentViewTest, TypedSectionIsSavedWithCaretCountsAndPropertiesAndReopened)
{
    const wxString path = m_dir.File("Typed.quobe");
    m_project = Create(path);
    auto* section =
        wxDynamicCast(Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Chapter One"),
                      qbTextSectionScrap);
    ASSERT_NE(nullptr, section);
    // The new section is saved before it is shown, so that the modified mark seen after typing
    // comes from the typing and not from the section having just been added.
    ASSERT_TRUE(m_project->Save(0));

    tsRichTextDocumentView* view = Show(section);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    Type(ctrl, "It was a dark night");
    // Typing marks the document and makes its counts unknown until they are taken again.
    EXPECT_TRUE(section->IsModified());
    // A count of -1 stands for "not counted"; zero would claim that the section is empty.
    EXPECT_EQ(-1, section->GetCachedWordCount());
    // GetLastEditTime is static, so it tells that some editor took an edit, not which one.
    EXPECT_GT(tsRichTextEditorCtrl::GetLastEditTime(), 0);

    // Position 9 lies just before "dark": "It was a " has nine characters. The caret is moved
    // before Save because saving is what carries it over to the document, as the check after it
    // shows.
    ctrl->SetInsertionPoint(9);
    section->GetProperties().m_fileName = "first.xhtml";
    section->GetProperties().m_showInContents = false;
    ASSERT_TRUE(m_project->Save(0));
    EXPECT_FALSE(section->IsModified());
    EXPECT_EQ(5, section->GetCachedWordCount());
    // The 19 characters include the spaces: the five words have 2, 3, 1, 4 and 5 letters, which
    // makes 15, and four spaces stand between them.
    EXPECT_EQ(19, section->GetCachedCharacterCount());
    EXPECT_EQ(9, section->GetCaretPosition());

    // The views go before the project, because they show documents that belong to it.
    m_manager->CloseAllViews();
    Close(m_project);

    m_project = Open(path);
    ASSERT_NE(nullptr, m_project);
    auto* reopened = wxDynamicCast(Find(m_project->GetProjectRoot(), "Chapter One"), qbTextSectionScrap);
    ASSERT_NE(nullptr, reopened);
    // The content is loaded without an editor here, so the caret, the counts and the properties
    // checked next come from the file and cannot have been taken again by a view.
    ASSERT_TRUE(reopened->LoadContent());
    EXPECT_EQ(9, reopened->GetCaretPosition());
    EXPECT_EQ(5, reopened->GetCachedWordCount());
    EXPECT_EQ(19, reopened->GetCachedCharacterCount());
    EXPECT_EQ("first.xhtml", reopened->GetProperties().m_fileName);
    EXPECT_FALSE(reopened->GetProperties().m_showInContents);

    tsRichTextDocumentView* again = Show(reopened);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ("It was a dark night", again->GetEditorCtrl()->GetValue());
    EXPECT_FALSE(reopened->IsModified()) << "loading into the editor is not an edit";
}

// Bold is stored in the project file's classic form; read back, the editor still knows it as bold, so
// that Bold takes it off again rather than setting it a second time.
TEST_F(TextDocumentViewTest, BoldTextReopenedReadsAsBoldAndBoldTakesItOff)
{
    const OpenedSection opened = OpenSection("Bold.quobe", "Chapter One");
    ASSERT_NE(nullptr, opened.ctrl);
    Type(opened.ctrl, "Loud words");
    // The control is a parameter and not a capture, because the same helper serves the editor
    // before saving and the different one that shows the reopened section. ProcessEvent runs the
    // handler before it returns, so the outcome can be checked on the next line.
    const auto command = [](tsRichTextEditorCtrl* ctrl, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(ctrl);
        ctrl->GetEventHandler()->ProcessEvent(event);
    };
    command(opened.ctrl, wxID_SELECTALL);
    command(opened.ctrl, 7012);
    ASSERT_TRUE(opened.ctrl->IsSelectionBold());
    ASSERT_TRUE(m_project->Save(0));
    m_manager->CloseAllViews();
    Close(m_project);

    m_project = Open(m_dir.File("Bold.quobe"));
    ASSERT_NE(nullptr, m_project);
    tsDocument* reopened = Find(m_project->GetProjectRoot(), "Chapter One");
    ASSERT_NE(nullptr, reopened);
    tsRichTextDocumentView* again = Show(reopened);
    ASSERT_NE(nullptr, again);
    tsRichTextEditorCtrl* ctrl = again->GetEditorCtrl();
    command(ctrl, wxID_SELECTALL);
    EXPECT_TRUE(ctrl->IsSelectionBold());
    // With no selection IsSelectionBold answers for the caret, which stands inside "Loud" here.
    // Both ways of asking must agree on text read from the file, or the Bold command would decide
    // differently with and without a selection.
    ctrl->SetInsertionPoint(3);
    ctrl->SelectNone();
    EXPECT_TRUE(ctrl->IsSelectionBold()) << "at the caret";
    command(ctrl, wxID_SELECTALL);
    command(ctrl, 7012);
    EXPECT_FALSE(ctrl->IsSelectionBold()) << "Bold on bold text takes it off";
}

// Goes through closing twice: in a writable project, where the typed text must reach the file, and
// in a read-only one, where the document must lose its modified mark without anything being
// stored.
TEST_F(TextDocumentViewTest, ClosingAModifiedDocumentWritesItBackUnlessTheProjectIsReadOnly)
{
    const wxString path = m_dir.File("Close.quobe");
    m_project = Create(path);
    tsDocument* note = Add(*m_project, m_project->GetScrapsFolder(), "text-document", "Note");
    ASSERT_TRUE(m_project->Save(0));
    tsRichTextDocumentView* view = Show(note);
    ASSERT_NE(nullptr, view);
    Type(view->GetEditorCtrl(), "kept");
    // No explicit Save follows the typing. Finding "kept" in the reopened project therefore
    // depends on the text being handed back to the document when the view closes.
    ASSERT_TRUE(view->Close(0));
    EXPECT_FALSE(note->IsModified());
    // The container window outlives the closed view's document and must have let go of it, so it
    // answers null and not a pointer to the old one.
    EXPECT_EQ(nullptr, view->GetContainerWindow()->GetDocument());
    m_manager->CloseAllViews();
    Close(m_project);

    m_project = Open(path);
    tsDocument* reopened = Find(m_project->GetProjectRoot(), "Note");
    ASSERT_NE(nullptr, reopened);
    tsRichTextDocumentView* shown = Show(reopened);
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ("kept", shown->GetEditorCtrl()->GetValue());

    // A read-only project shows the text but takes no edits and saves nothing on close.
    m_manager->CloseAllViews();
    // The flag is set while no view is open, so the next Show sets the editor up for a read-only
    // project from the start.
    m_project->SetReadOnly(true);
    shown = Show(reopened);
    ASSERT_NE(nullptr, shown);
    EXPECT_FALSE(shown->GetEditorCtrl()->IsEditable());
    // Typing cannot mark the document here, so the mark is set by hand. Closing has to succeed and
    // clear it all the same; otherwise a read-only project could be left with a change it has no
    // way to save.
    reopened->SetModified(true);
    EXPECT_TRUE(shown->Close(0));
    EXPECT_FALSE(reopened->IsModified());
}

// The editor window's insert commands are enabled by its editable flag (cleared for a read-only
// project) and, for footnotes, by whether notes are allowed; a command sent while its item is
// disabled changes nothing.
TEST_F(TextDocumentViewTest, InsertCommandsFollowTheWindowsEditableAndNotesFlags)
{
    m_project = Create(m_dir.File("Commands.quobe"));
    tsDocument* section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Commands");
    ASSERT_NE(nullptr, section);
    // The values index the enabled array of the table below, so their order and the order of the
    // three flags in each row must stay the same. Row 7026 reads {true, false, false}: the
    // footnote command is on when editable, off when read-only and off where notes are not
    // allowed.
    enum State
    {
        Editable,
        ReadOnly,
        NoNotes
    };
    // (command, enabled when editable, read-only, in a note's own editor)
    const struct
    {
        int id;
        bool enabled[3];
    } commands[] = {
        {7025, {true, false, true}}, // Index Entry
        {7026, {true, false, false}}, // Footnote
        {7027, {true, false, true}}, // Horizontal Rule
        {7029, {true, false, true}}, // Non-Breaking Space
        {7030, {true, false, true}}, // Non-Breaking Hyphen
        {4686, {true, false, true}}, // Text File (Insert Document)
        {4290, {true, false, true}}, // Edit Styles > Paragraph
        {4291, {true, false, true}}, // Edit Styles > Character
        {4292, {true, false, true}}, // Edit Styles > List
        {4293, {true, false, true}}, // Edit Styles > Box
        {4294, {true, false, true}}, // Edit Styles > Link
        {4295, {true, false, true}}, // Edit Styles > Sequence
        {4296, {true, false, true}}, // Edit Styles > Outline
        {4688, {true, false, true}}, // Bulk Bookmark Management (the view's)
    };
    for (const State state : {Editable, ReadOnly, NoNotes}) {
        SCOPED_TRACE(state);
        m_manager->CloseAllViews();
        // The project's flag is set between closing the old view and showing the section again, so
        // each round gets a view that was set up under its own state.
        m_project->SetReadOnly(state == ReadOnly);
        tsRichTextDocumentView* view = Show(section);
        ASSERT_NE(nullptr, view);
        auto* window = wxDynamicCast(view->GetContainerWindow(), qbRichTextEditorContainerWindow);
        ASSERT_NE(nullptr, window);
        window->SetNotesAllowed(state != NoNotes);
        for (const auto& command : commands) {
            wxUpdateUIEvent update(command.id);
            update.SetEventObject(window);
            window->GetEventHandler()->ProcessEvent(update);
            // GetSetEnabled tells that a handler answered at all. Without it a greyed command
            // could not be told from an event that nobody handled.
            EXPECT_TRUE(update.GetSetEnabled()) << command.id;
            EXPECT_EQ(command.enabled[state], update.GetEnabled()) << command.id;
        }
        // The disabled commands that need no dialog, sent all the same, leave the text as it was.
        for (int id : {7026, 7029, 7030}) {
            // The iterator is dereferenced without a check, so an id added to the loop above needs
            // a row in the table too. Of the three ids, none is sent in the Editable round, all
            // three in the ReadOnly round and just 7026 in the NoNotes round.
            const auto& command = *std::find_if(std::begin(commands), std::end(commands),
                                                [id](const auto& each) { return each.id == id; });
            if (command.enabled[state])
                continue;
            wxRichTextCtrl* ctrl = view->GetEditorCtrl();
            const wxString before = ctrl->GetValue();
            // The last position is compared besides the text, because an inserted object takes up
            // a position even where it adds no characters to the plain text.
            const long lastBefore = ctrl->GetLastPosition();
            wxCommandEvent menu(wxEVT_MENU, id);
            window->GetEventHandler()->ProcessEvent(menu);
            EXPECT_EQ(before, ctrl->GetValue()) << id;
            EXPECT_EQ(lastBefore, ctrl->GetLastPosition()) << id;
        }
    }
    m_project->SetReadOnly(false);
}

// Format > Edit Styles opens the project properties at the Styles page with the style of the kind at
// the caret chosen; an automatic style, which the page does not list, chooses nothing.
TEST_F(TextDocumentViewTest, EditStylesOpensTheStylesPageOnTheStyleAtTheCaret)
{
    // Stands in for the project's dialogs and notes what it was asked to show. The style selection
    // is read inside the call, since that is the moment at which a real dialog would look at it.
    // Returning false answers like a dialog that was not confirmed.
    struct Recorded : qbProjectAppServices
    {
        bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
        {
            pages.push_back(edit.page);
            chosen.emplace_back(qbStylesPageSelection::GetKind(), qbStylesPageSelection::GetName());
            return false;
        }
        std::vector<wxString> pages;
        std::vector<std::pair<int, wxString>> chosen;
    } dialog;
    qbProjectAppServices::Install(&dialog);
    OpenedSection opened = OpenSection("Styles.quobe", "Chapter");
    ASSERT_NE(nullptr, opened.ctrl);
    wxRichTextBuffer& buffer = opened.ctrl->GetBuffer();
    buffer.DeleteChildren();
    wxRichTextAttr verse;
    verse.SetParagraphStyleName("Verse");
    verse.SetListStyleName("Bullets");
    // The constructor gives the paragraph a text run of its own, even for an empty string. That
    // run is deleted so that the "Emphasis" run added below is the paragraph's single child.
    auto* paragraph = new wxRichTextParagraph(wxString(), &buffer, &verse);
    buffer.AppendChild(paragraph);
    paragraph->DeleteChildren();
    wxRichTextAttr emphasis;
    emphasis.SetCharacterStyleName("Emphasis");
    paragraph->AppendChild(new wxRichTextPlainText("words", paragraph, &emphasis));
    wxRichTextAttr automatic;
    automatic.SetParagraphStyleName("Verse+1");
    buffer.AppendChild(new wxRichTextParagraph("plain", &buffer, &automatic));
    // Children appended by hand have no positions yet. UpdateRanges numbers them, and the
    // invalidation with the layout brings the display in line, before the caret is placed by
    // position.
    buffer.UpdateRanges();
    buffer.Invalidate(wxRICHTEXT_ALL);
    opened.ctrl->LayoutContent();
    // Inside "words" the caret has a paragraph style, a list style and a character style around it
    // but no box, so three of the four commands below find a name and the box command finds none.
    opened.ctrl->SetInsertionPoint(2);

    const struct
    {
        int id;
        int kind;
        const char* name;
    } commands[] = {
        {4290, qbStylesPageSelection::Paragraph, "Verse"},
        {4291, qbStylesPageSelection::Character, "Emphasis"},
        {4292, qbStylesPageSelection::List, "Bullets"},
        {4293, qbStylesPageSelection::Box, ""},
    };
    for (const auto& command : commands) {
        wxCommandEvent menu(wxEVT_MENU, command.id);
        opened.window->GetEventHandler()->ProcessEvent(menu);
        ASSERT_FALSE(dialog.chosen.empty()) << command.id;
        EXPECT_EQ("Styles", dialog.pages.back()) << command.id;
        EXPECT_EQ(std::make_pair(command.kind, wxString(command.name)), dialog.chosen.back()) << command.id;
    }
    // "words" takes positions 0 to 4 and its paragraph mark 5, so the second paragraph starts at 6
    // and the caret goes to 7. Its style "Verse+1" is an automatic one, and an empty name is
    // expected for it.
    opened.ctrl->SetInsertionPoint(buffer.GetChild(1)->GetRange().GetStart() + 1);
    EXPECT_EQ(wxString(), StyleNameAtCaret(opened.ctrl, qbStylesPageSelection::Paragraph));

    // In a text box, the box's style.
    auto* holder = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
    auto* box = new wxRichTextBox(holder);
    box->AddParagraph("inside");
    box->GetAttributes().GetTextBoxAttr().SetBoxStyleName("Sidebar");
    holder->AppendChild(box);
    buffer.UpdateRanges();
    buffer.Invalidate(wxRICHTEXT_ALL);
    opened.ctrl->LayoutContent();
    // Caret positions count inside the object that has the focus. With the focus on the box,
    // position 1 lies in "inside" and not in the first paragraph of the buffer.
    opened.ctrl->SetFocusObject(box, false);
    opened.ctrl->SetInsertionPoint(1);
    EXPECT_EQ("Sidebar", StyleNameAtCaret(opened.ctrl, qbStylesPageSelection::Box));
    // The same rule holds for boxes: a name with "+2" after it counts as automatic and is not
    // offered.
    box->GetAttributes().GetTextBoxAttr().SetBoxStyleName("Sidebar+2");
    EXPECT_EQ(wxString(), StyleNameAtCaret(opened.ctrl, qbStylesPageSelection::Box));
    opened.ctrl->SetFocusObject(&buffer, false);

    // A read-only project offers nothing to edit.
    const size_t shown = dialog.pages.size();
    m_project->SetReadOnly(true);
    // The call must report false and must not reach the dialog; the number of recorded pages,
    // taken just before, shows the second part.
    EXPECT_FALSE(opened.window->EditStylesOfKind(qbStylesPageSelection::Paragraph));
    EXPECT_EQ(shown, dialog.pages.size());
    m_project->SetReadOnly(false);
    // The recorder is a local object, so it is uninstalled before it goes out of scope and nothing
    // keeps its address.
    qbProjectAppServices::Install(nullptr);
}

// Split and Join are the section view's, enabled while its editor is editable; in a read-only
// project they are greyed and, sent all the same, change nothing.
TEST_F(TextDocumentViewTest, SplitAndJoinFollowTheEditorsEditableFlag)
{
    m_project = Create(m_dir.File("Split.quobe"));
    tsDocument* section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "One");
    // The second section gives Join something to work with, and it makes the count at the end
    // telling.
    ASSERT_NE(nullptr, Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Two"));
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        m_manager->CloseAllViews();
        m_project->SetReadOnly(readOnly);
        tsRichTextDocumentView* view = Show(section);
        ASSERT_NE(nullptr, view);
        for (int id : {1544, 1554}) {
            wxUpdateUIEvent update(id);
            // The events go to the view itself and not to the editor window, because the view is
            // what handles these two commands.
            view->ProcessEvent(update);
            EXPECT_TRUE(update.GetSetEnabled()) << id;
            EXPECT_EQ(!readOnly, update.GetEnabled()) << id;
        }
        if (readOnly) {
            for (int id : {1544, 1554}) {
                wxCommandEvent menu(wxEVT_MENU, id);
                view->ProcessEvent(menu);
            }
            // Two sections must remain: a split would leave three and a join one, so this single
            // number covers both commands.
            EXPECT_EQ(2u, m_project->GetContentFolder()->GetChildren().size());
        }
    }
    m_project->SetReadOnly(false);
}

// Typing that is not stored yet survives everything that shows the view again or leaves it.
TEST_F(TextDocumentViewTest, TypedTextSurvivesReactivationSwitchingSectionsAndAppearanceRefresh)
{
    const wxString path = m_dir.File("Kept.quobe");
    m_project = Create(path);
    tsDocument* first = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "First");
    tsDocument* second = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Second");
    ASSERT_TRUE(m_project->Save(0));

    tsRichTextDocumentView* view = Show(first);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    Type(ctrl, "never lost");
    ASSERT_TRUE(first->IsModified());

    // The frame raised again, the view revealed again, the appearance applied again.
    wxActivateEvent raised(wxEVT_ACTIVATE, true, m_frame->GetId());
    raised.SetEventObject(m_frame);
    m_frame->ProcessEvent(raised);
    EXPECT_EQ("never lost", ctrl->GetValue()) << "raising the frame";
    view->Activate();
    EXPECT_EQ("never lost", ctrl->GetValue()) << "activating the view";
    m_manager->UpdateAllViews();
    EXPECT_EQ("never lost", ctrl->GetValue()) << "refreshing every view";
    // The undo history is the stronger proof: text put into the control a second time would read
    // the same, but the typing could no longer be undone as a step.
    EXPECT_TRUE(ctrl->CanUndo()) << "the typing can still be undone";

    // Another section in the same place, then back.
    tsRichTextDocumentView* other = Show(second);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ("", other->GetEditorCtrl()->GetValue());
    // The editor may be the same control for both sections, so the history has to go with the
    // section. If it did not, Undo in the second section would bring up changes made to the first.
    EXPECT_FALSE(other->GetEditorCtrl()->CanUndo()) << "the first section's typing is not undone here";
    tsRichTextDocumentView* back = Show(first);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ("never lost", back->GetEditorCtrl()->GetValue());
    Type(back->GetEditorCtrl(), " again");
    // Again no Save is called after the typing, so closing the views and the project has to carry
    // both pieces of text to the file.
    m_manager->CloseAllViews();
    Close(m_project);

    m_project = Open(path);
    tsDocument* reopened = Find(m_project->GetProjectRoot(), "First");
    ASSERT_NE(nullptr, reopened);
    tsRichTextDocumentView* shown = Show(reopened);
    ASSERT_NE(nullptr, shown);
    // The two pieces are looked for separately, because where " again" went depends on the caret
    // the editor had when the first section was shown a second time.
    EXPECT_TRUE(shown->GetEditorCtrl()->GetValue().Contains("never lost"));
    EXPECT_TRUE(shown->GetEditorCtrl()->GetValue().Contains(" again"));
}

// Typing is grouped into undo steps by run, with a caret move ending one. The text here makes
// exactly two steps: "first run", and the line break together with "second".
TEST_F(TextDocumentViewTest, TypingUndoesAsRunsAndRedoRestoresThem)
{
    m_project = Create(m_dir.File("Undo.quobe"));
    tsDocument* section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Runs");
    ASSERT_TRUE(m_project->Save(0));
    tsRichTextDocumentView* view = Show(section);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    Type(ctrl, "first run");
    // The caret moved away and back: the next typing is a run of its own.
    ctrl->SetInsertionPoint(0);
    ctrl->SetInsertionPoint(ctrl->GetLastPosition());
    wxUIActionSimulator sim;
    // Return is typed after the caret has moved, so the new paragraph belongs to the second run.
    // One Undo therefore takes "\nsecond" away as a whole and does not leave an empty paragraph
    // behind.
    sim.Char(WXK_RETURN);
    Type(ctrl, "second");
    EXPECT_EQ("first run\nsecond", ctrl->GetValue());

    // The main menu's Undo reaches the editor through the view.
    wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
    wxUpdateUIEvent canUndo(wxID_UNDO);
    EXPECT_TRUE(view->ProcessEvent(canUndo));
    EXPECT_TRUE(canUndo.GetEnabled());
    view->ProcessEvent(undo);
    EXPECT_EQ("first run", ctrl->GetValue());
    ctrl->Undo();
    EXPECT_EQ("", ctrl->GetValue());
    // Two undos must exhaust the history; a third step left over would mean that a run was split.
    EXPECT_FALSE(ctrl->CanUndo());
    wxCommandEvent redo(wxEVT_MENU, wxID_REDO);
    view->ProcessEvent(redo);
    EXPECT_EQ("first run", ctrl->GetValue());
    ctrl->Redo();
    EXPECT_EQ("first run\nsecond", ctrl->GetValue());
    EXPECT_TRUE(section->IsModified());
}

// Content that cannot be read in full must not be replaced by what little the editor could show of
// it. The test shortens the stored bytes, shows the section, tries to type, saves the project and
// compares the bytes with the shortened ones.
TEST_F(TextDocumentViewTest, ADamagedSectionIsShownReadOnlyAndNothingIsWrittenOverIt)
{
    m_project = Create(m_dir.File("Damaged.quobe"));
    auto* section = wxDynamicCast(
        Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Torn"), tsRichTextDocument);
    tsDocument* other = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Whole");
    ASSERT_NE(nullptr, section);
    tsRichTextDocumentView* view = Show(section);
    ASSERT_NE(nullptr, view);
    Type(view->GetEditorCtrl(), "Words that were stored before the damage");
    ASSERT_TRUE(m_project->Save(0));
    // The view is closed before the content is changed underneath it, as an open one could still
    // write its own text back over the damage.
    m_manager->CloseAllViews();

    // The stored form cut in half, as a torn write leaves it.
    const wxRichTextBinaryStorage& content = section->GetContent();
    const int half = content.GetLength() / 2;
    wxMemoryOutputStream out;
    {
        wxDataOutputStream data(out);
        // Read is fed a 32-bit length followed by that many bytes. The length written is that of
        // the half, so the storage itself reads without error and the damage shows only when the
        // text inside is taken apart.
        data.Write32(static_cast<wxUint32>(half));
        out.Write(content.GetData(), half);
    }
    wxMemoryInputStream in(out);
    wxDataInputStream data(in);
    ASSERT_TRUE(section->GetContent().Read(in, data));
    // The bytes are copied now, because the pointer from GetData belongs to the storage. Passing
    // the length makes a string that may contain zero bytes, which a binary form can have.
    const std::string torn(reinterpret_cast<const char*>(section->GetContent().GetData()), half);

    view = Show(section);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    EXPECT_FALSE(ctrl->IsEditable());
    ctrl->SetFocus();
    wxUIActionSimulator sim;
    sim.Text("typed over");
    // The condition is never true, so this runs the event loop for the whole time limit. Checking
    // at once would prove nothing, since the keys might still be on their way.
    WaitFor([] { return false; }, 300);
    EXPECT_FALSE(ctrl->GetValue().Contains("typed over"));
    EXPECT_FALSE(section->IsModified());
    ASSERT_TRUE(m_project->Save(0));
    EXPECT_EQ(torn, std::string(reinterpret_cast<const char*>(section->GetContent().GetData()),
                                section->GetContent().GetLength()));

    // The same editor takes edits again for a sound section.
    tsRichTextDocumentView* whole = Show(other);
    ASSERT_NE(nullptr, whole);
    EXPECT_TRUE(whole->GetEditorCtrl()->IsEditable());
}

// Builds the menu, compares its layout and then sends two of its commands as menu events. The
// checks by position hold the order the writer sees, so adding an item near the top shifts the
// numbers used here.
TEST_F(TextDocumentViewTest, TheContextMenuOffersTheTextCommandsAndItsItemsDoWhatTheyName)
{
    m_project = Create(m_dir.File("Menu.quobe"));
    tsDocument* section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Menu");
    tsRichTextDocumentView* view = Show(section);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    Type(ctrl, "Nothing is undone by the menu");

    wxContextMenuEvent request(wxEVT_CONTEXT_MENU, ctrl->GetId(), wxDefaultPosition);
    request.SetEventObject(ctrl);
    // The menu is built and then read through GetContextMenu without being popped up, because a
    // shown popup would wait for somebody to choose.
    ctrl->CreateContextMenu(request);
    wxMenu* menu = ctrl->GetContextMenu();
    ASSERT_NE(nullptr, menu);
    // Guards the two lookups by position below, which need at least twelve items.
    ASSERT_GT(menu->GetMenuItemCount(), 11u);
    EXPECT_EQ(7050, menu->FindItemByPosition(10)->GetId());
    EXPECT_TRUE(menu->FindItemByPosition(11)->IsSeparator());
    size_t styles = 0;
    // FindChildItem looks at the menu's own items and not into submenus, and reports the position
    // it found. The Text submenu has to come directly after that position. FindItem, used further
    // down, searches submenus as well.
    ASSERT_NE(nullptr, menu->FindChildItem(wxRichTextCtrlEx::ID_EDIT_STYLES, &styles));
    wxMenuItem* text = menu->FindItemByPosition(styles + 1);
    ASSERT_TRUE(text->IsSubMenu());
    EXPECT_EQ(_("&Text"), text->GetItemLabel());
    EXPECT_NE(nullptr, text->GetSubMenu()->FindItem(7012));
    EXPECT_TRUE(text->GetSubMenu()->FindItem(7012)->IsCheckable());
    // The base menu's picture, symbol and URL items give way to the Insert submenu, where they stood.
    for (int id : {7020, 7018, 7021})
        EXPECT_EQ(nullptr, menu->FindChildItem(id)) << id;
    // The Insert item is looked up by its translated label, and the loop stops at the first match.
    wxMenuItem* insert = nullptr;
    for (size_t i = 0; i < menu->GetMenuItemCount() && !insert; ++i) {
        if (menu->FindItemByPosition(i)->GetItemLabel() == _("&Insert"))
            insert = menu->FindItemByPosition(i);
    }
    ASSERT_NE(nullptr, insert);
    ASSERT_TRUE(insert->IsSubMenu());
    for (int id : {7026, 7021, 7018, 7029, 7020, 4691, 14100, 7059})
        EXPECT_NE(nullptr, insert->GetSubMenu()->FindItem(id)) << id;
    // The keys stay the main menu's: the items carry none of their own.
    EXPECT_EQ(_("&Footnote..."), insert->GetSubMenu()->FindItem(7026)->GetItemLabel());
    // Beside the main Insert menu's items, the fonts to embed follow the table.
    size_t table = 0;
    ASSERT_NE(nullptr, insert->GetSubMenu()->FindChildItem(7060, &table));
    EXPECT_EQ(4706, insert->GetSubMenu()->FindItemByPosition(table + 1)->GetId());
    EXPECT_EQ(_("&Embedded Fonts..."), insert->GetSubMenu()->FindItemByPosition(table + 1)->GetItemLabel());

    // Select All selects; Bold from the Text submenu reaches the editor window and makes one step.
    wxCommandEvent selectAll(wxEVT_MENU, wxID_SELECTALL);
    selectAll.SetEventObject(ctrl);
    ctrl->GetEventHandler()->ProcessEvent(selectAll);
    EXPECT_EQ(0, ctrl->GetSelectionRange().GetStart());
    // The end is compared with "at least", so the check holds whether or not the selection takes
    // in the closing paragraph mark.
    EXPECT_GE(ctrl->GetSelectionRange().GetEnd(), ctrl->GetLastPosition());
    EXPECT_EQ("Nothing is undone by the menu", ctrl->GetValue());
    wxCommandEvent bold(wxEVT_MENU, 7012);
    bold.SetEventObject(ctrl);
    ctrl->GetEventHandler()->ProcessEvent(bold);
    EXPECT_TRUE(ctrl->IsSelectionBold());
    EXPECT_EQ("Nothing is undone by the menu", ctrl->GetValue());
    EXPECT_TRUE(section->IsModified());
}

// The command comes while the control's context menu is up; the object it was opened on is set here
// as the menu sets it.
TEST_F(TextDocumentViewTest, ObjectPropertiesEditTheObjectTheContextMenuWasOpenedOnThroughItsKind)
{
    wxRichTextSpecialObjectTemplates registry;
    // Creating the registry is enough to make it the current one, which the editor then consults
    // for object kinds. It is created before the project so that it is in place for the whole
    // test.
    ASSERT_EQ(&registry, wxRichTextSpecialObjectTemplates::GetCurrent());
    auto* kind = new TestObjectTemplate("test-kind");
    registry.Add(kind);
    // BuildIndex follows every change of the registry here; it is called again after the picture
    // kind is added.
    registry.BuildIndex();

    m_project = Create(m_dir.File("Objects.quobe"));
    tsDocument* section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Objects");
    tsRichTextDocumentView* view = Show(section);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    Type(ctrl, "ab");
    // The images go in one after another, each behind the last: "a" stays at 0, the three images
    // take 1, 2 and 3, and "b" moves on to 4.
    ctrl->SetInsertionPoint(1);
    ASSERT_TRUE(ctrl->WriteImage(wxImage(8, 8)));
    ctrl->SetInsertionPoint(2);
    ASSERT_TRUE(ctrl->WriteImage(wxImage(8, 8)));
    ctrl->SetInsertionPoint(3);
    ASSERT_TRUE(ctrl->WriteImage(wxImage(8, 8)));
    auto* paragraph = wxDynamicCast(ctrl->GetBuffer().GetChild(0), wxRichTextParagraph);
    ASSERT_NE(nullptr, paragraph);
    auto objectAt = [&](long position) { return paragraph->FindObjectAtPosition(position); };
    wxRichTextObject* special = objectAt(1);
    wxRichTextObject* unknown = objectAt(2);
    wxRichTextObject* picture = objectAt(3);
    ASSERT_TRUE(wxDynamicCast(special, wxRichTextImage) && wxDynamicCast(picture, wxRichTextImage));
    // The three images now stand for three cases: the first names a registered kind, the second a
    // kind nobody registered, and the third has no kind name.
    special->GetProperties().SetProperty("object-name", wxString("test-kind"));
    special->GetProperties().SetProperty("Entry", wxString("kept"));
    unknown->GetProperties().SetProperty("object-name", wxString("no-such-kind"));

    // Plays the context menu's part: sets the object, sends the command, and asks for the item's
    // state while the object is still set. It is cleared at the end so that one call does not leak
    // into the next.
    auto send = [&](wxRichTextObject* object) {
        ctrl->SetContextObject(object);
        wxCommandEvent event(wxEVT_MENU, 7037);
        event.SetEventObject(ctrl);
        ctrl->GetEventHandler()->ProcessEvent(event);
        wxUpdateUIEvent update(7037);
        update.SetEventObject(ctrl);
        ctrl->GetEventHandler()->ProcessEvent(update);
        ctrl->SetContextObject(nullptr);
        return update.GetEnabled();
    };
    // A special object goes to its kind's dialog with its own values, the kind's defaults added.
    EXPECT_TRUE(send(special));
    ASSERT_EQ(1, kind->m_editCount);
    EXPECT_EQ(special, kind->m_editedObject);
    EXPECT_EQ(special->GetRange(), kind->m_editedRange);
    EXPECT_EQ("kept", kind->m_edited.GetProperty("Entry"));
    // The test set "Entry" alone, so a value for "ShowImage" can come only from the defaults of
    // the kind.
    EXPECT_EQ("false", kind->m_edited.GetProperty("ShowImage"));
    // An unknown kind, a plain picture without the picture kind, or no object at all: nothing.
    send(unknown);
    // The command is offered for a picture although no registered kind can edit it yet; the count
    // below stays at 1, so nothing was opened. Just the call without an object is greyed.
    EXPECT_TRUE(send(picture));
    EXPECT_FALSE(send(nullptr));
    EXPECT_EQ(1, kind->m_editCount);

    // With the picture kind registered, a plain picture goes to it, also in a read-only window.
    auto* pictures = new TestObjectTemplate("image-properties");
    registry.Add(pictures);
    registry.BuildIndex();
    ctrl->SetEditable(false);
    send(picture);
    EXPECT_EQ(1, pictures->m_editCount);
    EXPECT_EQ(picture, pictures->m_editedObject);
    EXPECT_EQ(1, kind->m_editCount);
    ctrl->SetEditable(true);
}

// Replaces through ReplaceInControl in three situations: over a selection with two actions, at a
// bare caret, and in a control that belongs to no editor window.
TEST_F(TextDocumentViewTest, AReplacementInTheEditorIsOneUndoStepAndMarksTheDocument)
{
    m_project = Create(m_dir.File("Replace.quobe"));
    tsDocument* section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Replace");
    tsRichTextDocumentView* view = Show(section);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    Type(ctrl, "The cat sat");
    // Typing marked the document, so the mark is cleared to make sure that the one checked below
    // comes from the replacement.
    section->SetModified(false);

    wxRichTextAdvancedFindPreset preset;
    preset.SetFlags(wxRichTextAdvancedFindPreset::ReplaceText | wxRichTextAdvancedFindPreset::AddPageBreak);
    preset.SetProcessedReplaceText("horse");
    ctrl->SetSelection(4, 7);
    long position = 0;
    // The result counts the actions carried out: 2 for the text and the page break, 1 further down
    // where just the text is replaced. Position comes back as the end of the new text, 4 + 5 = 9
    // for "horse" put at 4.
    EXPECT_EQ(2u, ReplaceInControl(wxDynamicCast(section, qbRichTextScrap), ctrl, preset, position));
    EXPECT_EQ("The horse sat", ctrl->GetValue());
    EXPECT_EQ(9, position);
    EXPECT_TRUE(section->IsModified());
    auto* paragraph = wxDynamicCast(ctrl->GetBuffer().GetChild(0), wxRichTextParagraph);
    EXPECT_TRUE(paragraph->GetAttributes().HasPageBreak());

    ctrl->Undo();
    EXPECT_EQ("The cat sat", ctrl->GetValue());
    // The paragraph is fetched again, because undoing can put a different paragraph object in the
    // buffer and the old pointer would then be useless.
    paragraph = wxDynamicCast(ctrl->GetBuffer().GetChild(0), wxRichTextParagraph);
    EXPECT_FALSE(paragraph->GetAttributes().HasPageBreak());

    // Without a selection the match is the caret: the text goes in there.
    ctrl->SelectNone();
    ctrl->SetInsertionPoint(0);
    preset.SetFlags(wxRichTextAdvancedFindPreset::ReplaceText);
    preset.SetProcessedReplaceText("So ");
    EXPECT_EQ(1u, ReplaceInControl(wxDynamicCast(section, qbRichTextScrap), ctrl, preset, position));
    EXPECT_EQ("So The cat sat", ctrl->GetValue());

    // A control outside an editor window is left alone.
    auto* loose = new wxRichTextCtrl(m_frame, wxID_ANY, "The cat sat");
    loose->SetSelection(4, 7);
    // The largest unsigned value, written as -1, says that nothing could be done. It differs from
    // 0, which would be a count.
    EXPECT_EQ(static_cast<unsigned>(-1), ReplaceInControl(nullptr, loose, preset, position));
    EXPECT_EQ("The cat sat", loose->GetValue());
    loose->Destroy();
}

TEST_F(TextDocumentViewTest, CtrlClickOnACrossReferenceOpensItsTargetAndRecordsTheJump)
{
    m_project = Create(m_dir.File("Links.quobe"));
    tsDocument* target = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Target");
    tsDocument* source = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Source");
    tsRichTextDocumentView* targetView = Show(target);
    ASSERT_NE(nullptr, targetView);
    tsRichTextEditorCtrl* targetCtrl = targetView->GetEditorCtrl();
    Type(targetCtrl, "First paragraph");
    targetCtrl->Newline();
    targetCtrl->WriteText("The place");
    auto* place = wxDynamicCast(targetCtrl->GetBuffer().GetChild(1), wxRichTextParagraph);
    ASSERT_NE(nullptr, place);
    // The part of the URL after the comma is matched with this "Id" property of a paragraph.
    place->GetProperties().SetProperty("Id", wxString("place"));
    // The caret is put back to the start, so that finding it at the second paragraph later can
    // only be the work of the jump.
    targetCtrl->SetInsertionPoint(0);

    tsRichTextDocumentView* sourceView = Show(source);
    ASSERT_NE(nullptr, sourceView);
    auto* ctrl = wxDynamicCast(sourceView->GetEditorCtrl(), qbRichTextEditorCtrl);
    ASSERT_NE(nullptr, ctrl);
    Type(ctrl, "See ");
    ASSERT_TRUE(ctrl->WriteImage(wxImage(8, 8)));
    auto* paragraph = wxDynamicCast(ctrl->GetBuffer().GetChild(0), wxRichTextParagraph);
    // "See " fills positions 0 to 3, so the image written after it is found at 4.
    wxRichTextObject* reference = paragraph->FindObjectAtPosition(4);
    ASSERT_NE(nullptr, wxDynamicCast(reference, wxRichTextImage));
    reference->GetProperties().SetProperty("object-name", wxString("cross-ref"));
    reference->GetProperties().SetProperty("URL", wxString::Format("doc:%d,place", target->GetId()));
    qbNavigationHistory* history = qbNavigationHistory::Of(m_project.get());
    ASSERT_NE(nullptr, history);

    // Without Ctrl nothing happens.
    EXPECT_FALSE(ctrl->OnObjectClicked(reference));
    EXPECT_EQ(0, history->GetCount());

    wxUIActionSimulator sim;
    sim.KeyDown(WXK_CONTROL);
    // The real key is pressed because the click handler is called without a mouse event and has to
    // look at the state of the keyboard. The state changes with a delay, hence the wait.
    ASSERT_TRUE(WaitFor([] { return wxGetMouseState().ControlDown(); }));
    // A plain picture is no cross-reference; a target that is gone leads nowhere.
    wxRichTextObject* before = paragraph->FindObjectAtPosition(1);
    EXPECT_FALSE(ctrl->OnObjectClicked(before));
    reference->GetProperties().SetProperty("URL", wxString("doc:99999,place"));
    EXPECT_FALSE(ctrl->OnObjectClicked(reference));
    reference->GetProperties().SetProperty("URL", wxString::Format("doc:%d,place", target->GetId()));
    // The result is kept and checked after the key is released. An ASSERT at this point would
    // leave the test with Ctrl still down, and the tests after it would type with it held.
    const bool navigated = ctrl->OnObjectClicked(reference);
    sim.KeyUp(WXK_CONTROL);
    WaitFor([] { return !wxGetMouseState().ControlDown(); });
    ASSERT_TRUE(navigated);

    // The target shows with the caret at the bookmarked paragraph; the jump can be gone back along.
    EXPECT_EQ(place->GetRange().GetStart(), targetCtrl->GetInsertionPoint());
    ASSERT_EQ(1, history->GetCount());
    EXPECT_EQ(source->GetId(), history->GetStep(0).from.m_documentId);
    EXPECT_EQ(target->GetId(), history->GetStep(0).to.m_documentId);
    EXPECT_TRUE(history->CanGoBack());
}

// A paragraph counts as touched if the selection reaches into it, however little. The caret ends
// one past the mark of the merged paragraph.
TEST_F(TextDocumentViewTest, MergeParagraphsJoinsTheTouchedParagraphsWithSpaces)
{
    m_project = Create(m_dir.File("Merge.quobe"));
    tsDocument* note = Add(*m_project, m_project->GetScrapsFolder(), "text-document", "Merge");
    auto* view = wxDynamicCast(Show(note), qbRichTextScrapView);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();

    struct Case
    {
        long from, to;
        const char* text;
        long caret;
    };
    // "one\ntwo\nthree\nfour": paragraphs start at 0, 4, 8 and 14.
    for (const Case& c : {Case{1, 2, "one\ntwo\nthree\nfour", 4}, Case{1, 10, "one two three\nfour", 14},
                          Case{5, 15, "one\ntwo three four", 19}}) {
        // The text is set anew for each case. In the second one, 1 to 10 reaches into "one", "two"
        // and "three"; the result "one two three" fills 0 to 12 with its mark at 13, so the caret
        // goes to 14. In the third, 5 to 15 just touches "four", which starts at 14. The first
        // stays within "one", so the text is unchanged and the caret moves to 4.
        ctrl->SetValue("one\ntwo\nthree\nfour");
        ctrl->SetSelection(c.from, c.to);
        EXPECT_TRUE(view->MergeParagraphs());
        EXPECT_EQ(c.text, ctrl->GetValue()) << c.from << ".." << c.to;
        EXPECT_EQ(c.caret, ctrl->GetInsertionPoint()) << c.from << ".." << c.to;
    }
    ctrl->SelectNone();
    EXPECT_FALSE(view->MergeParagraphs()) << "nothing without a selection";
}

namespace {

// Sends a menu command as a chosen item would and tells whether a handler took it. The handler has
// finished when this returns, so a command that opens a modal dialog blocks here until the dialog
// is closed; a ModalDriver has to be in place before.
bool SendCommand(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    return window->GetEventHandler()->ProcessEvent(event);
}

// Returns the whole event, so that a caller can look at the enabled or the checked state. It is
// asked anew for every check because the answer depends on the caret, the selection and the
// editable flag at that moment.
wxUpdateUIEvent AskUpdate(wxWindow* window, int id)
{
    wxUpdateUIEvent update(id);
    update.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(update);
    return update;
}

wxRichTextAttr CharacterAttributesAt(wxRichTextCtrl* ctrl, long position)
{
    // The result is the combined look at this position, styles included, so it shows what a reader
    // sees and not just what was set on the run directly.
    wxRichTextAttr attr;
    ctrl->GetStyle(position, attr);
    return attr;
}

} // namespace

// Runs each case through the command, one Undo and one Redo. It then checks separately that mixed
// formatting stays where it was and that the commands keep still where they are greyed.
TEST_F(TextDocumentViewTest, CaseCommandsRewriteTheSelectionAsOneUndoStepKeepingItsFormatting)
{
    const OpenedSection opened = OpenSection("Case.quobe", "Case");
    ASSERT_TRUE(opened.window && opened.ctrl);
    tsDocument* section = opened.section;
    qbRichTextEditorContainerWindow* window = opened.window;
    tsRichTextEditorCtrl* ctrl = opened.ctrl;

    enum
    {
        // The ids follow one another from 14050, so Title is 14052 and Sentence 14053. New names
        // go at the end, or the others change their commands.
        Lower = 14050,
        Upper,
        Title,
        Sentence
    };
    // The end of a selection is exclusive, so 5 to 9 in "say hELLO" takes "ELLO" and leaves the
    // "h". In the last row the non-breaking space is one character although it is two bytes in
    // UTF-8, which gives 8 + 1 + 5 = 14; it starts a new word, whereas the hyphen does not.
    const struct
    {
        const char* text;
        long from, to;
        int variant;
        const char* expected;
    } cases[] = {
        {"hELLO wORLD", 0, 11, Title, "Hello World"},
        // Begun inside a word: its first selected letter is not a word start.
        {"say hELLO", 5, 9, Title, "say hello"},
        // The paragraph break reads as a line feed, so the next paragraph starts a word.
        {"one two\nthree", 0, 13, Title, "One Two\nThree"},
        {"tHE END. nEXT ONE", 0, 17, Sentence, "The end. next one"},
        // Only the paragraph's first character is a sentence start; a selection begun later has none.
        {"the END", 4, 7, Sentence, "the end"},
        {"ab1 c", 0, 5, Upper, "AB1 C"},
        {"MiXeD\tTaB", 0, 9, Lower, "mixed\ttab"},
        {"no-break\xc2\xa0space", 0, 14, Title, "No-break\xc2\xa0Space"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        ctrl->SetValue(wxString::FromUTF8(each.text));
        ctrl->SetSelection(each.from, each.to);
        EXPECT_TRUE(AskUpdate(window, each.variant).GetEnabled());
        SendCommand(window, each.variant);
        EXPECT_EQ(wxString::FromUTF8(each.expected), ctrl->GetValue());
        // The range must be the same as before the command, so that the writer can send another
        // case command without selecting again.
        EXPECT_EQ(wxRichTextRange(each.from, each.to), ctrl->GetSelectionRange()) << "still selected";
        ASSERT_TRUE(ctrl->CanUndo());
        ctrl->Undo();
        EXPECT_EQ(wxString::FromUTF8(each.text), ctrl->GetValue()) << "one Undo takes the whole change back";
        ctrl->Redo();
        EXPECT_EQ(wxString::FromUTF8(each.expected), ctrl->GetValue());
    }

    // A rewritten letter keeps its own formatting, not its neighbour's.
    ctrl->SetValue("plain BOLD");
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    // "BOLD" stands at 6 to 9 and the range ends before 10. Afterwards position 8 is a letter that
    // was rewritten inside the bold word, and 0 one that was rewritten outside it.
    ctrl->SetStyleEx(wxRichTextRange(6, 10), bold, wxRICHTEXT_SETSTYLE_WITH_UNDO);
    ctrl->SetSelection(0, 10);
    SendCommand(window, Title);
    EXPECT_EQ("Plain Bold", ctrl->GetValue());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, CharacterAttributesAt(ctrl, 6).GetFontWeight());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, CharacterAttributesAt(ctrl, 8).GetFontWeight());
    EXPECT_NE(wxFONTWEIGHT_BOLD, CharacterAttributesAt(ctrl, 0).GetFontWeight());
    EXPECT_TRUE(section->IsModified());

    // Without a selection, or in a window that may not edit, the commands are greyed and do nothing.
    ctrl->SelectNone();
    EXPECT_FALSE(AskUpdate(window, Upper).GetEnabled());
    SendCommand(window, Upper);
    EXPECT_EQ("Plain Bold", ctrl->GetValue());
    window->EnableEditing(false);
    ctrl->SetSelection(0, 5);
    EXPECT_FALSE(AskUpdate(window, Upper).GetEnabled());
    SendCommand(window, Upper);
    EXPECT_EQ("Plain Bold", ctrl->GetValue());
    window->EnableEditing(true);
}

// With the caret in a table cell the context menu holds the table's commands; elsewhere it does not.
TEST_F(TextDocumentViewTest, TheContextMenuOffersTheTableCommandsInATable)
{
    m_project = Create(m_dir.File("TableMenu.quobe"));
    tsDocument* section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Menu");
    tsRichTextDocumentView* view = Show(section);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    ctrl->SetValue("words");
    ctrl->SetInsertionPointEnd();
    ctrl->Newline();
    wxRichTextTable* table = ctrl->WriteTable(2, 2);
    ASSERT_NE(nullptr, table);
    // Builds the menu anew on each call, because its items depend on which object has the focus at
    // that time. Null means that the menu has no Table submenu.
    auto tableSubmenu = [ctrl]() -> wxMenu* {
        wxContextMenuEvent request(wxEVT_CONTEXT_MENU, ctrl->GetId(), wxDefaultPosition);
        request.SetEventObject(ctrl);
        ctrl->CreateContextMenu(request);
        wxMenu* menu = ctrl->GetContextMenu();
        for (size_t i = 0; menu && i < menu->GetMenuItemCount(); ++i)
            if (menu->FindItemByPosition(i)->GetItemLabel() == _("Ta&ble"))
                return menu->FindItemByPosition(i)->GetSubMenu();
        return nullptr;
    };
    ctrl->SetFocusObject(&ctrl->GetBuffer());
    EXPECT_EQ(nullptr, tableSubmenu());
    // Setting the focus object to a cell is what a click into it would do: second row, first
    // column. The focus goes back to the buffer at the end of the test.
    ctrl->SetFocusObject(table->GetCell(1, 0));
    wxMenu* commands = tableSubmenu();
    ASSERT_NE(nullptr, commands);
    for (int id : {7061, 7065, 7066, 7067, 7071, 7072, 7073, 7078, 7082})
        EXPECT_NE(nullptr, commands->FindItem(id)) << id;
    ctrl->SetFocusObject(&ctrl->GetBuffer());
}

TEST_F(TextDocumentViewTest, TheTextSubmenuOffersDropCapsAndTheCaseCommands)
{
    m_project = Create(m_dir.File("TextMenu.quobe"));
    tsDocument* section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Menu");
    tsRichTextDocumentView* view = Show(section);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    ctrl->SetValue("words");
    wxContextMenuEvent request(wxEVT_CONTEXT_MENU, ctrl->GetId(), wxDefaultPosition);
    request.SetEventObject(ctrl);
    ctrl->CreateContextMenu(request);
    wxMenu* menu = ctrl->GetContextMenu();
    ASSERT_NE(nullptr, menu);
    wxMenuItem* text = nullptr;
    for (size_t i = 0; i < menu->GetMenuItemCount() && !text; ++i) {
        if (menu->FindItemByPosition(i)->GetItemLabel() == _("&Text"))
            text = menu->FindItemByPosition(i);
    }
    ASSERT_NE(nullptr, text);
    wxMenu* submenu = text->GetSubMenu();
    ASSERT_NE(nullptr, submenu);
    // The ids in the order the writer sees them, with 0 for a separator. The length is compared
    // first, so an item added at the end fails the test as much as one that is missing.
    const int order[] = {7049, 0, 7012,  7013, 7014, 0, 7046,  7047,  0,     7063, 7064,
                         7048, 0, 15615, 0,    7007, 0, 14050, 14051, 14052, 14053};
    ASSERT_EQ(WXSIZEOF(order), submenu->GetMenuItemCount());
    for (size_t i = 0; i < WXSIZEOF(order); ++i) {
        wxMenuItem* item = submenu->FindItemByPosition(i);
        if (order[i] == 0)
            EXPECT_TRUE(item->IsSeparator()) << i;
        else
            EXPECT_EQ(order[i], item->GetId()) << i;
    }
    EXPECT_TRUE(submenu->FindItem(15615)->IsCheckable());
    EXPECT_EQ(_("&Sentence Case"), submenu->FindItem(14053)->GetItemLabel());
    // Outside a text box there is nothing to remove.
    EXPECT_EQ(nullptr, menu->FindChildItem(4635));
}

// Builds a box with two paragraphs inside a line of text, removes it through the command, and goes
// back and forth with Undo and Redo. The box's paragraphs must take its place in the text,
// splitting the paragraph that held it.
TEST_F(TextDocumentViewTest, RemoveBoxPutsTheBoxesParagraphsWhereItStoodAsOneUndoStep)
{
    const OpenedSection opened = OpenSection("Box.quobe", "Box");
    ASSERT_TRUE(opened.window && opened.ctrl);
    tsDocument* section = opened.section;
    qbRichTextEditorContainerWindow* window = opened.window;
    tsRichTextEditorCtrl* ctrl = opened.ctrl;

    // Counts boxes that stand directly in the buffer's paragraphs. The class is compared exactly,
    // since a table is derived from the box class and would otherwise be counted as one.
    auto countBoxes = [ctrl] {
        int boxes = 0;
        for (auto node = ctrl->GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext())
            for (auto child =
                     static_cast<wxRichTextCompositeObject*>(node->GetData())->GetChildren().GetFirst();
                 child; child = child->GetNext())
                boxes += child->GetData()->GetClassInfo() == wxCLASSINFO(wxRichTextBox) ? 1 : 0;
        return boxes;
    };
    // (text before the box, text after it) in the box's paragraph.
    const struct
    {
        const char* before;
        const char* after;
        const char* expected;
    } cases[] = {
        {"before ", " after", "before \nfirst\nsecond\n after"},
        // Written at an empty paragraph, the box stands alone in a paragraph of its own between two
        // empty ones; only that paragraph gives way.
        {"", "", "\nfirst\nsecond\n"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.expected);
        // The focus may still be in the box of the round before, so it goes back to the buffer
        // before the text is cleared.
        ctrl->SetFocusObject(&ctrl->GetBuffer());
        ctrl->Clear();
        ctrl->WriteText(each.before);
        wxRichTextBox* box = ctrl->WriteTextBox(wxRichTextAttr());
        ASSERT_NE(nullptr, box);
        // While the box has the focus, text goes into it; giving the focus back to the buffer and
        // moving to the end lets the text after the box follow it in the same paragraph.
        ctrl->SetFocusObject(box);
        ctrl->WriteText("first");
        ctrl->Newline();
        ctrl->WriteText("second");
        ctrl->SetFocusObject(&ctrl->GetBuffer());
        ctrl->MoveEnd();
        ctrl->WriteText(each.after);
        ASSERT_EQ(1, countBoxes());

        // The menu offers the command when opened in the box.
        ctrl->SetFocusObject(box);
        ctrl->SetInsertionPoint(2);
        wxMenu menu;
        menu.Append(wxID_COPY, "Copy");
        ctrl->PrepareContextMenu(&menu, wxDefaultPosition, true);
        EXPECT_NE(nullptr, menu.FindChildItem(4635));

        ctrl->GetContextMenuPropertiesInfo().Clear();
        // The command takes its box from this list, which opening the menu on the box would have
        // filled. Filling it by hand avoids showing the menu.
        ctrl->GetContextMenuPropertiesInfo().AddItem("Box", box);
        EXPECT_TRUE(AskUpdate(window, 4635).GetEnabled());
        SendCommand(window, 4635);
        EXPECT_EQ(0, countBoxes());
        EXPECT_EQ(each.expected, ctrl->GetBuffer().GetText());
        ctrl->Undo();
        EXPECT_EQ(1, countBoxes()) << "one Undo brings the box back";
        ctrl->Redo();
        EXPECT_EQ(0, countBoxes());
        EXPECT_EQ(each.expected, ctrl->GetBuffer().GetText());
        // The list is emptied after each round, so the next one does not find the old box, and the
        // last check of the test sends the command with nothing in the list.
        ctrl->GetContextMenuPropertiesInfo().Clear();
    }
    EXPECT_TRUE(section->IsModified());
    // Without a box among the menu's objects nothing happens.
    const wxString text = ctrl->GetBuffer().GetText();
    SendCommand(window, 4635);
    EXPECT_EQ(text, ctrl->GetBuffer().GetText());
}

// Takes one paragraph through the dialog three times: to set drop capitals, to remove them, and to
// open it on stored numbers that make no sense and cancel. The menu's check mark must follow the
// paragraph with the caret.
TEST_F(TextDocumentViewTest, DropCapsAreSetFromTheirDialogCheckedInTheMenuAndRemovedAgain)
{
    const OpenedSection opened = OpenSection("Drop.quobe", "Drop");
    ASSERT_TRUE(opened.window && opened.ctrl);
    qbRichTextEditorContainerWindow* window = opened.window;
    tsRichTextEditorCtrl* ctrl = opened.ctrl;
    ctrl->SetValue("Once upon a time\nSecond paragraph");
    ctrl->SetInsertionPoint(3);
    // Reads the record from the buffer at every call, so that each check sees what is stored now
    // and not a copy taken before the command.
    auto firstRecord = [ctrl] {
        RichTextAttributeRecord record;
        GetAdvancedAttributesForRange(&ctrl->GetBuffer(), ctrl->GetBuffer().GetChild(0)->GetRange(), record);
        return record;
    };
    EXPECT_TRUE(AskUpdate(window, 15615).GetEnabled());
    EXPECT_FALSE(AskUpdate(window, 15615).GetChecked());

    // A paragraph without drop capitals: two lines, one character, no remove button; OK sets them.
    bool sawDefaults = false;
    {
        // The step returns false as long as the dialog is not up, so that it is tried again. The
        // driver is set up before the command is sent, because SendCommand does not return until
        // the dialog has closed.
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<wxRichTextInsertDropCapsDialog>();
            if (!dialog)
                return false;
            sawDefaults = dialog->GetTitle() == _("Drop Caps") && dialog->m_values.m_lineCount == 2 &&
                          dialog->m_values.m_charCount == 1 && dialog->m_values.m_mode == 0 &&
                          !dialog->m_removeButton->IsShown();
            // The click is left for later, so that this step can return before the dialog begins
            // to close.
            ClickLater(dialog, wxID_OK);
            return true;
        }});
        SendCommand(window, 15615);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(sawDefaults);
    RichTextAttributeRecord record = firstRecord();
    EXPECT_TRUE(record.HasDropCaps());
    EXPECT_TRUE(record.m_dropCapsEnabled);
    EXPECT_EQ(2, record.m_dropCapsLineCount);
    EXPECT_EQ(1, record.m_dropCapsCharCount);
    EXPECT_TRUE(AskUpdate(window, 15615).GetChecked());
    EXPECT_EQ("Once upon a time\nSecond paragraph", ctrl->GetValue());
    // "Once upon a time" has 16 characters and a mark, so the second paragraph begins at 17 and
    // position 20 is inside it.
    ctrl->SetInsertionPoint(20);
    EXPECT_FALSE(AskUpdate(window, 15615).GetChecked()) << "the second paragraph has none";

    // Back in the first paragraph: the dialog offers removal, which takes them off.
    ctrl->SetInsertionPoint(3);
    bool sawRemove = false;
    {
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<wxRichTextInsertDropCapsDialog>();
            if (!dialog)
                return false;
            sawRemove = dialog->m_removeButton->IsShown();
            ClickLater(dialog, wxRichTextInsertDropCapsDialog::ID_REMOVE_DROP_CAPS);
            return true;
        }});
        SendCommand(window, 15615);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(sawRemove);
    record = firstRecord();
    // Removal may drop the setting from the record or keep it switched off; both count as having
    // no drop capitals.
    EXPECT_FALSE(record.HasDropCaps() && record.m_dropCapsEnabled);
    EXPECT_FALSE(AskUpdate(window, 15615).GetChecked());

    // Stored counts out of range open as the defaults; Cancel changes nothing.
    RichTextAttributeRecord odd;
    odd.m_flags = RichTextAttributeRecord::kDropCaps;
    odd.m_dropCapsEnabled = true;
    odd.m_dropCapsLineCount = 0;
    odd.m_dropCapsCharCount = 200;
    // The record is written straight to the paragraph, past the dialog, since the aim is to store
    // counts of 0 and 200. The dialog must open with 2 and 1, and the 200 still found after Cancel
    // shows that looking does not correct what is stored.
    WriteObjectAdvancedAttributes(ctrl->GetBuffer().GetChild(0), odd);
    int lines = 0;
    int characters = 0;
    {
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<wxRichTextInsertDropCapsDialog>();
            if (!dialog)
                return false;
            lines = dialog->m_values.m_lineCount;
            characters = dialog->m_values.m_charCount;
            ClickLater(dialog, wxID_CANCEL);
            return true;
        }});
        SendCommand(window, 15615);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(2, lines);
    EXPECT_EQ(1, characters);
    EXPECT_EQ(200, firstRecord().m_dropCapsCharCount);
}

TEST_F(TextDocumentViewTest, TheUrlCommandLinksTheSelectionInItsStyleAndTakesTheLinkOffAgain)
{
    const OpenedSection opened = OpenSection("Links.quobe", "Links");
    ASSERT_TRUE(opened.window && opened.ctrl);
    tsDocument* section = opened.section;
    qbRichTextEditorContainerWindow* window = opened.window;
    tsRichTextEditorCtrl* ctrl = opened.ctrl;
    wxRichTextStyleSheet* sheet =
        ctrl->GetStyleSheet() ? ctrl->GetStyleSheet() : ctrl->GetBuffer().GetStyleSheet();
    ASSERT_NE(nullptr, sheet);
    // The style is added if the sheet lacks it. The underline of the style is what later tells
    // that the linked text took on its look, and that removing the link took it off again.
    if (!sheet->FindCharacterStyle("URL")) {
        auto* url = new wxRichTextCharacterStyleDefinition("URL");
        wxRichTextAttr look;
        look.SetFontUnderlined(true);
        look.SetTextColour(*wxBLUE);
        url->SetStyle(look);
        sheet->AddCharacterStyle(url);
    }
    // Both are settings shared by the whole program and returned by reference, so they may hold
    // what an earlier test left. They are set to known values first.
    CurrentLinkStyleName() = "URL";
    AlwaysUseLinkStyle() = false;

    // Runs the command with the dialog answered by `answer`, after noting its title and address.
    wxString title;
    wxString shownAddress;
    wxString shownStyle;
    // Notes what the dialog shows before the answer changes it, then lets the caller answer. The
    // title is cleared first, so a dialog that never came up cannot pass with the title from the
    // run before.
    auto run = [&](const std::function<void(wxInsertURLDialog*)>& answer) {
        title.clear();
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<wxInsertURLDialog>();
            if (!dialog)
                return false;
            title = dialog->GetTitle();
            shownAddress = dialog->GetURL();
            shownStyle = dialog->GetStyleCtrl()->GetValue();
            answer(dialog);
            return true;
        }});
        SendCommand(window, 7021);
        EXPECT_TRUE(driver.Finished());
    };

    ctrl->SetValue("see www.example.com now");
    ctrl->SetSelection(4, 19);
    run([](wxInsertURLDialog* dialog) { ClickLater(dialog, wxID_OK); });
    EXPECT_EQ(_("Insert URL") + ": www.example.com", title);
    EXPECT_EQ("http://www.example.com", shownAddress) << "text starting with www. is proposed as the address";
    EXPECT_EQ("URL", shownStyle);
    wxRichTextAttr linked = CharacterAttributesAt(ctrl, 10);
    ASSERT_TRUE(linked.HasURL());
    EXPECT_EQ("http://www.example.com;charstyle:URL", linked.GetURL());
    EXPECT_EQ("see www.example.com now", ctrl->GetValue());
    EXPECT_FALSE(CharacterAttributesAt(ctrl, 2).HasURL());
    EXPECT_FALSE(CharacterAttributesAt(ctrl, 20).HasURL());
    EXPECT_TRUE(CharacterAttributesAt(ctrl, 10).GetFontUnderlined()) << "the URL style's look";

    // The same text again: its link is edited, and Remove takes it off, formatting included.
    ctrl->SetSelection(4, 19);
    run([](wxInsertURLDialog* dialog) { ClickLater(dialog, wxInsertURLDialog::ID_INSERT_URL_REMOVE); });
    EXPECT_EQ(_("Edit URL") + ": www.example.com", title);
    EXPECT_EQ("http://www.example.com", shownAddress);
    // Removal may leave an empty address or none, and either is accepted.
    EXPECT_FALSE(CharacterAttributesAt(ctrl, 10).HasURL() &&
                 !CharacterAttributesAt(ctrl, 10).GetURL().empty());
    EXPECT_FALSE(CharacterAttributesAt(ctrl, 10).GetFontUnderlined());

    // A long selection is named by its first twenty characters; plain words propose no address.
    ctrl->SetValue("twenty-five characters!!! here");
    ctrl->SetSelection(0, 25);
    run([](wxInsertURLDialog* dialog) { ClickLater(dialog, wxID_CANCEL); });
    // The first twenty characters are "twenty-five " with 12 and "characte" with 8; three dots
    // stand for the rest.
    EXPECT_EQ(_("Insert URL") + ": twenty-five characte...", title);
    EXPECT_EQ(_("http://"), shownAddress);
    EXPECT_FALSE(CharacterAttributesAt(ctrl, 3).HasURL());

    // "(none)" links the text without a style and clears its formatting.
    ctrl->SetValue("bold link");
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    // The whole text is made bold but just "bold" is linked, so position 6 shows that the
    // formatting outside the link stays.
    ctrl->SetStyleEx(wxRichTextRange(0, 9), bold, wxRICHTEXT_SETSTYLE_WITH_UNDO);
    ctrl->SetSelection(0, 4);
    run([](wxInsertURLDialog* dialog) {
        dialog->GetAddressCtrl()->SetValue("https://example.org");
        dialog->GetStyleCtrl()->SetValue("(none)");
        ClickLater(dialog, wxID_OK);
    });
    EXPECT_EQ("https://example.org", CharacterAttributesAt(ctrl, 1).GetURL());
    EXPECT_NE(wxFONTWEIGHT_BOLD, CharacterAttributesAt(ctrl, 1).GetFontWeight());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, CharacterAttributesAt(ctrl, 6).GetFontWeight());
    EXPECT_EQ("(none)", CurrentLinkStyleName()) << "the choice is remembered";

    // Without a selection the address is written at the caret as its own link.
    ctrl->SetValue("Go to ");
    ctrl->SetInsertionPoint(6);
    // The run before left "(none)" as the remembered choice, so the style is set again for this
    // one.
    CurrentLinkStyleName() = "URL";
    run([](wxInsertURLDialog* dialog) {
        dialog->GetAddressCtrl()->SetValue("http://x.org");
        ClickLater(dialog, wxID_OK);
    });
    EXPECT_EQ("Go to http://x.org", ctrl->GetValue());
    EXPECT_EQ("http://x.org;charstyle:URL", CharacterAttributesAt(ctrl, 8).GetURL());
    EXPECT_FALSE(CharacterAttributesAt(ctrl, 2).HasURL());
    EXPECT_TRUE(section->IsModified());
}

// Goes through the life of a bookmark on a stretch of text: made, renamed and removed. It then
// turns the suggestion of names off and ends with the other form, an object at the caret. A
// bookmark on text is kept as a URL that begins with "bookmark:".
TEST_F(TextDocumentViewTest, TheBookmarkCommandNamesTheSelectionOrInsertsABookmarkObject)
{
    wxRichTextSpecialObjectTemplates registry;
    // Writing a bookmark without a selection needs its object kind, so the registry with that kind
    // exists before the section is opened.
    registry.Add(new wxRichTextBookmarkObjectTemplate);
    registry.BuildIndex();
    const OpenedSection opened = OpenSection("Bookmarks.quobe", "Marks");
    ASSERT_TRUE(opened.window && opened.ctrl);
    tsDocument* section = opened.section;
    qbRichTextEditorContainerWindow* window = opened.window;
    tsRichTextEditorCtrl* ctrl = opened.ctrl;

    wxString title;
    wxString offered;
    bool removeShown = false;
    auto run = [&](const std::function<void(wxRichTextBookmarkDialog*)>& answer) {
        title.clear();
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<wxRichTextBookmarkDialog>();
            if (!dialog)
                return false;
            title = dialog->GetTitle();
            offered = dialog->GetBookmarkText();
            removeShown = dialog->GetRemoveButton() && dialog->GetRemoveButton()->IsShown();
            answer(dialog);
            return true;
        }});
        SendCommand(window, 7023);
        EXPECT_TRUE(driver.Finished());
    };
    EXPECT_TRUE(AskUpdate(window, 7023).GetEnabled());

    // A new bookmark over a plain word followed by a bold one covers only the plain word's run.
    SetSuggestNewBookmarkNames(true);
    ctrl->SetValue("Chapter One begins");
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    ctrl->SetStyleEx(wxRichTextRange(8, 11), bold, wxRICHTEXT_SETSTYLE_WITH_UNDO);
    // The selection takes in "Chapter One" and the name offered is made from all of it, in lower
    // case with an underscore for the space. Only "Chapter" gets the bookmark, because the bold
    // word from 8 to 10 is another run.
    ctrl->SetSelection(0, 11);
    run([](wxRichTextBookmarkDialog* dialog) { ClickLater(dialog, wxID_OK); });
    EXPECT_EQ(_("New Bookmark"), title);
    EXPECT_EQ("chapter_one", offered) << "the setting lets the dialog offer a name";
    EXPECT_FALSE(removeShown);
    EXPECT_EQ("bookmark:chapter_one", CharacterAttributesAt(ctrl, 2).GetURL());
    EXPECT_TRUE(GetBookmarkFromURL(CharacterAttributesAt(ctrl, 9).GetURL()).empty() ||
                !CharacterAttributesAt(ctrl, 9).HasURL());

    // The same text again: the bookmark is renamed, then removed.
    ctrl->SetSelection(0, 7);
    run([](wxRichTextBookmarkDialog* dialog) {
        dialog->SetBookmarkText("opening");
        ClickLater(dialog, wxID_OK);
    });
    EXPECT_EQ(_("Edit Bookmark"), title);
    EXPECT_EQ("chapter_one", offered);
    EXPECT_TRUE(removeShown);
    EXPECT_EQ("bookmark:opening", CharacterAttributesAt(ctrl, 2).GetURL());
    ctrl->SetSelection(0, 7);
    run([](wxRichTextBookmarkDialog* dialog) {
        ClickLater(dialog, wxRichTextBookmarkDialog::ID_REMOVE_BOOKMARK);
    });
    EXPECT_TRUE(CharacterAttributesAt(ctrl, 2).GetURL().empty());

    // With the setting off nothing is offered.
    SetSuggestNewBookmarkNames(false);
    ctrl->SetSelection(12, 18);
    run([](wxRichTextBookmarkDialog* dialog) { ClickLater(dialog, wxID_CANCEL); });
    EXPECT_EQ("", offered);
    SetSuggestNewBookmarkNames(true);

    // Without a selection a bookmark object goes in at the caret.
    ctrl->SetInsertionPoint(0);
    run([](wxRichTextBookmarkDialog* dialog) {
        dialog->SetBookmarkText("top");
        ClickLater(dialog, wxID_OK);
    });
    // The bookmark is an object of its own at position 0, ahead of the text, so its URL is read
    // from the object and not from the character attributes.
    wxRichTextObject* object = ctrl->GetBuffer().GetLeafObjectAtPosition(0);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ("bookmark:top", GetObjectURL(object));
    EXPECT_TRUE(section->IsModified());
}

// Turns one numbered paragraph of a list into plain text with the number typed in front. The other
// paragraph must stay in the list, and one Undo must bring the first state back.
TEST_F(TextDocumentViewTest, DelistifyKeepsTheNumberAsTextOfTheCaretsParagraphOnly)
{
    const OpenedSection opened = OpenSection("Lists.quobe", "Lists");
    ASSERT_TRUE(opened.window && opened.ctrl);
    tsRichTextEditorCtrl* ctrl = opened.ctrl;
    wxRichTextStyleSheet* sheet = ctrl->GetBuffer().GetStyleSheet();
    ASSERT_NE(nullptr, sheet);
    if (!sheet->FindListStyle("Numbered List 1")) {
        auto* numbered = new wxRichTextListStyleDefinition("Numbered List 1");
        // Gives the list style its ten levels, each 60 further in than the one before: 60 for the
        // first and 600 for the last. Arabic numbers with a full stop are what make "2." out of
        // the second item.
        for (int level = 0; level < 10; ++level)
            numbered->SetAttributes(level, 60 * (level + 1), 60,
                                    wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD);
        sheet->AddListStyle(numbered);
    }
    ctrl->SetValue("First\nSecond");
    // The range covers both paragraphs: 5 characters, the break and 6 more make 12. The
    // renumbering flag gives the second one its number 2, which the command later writes into the
    // text.
    wxAutomaticStylesHelper(ctrl).SetListStyle(wxRichTextRange(0, 12), "Numbered List 1",
                                               wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_RENUMBER);
    auto listStyleOf = [ctrl](size_t index) {
        return ctrl->GetBuffer().GetChild(index)->GetAttributes().GetListStyleName();
    };
    ASSERT_EQ("Numbered List 1", listStyleOf(1));
    // "Second" starts at 6, so the caret is inside it and nothing is selected.
    ctrl->SetInsertionPoint(8);
    EXPECT_TRUE(AskUpdate(opened.window, 7084).GetEnabled());
    SendCommand(opened.window, 7084);
    EXPECT_EQ("First\n2. Second", ctrl->GetValue());
    EXPECT_TRUE(listStyleOf(1).empty());
    EXPECT_EQ("Numbered List 1", listStyleOf(0)) << "only the caret's paragraph";
    ctrl->Undo();
    EXPECT_EQ("First\nSecond", ctrl->GetValue());
    EXPECT_EQ("Numbered List 1", listStyleOf(1));
    opened.window->EnableEditing(false);
    EXPECT_FALSE(AskUpdate(opened.window, 7084).GetEnabled());
    opened.window->EnableEditing(true);
}

// The program's shortcuts as a test gives them: tables by command id, favourites as menu items, and
// what the dialogs were asked for.
class FakeShortcuts : public qbEditorShortcutServices
{
public:
    // The object installs itself for as long as it lives and the destructor takes it out again, so
    // a test needs no more than a local variable. Two at a time would not work, as the second
    // replaces the first and either destructor leaves none installed.
    FakeShortcuts() { qbEditorShortcutServices::Install(this); }
    ~FakeShortcuts() override { qbEditorShortcutServices::Install(nullptr); }

    // As the program does: a shortcut's negative id travels as a reserved menu id.
    bool FillFavouritesMenu(wxMenu* menu, std::vector<std::pair<int, int>>& menuIds) override
    {
        // An id that is not negative goes into the menu as it is. For a negative one a fresh id is
        // reserved, and the pair (menu id, shortcut id) is given to the caller, who needs it to
        // translate the choice back.
        for (const auto& [id, name] : favourites) {
            int menuId = id;
            if (id < 0) {
                menuId = wxWindow::NewControlId();
                menuIds.emplace_back(menuId, id);
            }
            menu->Append(menuId, name);
        }
        // False tells the caller that the menu is empty, and so to make its offer to edit the
        // shortcuts.
        return !favourites.empty();
    }
    bool FindProjectShortcut(tsProject*, int id, qbUserShortcut& shortcut) override
    {
        return Find(project, id, shortcut);
    }
    bool FindApplicationShortcut(int id, qbUserShortcut& shortcut) override
    {
        return Find(application, id, shortcut);
    }
    void ShowShortcutsEditor(wxWindow* window, int) override { editorAskedBy = window; }
    void ShowCustomiseShortcuts(wxWindow* window) override { customiseAskedBy = window; }

    std::vector<std::pair<int, wxString>> favourites;
    std::map<int, qbUserShortcut> project;
    std::map<int, qbUserShortcut> application;
    wxWindow* editorAskedBy = nullptr;
    wxWindow* customiseAskedBy = nullptr;

private:
    static bool Find(const std::map<int, qbUserShortcut>& table, int id, qbUserShortcut& shortcut)
    {
        // A missing id returns false and leaves the caller's shortcut untouched.
        const auto found = table.find(id);
        if (found == table.end())
            return false;
        shortcut = found->second;
        return true;
    }
};

qbUserShortcut Shortcut(const wxString& category, const wxString& name, const wxString& text = wxString(),
                        const wxString& font = wxString())
{
    // The type becomes "symbol" only if there is text to insert. A shortcut made with a category
    // and a name alone has no type set here, as the one under "Commands/Edit" further down.
    qbUserShortcut shortcut;
    shortcut.category = category;
    shortcut.name = name;
    shortcut.text = text;
    shortcut.fontName = font;
    if (!text.empty())
        shortcut.type = wxT("symbol");
    return shortcut;
}

// The favourites tool: with favourites, the menu lists them and then "Edit Favourites..."; without,
// the writer is offered the shortcut editor, which opens only on Yes. The tool is never greyed.
TEST_F(TextDocumentViewTest, TheFavouritesToolListsTheFavouritesOrOffersToEditShortcuts)
{
    const OpenedSection opened = OpenSection("Favourites.quobe", "Favourites");
    ASSERT_TRUE(opened.window && opened.ctrl);
    qbRichTextEditorContainerWindow* window = opened.window;
    FakeShortcuts shortcuts;

    window->EnableEditing(false);
    EXPECT_TRUE(AskUpdate(window, 7052).GetEnabled()) << "also in a read-only window";
    window->EnableEditing(true);

    // One favourite of each sort: 5032 keeps its id in the menu, while -201 gets a reserved one
    // that is not known before the menu is made.
    shortcuts.favourites = {{5032, wxT("Copy")}, {-201, wxT("Em Dash")}};
    shortcuts.application[-201] = Shortcut("Symbols", "Em Dash", wxString::FromUTF8("\xe2\x80\x94"));
    wxMenu menu;
    ASSERT_TRUE(window->MakeFavouritesMenu(&menu));
    std::vector<std::pair<int, wxString>> items;
    for (const wxMenuItem* item : menu.GetMenuItems())
        items.emplace_back(item->GetId(), item->IsSeparator() ? wxString("-") : item->GetItemLabel());
    ASSERT_EQ(4u, items.size());
    // The reserved id is read from the menu and then used in the expected list; the checks after
    // it prove that it leads back to -201.
    const int dashItem = items[1].first;
    const std::vector<std::pair<int, wxString>> expected = {
        {5032, "Copy"}, {dashItem, "Em Dash"}, {wxID_SEPARATOR, "-"}, {1278, "&Edit Favourites..."}};
    EXPECT_EQ(expected, items);
    // Choosing the symbol's item types the symbol.
    EXPECT_EQ(-201, window->FavouriteCommandId(dashItem));
    opened.ctrl->SetValue("Rain");
    opened.ctrl->SetInsertionPointEnd();
    SendCommand(window, dashItem);
    EXPECT_EQ(wxString::FromUTF8("Rain\xe2\x80\x94"), opened.ctrl->GetValue());
    // Once the pairs are forgotten, an id stands for itself again. Until then the menu's ids must
    // stay known, because the command arrives after the menu was filled.
    window->ForgetFavouriteMenuIds();
    EXPECT_EQ(dashItem, window->FavouriteCommandId(dashItem));
    SendCommand(window, 1278);
    EXPECT_EQ(window, shortcuts.editorAskedBy);
    SendCommand(window, 15710);
    EXPECT_EQ(window, shortcuts.customiseAskedBy);

    shortcuts.favourites.clear();
    shortcuts.editorAskedBy = nullptr;
    wxMenu none;
    EXPECT_FALSE(window->MakeFavouritesMenu(&none));
    EXPECT_EQ(0u, none.GetMenuItemCount());
    // The three are static so that the message function can reach them without a capture.
    static wxString asked;
    static wxString caption;
    static int answer;
    // Batch mode is switched off so that the question is asked; the message function then answers
    // it in place of a shown box. Both are put back at the end of the test.
    m_manager->SetBatchMode(false);
    tsProjectManager::SetMessageFunction([](const wxString& message, const wxString& title, long, wxWindow*) {
        asked = message;
        caption = title;
        return answer;
    });
    // No comes first on purpose of the check: editorAskedBy is not cleared between the rounds, so
    // a Yes before it would leave the window noted and the No round could not find null.
    for (const int reply : {wxNO, wxYES}) {
        SCOPED_TRACE(reply);
        answer = reply;
        asked.clear();
        SendCommand(window, 7052);
        EXPECT_EQ("No favourites have been defined.\n\nEdit shortcuts and check 'Favourite' for each important "
                  "command or style.\n\nEdit shortcuts now?",
                  asked);
        EXPECT_EQ("Favourites", caption);
        EXPECT_EQ(reply == wxYES ? window : nullptr, shortcuts.editorAskedBy);
    }
    tsProjectManager::SetMessageFunction(nullptr);
    m_manager->SetBatchMode(true);
}

// A menu command reaching the editor window: the writer's shortcuts (negative ids, also as 16-bit
// menu ids) run; every other command goes on to the handlers after it.
TEST_F(TextDocumentViewTest, UserShortcutsTypeSymbolsAndApplyStylesAndOtherCommandsGoOn)
{
    const OpenedSection opened = OpenSection("Shortcuts.quobe", "Shortcuts");
    ASSERT_TRUE(opened.window && opened.ctrl);
    qbRichTextEditorContainerWindow* window = opened.window;
    tsRichTextEditorCtrl* ctrl = opened.ctrl;
    wxRichTextStyleSheet* sheet = ctrl->GetStyleSheet() ? ctrl->GetStyleSheet() : ctrl->GetBuffer().GetStyleSheet();
    ASSERT_NE(nullptr, sheet);
    ASSERT_NE(nullptr, sheet->FindParagraphStyle("Heading 1"));
    FakeShortcuts shortcuts;
    // The table has one shortcut for each path through the handler: two symbols, one of them with
    // a font, a shortcut that is no symbol, and in the project's table a style, a style under a
    // longer category, a style that is missing and an object category with something after it.
    shortcuts.application[-201] = Shortcut("Symbols", "Em Dash", wxString::FromUTF8("\xe2\x80\x94"));
    shortcuts.application[-202] = Shortcut("Symbols", "Arrow", wxString::FromUTF8("\xe2\x86\x92"), "DejaVu Serif");
    shortcuts.application[-203] = Shortcut("Commands/Edit", "Not a symbol");
    shortcuts.project[-300] = Shortcut("Styles/Paragraph Styles", "Heading 1");
    shortcuts.project[-301] = Shortcut("Styles/Paragraph Styles/Extra", "Heading 1");
    shortcuts.project[-302] = Shortcut("Styles/Paragraph Styles", "No Such Style");
    shortcuts.project[-303] = Shortcut("Objects/More", "wbr");

    static wxString asked;
    m_manager->SetBatchMode(false);
    tsProjectManager::SetMessageFunction([](const wxString& message, const wxString&, long, wxWindow*) {
        asked = message;
        return int(wxOK);
    });
    // goesOn says whether the command is left for other handlers. A shortcut that is known but can
    // do nothing is still taken, which is why -203, -302 and -303 have false there although the
    // text stays the same.
    const struct
    {
        const char* what;
        int id;
        long from, to; // the selection, or the caret when equal
        bool goesOn;
        const char* text;
        const char* paragraphStyle;
        const char* message;
    } cases[] = {
        {"a command of the program", 5, 2, 2, true, "one two", "Normal", ""},
        {"an id nobody knows", -999, 2, 2, true, "one two", "Normal", ""},
        {"a symbol at the caret", -201, 3, 3, false, "one\xe2\x80\x94 two", "Normal", ""},
        {"a symbol over a selection", -201, 0, 3, false, "\xe2\x80\x94 two", "Normal", ""},
        {"a 16-bit menu id", 65536 - 201, 7, 7, false, "one two\xe2\x80\x94", "Normal", ""},
        {"an application shortcut of another kind", -203, 2, 2, false, "one two", "Normal", ""},
        {"a missing style", -302, 1, 1, false, "one two", "Normal",
         "Sorry, No Such Style was not in the current style sheet."},
        {"an object category that is not exactly Objects", -303, 1, 1, false, "one two", "Normal", ""},
        {"a paragraph style", -300, 1, 1, false, "one two", "Heading 1", ""},
        {"a longer paragraph-style category", -301, 1, 1, false, "one two", "Heading 1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The default style is reset and the text set again for every case, so that a style or
        // font from the case before does not show up in the next.
        ctrl->SetDefaultStyle(wxRichTextAttr());
        ctrl->SetValue("one two");
        ctrl->SetInsertionPoint(c.to);
        if (c.from != c.to)
            ctrl->SetSelection(c.from, c.to);
        asked.clear();
        wxCommandEvent event(wxEVT_MENU, c.id);
        event.SetEventObject(window);
        // ProcessEventLocally does not pass the event up to parent windows, so false means that
        // this window did not want it. ProcessEvent could find a handler further up and hide that.
        EXPECT_EQ(c.goesOn, !window->GetEventHandler()->ProcessEventLocally(event));
        EXPECT_EQ(wxString::FromUTF8(c.text), ctrl->GetValue());
        wxRichTextParagraph* paragraph = ctrl->GetBuffer().GetParagraphAtPosition(0);
        ASSERT_NE(nullptr, paragraph);
        EXPECT_EQ(c.paragraphStyle, paragraph->GetAttributes().GetParagraphStyleName());
        EXPECT_EQ(c.message, asked);
    }

    // A symbol replacing a selection is one undo step; its font goes on the symbol alone.
    ctrl->SetDefaultStyle(wxRichTextAttr());
    ctrl->SetValue("one two");
    // "two" from 4 to 7 is replaced by the arrow, which then stands at 4. Position 1 shows that
    // the text before it did not take the font.
    ctrl->SetSelection(4, 7);
    SendCommand(window, -202);
    EXPECT_EQ(wxString::FromUTF8("one \xe2\x86\x92"), ctrl->GetValue());
    EXPECT_EQ("DejaVu Serif", CharacterAttributesAt(ctrl, 4).GetFontFaceName());
    EXPECT_NE("DejaVu Serif", CharacterAttributesAt(ctrl, 1).GetFontFaceName());
    ctrl->Undo();
    EXPECT_EQ("one two", ctrl->GetValue());

    // A read-only window swallows the writer's shortcuts and changes nothing; it passes the rest on.
    window->EnableEditing(false);
    for (const int id : {-201, -300}) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(window);
        // True although nothing changes: a greyed shortcut that was passed on could be carried out
        // by another handler.
        EXPECT_TRUE(window->GetEventHandler()->ProcessEventLocally(event)) << id;
    }
    EXPECT_EQ("one two", ctrl->GetValue());
    window->EnableEditing(true);
    tsProjectManager::SetMessageFunction(nullptr);
    m_manager->SetBatchMode(true);
}

// The title is the first line of the text without the blanks around it, and either "\n" or "\r"
// ends that line. Text of nothing but blanks gives "Unnamed". Fifty characters are kept as they
// are, while fifty-one become the first fifty and three dots.
TEST(TextDocumentTemplate, PastedTextTitles)
{
    struct Case
    {
        wxString text;
        wxString title;
    };
    const wxString fiftyOne(wxT('x'), 51);
    for (const Case& c : {Case{"  Call me Ishmael.\nSome years ago", "Call me Ishmael."},
                          Case{"first\rsecond", "first"}, Case{" \n\t ", "Unnamed"}, Case{"", "Unnamed"},
                          Case{fiftyOne, wxString(wxT('x'), 50) + "..."},
                          Case{wxString(wxT('y'), 50), wxString(wxT('y'), 50)}})
        EXPECT_EQ(c.title, qbRichTextScrapTemplate::TitleFromPastedText(c.text)) << c.text;
}

// A project whose sheet has no body style gets "Table Content" from its first table, in the project's
// sheet as well as the document's, so that re-applying the project's sheet to its documents keeps it.
TEST_F(TextDocumentViewTest, TheStyleATableAddsReachesTheProjectSheetAndSurvivesItsReapplication)
{
    OpenedSection opened = OpenSection("TableStyle.quobe", "Tables");
    ASSERT_NE(nullptr, opened.window);
    wxRichTextStyleSheet* source = opened.window->GetSourceStyleSheet();
    wxRichTextStyleSheet* document = opened.window->GetDocumentStyleSheet();
    ASSERT_NE(nullptr, source);
    ASSERT_NE(nullptr, document);
    // A table would use one of these styles if it were there, so the four names are taken out of
    // the source sheet, the document's and the buffer's. The search is told not to go on into
    // linked sheets, so a style is removed from the sheet that holds it.
    for (wxRichTextStyleSheet* sheet : {source, document, opened.ctrl->GetBuffer().GetStyleSheet()})
        for (const char* name : {"Normal", "Standard", "Body Text", "Table Content"})
            if (wxRichTextParagraphStyleDefinition* style = sheet ? sheet->FindParagraphStyle(name, false) : nullptr)
                sheet->RemoveParagraphStyle(style, true);
    // Removing styles is part of the setting up; with the mark cleared, the modified project below
    // is due to the style the table added.
    m_project->SetModified(false);

    wxRichTextTable table;
    table.CreateTable(1, 2);
    int automatic = 0;
    int added = 0;
    // The two counters are filled by the call and handed on to AnnounceNewStyles. One style is
    // added although the table has two cells, since the second cell finds what the first one
    // brought in.
    ASSERT_TRUE(opened.window->ApplyTableCellStyles(&table, automatic, added));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(table.GetCell(0, 1)->GetChild(0)->GetAttributes().GetParagraphStyleName(), "Table Content");
    EXPECT_NE(nullptr, source->FindParagraphStyle("Table Content", false));
    EXPECT_NE(nullptr, document->FindParagraphStyle("Table Content", false));
    EXPECT_TRUE(m_project->IsModified());

    opened.window->AnnounceNewStyles(automatic, added);
    // The sheets are fetched again and the earlier pointers not used, because applying the
    // project's sheet anew may put other sheets in their place.
    ASSERT_NE(nullptr, opened.ctrl->GetBuffer().GetStyleSheet());
    EXPECT_NE(nullptr, opened.ctrl->GetBuffer().GetStyleSheet()->FindParagraphStyle("Table Content", false));
    EXPECT_NE(nullptr, opened.window->GetDocumentStyleSheet()->FindParagraphStyle("Table Content", false));
}

namespace {

// The application's look of editing windows, as the preferences set it.
class EditorLook : public qbProjectAppServices
{
public:
    // Installs itself on creation and is uninstalled by the destructor, which also covers a test
    // that ends early.
    EditorLook() { qbProjectAppServices::Install(this); }
    ~EditorLook() override { qbProjectAppServices::Install(nullptr); }
    // The address of this object is what is installed. A copy would take out the installed one
    // when it is destroyed, so copying is forbidden.
    EditorLook(const EditorLook&) = delete;
    EditorLook& operator=(const EditorLook&) = delete;
    bool GetEditorWindowLook(qbEditorWindowLook& look) override
    {
        look = m_look;
        return true;
    }
    qbEditorWindowLook m_look;
};

} // namespace

// Checks the look twice over: as the window takes it when the section is opened, and as it changes
// with each refresh of the views while the window stays open.
TEST_F(TextDocumentViewTest, TheEditorTakesTheWidthAndFillOfThePreferencesWhenTheViewsAreRefreshed)
{
    EditorLook look;
    // The look is set before the section is opened, so that the first four checks need no refresh.
    look.m_look.m_restrictWidth = true;
    look.m_look.m_maxWidth = 640;
    look.m_look.m_fillColour = wxColour(10, 20, 30);
    OpenedSection opened = OpenSection("Look.quobe", "Wide");
    ASSERT_NE(nullptr, opened.window);
    EXPECT_FALSE(opened.window->GetFullWidth());
    EXPECT_EQ(640, opened.window->GetMaxPageWidth());
    EXPECT_EQ(wxColour(10, 20, 30), opened.window->GetPageBackgroundColour());
    EXPECT_TRUE(opened.window->GetUseBackgroundColour());

    // The first three fields are what the preferences say and the last three what the window must
    // make of it. With no restriction the width of 640 is kept but the page takes the full width;
    // a width of 0 becomes MinRestrictedWidth.
    const struct
    {
        bool restrict;
        int width;
        const char* bitmap;
        bool fullWidth;
        int appliedWidth;
        bool colourFill;
    } cases[] = {
        {false, 640, "", true, 640, true},
        {true, 1200, "", false, 1200, true},
        // A width nobody can type in is widened.
        {true, 0, "", false, qbRichTextEditorContainerWindow::MinRestrictedWidth, true},
        // A picture that is not there: the colour fills instead.
        {true, 800, "/no/such/tile.png", false, 800, true},
    };
    for (const auto& item : cases) {
        look.m_look.m_restrictWidth = item.restrict;
        look.m_look.m_maxWidth = item.width;
        // A path in the row also switches the picture on, so the last row asks for a picture that
        // cannot be loaded.
        look.m_look.m_fillWithBitmap = *item.bitmap != 0;
        look.m_look.m_fillBitmapPath = item.bitmap;
        m_manager->UpdateAllViews();
        EXPECT_EQ(item.fullWidth, opened.window->GetFullWidth()) << item.width;
        EXPECT_EQ(item.appliedWidth, opened.window->GetMaxPageWidth()) << item.width;
        EXPECT_EQ(item.colourFill, opened.window->GetUseBackgroundColour()) << item.width;
    }
}

// Insert > Code on a book section: the code styles offered, the code written as one undo step,
// changed settings kept in the project as a step of their own, and all of it saved.
TEST_F(TextDocumentViewTest, InsertCodeAddsTheCodeStylesWritesTheCodeAndKeepsChangedSettings)
{
    wxCodeEditorSettings editorSettings;
    editorSettings.InitDefaults(wxCodeEditorSettings::ApplicationLanguageNames());
    qbCodeFormatterCodeEditorCtrl::SetEditorSettings(&editorSettings);
    struct Uninstall
    {
        // The editor settings are a local object known by its address. This guard is declared
        // after them and so is destroyed first, which takes the address back before the settings
        // are gone.
        ~Uninstall() { qbCodeFormatterCodeEditorCtrl::SetEditorSettings(nullptr); }
    } uninstall;

    const wxString path = m_dir.File("Code.quobe");
    OpenedSection opened = OpenSection("Code.quobe", "Listing");
    ASSERT_TRUE(opened.window && opened.ctrl);
    wxRichTextStyleSheet* source = opened.window->GetSourceStyleSheet();
    ASSERT_NE(nullptr, source);
    const qbCodeFormatterSettings defaults;
    // The names come from the default settings and not from literals, so the styles removed are
    // the ones the command would look for. Without them the command has to ask whether to add
    // them.
    for (wxRichTextStyleSheet* sheet : {source, opened.window->GetDocumentStyleSheet(), opened.ctrl->GetBuffer().GetStyleSheet()})
        for (const wxString* name : {&defaults.m_firstLineStyle, &defaults.m_lastLineStyle, &defaults.m_singleLineStyle,
                                     &defaults.m_otherLinesStyle})
            if (wxRichTextParagraphStyleDefinition* style = sheet ? sheet->FindParagraphStyle(*name, false) : nullptr)
                sheet->RemoveParagraphStyle(style, true);
    ASSERT_TRUE(m_project->Save(0));
    wxCommandProcessor& processor = *m_project->GetCommandProcessor();
    // The steps are counted relative to this number, so what was recorded before does not matter.
    const size_t commandsBefore = processor.GetCommands().GetCount();
    EXPECT_TRUE(AskUpdate(opened.window, 4708).GetEnabled());

    // Cancel in the style question: nothing at all.
    bool shown = false;
    // FormatCode gets its two dialogs as functions: the first answers the question about missing
    // styles, the second works on the formatter dialog. Cancel in the first must keep the second
    // from being called at all.
    EXPECT_FALSE(opened.window->FormatCode([] { return wxID_CANCEL; },
                                           [&](qbCodeFormatterDialog&) { shown = true; return wxID_OK; }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(nullptr, source->FindParagraphStyle("Code", false));
    EXPECT_EQ(commandsBefore, processor.GetCommands().GetCount());

    opened.ctrl->SetValue("Listing:");
    opened.ctrl->SetInsertionPointEnd();
    opened.ctrl->Newline();
    int asked = 0;
    const bool confirmed = opened.window->FormatCode(
        [&] {
            ++asked;
            return wxID_YES;
        },
        [&](qbCodeFormatterDialog& dialog) {
            dialog.TransferDataToWindow(); // as showing it does
            EXPECT_NE(wxNOT_FOUND, dialog.GetData().m_names.Index("Code Last Line")) << "the new styles are offered";
            EXPECT_EQ("", dialog.GetData().m_code) << "no selection";
            auto* language = wxDynamicCast(dialog.FindWindow(qbCodeFormatterDialog::ID_LANGUAGE), wxChoice);
            if (!language || !dialog.GetCodeEditor())
                return wxID_CANCEL;
            language->SetStringSelection("C++");
            // Setting the selection of a wxChoice from code sends no event, so the event is sent
            // by hand to let the dialog learn of the new language.
            wxCommandEvent chosen(wxEVT_CHOICE, qbCodeFormatterDialog::ID_LANGUAGE);
            chosen.SetEventObject(language);
            language->GetEventHandler()->ProcessEvent(chosen);
            dialog.GetCodeEditor()->LoadText("int main()\n{\n\treturn 0; // <done> & \"ok\"\n}");
            dialog.Confirm();
            return wxID_OK;
        });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(1, asked);
    for (const char* name : {"Code", "Code First Line", "Code Last Line", "Code Single Line"})
        EXPECT_NE(nullptr, source->FindParagraphStyle(name, false)) << name;
    wxRichTextBuffer& buffer = opened.ctrl->GetBuffer();
    // "Listing:" is paragraph 0, the four lines of code are 1 to 4, and the text needs one more
    // after them, hence at least six.
    ASSERT_GE(buffer.GetParagraphCount(), 6);
    EXPECT_EQ("int main()", buffer.GetParagraphText(1));
    // The tab is written as four non-breaking spaces, and the characters <, > and & reach the text
    // unchanged.
    EXPECT_EQ(wxString::FromUTF8("\xC2\xA0\xC2\xA0\xC2\xA0\xC2\xA0return 0; // <done> & \"ok\""),
              buffer.GetParagraphText(3));
    EXPECT_EQ("Code First Line", buffer.GetChild(1)->GetAttributes().GetParagraphStyleName());
    EXPECT_EQ("Code", buffer.GetChild(2)->GetAttributes().GetParagraphStyleName());
    EXPECT_EQ("Code Last Line", buffer.GetChild(4)->GetAttributes().GetParagraphStyleName());
    EXPECT_EQ("C++", m_project->GetProjectData().m_codeFormatterSettings.m_language);
    // Two steps are recorded with the project: the added styles and then the changed settings. The
    // code itself is a step of the editor, with its own history, and is not counted here.
    ASSERT_EQ(commandsBefore + 2, processor.GetCommands().GetCount());
    EXPECT_EQ("Styles", static_cast<wxCommand*>(processor.GetCommands().Item(commandsBefore)->GetData())->GetName());
    EXPECT_EQ("Code formatting properties", static_cast<wxCommand*>(processor.GetCommands().Item(commandsBefore + 1)->GetData())->GetName());

    // The settings step undoes on its own; the text's step takes the whole block.
    ASSERT_TRUE(processor.Undo());
    EXPECT_EQ("Default", m_project->GetProjectData().m_codeFormatterSettings.m_language);
    ASSERT_TRUE(processor.Redo());
    opened.ctrl->Undo();
    EXPECT_EQ("Listing:\n", opened.ctrl->GetValue());
    opened.ctrl->Redo();
    EXPECT_EQ("int main()", buffer.GetParagraphText(1));

    // OK with the same settings records nothing more.
    opened.ctrl->SetInsertionPointEnd();
    // The dialog opens with the settings kept from the first time. Confirming them unchanged must
    // not add a step, or an Undo would seem to do nothing.
    EXPECT_TRUE(opened.window->FormatCode([] { return wxID_NO; }, [](qbCodeFormatterDialog& dialog) {
        dialog.TransferDataToWindow();
        dialog.Confirm();
        return wxID_OK;
    }));
    EXPECT_EQ(commandsBefore + 2, processor.GetCommands().GetCount());

    ASSERT_TRUE(m_project->Save(0));
    m_manager->CloseAllViews();
    Close(m_project);
    m_project = Open(path);
    ASSERT_NE(nullptr, m_project);
    EXPECT_EQ("C++", m_project->GetProjectData().m_codeFormatterSettings.m_language);
    auto* reopened = wxDynamicCast(Find(m_project->GetProjectRoot(), "Listing"), qbTextSectionScrap);
    ASSERT_NE(nullptr, reopened);
    tsRichTextDocumentView* again = Show(reopened);
    ASSERT_NE(nullptr, again);
    wxRichTextBuffer& saved = again->GetEditorCtrl()->GetBuffer();
    EXPECT_EQ("int main()", saved.GetParagraphText(1));
    EXPECT_EQ("Code First Line", saved.GetChild(1)->GetAttributes().GetParagraphStyleName());
    auto* window = wxDynamicCast(again->GetContainerWindow(), qbRichTextEditorContainerWindow);
    ASSERT_NE(nullptr, window);
    window->EnableEditing(false);
    EXPECT_FALSE(AskUpdate(window, 4708).GetEnabled());
    window->EnableEditing(true);
}

// The opposite way to the test of 7084: the typed numbers are cut from the text and a list style
// takes their place.
TEST_F(TextDocumentViewTest, ListifyTurnsTypedNumbersIntoAListAsOneUndoStep)
{
    const OpenedSection opened = OpenSection("Listify.quobe", "Lists");
    ASSERT_TRUE(opened.window && opened.ctrl);
    tsRichTextEditorCtrl* ctrl = opened.ctrl;
    ctrl->SetValue("1. First\n2. Second\nPlain");
    // "1. First" has 8 characters, the break is one and "2. Second" has 9, so the selection ends
    // at 18 and "Plain" stays outside.
    ctrl->SetSelection(0, 18);
    EXPECT_TRUE(AskUpdate(opened.window, 7083).GetEnabled());
    SendCommand(opened.window, 7083);
    wxRichTextBuffer& buffer = ctrl->GetBuffer();
    EXPECT_EQ("First", buffer.GetParagraphText(0));
    EXPECT_EQ("Second", buffer.GetParagraphText(1));
    EXPECT_FALSE(buffer.GetChild(0)->GetAttributes().GetListStyleName().empty());
    EXPECT_TRUE(buffer.GetChild(2)->GetAttributes().GetListStyleName().empty()) << "outside the selection";
    const wxString listStyle = buffer.GetChild(0)->GetAttributes().GetListStyleName();
    EXPECT_NE(nullptr, opened.window->GetSourceStyleSheet()->FindListStyle(listStyle, false))
        << "the project's sheet has the list style the text uses";
    ctrl->Undo();
    EXPECT_EQ("1. First\n2. Second\nPlain", ctrl->GetValue());

    // Text without markers stays as it is, and neither the document nor the project changes.
    ASSERT_TRUE(m_project->Save(0));
    opened.section->SetModified(false);
    // The step count is taken here because adding a list style to the project's sheet may record a
    // step; a command that finds no markers must add none.
    const size_t projectSteps = m_project->GetCommandProcessor()->GetCommands().GetCount();
    ctrl->SetInsertionPoint(ctrl->GetLastPosition());
    SendCommand(opened.window, 7083);
    EXPECT_EQ("1. First\n2. Second\nPlain", ctrl->GetValue());
    EXPECT_FALSE(opened.section->IsModified());
    EXPECT_EQ(projectSteps, m_project->GetCommandProcessor()->GetCommands().GetCount());

    opened.window->EnableEditing(false);
    EXPECT_FALSE(AskUpdate(opened.window, 7083).GetEnabled());
    opened.window->EnableEditing(true);
}

// Insert > Speech > Pronunciation: the selected word goes to the lexicon's own prompt, in a lexicon
// the writer is offered when there is none and chooses when there are several.
TEST_F(TextDocumentViewTest, PronunciationTakesTheSelectedWordToTheChosenLexicon)
{
    // The variables record what the prompts were asked and hold the answers. The prompts capture
    // them by reference, so the guard below has to take the prompts out before they go out of
    // scope.
    int createAsked = 0;
    wxArrayString offered;
    int chosen = -1;
    qbSpeechPalettePanel::SetLexiconPrompts(
        [&](wxWindow*) {
            ++createAsked;
            return false;
        },
        [&](wxWindow*, const wxArrayString& titles) {
            offered = titles;
            return chosen;
        });
    struct Uninstall
    {
        ~Uninstall() { qbSpeechPalettePanel::SetLexiconPrompts(nullptr, nullptr); }
    } uninstall;

    // The project type has to know the lexicon kind before documents of that type can be made, so
    // the template is added before the project is created.
    m_template.AddDocumentTemplate(new tsFileDocumentTemplate(CLASSINFO(qbLexiconDocument),
                                                              CLASSINFO(qbLexiconDocumentView), "Lexicon document",
                                                              "lexicon-document", "quobelex"));
    const OpenedSection opened = OpenSection("Pronounce.quobe", "Words");
    ASSERT_TRUE(opened.window && opened.ctrl);
    // The command works on the manager's current project.
    m_manager->AddProject(m_project.get());
    struct Unlisted
    {
        tsProjectManager* manager;
        tsProject* project;
        // Takes the project off the manager's list when the test ends, also when an ASSERT ends it
        // early, so that the list does not keep a project the test is done with.
        ~Unlisted() { manager->RemoveProject(project); }
    } unlisted{m_manager.get(), m_project.get()};
    ASSERT_EQ(m_project.get(), m_manager->GetCurrentProject());
    opened.ctrl->SetValue("Anwen reads aloud");
    opened.ctrl->SetSelection(0, 5);
    EXPECT_TRUE(AskUpdate(opened.window, 14102).GetEnabled());
    SendCommand(opened.window, 14102);
    EXPECT_EQ(1, createAsked) << "no lexicon yet: one is offered";
    // The folder is made on demand, so it is created here and then looked at: it has to be empty,
    // because the offer to create a lexicon was declined.
    ASSERT_TRUE(m_project->EnsureResourcesFolder(true));
    tsDocument* resources = m_project->GetResourcesFolder();
    ASSERT_NE(nullptr, resources);
    EXPECT_TRUE(resources->GetChildren().empty()) << "declined, none is made";

    std::vector<qbLexiconDocument*> lexicons;
    for (const char* title : {"Names", "Places"}) {
        auto* lexicon = wxDynamicCast(m_project->CreateDocumentOfType("lexicon-document"), qbLexiconDocument);
        ASSERT_NE(nullptr, lexicon);
        lexicon->SetTitle(title);
        lexicon->SetProject(m_project.get());
        // The lexicon gets its title, its project and its place in the resources folder first, and
        // is initialised in the project's storage after that.
        resources->AddChild(lexicon, nullptr);
        // Flag 2: named here, without the properties dialog.
        ASSERT_TRUE(m_project->GetStorage()->InitialiseNewDocument(nullptr, m_project.get(), lexicon, 2, nullptr));
        lexicons.push_back(lexicon);
    }
    SendCommand(opened.window, 14102);
    // With two lexicons the writer is asked to choose, and the titles come in the order in which
    // they were added. The choice is still -1, the answer of somebody who cancels.
    EXPECT_EQ((std::vector<std::string>{"Names", "Places"}),
              (std::vector<std::string>(offered.begin(), offered.end())));
    EXPECT_EQ(nullptr, lexicons[0]->GetView());
    EXPECT_EQ(nullptr, lexicons[1]->GetView()) << "Cancel in the choice opens nothing";

    chosen = 1;
    wxString prompted;
    // The prompt blocks the command, so the driver that closes it is set up first. It keeps the
    // word the prompt offers and then ends it with Cancel.
    ModalDriver driver({[&] {
        auto* prompt = FindModalDialog<wxTextEntryDialog>();
        if (!prompt)
            return false;
        prompted = prompt->GetValue();
        prompt->EndModal(wxID_CANCEL);
        return true;
    }});
    SendCommand(opened.window, 14102);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ("Anwen", prompted) << "the selection is the word offered";
    EXPECT_NE(nullptr, lexicons[1]->GetView()) << "the chosen lexicon is opened";
    EXPECT_EQ(0u, lexicons[1]->GetLexicon()->m_entries.size()) << "cancelled, nothing added";
    // Still 1: the offer to create a lexicon is made only when the project has none.
    EXPECT_EQ(1, createAsked);
}

// The context menu of a table offers a caption for it, which goes by the table wherever the caret
// was.
TEST_F(TextDocumentViewTest, TheContextMenuCaptionsTheTableItWasOpenedOn)
{
    const OpenedSection opened = OpenSection("Caption.quobe", "Tables");
    ASSERT_TRUE(opened.window && opened.ctrl);
    tsRichTextEditorCtrl* ctrl = opened.ctrl;
    // Captions are numbered by a sequence field.
    wxRichTextSpecialObjectTemplates fields;
    // Without the sequence field's kind a caption could not be numbered. The registry is a local
    // variable and has to live until the caption is written.
    RegisterFieldTemplates(fields);
    ctrl->SetValue("First\n\nMiddle\nLast");
    // "First" and its mark take 0 to 5, so 6 is the empty paragraph. The table goes into that
    // paragraph and the count stays at four.
    ctrl->SetInsertionPoint(6);
    wxRichTextTable* table = ctrl->WriteTable(1, 2);
    ASSERT_NE(nullptr, table);
    ctrl->SetFocusObject(&ctrl->GetBuffer());
    ctrl->SetInsertionPointEnd();
    const int paragraphsBefore = ctrl->GetBuffer().GetParagraphCount();
    ASSERT_EQ(4, paragraphsBefore);

    // Opened in the table's first cell, the menu offers the command.
    ctrl->SetFocusObject(table->GetCell(0, 0));
    ctrl->SetInsertionPoint(0);
    wxMenu menu;
    menu.Append(wxID_COPY, "Copy");
    ctrl->PrepareContextMenu(&menu, wxDefaultPosition, true);
    EXPECT_NE(nullptr, menu.FindChildItem(4636));
    ctrl->SetFocusObject(&ctrl->GetBuffer());
    // The caret is moved to the end of "Last", far from the table. A caption placed by the caret
    // would appear there and not beside the table.
    ctrl->SetInsertionPointEnd();
    ctrl->GetContextMenuPropertiesInfo().Clear();
    ctrl->GetContextMenuPropertiesInfo().AddItem("Table", table);
    EXPECT_TRUE(AskUpdate(opened.window, 4636).GetEnabled());

    ModalDriver driver({[&] {
        auto* dialog = FindModalDialog<wxDialog>();
        // The step takes whatever dialog comes up, as its class does not matter here, but leaves
        // one named "message" alone and waits on.
        if (!dialog || dialog->GetName() == "message")
            return false;
        ClickLater(dialog, wxID_OK);
        return true;
    }});
    SendCommand(opened.window, 4636);
    EXPECT_TRUE(driver.Finished());
    ASSERT_EQ(paragraphsBefore + 1, ctrl->GetBuffer().GetParagraphCount());
    // The paragraphs around the table: the caption is one of them, and "Last" still ends the text.
    int tableParagraph = -1;
    // The table's place is looked up again by its parent paragraph, because a caption written
    // above moves it down by one.
    for (size_t i = 0; i < ctrl->GetBuffer().GetChildCount(); ++i)
        if (ctrl->GetBuffer().GetChild(i) == table->GetParent())
            tableParagraph = static_cast<int>(i);
    ASSERT_GE(tableParagraph, 0);
    const wxString above = ctrl->GetBuffer().GetParagraphText(tableParagraph - 1);
    const wxString below = ctrl->GetBuffer().GetParagraphText(tableParagraph + 1);
    // The caption may stand above or below the table, depending on what the dialog proposes. The
    // condition accepts either side but not both: the paragraph on the other side must still be
    // "First" or "Middle".
    EXPECT_TRUE((above != "First" && below == "Middle") || (above == "First" && below != "Middle"))
        << above << " / " << below;
    EXPECT_EQ("Last", ctrl->GetBuffer().GetParagraphText(ctrl->GetBuffer().GetParagraphCount() - 1));
    ctrl->GetContextMenuPropertiesInfo().Clear();
}

} // namespace
} // namespace quobe::test
