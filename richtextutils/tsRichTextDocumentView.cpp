/*
 * Moves rich text between a document and its on-screen editor and keeps the two in step.
 * Activating the view binds the document to the container, converts older content, then fills the
 * control; storing goes the other way, from the control's buffer into the document, with new
 * counts and the caret. While a text is shown, edit events climb from the control to its
 * container, which marks the document modified unless suppression is on. The view's
 * m_editorDocument records whose content the editor holds, and that decides between loading afresh
 * and merely restyling. Style sheets flow from project to document to control.
 */
#include "richtextutils/tsRichTextDocumentView.h"

#include "foundation/FontTextForms.h"
#include "framework/tsDocumentLocation.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsTreeCtrl.h"
#include "framework/tsViewContainerWindow.h"
#include "richtextutils/ContainerText.h"
#include "richtextutils/RichTextControlUtils.h"
#include "richtextutils/StyleSheetMerging.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/tsRichTextProject.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextActiveSpellCheck.h"
#include "ui/MenuKeys.h"

#include <algorithm>

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/fontdlg.h>
#include <wx/log.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <atomic>

namespace {

// Marks the misspelt words of a freshly shown text, or takes the marks away while checking is off.
void UpdateSpellingMarks(wxRichTextCtrlEx* ctrl)
{
    wxRichTextActiveSpellCheck* checker = wxRichTextActiveSpellCheck::Get();
    // Without a checker, or with spelling inactive for this control, marks already in the buffer
    // stay as they are; they are cleared only when a checker exists and is switched off.
    if (!checker || !ctrl->IsSpellingActive())
        return;
    if (checker->IsEnabled())
        checker->MarkBuffer(&ctrl->GetBuffer());
    else
        checker->ClearMarks(&ctrl->GetBuffer());
}

// One value is shared by all editors, so an edit in any of them moves it; the atomic lets it be
// read from another thread.
std::atomic<long> g_lastEditTime{0};

const wxChar* const OverallFontKey = wxT("Aesthetics/ScrapsFont");

// Counts the editor's words and characters into the document.
void RecountInto(tsRichTextDocument* document, wxRichTextBuffer& buffer)
{
    long characters = 0;
    // The document supplies the excluded styles and the footnote choice, so the counts follow its
    // own settings. They stay valid until OnTextUpdated invalidates them; loading and storing
    // count again.
    const int words = CountContainerWords(&buffer, document->GetWordCountExcludedStyles(), characters,
                                          wxRichTextRange(-1, -1), document->IncludeFootnotesInWordCount());
    document->SetCachedCounts(words, static_cast<int>(characters));
}

} // namespace

// ---- Editing control.

wxIMPLEMENT_DYNAMIC_CLASS(tsRichTextEditorCtrl, wxRichTextCtrlEx);

wxBEGIN_EVENT_TABLE(tsRichTextEditorCtrl, wxRichTextCtrlEx)
    EVT_LEFT_DOWN(tsRichTextEditorCtrl::OnLeftDown)
    EVT_KEY_DOWN(tsRichTextEditorCtrl::OnKeyDown)
    EVT_TEXT(wxID_ANY, tsRichTextEditorCtrl::OnTextUpdated)
wxEND_EVENT_TABLE()

tsRichTextEditorCtrl::tsRichTextEditorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style, const wxValidator& validator)
{
    // Floating layout costs about half of every layout of a long section, and no document of the
    // program floats objects beside the text.
    wxRichTextBuffer::SetFloatingLayoutMode(false);
    Create(parent, id, wxEmptyString, pos, size, style | wxVSCROLL, validator, wxT("text"));
    // The buffer only points at its sheet and does not delete it, so the control owns this one and
    // the destructor frees it.
    GetBuffer().SetStyleSheet(new wxRichTextStyleSheet);
    SetDefaultParagraphStyleName(wxT("Normal"));
    m_suppressChangeEvents = 0;
}

tsRichTextEditorCtrl::~tsRichTextEditorCtrl()
{
    delete GetBuffer().GetStyleSheet();
    // The pointer is cleared because the buffer outlives this destructor body: base class teardown
    // must not find a deleted sheet.
    GetBuffer().SetStyleSheet(nullptr);
}

long tsRichTextEditorCtrl::GetLastEditTime()
{
    return g_lastEditTime.load();
}

void tsRichTextEditorCtrl::SetLastEditTime(long seconds)
{
    g_lastEditTime.store(seconds);
}

void tsRichTextEditorCtrl::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    event.Skip();
}

void tsRichTextEditorCtrl::OnKeyDown(wxKeyEvent& event)
{
    // A key that a menu took is not skipped, or the control would act on the same press a second
    // time.
    if (!SendMenuKey(this, event))
        event.Skip();
}

void tsRichTextEditorCtrl::OnTextUpdated(wxCommandEvent& event)
{
    event.Skip();
    // Command events travel up from child windows, so a text event may come from a control inside
    // this one; only the editor's own text counts as an edit.
    if (event.GetEventObject() != this || m_suppressChangeEvents)
        return;
    // The container need not be the direct parent, so the search climbs until it meets one or runs
    // out of windows. That is why the static_cast below can only get null or a container.
    wxWindow* window = GetParent();
    while (window && !wxDynamicCast(window, tsRichTextDocumentContainerWindow))
        window = window->GetParent();
    auto* container = static_cast<tsRichTextDocumentContainerWindow*>(window);
    tsRichTextDocument* document = container ? container->GetDocument() : nullptr;
    if (!document)
        return;
    SetLastEditTime(static_cast<long>(wxGetUTCTime()));
    document->SetModified(true);
    // Counts are only dropped here, not taken again, so a keystroke does not cost a pass over the
    // whole text.
    document->InvalidateCounts();
    container->OnContentModified();
}

tsSuppressChangeEvents::tsSuppressChangeEvents(tsRichTextEditorCtrl* ctrl) : m_ctrl(ctrl)
{
    if (m_ctrl) {
        // The earlier value is kept so that scopes can nest. SetEditorFont sets 1 and calls
        // ApplyStyleSheet, whose own scope saves 1 and puts 1 back; only the outer scope returns
        // the flag to 0.
        m_previous = m_ctrl->GetSuppressChangeEvents();
        m_ctrl->SetSuppressChangeEvents(1);
    }
}

tsSuppressChangeEvents::~tsSuppressChangeEvents()
{
    if (m_ctrl)
        m_ctrl->SetSuppressChangeEvents(m_previous);
}

// ---- Container.

wxIMPLEMENT_ABSTRACT_CLASS(tsRichTextDocumentContainerWindow, wxRichTextEditorContainerWindow);

wxBEGIN_EVENT_TABLE(tsRichTextDocumentContainerWindow, wxRichTextEditorContainerWindow)
    EVT_RICHTEXT_STYLE_CHANGED(wxID_ANY, tsRichTextDocumentContainerWindow::OnRichTextChanged)
    EVT_RICHTEXT_PROPERTIES_CHANGED(wxID_ANY, tsRichTextDocumentContainerWindow::OnRichTextChanged)
    EVT_RICHTEXT_STYLESHEET_CHANGED(wxID_ANY, tsRichTextDocumentContainerWindow::OnSheetChanged)
wxEND_EVENT_TABLE()

tsRichTextDocumentContainerWindow::tsRichTextDocumentContainerWindow() = default;

tsRichTextDocumentContainerWindow::~tsRichTextDocumentContainerWindow() = default;

bool tsRichTextDocumentContainerWindow::Create(const wxString& configurationName, wxImageCache* imageSource,
                                               wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style)
{
    m_document = nullptr;
    m_projectOverride = nullptr;
    m_editorCtrl = nullptr;
    m_configurationName = configurationName;
    if (!wxRichTextEditorContainerWindow::Create(imageSource, parent, id, pos, size, style, 0x4))
        return false;
    // A document is saved from its editor whatever frame holds it: an undocked editor's frame has
    // no File menu of its own to carry the key.
    wxAcceleratorEntry entries[4];
    // These keys work while the focus is in this window or one of its children, and they send the
    // same command ids as a menu item or button would.
    entries[0].Set(wxACCEL_CTRL, 'B', ID_BOLD);
    entries[1].Set(wxACCEL_CTRL, 'U', ID_UNDERLINE);
    entries[2].Set(wxACCEL_CTRL, 'I', ID_ITALIC);
    entries[3].Set(wxACCEL_CTRL, 'S', wxID_SAVE);
    SetAcceleratorTable(wxAcceleratorTable(4, entries));
    return true;
}

void tsRichTextDocumentContainerWindow::SetEditorCtrl(tsRichTextEditorCtrl* ctrl)
{
    m_editorCtrl = ctrl;
    // The base class keeps its own pointer to the control, so both must be set together; setting
    // one alone would leave the two classes working on different editors.
    SetRichTextCtrl(ctrl);
}

tsProject* tsRichTextDocumentContainerWindow::GetProject() const
{
    // An explicit project is returned whatever its kind, while the document's project is passed on
    // only if it is a tsRichTextProject. Callers that need that type therefore cast the result
    // again.
    if (m_projectOverride)
        return m_projectOverride;
    tsProject* project = m_document ? m_document->GetProject() : nullptr;
    return wxDynamicCast(project, tsRichTextProject) ? project : nullptr;
}

wxRichTextStyleSheet* tsRichTextDocumentContainerWindow::GetSourceStyleSheet()
{
    return m_document ? m_document->GetProjectStyleSheet() : nullptr;
}

wxRichTextStyleSheet* tsRichTextDocumentContainerWindow::GetDocumentStyleSheet()
{
    return m_document ? m_document->GetStyleSheet() : nullptr;
}

bool tsRichTextDocumentContainerWindow::ApplyStyleSheet(wxRichTextStyleSheet* sheet)
{
    if (!m_editorCtrl || !m_editorCtrl->GetBuffer().GetStyleSheet())
        return false;
    tsSuppressChangeEvents suppress(m_editorCtrl);
    // A null sheet changes nothing and still counts as success; false means only that there is no
    // control or that its buffer has no sheet.
    if (sheet)
        ApplyStyleSheetToControl(sheet, wxT("Normal"), 1.0);
    return true;
}

void tsRichTextDocumentContainerWindow::OnStyleSheetModified(wxRichTextStyleSheet* sheet)
{
    auto* project = wxDynamicCast(GetProject(), tsRichTextProject);
    if (!project || !sheet)
        return;
    wxArrayString names;
    names.Add(sheet->GetName());
    project->UpdateDocumentStyleSheets(names, true, nullptr);
}

wxFont tsRichTextDocumentContainerWindow::GetOverallFontSetting()
{
    wxConfigBase* config = GetConfig();
    wxString text;
    // A missing store, a missing key and an empty value all give the invalid font, which callers
    // take as "leave the editor's font alone".
    if (!config || !config->Read(OverallFontKey, &text) || text.empty())
        return wxNullFont;
    return FontFromString(text);
}

void tsRichTextDocumentContainerWindow::ChangeOverallFont(int step)
{
    wxFont font = GetOverallFontSetting();
    if (!font.IsOk())
        return;
    if (step != 0) {
        // The size never falls below one point: a 3-point font with a step of -5 would come to -2
        // and is set to 1.
        font.SetPointSize(wxMax(1, font.GetPointSize() + step));
    } else {
        wxFontData data;
        data.SetInitialFont(font);
        wxFontDialog dialog(wxGetTopLevelParent(this), data);
        dialog.SetTitle(_("Choose an overall font"));
        if (dialog.ShowModal() != wxID_OK)
            return;
        font = dialog.GetFontData().GetChosenFont();
        if (!font.IsOk())
            return;
    }
    // The store is not tested again, since a valid font above can only have been read from it. The
    // value is written before the notification so that a handler reading the setting gets the new
    // font.
    GetConfig()->Write(OverallFontKey, FontToString(font));
    OnOverallFontChanged();
}

void tsRichTextDocumentContainerWindow::SetEditorFont(const wxFont& font, bool reapplyStyleSheet)
{
    if (!m_editorCtrl)
        return;
    tsSuppressChangeEvents suppress(m_editorCtrl);
    // An invalid font keeps the present one, but the control is still configured and, if asked,
    // restyled. Loading passes false for the restyling because it applies the sheet itself once
    // the text is in.
    if (font.IsOk())
        m_editorCtrl->SetFont(font);
    ConfigureEditorCtrl(m_editorCtrl);
    if (reapplyStyleSheet)
        ApplyStyleSheet(GetDocumentStyleSheet());
}

void tsRichTextDocumentContainerWindow::OnProjectStyleSheetChanged(wxRichTextStyleSheet* sheet)
{
    wxRichTextStyleSheet* source = GetSourceStyleSheet();
    if (!source)
        return;
    // The comparison is by object, not by name. The order matters: the document's copy is renewed
    // first, since that copy, not the project's sheet, is what the editor and the companion window
    // then apply.
    if (sheet == source) {
        SetDocumentStyleSheetFrom(source);
        ApplyStyleSheet(GetDocumentStyleSheet());
        if (auto* partner = wxDynamicCast(GetCompanionWindow(), tsRichTextDocumentContainerWindow))
            partner->ApplyStyleSheet(GetDocumentStyleSheet());
        if (m_document)
            m_document->SetAppliedStyleSheetName(sheet->GetName());
    }
    // This part runs for a change to another sheet too: the project still has something to save
    // even when this document's look is unaffected.
    if (m_document) {
        if (tsProject* project = m_document->GetProject())
            project->SetModified(true);
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->RefreshViewsAndTitle();
    }
}

bool tsRichTextDocumentContainerWindow::SetDocumentStyleSheetFrom(wxRichTextStyleSheet* sheet)
{
    return m_document && m_document->SetStyleSheetFrom(sheet);
}

bool tsRichTextDocumentContainerWindow::MergeAutomaticStylesIntoDocument(wxRichTextStyleSheet* sheet)
{
    wxRichTextStyleSheet* documentSheet = GetDocumentStyleSheet();
    if (documentSheet && sheet) {
        // Merging from a copy keeps the caller's sheet, often the editor's live one, out of reach
        // of whatever the merge does to its first argument.
        wxRichTextStyleSheet copy(*sheet);
        MergeStyleSheets(&copy, documentSheet, true, true, false);
    }
    return true;
}

void tsRichTextDocumentContainerWindow::OnParagraphStyleAdded(const wxRichTextParagraphStyleDefinition& style)
{
    // Each sheet gets its own new definition because a sheet deletes the definitions it holds. The
    // search does not go into linked sheets. Should both calls return the same sheet, the second
    // pass finds the style just added and skips it.
    for (wxRichTextStyleSheet* sheet : {GetSourceStyleSheet(), GetDocumentStyleSheet()})
        if (sheet && !sheet->FindParagraphStyle(style.GetName(), false))
            sheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition(style));
    if (tsProject* project = GetProject())
        project->SetModified(true);
}

void tsRichTextDocumentContainerWindow::AnnounceNewStyles(int automaticStyles, int addedStyles)
{
    wxRichTextEditorContainerWindow::AnnounceNewStyles(automaticStyles, addedStyles);
    wxRichTextStyleSheet* source = GetSourceStyleSheet();
    // Automatic styles alone do not reach the project; only named additions are worth passing to
    // its other documents, which can take a while, hence the busy cursor.
    if (addedStyles > 0 && source) {
        wxBusyCursor busy;
        OnStyleSheetModified(source);
    }
}

void tsRichTextDocumentContainerWindow::UpdateStyleControls()
{
    // Without a document this does nothing, so it cannot be used to empty the controls; Close
    // calls the base version with null for that.
    if (m_document)
        wxRichTextEditorContainerWindow::UpdateStyleControls(GetDocumentStyleSheet());
}

void tsRichTextDocumentContainerWindow::OnRichTextChanged(wxRichTextEvent& event)
{
    // Events raised while a sheet or font is applied by the program arrive here too, and the
    // suppression flag keeps them from marking the document. A missing control counts as not
    // suppressed.
    if (m_document && !(m_editorCtrl && m_editorCtrl->GetSuppressChangeEvents()))
        m_document->SetModified(true);
    event.Skip();
}

void tsRichTextDocumentContainerWindow::OnSheetChanged(wxRichTextEvent& event)
{
    // A sheet change of some other control is passed on untouched. For the container's own editor
    // the event ends here, after the document's sheet has taken over the editor's automatic styles
    // and the style controls list the result.
    if (!m_editorCtrl || event.GetEventObject() != m_editorCtrl) {
        event.Skip();
        return;
    }
    MergeAutomaticStylesIntoDocument(m_editorCtrl->GetBuffer().GetStyleSheet());
    wxRichTextEditorContainerWindow::UpdateStyleControls(GetDocumentStyleSheet());
}

// ---- View.

wxIMPLEMENT_ABSTRACT_CLASS(tsRichTextDocumentView, tsView);

wxBEGIN_EVENT_TABLE(tsRichTextDocumentView, tsView) EVT_MENU(wxID_UNDO, tsRichTextDocumentView::OnUndoRedo)
    EVT_MENU(wxID_REDO, tsRichTextDocumentView::OnUndoRedo)
        EVT_UPDATE_UI(wxID_UNDO, tsRichTextDocumentView::OnUpdateUndoRedo)
            EVT_UPDATE_UI(wxID_REDO, tsRichTextDocumentView::OnUpdateUndoRedo) wxEND_EVENT_TABLE()

                tsRichTextDocumentView::tsRichTextDocumentView(const wxString& viewName)
    : tsView(viewName)
{
}

tsRichTextDocumentView::~tsRichTextDocumentView() = default;

wxRichTextBuffer* tsRichTextDocumentView::GetEditorBuffer() const
{
    // The virtual getter is used instead of the member, so a derived view that answers another
    // control gets that control's buffer.
    tsRichTextEditorCtrl* ctrl = GetEditorCtrl();
    return ctrl ? &ctrl->GetBuffer() : nullptr;
}

bool tsRichTextDocumentView::MergeAutomaticStyles(wxRichTextStyleSheet* sheet)
{
    tsRichTextDocumentContainerWindow* container = GetContainerWindow();
    return container && container->MergeAutomaticStylesIntoDocument(sheet);
}

void tsRichTextDocumentView::ApplyStyleSheet(wxRichTextStyleSheet* sheet)
{
    if (tsRichTextDocumentContainerWindow* container = GetContainerWindow())
        container->ApplyStyleSheet(sheet);
}

int& tsRichTextDocumentView::DocumentMoveCount()
{
    // The reference lets callers raise and lower the count directly. Each raise needs a matching
    // lowering, or SetFocus would leave the editor without the keyboard from then on.
    static int count = 0;
    return count;
}

tsRichTextDocument* tsRichTextDocumentView::GetRichTextDocument() const
{
    return wxDynamicCast(GetDocument(), tsRichTextDocument);
}

void tsRichTextDocumentView::SetWindows(tsViewContainerWindow* viewWindow,
                                        tsRichTextDocumentContainerWindow* container, tsRichTextEditorCtrl* ctrl)
{
    // The handlers must come off the old control before the pointer is replaced, so that control
    // must still exist here. Height 0 makes the next size event count as the new control's first.
    BindEditorEvents(false);
    m_editorHeight = 0;
    m_viewWindow = viewWindow;
    m_containerWindow = container;
    m_editorCtrl = ctrl;
    BindEditorEvents(true);
    SetWindow(viewWindow);
    SetContentWindow(container);
}

void tsRichTextDocumentView::BindEditorEvents(bool bind)
{
    if (!m_editorCtrl)
        return;
    // The scroll bars send their events also when the text's length changes them, so the writer's
    // own acts are the keys, the buttons and the wheel.
    const wxEventType used[] = {wxEVT_KEY_DOWN, wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MOUSEWHEEL};
    if (bind) {
        m_editorCtrl->Bind(wxEVT_SIZE, &tsRichTextDocumentView::OnEditorSized, this);
        for (const wxEventType type : used)
            m_editorCtrl->Bind(type, &tsRichTextDocumentView::OnEditorUsed, this);
    } else {
        // Unbind finds a handler only by the same event type, method and object as were bound,
        // which is why both branches go through the one list.
        m_editorCtrl->Unbind(wxEVT_SIZE, &tsRichTextDocumentView::OnEditorSized, this);
        for (const wxEventType type : used)
            m_editorCtrl->Unbind(type, &tsRichTextDocumentView::OnEditorUsed, this);
    }
}

void tsRichTextDocumentView::OnEditorSized(wxSizeEvent& event)
{
    event.Skip();
    if (!m_editorCtrl)
        return;
    // Two cases lead to a reveal: the caret's line was fully visible at the old height, or the
    // caret is still where loading put it. With an old height of 600 and a new one of 560, a line
    // ending at 590 was visible and is brought back. On the first size event the old height is 0,
    // so only the second case can apply.
    const long caret = m_editorCtrl->GetInsertionPoint();
    // The view has not moved yet: the caret's line against the height the editor had.
    const bool caretShowed =
        m_editorHeight > 0 && caret > 0 && IsPositionLineFullyVisible(m_editorCtrl, caret, m_editorHeight);
    m_editorHeight = m_editorCtrl->GetClientSize().y;
    if (!caretShowed && (m_caretToReveal < 0 || caret != m_caretToReveal))
        return;
    // After the control has laid its text out for the new size, unless the caret moved since.
    CallAfter([this, caret] {
        // The call runs later from the event loop, and by then DestroyWindow may have cleared the
        // control, so the pointer is tested again.
        if (m_editorCtrl && m_editorCtrl->GetInsertionPoint() == caret)
            EnsurePositionLineVisible(m_editorCtrl, caret);
    });
}

void tsRichTextDocumentView::OnEditorUsed(wxEvent& event)
{
    event.Skip();
    // From here on a resize reveals the caret only if its line was showing before. The event is
    // skipped first, so the control still handles the key, click or wheel turn.
    m_caretToReveal = -1;
}

bool tsRichTextDocumentView::DestroyWindow()
{
    BindEditorEvents(false);
    m_caretToReveal = -1;
    // The members are cleared before the window goes, so handlers that run during its destruction
    // find null pointers instead of half-destroyed windows. The events are unbound first, while
    // the control is still there.
    wxWindow* window = m_viewWindow;
    m_viewWindow = nullptr;
    m_containerWindow = nullptr;
    m_editorCtrl = nullptr;
    m_editorDocument = nullptr;
    SetWindow(nullptr);
    SetContentWindow(nullptr);
    if (window)
        window->Destroy();
    return true;
}

bool tsRichTextDocumentView::Activate()
{
    tsRichTextDocument* document = GetRichTextDocument();
    if (!document || !m_containerWindow)
        return true;
    if (m_viewWindow) {
        m_viewWindow->Show();
        m_viewWindow->SetHeaderTitle(document->GetTitle());
    }
    // The frame is activated again whenever a dialog closes, a failed save's report among them. The
    // editor then still shows this document, with edits that reach the document only when it is
    // saved: loading the editor from the document again would put the stored content over them.
    if (m_editorCtrl && m_editorDocument == document) {
        m_containerWindow->SetDocument(document);
        return true;
    }
    // Fonts go from general to particular: the manager's default first, then the control's
    // configuration, and the overall font, if one is set, during loading.
    if (m_editorCtrl) {
        if (tsProjectManager* manager = tsProjectManager::Get())
            m_editorCtrl->SetFont(manager->GetDefaultFont());
        m_containerWindow->ConfigureEditorCtrl(m_editorCtrl);
    }
    // The container must know the document before the editor is filled, because the style controls
    // and the sheet lookups all go through its document pointer.
    m_containerWindow->SetDocument(document);

    // Remembers that this call read the content, so that the modified flag can be cleared at the
    // end. A document loaded earlier may hold unsaved changes and keeps its flag.
    bool loadedHere = false;
    if (!document->IsLoaded()) {
        document->LoadContent();
        loadedHere = true;
    }
    document->ReleaseBuffer();

    tsProject* project = document->GetProject();
    const bool readOnly = project && project->IsReadOnly();
    bool markModified = false;
    // Content below version 2 is converted in a scratch buffer and stored back only if something
    // was changed. The new version number keeps it from being converted again; if the buffer
    // cannot be filled, the old number stays. In a writable project even a count of 0 marks the
    // document modified, so that the new version is saved. In a read-only project the conversion
    // stays in memory.
    if (document->IsLoaded() && document->GetContentVersion() < 2 && document->HasContent()) {
        wxRichTextBuffer converted;
        int count = 0;
        if (document->LoadIntoBuffer(converted, &count)) {
            if (count > 0)
                document->StoreFromBuffer(converted);
            document->SetContentVersion(2);
            if (!readOnly) {
                markModified = true;
                loadedHere = false;
            }
        }
    }

    UpdateFromDocument(document);
    if (document->PurgeUnusedAutomaticStyles() > 0)
        m_containerWindow->UpdateStyleControls();
    // The flag is settled after loading, sheet copying and purging, so nothing those steps did to
    // it remains. For a version 1 document in a writable project, loadedHere was reset above and
    // markModified is true, so it ends up modified.
    if (loadedHere)
        document->SetModified(false);
    if (markModified)
        document->SetModified(true);

    // This follows the loading, which may make a control editable again but never does so for a
    // read-only project.
    if (readOnly && m_editorCtrl) {
        m_editorCtrl->SetEditable(false);
        m_containerWindow->EnableEditing(false);
    }
    if (m_editorCtrl)
        m_editorCtrl->Refresh();
    return true;
}

bool tsRichTextDocumentView::UpdateFromDocument(tsDocument*)
{
    tsRichTextDocument* document = GetRichTextDocument();
    if (document && m_editorCtrl && m_containerWindow && m_editorDocument == document) {
        // The editor already holds the document, with whatever was typed since and its undo
        // steps: only the font and the styles are applied again.
        m_editorCtrl->Freeze();
        const wxFont font = m_containerWindow->GetOverallFontSetting();
        m_containerWindow->SetEditorFont(font, true);
        UpdateSpellingMarks(m_editorCtrl);
        // A new font or sheet can change the size of any line, so the whole buffer is laid out
        // again, within the freeze, to avoid showing half-finished states.
        m_editorCtrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
        m_editorCtrl->LayoutContent();
        m_editorCtrl->Thaw();
        m_editorCtrl->Refresh();
        return true;
    }
    return LoadEditorFromDocument();
}

bool tsRichTextDocumentView::ResetContent()
{
    // With no document recorded, Activate and UpdateFromDocument both take the loading path, and
    // the undo commands leave the editor alone until then.
    m_editorDocument = nullptr;
    return true;
}

bool tsRichTextDocumentView::LoadEditorFromDocument()
{
    tsRichTextDocument* document = GetRichTextDocument();
    tsRichTextEditorCtrl* ctrl = m_editorCtrl;
    if (!document || !ctrl || !m_containerWindow)
        return true;

    bool damaged = false;
    // Drawing stays off until the matching Thaw below; an early return added between the two would
    // leave the control frozen.
    ctrl->Freeze();
    const wxFont font = m_containerWindow->GetOverallFontSetting();
    if (font.IsOk())
        m_containerWindow->SetEditorFont(font, false);

    {
        tsSuppressChangeEvents suppress(ctrl);
        if (document->HasContent()) {
            // The flag is saved and put back because filling the editor is not an edit, whatever
            // it does to the document on the way.
            const bool wasModified = document->IsModified();
            ctrl->ClearAll();
            // Caret positions count within the focus object. If a box of the previous text had the
            // focus, the position set later would refer to that box, so the focus goes back to the
            // main text.
            ctrl->SetFocusObject(&ctrl->GetBuffer(), false);
            // When the formatted content cannot be read, the plain text stands in for it, after a
            // second clearing removes what was partly loaded; the editor then remains editable.
            // Only with no plain text either is the document treated as damaged.
            if (!document->LoadIntoBuffer(ctrl->GetBuffer(), nullptr)) {
                if (!document->GetText().empty()) {
                    ctrl->ClearAll();
                    ctrl->WriteText(document->GetText());
                } else {
                    damaged = true;
                }
            }
            ctrl->SelectNone();
            UpdateSpellingMarks(ctrl);
            ctrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
            ctrl->LayoutContent();
            ctrl->Refresh();
            document->SetModifiedQuietly(wasModified);
        } else {
            ctrl->ClearAll();
        }
    }

    wxRichTextStyleSheet* projectSheet = document->GetProjectStyleSheet();
    // The document works on its own copy of the project's sheet, renewed at each load; when both
    // are the same object there is nothing to copy.
    if (projectSheet && projectSheet != document->GetStyleSheet())
        document->SetStyleSheetFrom(projectSheet);
    m_containerWindow->ApplyStyleSheet(document->GetStyleSheet());
    if (projectSheet)
        document->SetAppliedStyleSheetName(projectSheet->GetName());

    wxRichTextBuffer& buffer = ctrl->GetBuffer();
    // An empty text still has one paragraph, whose end takes up one position, so a length of 1
    // means no text. Naming its style here makes the first words typed come out as Normal.
    if (buffer.GetOwnRange().GetLength() <= 1) {
        wxRichTextParagraph* first = buffer.GetChildCount() > 0
                                         ? wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph)
                                         : nullptr;
        if (first && first->GetAttributes().GetParagraphStyleName().empty()) {
            first->GetAttributes().SetParagraphStyleName(wxT("Normal"));
            buffer.Invalidate(wxRICHTEXT_ALL);
        }
    }
    ctrl->Thaw();

    RecountInto(document, buffer);
    // Recorded only once the content is in place: from now on activating or updating keeps what
    // the editor holds.
    m_editorDocument = document;
    // The writer goes on where they left off: the stored insertion point, kept within the text.
    const long caret = std::min<long>(std::max(document->GetCaretPosition(), 0), buffer.GetOwnRange().GetEnd());
    // The limits above turn a stored 500 into 120 when the range ends at 120, and a negative
    // position into 0.
    ctrl->SetInsertionPoint(caret);
    // The control may not have its final size yet, and the toolkit brings a line into view by
    // putting it at the bottom of the window it has; grown later, the view then stood part of a
    // screen down with the start of the section above it. The view starts at the top, and a caret
    // further on is brought into view from there.
    ctrl->Scroll(0, 0);
    // OnEditorSized uses this to bring the caret back after later resizes. Position 0 needs no
    // such help, as the view already starts at the top.
    m_caretToReveal = caret > 0 ? caret : -1;
    if (caret > 0)
        ctrl->ShowPosition(caret);
    if (damaged) {
        // Editing what could be read would write it back over the stored content, which may still
        // be recovered: the view shows what it could read, says so and takes no edits.
        ctrl->SetEditable(false);
        m_containerWindow->EnableEditing(false);
        if (m_viewWindow)
            m_viewWindow->SetHeaderTitle(wxString::Format(
                _("%s (damaged: shown read-only, nothing is saved over it)"), document->GetTitle()));
        wxLogStatus(_("The stored text of %s is damaged: it is shown read-only."), document->GetTitle());
    } else if (!ctrl->IsEditable()) {
        // A control that showed a damaged document before takes edits again, unless the project
        // is read-only.
        tsProject* project = document->GetProject();
        if (!(project && project->IsReadOnly())) {
            ctrl->SetEditable(true);
            m_containerWindow->EnableEditing(true);
        }
    }
    return true;
}

long tsRichTextDocumentView::GetCaretPositionForDocument(wxRichTextCtrl* ctrl)
{
    if (!ctrl)
        return 0;
    wxRichTextParagraphLayoutBox* focus = ctrl->GetFocusObject();
    // A position inside a nested box counts from the start of that box and would mean another
    // place in the main text. So the loop climbs to the object directly below the buffer: with the
    // caret at 3 in a box whose paragraph starts at 250, the result is 250. A broken chain of
    // parents gives 0.
    if (!focus || focus == &ctrl->GetBuffer())
        return ctrl->GetInsertionPoint();
    wxRichTextObject* object = focus;
    while (object) {
        wxRichTextObject* parent = object->GetParent();
        if (!parent)
            return 0;
        if (parent == &ctrl->GetBuffer())
            return object->GetRange().GetStart();
        if (!wxDynamicCast(parent, wxRichTextCompositeObject))
            return 0;
        object = parent;
    }
    return 0;
}

void tsRichTextDocumentView::OnStyleSheetChanged(wxRichTextStyleSheet* sheet)
{
    if (m_containerWindow)
        m_containerWindow->OnProjectStyleSheetChanged(sheet);
}

bool tsRichTextDocumentView::TransferToDocument(tsDocument*)
{
    tsRichTextDocument* document = GetRichTextDocument();
    if (!document)
        return true;
    if (m_editorCtrl) {
        document->ReleaseBuffer();
        wxRichTextBuffer& buffer = m_editorCtrl->GetBuffer();
        document->StoreFromBuffer(buffer);
        RecountInto(document, buffer);
        document->SetCaretPosition(static_cast<int>(GetCaretPositionForDocument(m_editorCtrl)));
    }
    // The document now holds the editor's content, so it counts as loaded; otherwise the next
    // Activate would read the stored content over it.
    document->SetLoaded(true);
    return true;
}

bool tsRichTextDocumentView::Close(int flags)
{
    tsRichTextDocument* document = GetRichTextDocument();
    if (document) {
        document->ReleaseBuffer();
        if (m_editorCtrl)
            document->SetCaretPosition(static_cast<int>(GetCaretPositionForDocument(m_editorCtrl)));
        if (document->IsModified() && document->IsLoaded()) {
            tsProject* project = document->GetProject();
            if (!(project && project->IsReadOnly())) {
                // A failed save stops the closing before anything is unbound: the editor still
                // holds the document and its edits, and m_editorDocument keeps a later Activate
                // from reloading over them.
                if (!document->Save(0))
                    return false;
            }
            // In a read-only project the flag is dropped without saving, so changes made there are
            // given up on closing.
            document->SetModified(false);
        }
    }
    // The control itself survives closing, but its content no longer belongs to a document, so the
    // next Activate loads afresh.
    m_editorDocument = nullptr;
    if (m_containerWindow) {
        m_containerWindow->SetDocument(nullptr);
        m_containerWindow->wxRichTextEditorContainerWindow::UpdateStyleControls(nullptr);
    }
    if ((flags & tsCLOSE_HIDE_WINDOW) && m_viewWindow)
        m_viewWindow->Hide();
    return true;
}

bool tsRichTextDocumentView::SetFocus()
{
    if (!m_editorCtrl || DocumentMoveCount() > 0)
        return true;
    wxWindow* focus = wxWindow::FindFocus();
    // A section shown because the navigator's selection moved to it leaves the keyboard in the
    // navigator: the next arrow key must move the selection, not the caret.
    if (tsTreeCtrl::IsSelectingWithKeyboardInTree())
        return true;
    wxWindow* window = GetWindow();
    // If the focus is already somewhere inside the view's window, such as one of its tools, it
    // stays there.
    for (wxWindow* w = focus; w && window; w = w->GetParent()) {
        if (w == window)
            return true;
    }
    wxLogNull quiet;
    m_editorCtrl->SetFocus();
    return true;
}

bool tsRichTextDocumentView::GoToLocation(tsDocumentLocation* location, int)
{
    if (!location || location->IsEmpty() || !m_editorCtrl)
        return true;
    wxRichTextCtrl* editor = m_editorCtrl;
    if (!location->m_objectPath.empty()) {
        wxRichTextObject* object = &editor->GetBuffer();
        // The path lists child indexes from the buffer down: "2.0.1" is child 2 of the buffer,
        // child 0 of that, then child 1 of that. A part that is no number, is out of range or goes
        // below an object without children ends the walk with null, and the focus object stays as
        // it was.
        for (const wxString& part : wxSplit(location->m_objectPath, wxT('.'))) {
            unsigned long index = 0;
            auto* composite = wxDynamicCast(object, wxRichTextCompositeObject);
            if (!part.ToULong(&index) || !composite || index >= composite->GetChildCount()) {
                object = nullptr;
                break;
            }
            object = composite->GetChild(index);
        }
        if (auto* box = wxDynamicCast(object, wxRichTextParagraphLayoutBox))
            editor->SetFocusObject(box, false);
    }
    const long position = location->m_caretPosition;
    // The limit is taken from the object focused just now, because the position counts within it
    // and not within the whole text.
    if (position >= 0 && position <= editor->GetFocusObject()->GetOwnRange().GetEnd()) {
        editor->SetInsertionPoint(position);
        editor->ShowPosition(position);
    }
    return true;
}

void tsRichTextDocumentView::OnUndoRedo(wxCommandEvent& event)
{
    tsRichTextEditorCtrl* ctrl = m_editorCtrl;
    // Without a loaded document the undo steps belong to nothing the view shows, so the command
    // goes on to other handlers. Once the editor takes it, the command ends here even if there is
    // no step to undo.
    if (!ctrl || !ctrl->IsEditable() || !m_editorDocument) {
        event.Skip();
        return;
    }
    if (event.GetId() == wxID_UNDO && ctrl->CanUndo())
        ctrl->Undo();
    else if (event.GetId() == wxID_REDO && ctrl->CanRedo())
        ctrl->Redo();
}

void tsRichTextDocumentView::OnUpdateUndoRedo(wxUpdateUIEvent& event)
{
    tsRichTextEditorCtrl* ctrl = m_editorCtrl;
    if (!ctrl || !m_editorDocument) {
        event.Skip();
        return;
    }
    const bool undo = event.GetId() == wxID_UNDO;
    // A read-only editor answers here with a disabled item instead of skipping, so the menu does
    // not offer what OnUndoRedo would refuse.
    event.Enable(ctrl->IsEditable() && (undo ? ctrl->CanUndo() : ctrl->CanRedo()));
}

bool tsRichTextDocumentView::Import(wxWindow* parent)
{
    tsRichTextDocument* document = GetRichTextDocument();
    if (!m_editorCtrl || !document)
        return false;
    wxFileDialog dialog(parent, _("Import text file"), wxString(), wxString(),
                        _("Text files (*.txt)|*.txt|All files (*.*)|*.*"), wxFD_OPEN, wxDefaultPosition,
                        wxDefaultSize, wxT("filedlg"));
    // The dialog does not itself require an existing file, so a typed name is checked here before
    // the document is touched.
    if (dialog.ShowModal() != wxID_OK || !wxFileName::FileExists(dialog.GetPath()))
        return false;
    document->SetModified(true);
    // The file replaces the editor's whole text, and its handler is chosen by the file name's
    // extension.
    return m_editorCtrl->LoadFile(dialog.GetPath(), wxRICHTEXT_TYPE_ANY);
}
