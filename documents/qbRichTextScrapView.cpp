/*
 * Puts a text document on screen and carries out the commands that work on it. CreateWindow nests
 * the editor window inside the tab's window and hands both, with the editing control, to the base
 * view, through which the commands then reach them. The shared editor palette is tied to a view in
 * Activate and told of its end in Close and in the destructor. The view's two menu commands each
 * have an update handler that tests the same conditions as the command. The template can also make
 * a document from the clipboard, by way of a temporary rich text buffer.
 */
#include "documents/qbRichTextScrapView.h"

#include "documents/BulkBookmarks.h"
#include "documents/ViewPalette.h"
#include "documents/qbRichTextEditorCtrl.h"
#include "documents/qbRichTextScrap.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsViewContainerWindow.h"
#include "project/qbModule.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/toolbar.h>

// ---- Editor window.

wxIMPLEMENT_DYNAMIC_CLASS(qbRichTextScrapContainerWindow, qbRichTextEditorContainerWindow);

wxBEGIN_EVENT_TABLE(qbRichTextScrapContainerWindow, qbRichTextEditorContainerWindow)
    EVT_UPDATE_UI(qbID_DOCUMENT_PROPERTIES, qbRichTextScrapContainerWindow::OnUpdateDocumentProperties)
wxEND_EVENT_TABLE()

bool qbRichTextScrapContainerWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                            const wxSize& size, long style)
{
    if (!tsRichTextDocumentContainerWindow::Create(wxT("RichTextEditor"), nullptr, parent, id, pos, size, style))
        return false;
    return CreateEditorCtrl();
}

bool qbRichTextScrapContainerWindow::CreateEditorCtrl()
{
    // A repeated call keeps the control in place and queues no second format bar.
    if (GetEditorCtrl())
        return true;
    auto* ctrl = new qbRichTextEditorCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxRE_MULTILINE | wxBORDER_NONE);
    SetEditorCtrl(ctrl);
    // The format bar follows the user's choices for this kind of editor; a window made while no
    // registry exists (tests, tools) has none. It is built once the view has been moved into its
    // tab: a toolbar realised before that move keeps the old places of its buttons under the
    // pointer, and a click on the style box then lands on the Undo button.
    if (GetFormatBarName().empty())
        SetFormatBarName(wxT("Text Scrap"));
    // CallAfter runs this in a later pass of the event loop; wxWidgets drops the call if the
    // window is destroyed first, so the captured pointer is not used after that.
    CallAfter([this] {
        RecreateFormatBar(wxTB_FLAT | wxTB_HORIZONTAL | wxTB_NODIVIDER);
        LayoutWindows();
    });
    LayoutWindows();
    return true;
}

void qbRichTextScrapContainerWindow::OnUpdateDocumentProperties(wxUpdateUIEvent& event)
{
    event.Enable(false);
}

// ---- View.

wxIMPLEMENT_DYNAMIC_CLASS(qbRichTextScrapView, tsRichTextDocumentView);

wxBEGIN_EVENT_TABLE(qbRichTextScrapView, tsRichTextDocumentView)
    EVT_MENU(qbID_MERGE_PARAGRAPHS, qbRichTextScrapView::OnMergeParagraphs)
    EVT_UPDATE_UI(qbID_MERGE_PARAGRAPHS, qbRichTextScrapView::OnUpdateMergeParagraphs)
    EVT_MENU(qbID_BULK_BOOKMARK_MANAGEMENT, qbRichTextScrapView::OnBulkBookmarkManagement)
    EVT_UPDATE_UI(qbID_BULK_BOOKMARK_MANAGEMENT, qbRichTextScrapView::OnUpdateBulkBookmarkManagement)
wxEND_EVENT_TABLE()

qbRichTextScrapView::qbRichTextScrapView(const wxString& viewName) : tsRichTextDocumentView(viewName) {}

qbRichTextScrapView::~qbRichTextScrapView()
{
    // Also covers a view that is destroyed without a successful Close; after one, this is a second
    // notice for the same view.
    qbViewPalette::ViewClosing(this);
}

bool qbRichTextScrapView::Activate()
{
    const bool activated = tsRichTextDocumentView::Activate();
    // In batch runs no palette follows the views.
    tsProjectManager* manager = tsProjectManager::Get();
    qbViewPalette* palette = qbViewPalette::GetEditorPalette();
    if (palette && manager && !manager->IsBatchMode() && palette->GetView() != this)
        palette->SetView(this);
    return activated;
}

bool qbRichTextScrapView::Close(int flags)
{
    // A refused close must leave the palette attached, since the view stays open.
    if (!tsRichTextDocumentView::Close(flags))
        return false;
    qbViewPalette::ViewClosing(this);
    return true;
}

qbRichTextScrapContainerWindow* qbRichTextScrapView::MakeContainerWindow(wxWindow* parent)
{
    auto* container = new qbRichTextScrapContainerWindow;
    container->Create(parent, wxID_ANY, wxDefaultPosition, wxSize(100, 100));
    return container;
}

bool qbRichTextScrapView::CreateWindow(wxWindow* parent)
{
    if (GetWindow())
        return true;
    // Spans -20 to -10 on both axes, so it lies outside the parent's client area until something
    // places it.
    auto* viewWindow = new tsViewContainerWindow(parent, wxID_ANY, wxPoint(-20, -20), wxSize(10, 10),
                                                 wxCLIP_CHILDREN | wxBORDER_NONE);
    viewWindow->SetView(this);
    viewWindow->CreateHeader(1);
    qbRichTextScrapContainerWindow* container = MakeContainerWindow(viewWindow);
    viewWindow->SetContent(container);
    // The editing control is made inside MakeContainerWindow, through Create, so the windows can
    // only be registered after that call.
    SetWindows(viewWindow, container, container->GetEditorCtrl());
    viewWindow->LayoutPanel();
    return true;
}

// Walks from the paragraph at the selection's start, replacing each break by a space until it
// reaches the paragraph that holds the selection's end. With "ab" and "cd" the breaks sit at
// positions 2 and 5. For a selection from 1 to 4 the first pass turns position 2 into a space and
// moves on to 3; the joined paragraph then spans 0 to 5, which contains 4, so the loop ends. A
// selection inside one paragraph joins nothing, yet the call clears it and returns true.
bool qbRichTextScrapView::MergeParagraphs()
{
    tsRichTextEditorCtrl* ctrl = GetEditorCtrl();
    tsRichTextDocumentContainerWindow* container = GetContainerWindow();
    if (!ctrl || !container || !ctrl->IsShown() || !ctrl->HasSelection())
        return false;
    const wxRichTextRange selection = ctrl->GetSelectionRange();
    long position = selection.GetStart();
    long end = selection.GetEnd();
    wxRichTextParagraphLayoutBox* box = ctrl->GetFocusObject();
    // Groups the removals and insertions so that one Undo takes back the whole merge.
    ctrl->BeginBatchUndo(_("Merge Paragraphs"));
    while (true) {
        wxRichTextParagraph* paragraph = box->GetParagraphAtPosition(position);
        if (!paragraph)
            break;
        const wxRichTextRange range = paragraph->GetRange();
        if (range.GetStart() <= end && range.GetEnd() >= end) {
            end = range.GetEnd();
            break;
        }
        // The last paragraph of the box has no follower to join, and a paragraph ending before the
        // position would bring no progress.
        if (range.GetEnd() < position || range.GetEnd() >= box->GetOwnRange().GetEnd())
            break;
        const long breakAt = range.GetEnd();
        ctrl->SelectNone();
        // One position goes and one comes in, so the later positions, end among them, keep their
        // meaning without adjustment.
        ctrl->Remove(breakAt, breakAt + 1);
        ctrl->SetInsertionPoint(breakAt);
        ctrl->WriteText(wxT(" "));
        position = breakAt + 1;
    }
    ctrl->EndBatchUndo();
    ctrl->LayoutContent();
    ctrl->SelectNone();
    ctrl->SetInsertionPoint(end + 1);
    return true;
}

void qbRichTextScrapView::OnMergeParagraphs(wxCommandEvent&)
{
    MergeParagraphs();
}

void qbRichTextScrapView::OnUpdateMergeParagraphs(wxUpdateUIEvent& event)
{
    tsRichTextEditorCtrl* ctrl = GetEditorCtrl();
    event.Enable(GetContainerWindow() && ctrl && ctrl->IsShown() && ctrl->HasSelection());
}

void qbRichTextScrapView::OnBulkBookmarkManagement(wxCommandEvent&)
{
    tsRichTextEditorCtrl* ctrl = GetEditorCtrl();
    if (!GetContainerWindow() || !ctrl || !ctrl->IsShown() || !ctrl->IsEditable())
        return;
    // The choices are remembered until the program ends, never stored.
    static qbBulkBookmarkOptions options;
    wxWindow* parent = wxGetTopLevelParent(GetWindow());
    qbBulkBookmarkManagementDialog dialog(parent);
    dialog.SetOptions(options);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Kept before they are applied, so the choices stay remembered even if nothing changes; a
    // cancelled dialog leaves the former ones.
    options = dialog.GetOptions();
    const qbBulkBookmarkResult result = ApplyBulkBookmarks(ctrl, options);
    if (result.changed) {
        qbViewPalette* palette = qbViewPalette::GetEditorPalette();
        // Set again although the palette already has this view, the case Activate skips, because
        // the document has just changed under it.
        if (palette && palette->GetView() == this)
            palette->SetView(this);
    }
    if (!result.summary.empty())
        wxMessageBox(result.summary, wxTheApp->GetAppDisplayName(), wxOK, parent);
}

void qbRichTextScrapView::OnUpdateBulkBookmarkManagement(wxUpdateUIEvent& event)
{
    tsRichTextEditorCtrl* ctrl = GetEditorCtrl();
    event.Enable(GetContainerWindow() && ctrl && ctrl->IsShown() && ctrl->IsEditable());
}

// ---- Template.

wxIMPLEMENT_CLASS(qbRichTextScrapTemplate, tsRichTextDocumentTemplate);

qbRichTextScrapTemplate::qbRichTextScrapTemplate()
    : tsRichTextDocumentTemplate(wxCLASSINFO(qbRichTextScrap), wxCLASSINFO(qbRichTextScrapView),
                                 wxT("Text document"), wxT("text-document"), wxT("txt"))
{
}

wxString qbRichTextScrapTemplate::TitleFromPastedText(const wxString& text)
{
    wxString title = text;
    // Trimming comes before the cut, so blank leading lines do not yield an empty title:
    // "\r\nOne\r\nTwo" becomes "One\r\nTwo", then "One\r", then "One".
    title.Trim(true).Trim(false);
    title = title.BeforeFirst(wxT('\n')).BeforeFirst(wxT('\r'));
    if (title.length() > 50)
        title = title.Left(50) + wxT("...");
    if (title.empty())
        title = _("Unnamed");
    return title;
}

tsDocument* qbRichTextScrapTemplate::NewDocumentFromClipboard(tsDocument* parent)
{
    wxRichTextBuffer buffer;
    wxRichTextStyleSheet sheet;
    // The buffer only borrows the sheet, which is declared later and so destroyed first; each
    // return path detaches it before the locals go.
    buffer.SetStyleSheet(&sheet);
    bool pasted = false;
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT) ||
            wxTheClipboard->IsSupported(wxDataFormat(wxRichTextBufferDataObject::GetRichTextBufferFormatId())))
            pasted = buffer.PasteFromClipboard(0);
        wxTheClipboard->Close();
    }
    if (!pasted) {
        buffer.SetStyleSheet(nullptr);
        return nullptr;
    }
    const wxString title = TitleFromPastedText(buffer.GetText());
    tsDocument* document = CreateDocument();
    if (!document) {
        buffer.SetStyleSheet(nullptr);
        return nullptr;
    }
    if (document->GetTitle() != title)
        document->SetTitle(title);
    // A document of another class gets the title but none of the pasted content.
    if (auto* scrap = wxDynamicCast(document, qbRichTextScrap)) {
        if (parent && parent->GetProject()) {
            // The project's sheet is found through the document's project; the caller places the
            // document in the project afterwards.
            tsProject* before = scrap->GetProject();
            scrap->SetProject(parent->GetProject());
            if (wxRichTextStyleSheet* projectSheet = scrap->GetProjectStyleSheet())
                scrap->SetStyleSheetFrom(projectSheet);
            scrap->SetProject(before);
        }
        scrap->StoreFromBuffer(buffer);
        scrap->SetLoaded(true);
    }
    buffer.SetStyleSheet(nullptr);
    return document;
}
