// Text documents and book sections opened in their editor in a real frame, typed into with
// simulated keys, saved into the project file and opened again.
#include "DocumentTestSupport.h"
#include "documents/RichTextReplacement.h"
#include "documents/qbRichTextEditorContainerWindow.h"
#include "documents/qbRichTextEditorCtrl.h"
#include "documents/qbRichTextScrapView.h"
#include "documents/qbTextSectionScrapView.h"
#include "framework/tsFrame.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "project/qbNavigationHistory.h"
#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/datstrm.h>
#include <wx/mstream.h>
#include <wx/uiaction.h>

namespace quobe::test {
namespace {

class TextDocumentViewTest : public DocumentProjectTest
{
protected:
    void SetUp() override
    {
        DocumentProjectTest::SetUp();
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetAppName(wxT("Quobe"));
        m_manager->SetMainWindowRect(wxRect(20, 20, 800, 600));
        m_manager->SetBatchMode(true);
        m_manager->SetMultiDocumentMode(true);
        m_frame = m_manager->CreateMainFrame(wxID_ANY, wxT("main"), wxNullIcon, wxDEFAULT_FRAME_STYLE);
        m_manager->SetMainFrame(m_frame);
        ASSERT_TRUE(m_manager->CreateFrameLayout(m_frame, 0));
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
    }

    void TearDown() override
    {
        m_manager->CloseAllViews();
        m_manager->GetDockingManager().UnInit();
        if (m_project)
            Close(m_project);
        for (wxWindow* window : wxTopLevelWindows) {
            if (!wxPendingDelete.Member(window))
                window->Destroy();
        }
        wxTheApp->Yield(true);
        m_manager.reset();
        DocumentProjectTest::TearDown();
    }

    tsRichTextDocumentView* Show(tsDocument* document)
    {
        EXPECT_TRUE(m_manager->ShowDocumentInMainFrame(document, true));
        auto* view = wxDynamicCast(document->GetView(), tsRichTextDocumentView);
        EXPECT_NE(nullptr, view);
        if (view && view->GetEditorCtrl())
            WaitFor([view] { return view->GetEditorCtrl()->IsShownOnScreen(); });
        return view;
    }

    // Clicks into the editor so that the simulated keys reach it.
    void Type(tsRichTextEditorCtrl* ctrl, const char* text)
    {
        ctrl->SetFocus();
        WaitFor([ctrl] { return wxWindow::FindFocus() == ctrl; });
        wxUIActionSimulator sim;
        sim.Text(text);
        const wxString expected = wxString::FromUTF8(text);
        WaitFor([ctrl, expected] { return ctrl->GetValue().Contains(expected); });
    }

    std::unique_ptr<tsProjectManager> m_manager;
    tsFrame* m_frame = nullptr;
    std::unique_ptr<qbProject> m_project;
};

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
        tsDocument* parent = wxString(kind.type) == "text-document" ? m_project->GetScrapsFolder()
                                                                     : m_project->GetContentFolder();
        tsDocument* document = Add(*m_project, parent, kind.type, wxString("A ") + kind.type);
        ASSERT_NE(nullptr, document);
        tsRichTextDocumentView* view = Show(document);
        ASSERT_NE(nullptr, view) << kind.type;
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

TEST_F(TextDocumentViewTest, TypedSectionIsSavedWithCaretCountsAndPropertiesAndReopened)
{
    const wxString path = m_dir.File("Typed.quobe");
    m_project = Create(path);
    auto* section =
        wxDynamicCast(Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Chapter One"),
                      qbTextSectionScrap);
    ASSERT_NE(nullptr, section);
    ASSERT_TRUE(m_project->Save(0));

    tsRichTextDocumentView* view = Show(section);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    Type(ctrl, "It was a dark night");
    // Typing marks the document and makes its counts unknown until they are taken again.
    EXPECT_TRUE(section->IsModified());
    EXPECT_EQ(-1, section->GetCachedWordCount());
    EXPECT_GT(tsRichTextEditorCtrl::GetLastEditTime(), 0);

    ctrl->SetInsertionPoint(9);
    section->GetProperties().m_fileName = "first.xhtml";
    section->GetProperties().m_showInContents = false;
    ASSERT_TRUE(m_project->Save(0));
    EXPECT_FALSE(section->IsModified());
    EXPECT_EQ(5, section->GetCachedWordCount());
    EXPECT_EQ(19, section->GetCachedCharacterCount());
    EXPECT_EQ(9, section->GetCaretPosition());

    m_manager->CloseAllViews();
    Close(m_project);

    m_project = Open(path);
    ASSERT_NE(nullptr, m_project);
    auto* reopened = wxDynamicCast(Find(m_project->GetProjectRoot(), "Chapter One"), qbTextSectionScrap);
    ASSERT_NE(nullptr, reopened);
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

TEST_F(TextDocumentViewTest, ClosingAModifiedDocumentWritesItBackUnlessTheProjectIsReadOnly)
{
    const wxString path = m_dir.File("Close.quobe");
    m_project = Create(path);
    tsDocument* note = Add(*m_project, m_project->GetScrapsFolder(), "text-document", "Note");
    ASSERT_TRUE(m_project->Save(0));
    tsRichTextDocumentView* view = Show(note);
    ASSERT_NE(nullptr, view);
    Type(view->GetEditorCtrl(), "kept");
    ASSERT_TRUE(view->Close(0));
    EXPECT_FALSE(note->IsModified());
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
    m_project->SetReadOnly(true);
    shown = Show(reopened);
    ASSERT_NE(nullptr, shown);
    EXPECT_FALSE(shown->GetEditorCtrl()->IsEditable());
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
    };
    for (const State state : {Editable, ReadOnly, NoNotes}) {
        SCOPED_TRACE(state);
        m_manager->CloseAllViews();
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
            EXPECT_TRUE(update.GetSetEnabled()) << command.id;
            EXPECT_EQ(command.enabled[state], update.GetEnabled()) << command.id;
        }
        // The disabled commands that need no dialog, sent all the same, leave the text as it was.
        for (int id : {7026, 7029, 7030}) {
            const auto& command = *std::find_if(std::begin(commands), std::end(commands),
                                                [id](const auto& each) { return each.id == id; });
            if (command.enabled[state])
                continue;
            wxRichTextCtrl* ctrl = view->GetEditorCtrl();
            const wxString before = ctrl->GetValue();
            const long lastBefore = ctrl->GetLastPosition();
            wxCommandEvent menu(wxEVT_MENU, id);
            window->GetEventHandler()->ProcessEvent(menu);
            EXPECT_EQ(before, ctrl->GetValue()) << id;
            EXPECT_EQ(lastBefore, ctrl->GetLastPosition()) << id;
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
    EXPECT_TRUE(ctrl->CanUndo()) << "the typing can still be undone";

    // Another section in the same place, then back.
    tsRichTextDocumentView* other = Show(second);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ("", other->GetEditorCtrl()->GetValue());
    EXPECT_FALSE(other->GetEditorCtrl()->CanUndo()) << "the first section's typing is not undone here";
    tsRichTextDocumentView* back = Show(first);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ("never lost", back->GetEditorCtrl()->GetValue());
    Type(back->GetEditorCtrl(), " again");
    m_manager->CloseAllViews();
    Close(m_project);

    m_project = Open(path);
    tsDocument* reopened = Find(m_project->GetProjectRoot(), "First");
    ASSERT_NE(nullptr, reopened);
    tsRichTextDocumentView* shown = Show(reopened);
    ASSERT_NE(nullptr, shown);
    EXPECT_TRUE(shown->GetEditorCtrl()->GetValue().Contains("never lost"));
    EXPECT_TRUE(shown->GetEditorCtrl()->GetValue().Contains(" again"));
}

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
    EXPECT_FALSE(ctrl->CanUndo());
    wxCommandEvent redo(wxEVT_MENU, wxID_REDO);
    view->ProcessEvent(redo);
    EXPECT_EQ("first run", ctrl->GetValue());
    ctrl->Redo();
    EXPECT_EQ("first run\nsecond", ctrl->GetValue());
    EXPECT_TRUE(section->IsModified());
}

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
    m_manager->CloseAllViews();

    // The stored form cut in half, as a torn write leaves it.
    const wxRichTextBinaryStorage& content = section->GetContent();
    const int half = content.GetLength() / 2;
    wxMemoryOutputStream out;
    {
        wxDataOutputStream data(out);
        data.Write32(static_cast<wxUint32>(half));
        out.Write(content.GetData(), half);
    }
    wxMemoryInputStream in(out);
    wxDataInputStream data(in);
    ASSERT_TRUE(section->GetContent().Read(in, data));
    const std::string torn(reinterpret_cast<const char*>(section->GetContent().GetData()), half);

    view = Show(section);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    EXPECT_FALSE(ctrl->IsEditable());
    ctrl->SetFocus();
    wxUIActionSimulator sim;
    sim.Text("typed over");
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
    ctrl->CreateContextMenu(request);
    wxMenu* menu = ctrl->GetContextMenu();
    ASSERT_NE(nullptr, menu);
    ASSERT_GT(menu->GetMenuItemCount(), 11u);
    EXPECT_EQ(7050, menu->FindItemByPosition(10)->GetId());
    EXPECT_TRUE(menu->FindItemByPosition(11)->IsSeparator());
    size_t styles = 0;
    ASSERT_NE(nullptr, menu->FindChildItem(wxRichTextCtrlEx::ID_EDIT_STYLES, &styles));
    wxMenuItem* text = menu->FindItemByPosition(styles + 1);
    ASSERT_TRUE(text->IsSubMenu());
    EXPECT_EQ(_("&Text"), text->GetItemLabel());
    EXPECT_NE(nullptr, text->GetSubMenu()->FindItem(7012));
    EXPECT_TRUE(text->GetSubMenu()->FindItem(7012)->IsCheckable());
    // The base menu's picture, symbol and URL items give way to the Insert submenu, where they stood.
    for (int id : {7020, 7018, 7021})
        EXPECT_EQ(nullptr, menu->FindChildItem(id)) << id;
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

    // Select All selects; Bold from the Text submenu reaches the editor window and makes one step.
    wxCommandEvent selectAll(wxEVT_MENU, wxID_SELECTALL);
    selectAll.SetEventObject(ctrl);
    ctrl->GetEventHandler()->ProcessEvent(selectAll);
    EXPECT_EQ(0, ctrl->GetSelectionRange().GetStart());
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
    ASSERT_EQ(&registry, wxRichTextSpecialObjectTemplates::GetCurrent());
    auto* kind = new TestObjectTemplate("test-kind");
    registry.Add(kind);
    registry.BuildIndex();

    m_project = Create(m_dir.File("Objects.quobe"));
    tsDocument* section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Objects");
    tsRichTextDocumentView* view = Show(section);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    Type(ctrl, "ab");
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
    special->GetProperties().SetProperty("object-name", wxString("test-kind"));
    special->GetProperties().SetProperty("Entry", wxString("kept"));
    unknown->GetProperties().SetProperty("object-name", wxString("no-such-kind"));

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
    EXPECT_EQ("false", kind->m_edited.GetProperty("ShowImage"));
    // An unknown kind, a plain picture without the picture kind, or no object at all: nothing.
    send(unknown);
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

TEST_F(TextDocumentViewTest, AReplacementInTheEditorIsOneUndoStepAndMarksTheDocument)
{
    m_project = Create(m_dir.File("Replace.quobe"));
    tsDocument* section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Replace");
    tsRichTextDocumentView* view = Show(section);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    Type(ctrl, "The cat sat");
    section->SetModified(false);

    wxRichTextAdvancedFindPreset preset;
    preset.SetFlags(wxRichTextAdvancedFindPreset::ReplaceText | wxRichTextAdvancedFindPreset::AddPageBreak);
    preset.SetProcessedReplaceText("horse");
    ctrl->SetSelection(4, 7);
    long position = 0;
    EXPECT_EQ(2u, ReplaceInControl(wxDynamicCast(section, qbRichTextScrap), ctrl, preset, position));
    EXPECT_EQ("The horse sat", ctrl->GetValue());
    EXPECT_EQ(9, position);
    EXPECT_TRUE(section->IsModified());
    auto* paragraph = wxDynamicCast(ctrl->GetBuffer().GetChild(0), wxRichTextParagraph);
    EXPECT_TRUE(paragraph->GetAttributes().HasPageBreak());

    ctrl->Undo();
    EXPECT_EQ("The cat sat", ctrl->GetValue());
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
    place->GetProperties().SetProperty("Id", wxString("place"));
    targetCtrl->SetInsertionPoint(0);

    tsRichTextDocumentView* sourceView = Show(source);
    ASSERT_NE(nullptr, sourceView);
    auto* ctrl = wxDynamicCast(sourceView->GetEditorCtrl(), qbRichTextEditorCtrl);
    ASSERT_NE(nullptr, ctrl);
    Type(ctrl, "See ");
    ASSERT_TRUE(ctrl->WriteImage(wxImage(8, 8)));
    auto* paragraph = wxDynamicCast(ctrl->GetBuffer().GetChild(0), wxRichTextParagraph);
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
    ASSERT_TRUE(WaitFor([] { return wxGetMouseState().ControlDown(); }));
    // A plain picture is no cross-reference; a target that is gone leads nowhere.
    wxRichTextObject* before = paragraph->FindObjectAtPosition(1);
    EXPECT_FALSE(ctrl->OnObjectClicked(before));
    reference->GetProperties().SetProperty("URL", wxString("doc:99999,place"));
    EXPECT_FALSE(ctrl->OnObjectClicked(reference));
    reference->GetProperties().SetProperty("URL", wxString::Format("doc:%d,place", target->GetId()));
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
        ctrl->SetValue("one\ntwo\nthree\nfour");
        ctrl->SetSelection(c.from, c.to);
        EXPECT_TRUE(view->MergeParagraphs());
        EXPECT_EQ(c.text, ctrl->GetValue()) << c.from << ".." << c.to;
        EXPECT_EQ(c.caret, ctrl->GetInsertionPoint()) << c.from << ".." << c.to;
    }
    ctrl->SelectNone();
    EXPECT_FALSE(view->MergeParagraphs()) << "nothing without a selection";
}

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

} // namespace
} // namespace quobe::test
