/*
 * Puts the toolkit's HTML help window into a dialog, a parent window or the toolkit's own frame,
 * as the style flags ask, and adjusts its splitter, pictures and keys once the toolkit has built
 * it. The controller makes the window on first demand and hands back the same one for as long as
 * it holds it. The dialog and the embedded window are constructed first and created later, so that
 * what they need is set before child windows exist. On closing, the dialog copies its geometry
 * into the window's configuration and then tells the controller. Independently of this, a
 * process-wide hook rewrites page sources through a processor registered with the toolkit.
 */
#include "ui/help/HtmlHelpViewer.h"

#include "foundation/DisplayScaling.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/fs_arc.h>
#include <wx/filesys.h>
#include <wx/html/htmlproc.h>
#include <wx/html/htmlwin.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include <memory>

namespace {

// Returned by reference so that the setter can replace what it holds. Being local to the function,
// the pointer is built on first use, whatever the order of static initialisation; it stays empty
// until a hook is installed.
std::unique_ptr<wxHtmlWindowPreprocessor>& Preprocessor()
{
    static std::unique_ptr<wxHtmlWindowPreprocessor> preprocessor;
    return preprocessor;
}

// The toolkit's page windows hand their source to global processors; this one passes it to the
// installed hook, so that every HTML window of the program (help pages, tips, about boxes) is
// rewritten alike. The toolkit owns and deletes it.
class HookProcessor : public wxHtmlProcessor
{
public:
    // The hook is looked up on each call, so a newly installed one applies to the next page
    // without registering again; with none installed the source passes through unchanged.
    wxString Process(const wxString& text) const override
    {
        wxHtmlWindowPreprocessor* hook = wxHtmlWindowPreprocessor::GetHtmlWindowPreprocessor();
        return hook ? hook->Process(text) : text;
    }
};

void EnsureHookProcessor()
{
    // The toolkit keeps a list of processors and runs them in turn. A second registration would
    // run the hook twice on the same source and, with the colours hook, insert the body attributes
    // twice.
    static bool added = false;
    if (!added) {
        wxHtmlWindow::AddGlobalProcessor(new HookProcessor);
        added = true;
    }
}

// Two upper-case hex digits per channel, without alpha: red 255, green 128, blue 0 gives
// "#FF8000".
wxString HtmlColour(const wxColour& colour)
{
    return wxString::Format(wxS("#%02X%02X%02X"), colour.Red(), colour.Green(), colour.Blue());
}

} // namespace

// Takes ownership of the pointer. Null removes the hook, after which pages are shown as written.
void wxHtmlWindowPreprocessor::SetHtmlWindowPreprocessor(wxHtmlWindowPreprocessor* preprocessor)
{
    EnsureHookProcessor();
    // Installing the hook already held must do nothing: resetting the pointer to its own object
    // would delete that object and keep its address.
    if (Preprocessor().get() != preprocessor)
        Preprocessor().reset(preprocessor);
}

wxHtmlWindowPreprocessor* wxHtmlWindowPreprocessor::GetHtmlWindowPreprocessor()
{
    return Preprocessor().get();
}

wxString wxHtmlWindowColoursPreprocessor::Process(const wxString& source)
{
    // An empty string marks the colours as not yet read. After the first page they stay cached, so
    // a later change of the system's colours does not reach this object.
    if (m_bodyAttributes.empty()) {
        m_bodyAttributes = wxS("<body text=\"") + HtmlColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)) +
                           wxS("\" bgcolor=\"") + HtmlColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)) +
                           wxS("\"");
    }
    // The replacement leaves the tag open, so the page's own attributes follow the added ones.
    // With black on white, <body link="x"> becomes <body text="#000000" bgcolor="#FFFFFF"
    // link="x">. A source without "<body" comes back unchanged.
    wxString result = source;
    result.Replace(wxS("<body"), m_bodyAttributes);
    return result;
}

wxIMPLEMENT_DYNAMIC_CLASS(wxHtmlHelpWindowEnh, wxHtmlHelpWindow);

wxHtmlHelpWindowEnh::wxHtmlHelpWindowEnh(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                         int windowStyle, int helpStyle, wxHtmlHelpData* data)
    : wxHtmlHelpWindow(data)
{
    // The base constructor that takes just the data builds no window, so this call creates it,
    // with the adjustments below included.
    Create(parent, id, pos, size, windowStyle, helpStyle);
}

bool wxHtmlHelpWindowEnh::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 int windowStyle, int helpStyle)
{
    // The toolkit builds the window; only the decisions that differ are changed afterwards.
    wxHtmlHelpWindow::Create(parent, id, pos, size, windowStyle, helpStyle);
    // The page's style is replaced as a whole here, whereas the splitter below keeps its flags and
    // gains one. The parts are tested for null because the help style decides which of them the
    // toolkit makes.
    if (m_HtmlWin) {
        m_HtmlWin->SetWindowStyleFlag(wxBORDER_THEME | wxHW_SCROLLBAR_AUTO);
        m_HtmlWin->Refresh();
        qbHtmlHelpWindowEventHandler::Install(m_HtmlWin);
    }
    if (m_Splitter) {
        m_Splitter->SetWindowStyleFlag(m_Splitter->GetWindowStyleFlag() | wxSP_LIVE_UPDATE);
        // A narrow pane must not squeeze the page to nothing: GTK cannot lay out its scroll bars.
        m_Splitter->SetMinimumPaneSize(ScaleForDPI(60));
    }
    // All three pictures or none: if one is missing, the tree keeps the images the toolkit gave
    // it. The list takes its picture size from the book.
    if (m_ContentsBox) {
        const wxBitmap book = wxArtProvider::GetBitmap(wxART_HELP_BOOK, wxART_HELP_BROWSER);
        const wxBitmap folder = wxArtProvider::GetBitmap(wxART_HELP_FOLDER, wxART_HELP_BROWSER);
        const wxBitmap page = wxArtProvider::GetBitmap(wxART_HELP_PAGE, wxART_HELP_BROWSER);
        if (book.IsOk() && folder.IsOk() && page.IsOk()) {
            // The tree keeps the toolkit's image order: book, folder, page.
            auto* images = new wxImageList(book.GetWidth(), book.GetHeight(), true, 3);
            images->Add(book);
            images->Add(folder);
            images->Add(page);
            // Assigning, as opposed to setting, hands the list to the tree, which deletes it.
            m_ContentsBox->AssignImageList(images);
        }
    }
    if (m_SearchButton)
        m_SearchButton->SetToolTip(_("Search contents of help book(s) for all occurrences of the text you typed above"));
    // Done before the size event below, so that the first layout already finds pages of a usable
    // size.
    SizeNavigationPages();
    // Handlers pushed on the window see the first layout too.
    wxSizeEvent sizeEvent(GetSize(), GetId());
    sizeEvent.SetEventObject(this);
    GetEventHandler()->ProcessEvent(sizeEvent);
    return true;
}

void wxHtmlHelpWindowEnh::SizeNavigationPages()
{
    // The toolkit leaves the notebook's pages at their tiny default size until the notebook first
    // lays them out; GTK allocates the contents tree and the lists inside at that size first and
    // cannot fit their scroll bars in it ("size >= 0" criticals). Pages made at the size they will
    // have are allocated sensibly from the start.
    if (!m_NavigNotebook)
        return;
    // A sash position of zero or less says nothing usable about the width, so a third of the
    // splitter is taken: 900 wide gives a panel of 300. IncTo raises width and height separately
    // to the minimum.
    if (m_Splitter && m_NavigPan && m_Splitter->IsSplit()) {
        wxSize panel = m_Splitter->GetClientSize();
        panel.x = m_Splitter->GetSashPosition() > 0 ? m_Splitter->GetSashPosition() : panel.x / 3;
        panel.IncTo(wxSize(ScaleForDPI(150), ScaleForDPI(150)));
        m_NavigPan->SetSize(panel);
        m_NavigPan->Layout();
    }
    // Measured after the panel's layout above, which may have resized the notebook. Without
    // scaling, a client area of 300 by 500 gives pages of 296 by 460; one of 100 by 100 would give
    // 96 by 60 and is raised to 120 by 120.
    wxSize page = m_NavigNotebook->GetClientSize();
    page.DecBy(ScaleForDPI(4), ScaleForDPI(40));
    page.IncTo(wxSize(ScaleForDPI(120), ScaleForDPI(120)));
    for (size_t i = 0; i < m_NavigNotebook->GetPageCount(); ++i) {
        wxWindow* navigationPage = m_NavigNotebook->GetPage(i);
        navigationPage->SetSize(page);
        navigationPage->Layout();
    }
}

bool wxHtmlHelpWindowEnh::IsNavigationPanelShown() const
{
    return m_Splitter && m_Splitter->IsSplit();
}

// Asking for the state the panel is already in changes nothing. The navig_on flag follows the
// splitter, and the dialog's OnClose relies on it to know whether the sash position is meaningful.
void wxHtmlHelpWindowEnh::ShowNavigationPanel(bool show)
{
    if (!m_Splitter || !m_NavigPan || !m_HtmlWin)
        return;
    if (show && !m_Splitter->IsSplit()) {
        // Unsplitting hides the pane it removes, so the panel has to be shown again before the
        // split.
        m_NavigPan->Show();
        m_HtmlWin->Show();
        m_Splitter->SplitVertically(m_NavigPan, m_HtmlWin, m_Cfg.sashpos);
        m_Cfg.navig_on = true;
        SizeNavigationPages();
    } else if (!show && m_Splitter->IsSplit()) {
        // Read before unsplitting, since an unsplit splitter no longer has the position.
        m_Cfg.sashpos = m_Splitter->GetSashPosition();
        m_Splitter->Unsplit(m_NavigPan);
        m_Cfg.navig_on = false;
    }
}

wxIMPLEMENT_DYNAMIC_CLASS(wxHtmlHelpDialogEnh, wxHtmlHelpDialog);

wxBEGIN_EVENT_TABLE(wxHtmlHelpDialogEnh, wxHtmlHelpDialog)
    EVT_CLOSE(wxHtmlHelpDialogEnh::OnClose)
wxEND_EVENT_TABLE()

wxHtmlHelpDialogEnh::wxHtmlHelpDialogEnh(wxWindow* parent, wxWindowID id, const wxString& title, int helpStyle,
                                         wxHtmlHelpData* data)
    : wxHtmlHelpDialog(data)
{
    Create(parent, id, title, helpStyle);
}

// Calls wxDialog::Create directly and so bypasses the toolkit's help dialog, whose own Create
// would build a plain help window instead of the adjusted one.
bool wxHtmlHelpDialogEnh::Create(wxWindow* parent, wxWindowID id, const wxString&, int helpStyle)
{
    // Constructed without a parent first: its configuration supplies the position and size for the
    // dialog, which in turn must exist before it can be the window's parent.
    auto* window = new wxHtmlHelpWindowEnh(m_Data);
    m_HtmlHelpWin = window;
    const wxHtmlHelpFrameCfg& cfg = window->GetCfgData();
    wxDialog::Create(parent, id, _("Help"), wxPoint(cfg.x, cfg.y), wxSize(cfg.w, cfg.h),
                     wxDEFAULT_FRAME_STYLE | wxRESIZE_BORDER, wxS("wxHtmlHelp"));
    window->Create(this, wxID_ANY, wxDefaultPosition, GetClientSize(), wxTAB_TRAVERSAL | wxNO_BORDER, helpStyle);
    GetPosition(&window->GetCfgData().x, &window->GetCfgData().y);
    SetIcon(wxArtProvider::GetIcon(wxART_HELP, wxART_HELP_BROWSER));

    const int border = ScaleForDPI(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 1, wxEXPAND | wxALL, border);
    inner->Add(window, 1, wxEXPAND | wxALL, border);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(row, 0, wxEXPAND | wxALL, border);
    // The spacer takes the row's spare width and so pushes the Close button to the right.
    row->Add(border, border, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    row->Add(new wxButton(this, wxID_OK, _("Close")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    SetSizer(top);
    Layout();
    Centre(wxBOTH);
    return true;
}

void wxHtmlHelpDialogEnh::OnClose(wxCloseEvent&)
{
    if (m_HtmlHelpWin) {
        wxHtmlHelpFrameCfg& cfg = m_HtmlHelpWin->GetCfgData();
        // A minimised window's size and position are not those to restore, so the earlier values
        // stay.
        if (!IsIconized()) {
            GetSize(&cfg.w, &cfg.h);
            GetPosition(&cfg.x, &cfg.y);
        }
        wxSplitterWindow* splitter = m_HtmlHelpWin->GetSplitterWindow();
        // With the panel hidden, ShowNavigationPanel has already stored the position, which must
        // not be overwritten here.
        if (splitter && cfg.navig_on)
            cfg.sashpos = splitter->GetSashPosition();
    }
    SetReturnCode(wxID_CANCEL);
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
    // Comes last, so that the controller finds the final geometry in the configuration. It
    // receives an event made for it, and what it does to that one does not affect the real close
    // event.
    if (m_helpController) {
        wxCloseEvent closing(wxEVT_CLOSE_WINDOW, GetId());
        closing.SetEventObject(this);
        m_helpController->OnCloseFrame(closing);
    }
    // Not skipped: the toolkit's own close would destroy the dialog.
}

wxHtmlHelpControllerEnh::wxHtmlHelpControllerEnh(int helpStyle, wxWindow* parent)
    : wxHtmlHelpController(helpStyle, parent)
{
    // The path is a sample that tests whether some handler accepts zip addresses; no such book has
    // to exist. The file system owns the added handler.
    if (!wxFileSystem::HasHandlerForPath(wxS("book.htb#zip:index.htm")))
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
}

wxWindow* wxHtmlHelpControllerEnh::CreateHelpWindow()
{
    // An existing window is reused: a dialog or frame is raised, while an embedded one leaves its
    // host's stacking alone.
    if (m_helpWindow) {
        if (m_FrameStyle & wxHF_EMBEDDED)
            return m_helpWindow;
        if (wxWindow* top = wxGetTopLevelParent(m_helpWindow))
            top->Raise();
        return m_helpWindow;
    }
    // Passing false asks for the current configuration without creating one. The root path is set
    // together with it, so a configuration supplied earlier keeps its own root.
    if (!m_Config) {
        m_Config = wxConfigBase::Get(false);
        if (m_Config)
            m_ConfigRoot = wxS("wxWindows/wxHtmlHelpController");
    }
    // The dialog flag wins over the embedded one, and embedding without a parent window falls
    // through to the frame. The frame is shown here; the dialog is just created.
    if (m_FrameStyle & wxHF_DIALOG) {
        wxHtmlHelpDialog* dialog = CreateHelpDialog(&m_helpData);
        m_helpWindow = dialog->GetHelpWindow();
    } else if ((m_FrameStyle & wxHF_EMBEDDED) && GetParentWindow()) {
        // Made at the size it will have: the toolkit's scrolled parts complain when built tiny.
        wxSize size = GetParentWindow()->GetClientSize();
        size.IncTo(wxSize(200, 200));
        auto* window = new wxHtmlHelpWindowEnh(&m_helpData);
        window->SetController(this);
        // Read before the window is built: its panel and sash come back as they were left.
        if (m_Config)
            window->UseConfig(m_Config, m_ConfigRoot);
        window->Create(GetParentWindow(), wxID_ANY, wxDefaultPosition, size, wxTAB_TRAVERSAL | wxNO_BORDER,
                       m_FrameStyle);
        m_helpWindow = window;
    } else {
        wxHtmlHelpFrame* frame = CreateHelpFrame(&m_helpData);
        m_helpWindow = frame->GetHelpWindow();
        frame->Show(true);
    }
    // Reached on creation alone, so a reused window keeps the tree as the user left it.
    if (m_expandFirstBook)
        ExpandFirstBook();
    return m_helpWindow;
}

wxHtmlHelpDialog* wxHtmlHelpControllerEnh::CreateHelpDialog(wxHtmlHelpData* data)
{
    auto* dialog = new wxHtmlHelpDialogEnh(data);
    // The controller is set before Create so that the dialog has it from the start; OnClose
    // reports to it.
    dialog->SetController(this);
    dialog->SetTitleFormat(m_titleFormat);
    dialog->Create(GetParentWindow(), wxID_ANY, wxEmptyString, m_FrameStyle);
    m_helpDialog = dialog;
    return dialog;
}

wxHtmlHelpFrame* wxHtmlHelpControllerEnh::CreateHelpFrame(wxHtmlHelpData* data)
{
    return wxHtmlHelpController::CreateHelpFrame(data);
}

bool wxHtmlHelpControllerEnh::ExpandFirstBook()
{
    // The cast gives null for a missing window and for one that is not of the adjusted class; both
    // end in false.
    auto* window = wxDynamicCast(m_helpWindow, wxHtmlHelpWindowEnh);
    wxTreeCtrl* tree = window ? window->GetTreeCtrl() : nullptr;
    if (!tree || tree->IsEmpty())
        return false;
    wxTreeItemIdValue cookie;
    // The books hang below the root item, so its first child is the first book.
    const wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
    if (!first.IsOk())
        return false;
    tree->Expand(first);
    return true;
}

void qbHtmlHelpWindowEventHandler::Install(wxHtmlWindow* page)
{
    if (!page)
        return;
    // The handler is bound to the page itself and goes with it, so the captured pointer cannot
    // outlive the window. Skipping the other keys lets the page's scrolling keys work.
    page->Bind(wxEVT_CHAR, [page](wxKeyEvent& event) {
        if (!HandleKey(page, event))
            event.Skip();
    });
}

// Shift decides the direction for Backspace and Alt enables the arrows, so one key press cannot
// mean both directions. A plain Left or Right is neither and returns false.
bool qbHtmlHelpWindowEventHandler::HandleKey(wxHtmlWindow* page, const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool back = (key == WXK_BACK && !event.ShiftDown()) || (key == WXK_LEFT && event.AltDown());
    const bool forward = (key == WXK_BACK && event.ShiftDown()) || (key == WXK_RIGHT && event.AltDown());
    if (back)
        page->HistoryBack();
    else if (forward)
        page->HistoryForward();
    // True even when the history has no page to go to: the key still counts as used.
    return back || forward;
}
