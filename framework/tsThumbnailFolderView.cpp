/*
 * Shows a folder as an HTML page with the thumbnails of its children below it. Activate loads the
 * folder and calls Refresh(false), which puts up the page at once and marks the view out of date;
 * the container's next idle event then calls Refresh(true), which synchronises the thumbnails.
 * Each refresh ends in LayoutPage, where ComputeLayout divides the client area between page and
 * thumbnails. Clicks lead back to the project manager: a "$" link finds a child by its position, a
 * thumbnail finds it by its storage key.
 */
#include "framework/tsThumbnailFolderView.h"

#include "foundation/DisplayScaling.h"
#include "framework/tsCachedImageThumbnailItem.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsThumbnailFolderTemplate.h"
#include "framework/tsTreeCtrl.h"
#include "framework/tsViewContainerWindow.h"
#include "framework/wxThumbnailCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(tsThumbnailFolderView, tsView);

namespace {

// Room the page's content is given below its last line.
const int kPageSlack = 18;
// The least height the thumbnails keep below a tall page.
const int kMinimumThumbnailHeight = 60;
// The alignment value that defers to the template's.
const int kTemplateAlignment = 4;

// Themed borders where the toolkit draws them; GTK always has a theme.
long NativeBorderStyle()
{
    return wxBORDER_THEME;
}

// -1 is a marker and not a length, so it skips the scaling; ComputeLayout compares against it
// afterwards.
int ScaledOrUnlimited(int value, const wxWindow* window)
{
    return value == -1 ? -1 : ScaleForDPI(value, window);
}

} // namespace

tsThumbnailFolderView::tsThumbnailFolderView() : tsView(wxT("HTML Folder View")) {}

tsThumbnailFolderView::~tsThumbnailFolderView()
{
    // The windows hold plain pointers to this view, so they have to go before it does.
    DestroyWindow();
}

// Null when the view has no document or one of another class, which callers have to check.
tsThumbnailFolderDocument* tsThumbnailFolderView::GetFolder() const
{
    return wxDynamicCast(GetDocument(), tsThumbnailFolderDocument);
}

wxThumbnailCtrl* tsThumbnailFolderView::GetThumbnailCtrl() const
{
    // Null before CreateWindow and again after DestroyWindow.
    return m_thumbnailWindow ? m_thumbnailWindow->GetThumbnailCtrl() : nullptr;
}

bool tsThumbnailFolderView::CreateWindow(wxWindow* parent)
{
    // A second call keeps the existing windows, so calling this repeatedly creates nothing new.
    if (m_containerWindow)
        return true;
    // At -20 with a size of 10 the window ends at -10, outside the parent's client area, until it
    // is given its real place.
    m_containerWindow = new tsViewContainerWindow(parent, wxID_ANY, wxPoint(-20, -20), wxSize(10, 10),
                                                  wxCLIP_CHILDREN | wxBORDER_NONE);
    m_containerWindow->SetView(this);
    m_thumbnailWindow = new tsThumbnailContainerWindow(m_containerWindow, wxID_ANY, wxDefaultPosition,
                                                       wxSize(100, 100), NativeBorderStyle(), this);
    m_containerWindow->SetContent(m_thumbnailWindow);
    SetWindow(m_containerWindow);
    SetContentWindow(m_thumbnailWindow);
    return true;
}

bool tsThumbnailFolderView::DestroyWindow()
{
    // The members are cleared before Destroy, so code that runs during the destruction and asks
    // this view for its windows finds null and not a dying window.
    wxWindow* window = m_containerWindow;
    m_containerWindow = nullptr;
    m_thumbnailWindow = nullptr;
    SetWindow(nullptr);
    SetContentWindow(nullptr);
    if (window)
        window->Destroy();
    return true;
}

bool tsThumbnailFolderView::Activate()
{
    tsThumbnailFolderDocument* folder = GetFolder();
    if (!folder || !m_containerWindow)
        return true;
    m_containerWindow->Show();
    tsProjectManager* manager = tsProjectManager::Get();
    // Either test is enough: the manager's root document and the root node of a project both go
    // without a header.
    const bool isRoot = (manager && folder == manager->GetRootDocument()) || folder->IsProjectRootNode();
    if (isRoot)
        m_containerWindow->HideHeader();
    else
        m_containerWindow->SetHeaderTitle(folder->GetTitle());
    bool loadedHere = false;
    if (!folder->IsLoaded()) {
        folder->LoadContent();
        folder->SetLoaded(true);
        loadedHere = true;
    }
    if (folder->ShowsThumbnails())
        folder->SynchroniseThumbnails(false);
    Refresh(false);
    // Cleared only when this call did the loading. A folder that was loaded before may hold
    // unsaved changes, and its modified flag has to survive a mere activation.
    if (loadedHere)
        folder->SetModified(false);
    if (m_thumbnailWindow)
        m_thumbnailWindow->Show();
    return true;
}

// The page and thumbnails are derived from the folder, so nothing is copied back; the document is
// only marked as loaded.
bool tsThumbnailFolderView::TransferToDocument(tsDocument* document)
{
    if (document)
        document->SetLoaded(true);
    return true;
}

bool tsThumbnailFolderView::UpdateFromDocument(tsDocument*)
{
    Refresh(false);
    return true;
}

bool tsThumbnailFolderView::SetFocus()
{
    // Taking the focus now would pull it out of the tree while the user is still moving through it
    // with the keyboard.
    if (tsTreeCtrl::IsSelectingWithKeyboardInTree())
        return true;
    wxLogNull quiet;
    if (m_thumbnailWindow && m_thumbnailWindow->GetPageWindow() &&
        m_thumbnailWindow->GetPageWindow()->IsShown())
        m_thumbnailWindow->GetPageWindow()->SetFocus();
    return true;
}

void tsThumbnailFolderView::OnTitleChanged()
{
    tsView::OnTitleChanged();
    if (m_thumbnailWindow)
        m_thumbnailWindow->RefreshColours();
}

// With rebuild false this shows the page and leaves the thumbnails to the next idle event; with
// rebuild true it synchronises them now. Without a folder it changes nothing, not even the flag.
void tsThumbnailFolderView::Refresh(bool rebuild)
{
    tsThumbnailFolderDocument* folder = GetFolder();
    if (!folder)
        return;
    // Set before the work starts, so an idle event that arrives during the synchronising doesn't
    // begin another rebuild.
    m_upToDate = rebuild;
    if (m_thumbnailWindow && m_thumbnailWindow->GetPageWindow())
        m_thumbnailWindow->GetPageWindow()->SetPage(folder->GetHTMLPage(0));
    if (folder->ShowsThumbnails() && rebuild)
        folder->SynchroniseThumbnails(true);
    if (m_thumbnailWindow) {
        // Comes after the page and the thumbnails are set, because the layout depends on the
        // page's height and on whether the control holds any items.
        m_thumbnailWindow->LayoutPage();
        m_thumbnailWindow->Refresh();
        m_thumbnailWindow->Update();
    }
}

// Saves a loaded, modified folder without a prompt, then empties the display. If saving fails it
// returns false before anything is hidden or cleared, so the view stays as it was.
bool tsThumbnailFolderView::ResetDisplay(bool hide)
{
    tsDocument* document = GetDocument();
    if (document && document->IsModified() && document->IsLoaded()) {
        if (!document->Save(tsSAVE_NO_PROMPT))
            return false;
        document->SetModified(false);
    }
    if (hide && m_containerWindow)
        m_containerWindow->Hide();
    if (wxThumbnailCtrl* control = GetThumbnailCtrl())
        control->Clear();
    // The control is empty on purpose; marked out of date, it would be filled again by the next
    // idle event.
    m_upToDate = true;
    return true;
}

// Returns the position in the control, which can differ from the child's position in the folder,
// or -1 when there is no control or no match. Items of another class are passed over.
int tsThumbnailFolderView::FindThumbnailItem(const wxString& key) const
{
    wxThumbnailCtrl* control = GetThumbnailCtrl();
    if (!control)
        return -1;
    for (int i = 0; i < control->GetCount(); ++i) {
        auto* item = wxDynamicCast(control->GetItem(i), tsCachedImageThumbnailItem);
        if (item && item->GetKey() == key)
            return i;
    }
    return -1;
}

void tsThumbnailFolderView::AddOrRefreshThumbnail(const wxString& key, const wxString& title)
{
    tsThumbnailFolderDocument* folder = GetFolder();
    wxThumbnailCtrl* control = GetThumbnailCtrl();
    if (!folder || !control)
        return;
    const int index = FindThumbnailItem(key);
    if (index == -1)
        control->Append(new tsCachedImageThumbnailItem(&folder->GetImageCache(), key, title), true);
    else
        control->RefreshItem(index);
}

// Refills the control from the folder's children in their order, at the folder's current thumbnail
// size.
void tsThumbnailFolderView::RebuildThumbnails()
{
    tsThumbnailFolderDocument* folder = GetFolder();
    wxThumbnailCtrl* control = GetThumbnailCtrl();
    if (!folder || !control || !folder->ShowsThumbnails())
        return;
    control->Clear();
    control->SetThumbnailImageSize(folder->GetThumbnailSize());
    tsProject* project = folder->GetProject();
    tsProjectStorage* storage = project ? project->GetStorage() : nullptr;
    for (tsDocument* child : folder->GetChildren()) {
        if (!child->CanMakeThumbnail())
            continue;
        const wxString key =
            storage ? storage->GetDocumentObjectId(tsProjectManager::Get(), child->GetProject(), child)
                    : wxString();
        // A child without a key gets no item, as the key is what FindThumbnailItem and
        // OnThumbnailActivated use to recognise it. Without a storage the control therefore stays
        // empty.
        if (!key.empty())
            control->Append(new tsCachedImageThumbnailItem(&folder->GetImageCache(), key, child->GetTitle()),
                            true);
    }
}

// Shared by all container windows and read in their constructor, so a change affects only windows
// created later.
long tsThumbnailContainerWindow::s_pageWindowStyle = wxBORDER_NONE;

// The thumbnail events are not in this table; the constructor binds them on the control itself.
wxBEGIN_EVENT_TABLE(tsThumbnailContainerWindow, wxWindow) EVT_PAINT(tsThumbnailContainerWindow::OnPaint)
    EVT_ERASE_BACKGROUND(tsThumbnailContainerWindow::OnEraseBackground)
        EVT_SIZE(tsThumbnailContainerWindow::OnSize) EVT_IDLE(tsThumbnailContainerWindow::OnIdle)
            EVT_SYS_COLOUR_CHANGED(tsThumbnailContainerWindow::OnSysColourChanged) wxEND_EVENT_TABLE()

                tsThumbnailContainerWindow::tsThumbnailContainerWindow(wxWindow* parent, wxWindowID id,
                                                                       const wxPoint& pos, const wxSize& size,
                                                                       long style,
                                                                       tsThumbnailFolderView* view)
    : wxWindow(parent, id, pos, size, style, wxT("panel")), m_view(view)
{
    // Goes through m_view to the document's template, so m_view has to be set by now, as the
    // initialiser list does.
    const wxColour colour = ChooseColour();
    SetBackgroundColour(colour);
    // Tells wxWidgets that OnPaint draws the whole background, which wxAutoBufferedPaintDC
    // requires.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_pageWindow = new tsThumbnailFolderHTMLWindow(this, wxID_ANY, s_pageWindowStyle);
    m_thumbnailCtrl = new wxThumbnailCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTH_TEXT_LABEL);
    m_thumbnailCtrl->SetFlatBorders(true);
    for (int which : {wxTHUMBNAIL_COLOUR_BACKGROUND, wxTHUMBNAIL_COLOUR_SELECTED_BACKGROUND,
                      wxTHUMBNAIL_COLOUR_FOCUSSED_BACKGROUND})
        m_thumbnailCtrl->SetColour(which, colour);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    for (int which :
         {wxTHUMBNAIL_COLOUR_SELECTED_TEXT, wxTHUMBNAIL_COLOUR_TEXT, wxTHUMBNAIL_COLOUR_FLAT_BORDER})
        m_thumbnailCtrl->SetColour(which, text);
    m_thumbnailCtrl->Bind(wxEVT_THUMBNAIL_LEFT_DCLICK, &tsThumbnailContainerWindow::OnThumbnailActivated,
                          this);
    // Return shares the double-click handler, so both open the same child.
    m_thumbnailCtrl->Bind(wxEVT_THUMBNAIL_RETURN, &tsThumbnailContainerWindow::OnThumbnailActivated, this);
    SetHelpText(wxString::Format(_("Welcome to %s!"), tsProjectManager::AppDisplayName()));
}

tsThumbnailFolderTemplate* tsThumbnailContainerWindow::GetFolderTemplate() const
{
    tsDocument* document = m_view ? m_view->GetDocument() : nullptr;
    return document ? wxDynamicCast(document->GetDocumentTemplate(), tsThumbnailFolderTemplate) : nullptr;
}

// Without a folder template the colour is not OK, which ChooseColour takes as its cue to use the
// system's window colour.
wxColour tsThumbnailContainerWindow::GetFolderBackgroundColour() const
{
    tsThumbnailFolderTemplate* folderTemplate = GetFolderTemplate();
    return folderTemplate ? folderTemplate->GetBackgroundColour() : wxColour();
}

wxBitmap tsThumbnailContainerWindow::GetBackgroundImage() const
{
    tsThumbnailFolderTemplate* folderTemplate = GetFolderTemplate();
    if (folderTemplate && folderTemplate->GetUseBackgroundBitmap() &&
        folderTemplate->GetBackgroundBitmap().IsOk())
        return folderTemplate->GetBackgroundBitmap();
    return wxNullBitmap;
}

wxColour tsThumbnailContainerWindow::ChooseColour() const
{
    const wxColour colour = GetFolderBackgroundColour();
    return colour.IsOk() ? colour : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
}

void tsThumbnailContainerWindow::RefreshColours()
{
    SetBackgroundColour(ChooseColour());
    LayoutPage();
    Refresh();
}

// Works from its arguments alone and touches no window; scaleWindow serves only to scale the
// template's sizes. Rectangles are in client coordinates.
tsThumbnailPageLayout
tsThumbnailContainerWindow::ComputeLayout(const wxSize& client, int naturalHeight, bool hasThumbnails,
                                          const tsThumbnailFolderTemplate* folderTemplate, int alignment,
                                          const wxWindow* scaleWindow)
{
    int maxWidth = 100000;
    int maxHeight = 100000;
    int pageHeight = -1;
    int margin = 0;
    if (folderTemplate) {
        maxWidth = ScaledOrUnlimited(folderTemplate->GetMaxPageSize().x, scaleWindow);
        maxHeight = ScaledOrUnlimited(folderTemplate->GetMaxPageSize().y, scaleWindow);
        pageHeight = ScaledOrUnlimited(folderTemplate->GetPageSize().y, scaleWindow);
        margin = folderTemplate->GetMargin();
    }
    // The value 4 defers to the template. If there is no template, or it says 4 as well, the next
    // test settles on 1, so 4 never reaches the placement below.
    if (alignment == kTemplateAlignment && folderTemplate)
        alignment = folderTemplate->GetVerticalAlignment();
    if (alignment == kTemplateAlignment)
        alignment = 1;

    const int width = client.x;
    const int height = client.y;
    const int natural = naturalHeight + kPageSlack;
    tsThumbnailPageLayout layout;
    layout.showThumbnails = hasThumbnails;
    // A window squeezed narrower than its margins (beside wide palettes) gets an empty page, not a
    // negative size, which the toolkit refuses.
    int pageWidth = std::max(0, width - 2 * margin);
    if (maxWidth != -1 && maxWidth <= pageWidth)
        pageWidth = maxWidth;
    // Centres the page. A width of 1000 with margin 20 leaves 960; a maximum of 600 cuts that to
    // 600, and left becomes (1000 - 600) / 2 = 200.
    const int left = (width - pageWidth) / 2;

    if (hasThumbnails) {
        // The maximum height and the alignment play no part when there are thumbnails. With height
        // 400, margin 10 and natural 120, available is 380: the page takes 0 to 120, the
        // thumbnails start at 130 and are 260 high, which leaves the margin of 10 at the bottom.
        const int available = height - 2 * margin;
        int h = pageHeight != -1 ? pageHeight : natural;
        // A tall page gives way: with 380 available and a natural height of 500, h drops to 320
        // and the thumbnails keep 60.
        if (h + kMinimumThumbnailHeight > available)
            h = available - kMinimumThumbnailHeight;
        int thumbnails = available - h;
        // When too little room is left, both get half. Height 70 with margin 10 leaves 50, so h
        // would be 50 - 60 = -10, and each part gets 25 instead. The clamps give 0 when the
        // margins alone exceed the height.
        if (h <= 0 || thumbnails <= 0) {
            h = std::max(0, available / 2);
            thumbnails = std::max(0, available / 2);
        }
        layout.page = wxRect(left, 0, pageWidth, h);
        layout.thumbnails = wxRect(left, h + margin, pageWidth, thumbnails);
        return layout;
    }

    int limit = height - 2 * margin;
    if (maxHeight != -1 && maxHeight <= limit)
        limit = maxHeight;
    // A fixed height counts only while it is below the limit. With a limit of 380, a fixed 200
    // gives 200, while a fixed 500 is ignored and the natural height is used, cut to 380 if need
    // be.
    const int h = std::max(0, pageHeight != -1 && pageHeight < limit ? pageHeight : std::min(natural, limit));
    // Odd alignments, the fallback 1 among them, give the page the full window height from the top
    // and don't use h. Even ones centre it: height 400 and h 200 put the top at 100.
    if (alignment % 2 != 0)
        layout.page = wxRect(left, 0, pageWidth, height);
    else
        layout.page = wxRect(left, (height - h) / 2, pageWidth, h);
    return layout;
}

// Runs on each refresh, colour change and resize. It returns early without a folder or without
// both child windows, so it can be called at any stage.
void tsThumbnailContainerWindow::LayoutPage()
{
    tsThumbnailFolderDocument* folder = m_view ? m_view->GetFolder() : nullptr;
    if (!folder || !m_pageWindow || !m_thumbnailCtrl)
        return;
    // The height belongs to the page the HTML window parsed last, so Refresh has to call SetPage
    // before it comes here. With no page yet, 0 is used.
    const wxHtmlContainerCell* cell = m_pageWindow->GetInternalRepresentation();
    const int naturalHeight = cell ? cell->GetHeight() : 0;
    const tsThumbnailPageLayout layout =
        ComputeLayout(GetClientSize(), naturalHeight, m_thumbnailCtrl->GetCount() > 0, GetFolderTemplate(),
                      folder->GetVerticalAlignment(), this);
    m_thumbnailCtrl->Show(layout.showThumbnails);
    m_pageWindow->SetSize(layout.page);
    if (layout.showThumbnails)
        m_thumbnailCtrl->SetSize(layout.thumbnails);
}

void tsThumbnailContainerWindow::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    const wxBitmap image = GetBackgroundImage();
    // A valid bitmap has a width and height above zero, which the loops need in order to advance.
    if (image.IsOk()) {
        for (int y = 0; y < client.y; y += image.GetHeight()) {
            for (int x = 0; x < client.x; x += image.GetWidth())
                dc.DrawBitmap(image, x, y, true);
        }
        return;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    // Reaches one pixel past each edge, so no strip along the border is left unpainted.
    dc.DrawRectangle(-1, -1, client.x + 2, client.y + 2);
}

// Handling the event without Skip suppresses the default erase, which would flicker before OnPaint
// covers the same area.
void tsThumbnailContainerWindow::OnEraseBackground(wxEraseEvent&) {}

void tsThumbnailContainerWindow::OnSize(wxSizeEvent& event)
{
    LayoutPage();
    event.Skip();
}

// Carries out the rebuild that Refresh(false) put off. Refresh(true) marks the view up to date, so
// later idle events cost only this test.
void tsThumbnailContainerWindow::OnIdle(wxIdleEvent& event)
{
    if (m_view && !m_view->IsUpToDate())
        m_view->Refresh(true);
    event.Skip();
}

void tsThumbnailContainerWindow::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // Applies ChooseColour again, so a valid template colour wins over the system colour set just
    // above.
    RefreshColours();
    // The default handling passes the colour change on to the child windows, so the event must not
    // stop here.
    event.Skip();
}

void tsThumbnailContainerWindow::OnThumbnailActivated(wxThumbnailEvent& event)
{
    if (event.GetEventObject() != m_thumbnailCtrl) {
        event.Skip();
        return;
    }
    int index = event.GetIndex();
    // An event that names no item acts on the selected one; if nothing is selected either, there
    // is nothing to open.
    if (index == -1)
        index = m_thumbnailCtrl->GetSelection();
    if (index == -1)
        return;
    auto* item = wxDynamicCast(m_thumbnailCtrl->GetItem(index), tsCachedImageThumbnailItem);
    tsThumbnailFolderDocument* folder = m_view ? m_view->GetFolder() : nullptr;
    if (!item || !folder)
        return;
    tsProject* project = folder->GetProject();
    tsProjectStorage* storage = project ? project->GetStorage() : nullptr;
    // Matches by key because positions don't correspond: children that can't make a thumbnail get
    // no item, so if the first child is one of them, item 0 stands for the second child.
    for (tsDocument* child : folder->GetChildren()) {
        if (storage && storage->GetDocumentObjectId(tsProjectManager::Get(), child->GetProject(), child) ==
                           item->GetKey()) {
            if (tsProjectManager* manager = tsProjectManager::Get())
                manager->ShowDocumentInMainFrame(child, true);
            return;
        }
    }
}

tsThumbnailFolderHTMLWindow::tsThumbnailFolderHTMLWindow(tsThumbnailContainerWindow* parent, wxWindowID id,
                                                         long style)
    : wxHtmlWindow(parent, id, wxDefaultPosition, wxDefaultSize, style, wxT("htmlWindow"))
{
}

// Gives the number after the "$" and stops at the first character that isn't a digit: both "$12"
// and "$12abc" give 12. Without the "$" the result is -1.
long tsThumbnailFolderHTMLWindow::ParseChildLink(const wxString& target)
{
    if (!target.StartsWith(wxT("$")))
        return -1;
    long number = 0;
    for (size_t i = 1; i < target.length() && wxIsdigit(target[i]); ++i) {
        // Stays within a 32-bit long: number is at most 100000000 here, so the result is at most
        // 1000000009.
        number = number * 10 + (target[i] - wxT('0'));
        // No folder has this many children; stop before the number could overflow.
        if (number > 100000000)
            return -1;
    }
    return number;
}

// Drops the fragment, so "page.htm#top" becomes "page.htm"; a target without "#" comes back whole.
wxString tsThumbnailFolderHTMLWindow::ExternalTarget(const wxString& target)
{
    return target.BeforeFirst(wxT('#'));
}

// Doesn't call the base class, so the HTML window never loads a link into itself. A "$" target
// ends here even when it opens nothing.
void tsThumbnailFolderHTMLWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    const wxString target = link.GetHref();
    if (target.empty())
        return;
    if (target.StartsWith(wxT("$"))) {
        // The cast holds because the constructor accepts only a tsThumbnailContainerWindow as
        // parent.
        auto* parent = static_cast<tsThumbnailContainerWindow*>(GetParent());
        tsThumbnailFolderDocument* folder = parent->GetView() ? parent->GetView()->GetFolder() : nullptr;
        const long number = ParseChildLink(target);
        tsProjectManager* manager = tsProjectManager::Get();
        // The page may be older than the folder's list of children, so the number is checked
        // against the current one: with three children, "$2" opens the last and "$3" does nothing.
        if (folder && manager && number >= 0 && number < static_cast<long>(folder->GetChildren().size()))
            manager->OpenDocument(folder->GetChildren()[static_cast<size_t>(number)], true);
        return;
    }
    const wxString external = ExternalTarget(target);
    if (external.StartsWith(wxT("http:")) || external.StartsWith(wxT("https:")) ||
        external.StartsWith(wxT("mailto:")))
        wxLaunchDefaultBrowser(external);
    else
        wxLaunchDefaultApplication(external);
}
