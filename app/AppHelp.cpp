/*
 * Shows help in one of two places: the Bookshelf pane of the main frame, or a modal dialog with a
 * controller of its own. ShowHelp sorts a request into a topic number or a page name; the pane is
 * tried first, and the dialog serves requests from modal dialogs or when there is no pane. Both
 * find their books through GetLocalisedPath, which prefers the user's language. InstallAppHelp
 * connects the Help buttons and tooltips of the other dialogs to these calls, and SetUpBooks joins
 * the writer's own books to the pane and the search palette.
 */
#include "app/AppHelp.h"

#include "ui/ControlHelp.h"
#include "app/MainFrameAccess.h"
#include "app/ebGenerateAudioDialog.h"
#include "app/qbQuobeApp.h"
#include "app/settings/qbAppValues.h"
#include "foundation/DisplayScaling.h"
#include "foundation/HelpTip.h"
#include "foundation/StringHelpers.h"
#include "mainframe/qbAuiManager.h"
#include "mainframe/qbMainFrame.h"
#include "documents/BulkBookmarks.h"
#include "documents/qbCodeFormatterDialog.h"
#include "documents/qbPasteSpecialDialog.h"
#include "documents/qbStylePropertiesPanel.h"
#include "documents/wxRichTextLinkStyleDialog.h"
#include "project/wxRichTextAdvancedFindBulkExceptionDialog.h"
#include "richtextutils/bibliography/wxRichTextBibliographyNewRefDialog.h"
#include "richtextutils/wxRichTextAdvancedFindDialog.h"
#include "richtextutils/wxRichTextAdvancedFindExceptionDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerPanel.h"
#include "richtextutils/templates/wxRichTextDrawingPropertiesPage.h"
#include "richtextutils/wxRichTextBoxPage.h"
#include "richtextutils/wxRichTextDropCapsPage.h"
#include "richtextutils/wxRichTextResampleImageDialog.h"
#include "richtextutils/templates/wxRichTextMediaPropertiesDialog.h"
#include "richtextutils/templates/wxRichTextMediaPropertiesPage.h"
#include "richtextutils/templates/wxRichTextNotesPage.h"
#include "tools/qbDrawingObjectOptionsDialog.h"
#include "mainframe/qbInspectorSpellingReplacementDialog.h"
#include "richtextutils/wxRichTextAutoReplaceEditorDialog.h"
#include "richtextutils/wxRichTextAutoReplaceEditorDialog2.h"
#include "richtextutils/wxRichTextHRuleDialog.h"
#include "richtextutils/wxRichTextHTMLPropertiesDialog.h"
#include "richtextutils/wxRichTextInsertDropCapsDialog.h"
#include "richtextutils/wxRichTextEditorDialog.h"
#include "richtextutils/wxRichTextOutlineStyleDialog.h"
#include "richtextutils/wxRichTextPageLayoutDialog.h"
#include "richtextutils/wxRichTextPageSizeDialog.h"
#include "richtextutils/wxRichTextSequencesEditorDialog.h"
#include "richtextutils/tables/wxRichTextTablePropertiesDialog.h"
#include "richtextutils/tables/wxRichTextTableTemplateEditor.h"
#include "tools/help/HelpBooks.h"
#include "tools/help/MultiHelp.h"
#include "tools/help/MultiHelpHandlers.h"
#include "tools/wxShortcutEditorDialog.h"
#include "tools/wxShortcutItemEditorDialog.h"
#include "tools/wxSymbolPickerDialogEx.h"
#include "tools/wxToolPropertiesDialog.h"
#include "app/settings/qbSettings.h"
#include "ui/help/HtmlInfoDialogs.h"
#include "ui/wxFixedSearchCtrl.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/menu.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

const wxString kHelpDialogWidth = wxS("Windows/HelpDialogWidth");
const wxString kHelpDialogHeight = wxS("Windows/HelpDialogHeight");
const wxString kHelpDialogX = wxS("Windows/HelpDialogX");
const wxString kHelpDialogY = wxS("Windows/HelpDialogY");
const wxString kEmbeddedHelp = wxS("EmbeddedHelp");
const wxString kManual = wxS("quobe.htb");

// A request from a modal dialog cannot use the bookshelf pane behind it.
bool IsInModalDialog(wxWindow* window)
{
    // A null window counts as not modal, and so does a dialog that was opened with Show instead of
    // ShowModal.
    auto* dialog = wxDynamicCast(window ? wxGetTopLevelParent(window) : nullptr, wxDialog);
    return dialog && dialog->IsModal();
}

wxWindow* TopLevelOf(wxWindow* window)
{
    // Used as the parent of the help dialog, so that it belongs to the window that asked. The main
    // frame stands in for a null window, and may be null itself.
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    return top ? top : GetMainFrame();
}

} // namespace

const wxArrayString& qbHelpBookNames()
{
    static wxArrayString names;
    // Filled on the first call. The order matters: CreateBookshelfWindow adds the books in this
    // order, and an empty page name opens the first book of the pane.
    if (names.empty()) {
        names.Add(kManual);
        names.Add(wxS("kb.htb"));
    }
    return names;
}

int qbBookshelfPaneWidth(int frameClientWidth, int leftPaneWidth, int savedWidth)
{
    // Leaves 200 pixels for the rest of the frame. With a saved width of 500 and a left pane of
    // 250, a frame of 1200 has 750 to spare and gives 500; a frame of 800 gives 350; a frame of
    // 400 comes to -50 and gives the floor of 100.
    const int candidate = frameClientWidth - leftPaneWidth - 200;
    if (candidate < savedWidth)
        return std::max(candidate, 100);
    return savedWidth;
}

qbDialogHtmlHelpController::qbDialogHtmlHelpController(int helpStyle, wxWindow* parent, wxConfigBase* config)
    : wxHtmlHelpControllerEnh(helpStyle, parent), m_appConfig(config)
{
}

qbDialogHtmlHelpController::~qbDialogHtmlHelpController()
{
    // Called here so that the dialog's place is stored and its link to this controller cut while
    // the controller still exists.
    DestroyHelpDialog();
}

// The base class builds the dialog; this restores its customization, size and position from the
// configuration. Without a configuration the dialog is returned as the base class made it.
wxHtmlHelpDialog* qbDialogHtmlHelpController::CreateHelpDialog(wxHtmlHelpData* data)
{
    wxHtmlHelpDialog* dialog = wxHtmlHelpControllerEnh::CreateHelpDialog(data);
    if (!m_appConfig)
        return dialog;
    ReadCustomization(m_appConfig, kEmbeddedHelp);
    int width = m_appConfig->ReadLong(kHelpDialogWidth, 0);
    int height = m_appConfig->ReadLong(kHelpDialogHeight, 0);
    const int x = m_appConfig->ReadLong(kHelpDialogX, 0);
    const int y = m_appConfig->ReadLong(kHelpDialogY, 0);
    // A missing key reads as 0 and so takes the default too. Width and height are judged apart: a
    // stored 50 by 600 becomes the scaled 700 by 600.
    if (width < 100)
        width = ScaleForDPI(700);
    if (height < 100)
        height = ScaleForDPI(440);
    dialog->SetSize(width, height);
    // Both values must be -1 for centring. A single -1 is taken as a real coordinate, since a
    // display left of or above the first one has negative ones.
    if (x == -1 && y == -1) {
        dialog->Centre();
    } else {
        wxPoint position(x, y);
        // The stored corner may lie on a display that is no longer connected. The dialog then goes
        // to the top left of the first display's usable area.
        if (wxDisplay::GetFromPoint(position) == wxNOT_FOUND)
            position = wxDisplay(0u).GetClientArea().GetTopLeft();
        dialog->Move(position);
    }
    if (wxFrame* frame = GetMainFrame())
        dialog->SetIcons(frame->GetIcons());
    return dialog;
}

// Stores the dialog's geometry, cuts the links between dialog, window and controller, and then
// destroys the dialog. The member pointers are cleared, so a second call returns at once.
void qbDialogHtmlHelpController::DestroyHelpDialog()
{
    wxHtmlHelpDialog* dialog = m_helpDialog;
    if (!dialog)
        return;
    if (m_appConfig) {
        const wxRect rect = dialog->GetRect();
        m_appConfig->Write(kHelpDialogWidth, rect.width);
        m_appConfig->Write(kHelpDialogHeight, rect.height);
        m_appConfig->Write(kHelpDialogX, rect.x);
        m_appConfig->Write(kHelpDialogY, rect.y);
        WriteCustomization(m_appConfig, kEmbeddedHelp);
        // The Help pane shares the group: what it shows now is kept too.
        qbMainFrame* frame = GetMainFrame();
        auto* bookshelf = frame ? wxDynamicCast(frame->GetBookshelf(), qbBookshelfWindow) : nullptr;
        if (wxHtmlHelpWindow* embedded = bookshelf ? bookshelf->GetHelpController().GetHelpWindow() : nullptr)
            embedded->WriteCustomization(m_appConfig, kEmbeddedHelp);
    }
    // The links are cut before Destroy because the toolkit may delete a top-level window later,
    // from the event loop. By then the controller, which RunHelpDialog keeps on the stack, can be
    // gone.
    if (m_helpWindow)
        m_helpWindow->SetController(nullptr);
    m_helpWindow = nullptr;
    m_helpDialog = nullptr;
    dialog->SetController(nullptr);
    dialog->Destroy();
}

// Builds the pane with only its search field. The help window itself is made by EnsureHelpWindow
// when something is first shown, and is then put above the field.
qbBookshelfWindow::qbBookshelfWindow(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(ScaleForDPI(400), ScaleForDPI(100)), wxTAB_TRAVERSAL),
      m_controller(qbBookshelfHelpStyle, this)
{
    // The pane's own settings (fonts, whether its contents show, the sash) are kept apart from the
    // modal help dialog's.
    if (qbQuobeApp* app = qbGetQuobeApp())
        if (wxConfigBase* config = app->GetConfig())
            m_controller.UseConfig(config, kEmbeddedHelp);
    // The manual's chapters are in sight when the pane first opens.
    m_controller.m_expandFirstBook = true;
    HelpTip tip(_("Help Window"));
    tip.m_text = _("Read the Quobe manual here. You can show the Help Window at any time using the <b>Help</b> "
                   "toolbar icon or <b>Help | Contents</b> menu command. Use the icon group at the top-right-hand "
                   "corner to expand the Help Window to fit the whole window, or to hide the Help Window. Make "
                   "more space for reading, or view the Help contents, by toggling the navigation panel button in "
                   "the Help Window toolbar.");
    tip.AddTopic(1052);
    // Kept as a member because EnsureHelpWindow gives the same text to the help window once that
    // exists.
    m_helpTip = tip.ToHtml();
    SetHelpText(m_helpTip);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    m_search = new wxFixedSearchCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(ScaleForDPI(100), -1),
                                     wxTE_PROCESS_ENTER, wxDefaultValidator, wxS("searchCtrl"));
    m_search->SetMinSize(wxSize(ScaleForDPI(100), -1));
    m_search->SetDescriptiveText(_("Search Help"));
    m_search->SetFont(m_search->GetFont().Bold());
    SetControlHelpAndTip(m_search, _("Search in manuals, commands and configurations."));
    GetSizer()->Add(m_search, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, ScaleForDPI(2));
    m_search->Bind(wxEVT_TEXT_ENTER, &qbBookshelfWindow::OnSearchEntered, this);
    Bind(wxEVT_IDLE, &qbBookshelfWindow::OnIdle, this);
    Bind(wxEVT_HTML_LINK_CLICKED, &qbBookshelfWindow::OnLinkClicked, this);
    Bind(wxEVT_CONTEXT_MENU, &qbBookshelfWindow::OnContextMenu, this);
    // Both bindings cover a range of identifiers and so depend on the order in which these are
    // declared. An identifier outside the range does not reach its handler.
    Bind(wxEVT_MENU, &qbBookshelfWindow::OnCommand, this, ID_COPY, ID_FORWARD);
    Bind(wxEVT_UPDATE_UI, &qbBookshelfWindow::OnUpdateCommand, this, ID_SHOW_CONTENTS, ID_FORWARD);
}

void qbBookshelfWindow::ShowSearch(bool show)
{
    // A hidden field forgets its query and comes back empty. ChangeValue, unlike SetValue, sends
    // no text event.
    if (!show)
        m_search->ChangeValue(wxString());
    m_search->Show(show);
    Layout();
}

void qbBookshelfWindow::FocusSearch()
{
    if (m_search->IsShown())
        m_search->SetFocus();
}

void qbBookshelfWindow::OnIdle(wxIdleEvent& event)
{
    // Skipped first, so that other idle handlers run whatever is decided below.
    event.Skip();
    qbMainFrame* frame = GetMainFrame();
    if (!frame || !frame->IsBookshelfShown())
        return;
    // One search field at a time: the palette's own while it is shown.
    const bool palette = frame->IsMultihelpShown();
    // The two should be opposites, so equal values mean that the field must change. With the
    // palette and the field both hidden, false equals false and the field is shown. When they
    // already differ nothing is laid out, which keeps the idle pass cheap.
    if (palette == m_search->IsShown())
        ShowSearch(!palette);
}

void qbBookshelfWindow::OnSearchEntered(wxCommandEvent&)
{
    const wxString query = m_search->GetValue();
    qbMainFrame* frame = GetMainFrame();
    if (query.empty() || !frame)
        return;
    // Noted before the search, which may bring up the palette. Only a palette that has just
    // appeared hides the field at once; otherwise OnIdle keeps the two in step.
    const bool paletteWasShown = frame->IsMultihelpShown();
    frame->ShowHelpTopicInPane(query);
    // The palette came forward with what it found: its own field takes over.
    if (!paletteWasShown && frame->IsMultihelpShown())
        ShowSearch(false);
}

wxHtmlWindow* qbBookshelfWindow::GetPageWindow() const
{
    // GetHelpWindow is not const, hence the cast. The result is null until the help window has
    // been made, so callers must test it.
    wxHtmlHelpWindow* window = const_cast<wxHtmlHelpControllerEnh&>(m_controller).GetHelpWindow();
    return window ? window->GetHtmlWindow() : nullptr;
}

wxMenu* qbBookshelfWindow::CreateContextMenu() const
{
    // The caller owns the menu. The entries use the identifiers handled by OnCommand, and their
    // state comes from OnUpdateCommand.
    auto* menu = new wxMenu;
    menu->Append(ID_BACK, _("&Back"));
    menu->Append(ID_FORWARD, _("&Forward"));
    menu->AppendSeparator();
    menu->Append(ID_COPY, _("&Copy"));
    menu->AppendSeparator();
    menu->AppendCheckItem(ID_SHOW_CONTENTS, _("&Show Help Contents"));
    menu->Append(ID_HELP_SETTINGS, _("&Help Settings"));
    menu->AppendSeparator();
    menu->Append(ID_CLOSE_HELP, _("&Close Help"));
    return menu;
}

wxString qbBookshelfWindow::GetCopyText() const
{
    wxHtmlWindow* page = GetPageWindow();
    if (!page)
        return wxString();
    // With nothing selected the text of the whole page is taken, so Copy works without a
    // selection.
    const wxString selected = page->SelectionToText();
    return selected.empty() ? page->ToText() : selected;
}

void qbBookshelfWindow::OnContextMenu(wxContextMenuEvent&)
{
    // PopupMenu does not take the menu over, so the unique_ptr deletes it after the pop-up has
    // closed.
    std::unique_ptr<wxMenu> menu(CreateContextMenu());
    PopupMenu(menu.get());
}

void qbBookshelfWindow::OnCommand(wxCommandEvent& event)
{
    // May be null before anything has been shown; the cases for Back and Forward test it, and
    // GetCopyText does so for Copy.
    wxHtmlWindow* page = GetPageWindow();
    switch (event.GetId()) {
    case ID_BACK:
        if (page)
            page->HistoryBack();
        break;
    case ID_FORWARD:
        if (page)
            page->HistoryForward();
        break;
    case ID_COPY: {
        const wxString text = GetCopyText();
        if (!text.empty() && wxTheClipboard->Open()) {
            // The clipboard takes ownership of the data object, so it is not deleted here. Close
            // belongs only to a successful Open.
            wxTheClipboard->SetData(new wxTextDataObject(text));
            wxTheClipboard->Close();
        }
        break;
    }
    case ID_SHOW_CONTENTS:
        // The cast gives null for a missing window as well as for one of another class, so the
        // command then does nothing.
        if (auto* window = wxDynamicCast(m_controller.GetHelpWindow(), wxHtmlHelpWindowEnh))
            window->ShowNavigationPanel(!window->IsNavigationPanelShown());
        break;
    case ID_HELP_SETTINGS:
        if (wxHtmlHelpWindow* window = m_controller.GetHelpWindow()) {
            // The command is sent to the help window as if chosen from its own toolbar, so the
            // toolkit's options dialog opens for that window.
            wxCommandEvent options(wxEVT_MENU, wxID_HTML_OPTIONS);
            window->GetEventHandler()->ProcessEvent(options);
        }
        break;
    case ID_CLOSE_HELP:
        if (qbMainFrame* frame = GetMainFrame()) {
            wxAuiPaneInfo& pane = frame->GetDockingManager().GetPane(wxS("Bookshelf"));
            // GetPane returns an invalid record for an unknown name, which must not be changed.
            // Hide only marks the pane; Update carries the change out.
            if (pane.IsOk()) {
                pane.Hide();
                frame->GetDockingManager().Update();
            }
        }
        break;
    default:
        event.Skip();
    }
}

void qbBookshelfWindow::OnUpdateCommand(wxUpdateUIEvent& event)
{
    if (event.GetId() == ID_SHOW_CONTENTS) {
        auto* window = wxDynamicCast(m_controller.GetHelpWindow(), wxHtmlHelpWindowEnh);
        // Without a help window there is no contents panel to show, so the entry is disabled and
        // also unticked.
        event.Enable(window != nullptr);
        event.Check(window && window->IsNavigationPanelShown());
        return;
    }
    if (event.GetId() == ID_HELP_SETTINGS) {
        event.Enable(m_controller.GetHelpWindow() != nullptr);
        return;
    }
    wxHtmlWindow* page = GetPageWindow();
    // Identifiers other than ID_BACK are judged here as Forward, so a new one inside the bound
    // range needs its own case above.
    event.Enable(page && (event.GetId() == ID_BACK ? page->HistoryCanBack() : page->HistoryCanForward()));
}

bool qbBookshelfWindow::HasBooks() const
{
    return !const_cast<wxHtmlHelpControllerEnh&>(m_controller).GetHelpData()->GetBookRecArray().empty();
}

void qbBookshelfWindow::OnLinkClicked(wxHtmlLinkEvent& event)
{
    const wxString href = event.GetLinkInfo().GetHref();
    wxString document;
    if (!href.StartsWith(wxS("launch://"), &document)) {
        event.Skip();
        return;
    }
    if (!document.empty())
        wxLaunchDefaultApplication(document);
}

qbBookshelfWindow::~qbBookshelfWindow()
{
    // The help window uses the controller's books: it goes first.
    if (wxHtmlHelpWindow* window = m_controller.GetHelpWindow()) {
        // Written first, while the window still has its controller and its current layout.
        if (qbQuobeApp* app = qbGetQuobeApp())
            if (wxConfigBase* config = app->GetConfig())
                window->WriteCustomization(config, kEmbeddedHelp);
        window->SetController(nullptr);
        // The controller, which goes after the window, must not write through it when it goes.
        m_controller.SetHelpWindow(nullptr);
    }
    // The children must go here: m_controller is a member and is destroyed before the base class
    // would delete them.
    DestroyChildren();
}

bool qbBookshelfWindow::AddBook(const wxString& path)
{
    // False for an empty path, a missing file or a book the controller refuses. The last argument
    // asks for no wait message while the book is read.
    return !path.empty() && wxFileName::FileExists(path) && m_controller.AddBook(wxFileName(path), false);
}

wxHtmlHelpWindow* qbBookshelfWindow::EnsureHelpWindow()
{
    // DisplayContents makes the window on the first call. It is then inserted at position 0 with
    // proportion 1, so it takes the spare height and the search field stays below it. Later calls
    // only return it, and callers must still test for null.
    if (!m_controller.GetHelpWindow()) {
        m_controller.DisplayContents();
        if (wxHtmlHelpWindow* window = m_controller.GetHelpWindow()) {
            // In place of the toolkit's note, which speaks of books on the left.
            window->SetHelpText(m_helpTip);
            GetSizer()->Insert(0, window, 1, wxEXPAND);
            Layout();
        }
    }
    return m_controller.GetHelpWindow();
}

bool qbBookshelfWindow::DisplayPage(const wxString& name)
{
    // The books are tested first, so that no empty help window is made for a pane without any.
    if (!HasBooks() || !EnsureHelpWindow())
        return false;
    const wxHtmlBookRecArray& books = m_controller.GetHelpData()->GetBookRecArray();
    // An empty name means the start page of the first book added, which is the program's manual
    // when its file was found.
    if (name.empty())
        return !books.empty() && m_controller.Display(books[0].GetFullPath(books[0].GetStart()));
    return m_controller.Display(name);
}

bool qbBookshelfWindow::DisplayTopic(int topic)
{
    if (!HasBooks() || !EnsureHelpWindow())
        return false;
    // The number must already be that of the loaded book; ShowHelpTopic translates it before it
    // comes here.
    return m_controller.Display(topic);
}

void qbBookshelfWindow::CloseNavigationPanel()
{
    if (auto* window = wxDynamicCast(m_controller.GetHelpWindow(), wxHtmlHelpWindowEnh))
        window->ShowNavigationPanel(false);
}

wxString qbQuobeApp::GetLanguageCode() const
{
    // Never empty: without a valid locale name it is "en_GB". The path functions below use it as a
    // folder name.
    return m_locale.IsOk() && !m_locale.GetCanonicalName().empty() ? m_locale.GetCanonicalName()
                                                                   : wxString(wxS("en_GB"));
}

// Tries the language folder, then the folder itself, then "en_GB". For the folder "books", the
// language "de_DE" and the name "kb.htb" that is "books/de_DE/kb.htb", "books/kb.htb",
// "books/en_GB/kb.htb". The last is returned without a test, so the caller must check that the
// file exists.
wxString qbQuobeApp::GetLocalisedPath(const wxString& folder, const wxString& name, wxString* language) const
{
    const wxString code = GetLanguageCode();
    if (language)
        *language = code;
    // An empty folder gets no separator, since a leading one would turn the relative path into an
    // absolute one.
    const wxString prefix = folder.empty() ? wxString() : folder + wxS("/");
    wxString candidate = prefix + code + wxS("/") + name;
    if (!wxFileName::FileExists(candidate)) {
        candidate = prefix + name;
        // Both fallbacks are reported as English, including a file that lies directly in the
        // folder.
        if (language)
            *language = wxS("en_GB");
    }
    if (!wxFileName::FileExists(candidate))
        candidate = prefix + wxS("en_GB/") + name;
    // The program's paths are written with forward separators on this platform; the language
    // folders are the same either way.
    return candidate;
}

// The first candidate that exists wins, so a plain file in the program's folder goes before the
// writer's, and both go before the program's language folders. On false the path is left as it
// was.
bool qbQuobeApp::FindLocalisedDocument(const wxString& name, wxString& path, bool searchUserData) const
{
    wxArrayString candidates;
    candidates.Add(ResolveAppPath(name));
    if (searchUserData) {
        candidates.Add(GetUserDataFolder() + wxS("/") + name);
        candidates.Add(GetLocalisedPath(GetUserDataFolder(), name, nullptr));
    }
    candidates.Add(ResolveAppPath(GetLanguageCode() + wxS("/") + name));
    // With the language already English this candidate would repeat the one before it.
    if (GetLanguageCode() != wxS("en_GB"))
        candidates.Add(ResolveAppPath(wxS("en_GB/") + name));
    for (const wxString& candidate : candidates) {
        if (wxFileName::FileExists(candidate)) {
            path = candidate;
            return true;
        }
    }
    return false;
}

void qbQuobeApp::LoadHelpIds()
{
    const wxString base = wxS("en_GB/quobe.bin");
    // Empty for English or an unset locale folder, as there is then no second set of numbers to
    // load.
    const wxString translated = m_localeFolder.empty() || m_localeFolder == wxS("en_GB")
                                    ? wxString()
                                    : m_localeFolder + wxS("/quobe.bin");
    // The book's file name goes in with its identifiers; ShowHelpTopic later asks which book a
    // topic belongs to.
    m_helpIds.Load(GetAppDir(), base, translated, wxS("Resources/quobe_ids.h"), wxS("Resources/quobe_ids.h"),
                   kManual);
    m_helpIds.Load(GetAppDir(), base, translated, wxS("Resources/kb_ids.h"), wxS("Resources/kb_ids.h"),
                   wxS("kb.htb"));
}

void qbQuobeApp::ShowHelpTopic(int topic, wxWindow* window, bool forceDialog)
{
    // The numbers in the code are those of the English books; a translation may number its own.
    if (topic != -1)
        topic = m_helpIds.TranslateId(topic);
    // Covers both a caller that passed -1 and a translation that came out as -1: no help is shown
    // for either.
    if (topic == -1)
        return;
    wxString book = m_helpIds.GetBookForId(topic);
    // A topic with no known book is looked for in the manual.
    if (book.empty())
        book = kManual;
    // The order of the tests matters, because ShowBookshelfTopic already brings the pane up. It is
    // called only when the request comes from no modal dialog and the dialog is not forced, and
    // the help dialog opens when it returns false.
    if (IsInModalDialog(window) || forceDialog || !ShowBookshelfTopic(topic, false))
        ShowHelpDialogId(TopLevelOf(window), GetLocalisedPath(GetAppDir(), book, nullptr), topic,
                         qbHelpDialogStyle);
}

void qbQuobeApp::ShowHelpTopicByName(const wxString& name, wxWindow* window, bool forceDialog)
{
    // The same choice as for a topic number: the pane unless a modal dialog asked or the dialog is
    // forced. The dialog starts from the manual, but AddInstalledBooks lets the name lead into
    // other books.
    if (!IsInModalDialog(window) && !forceDialog && ShowBookshelfPage(name, false))
        return;
    ShowHelpDialogPage(TopLevelOf(window), GetLocalisedPath(GetAppDir(), kManual, nullptr), name,
                       qbHelpDialogStyle);
}

void qbQuobeApp::ShowHelp(const wxString& topic, wxWindow* window)
{
    // "1052" is shown as topic 1052, "intro.htm" as a page name. An empty string also goes by name
    // and opens the start page in the pane.
    if (!topic.empty() && IsAllDigits(topic)) {
        long number = -1;
        topic.ToLong(&number);
        ShowHelpTopic(static_cast<int>(number), window, false);
    } else {
        ShowHelpTopicByName(topic, window, false);
    }
}

namespace {

// The dialog knows every installed book, so that a page named in one book can lead into another.
void AddInstalledBooks(wxHtmlHelpController& controller, const wxString& first)
{
    qbQuobeApp* app = qbGetQuobeApp();
    // The requested book is added first, so it heads the contents.
    controller.AddBook(wxFileName(first), false);
    for (const wxString& name : qbHelpBookNames()) {
        const wxString path = app->GetLocalisedPath(app->GetAppDir(), name, nullptr);
        // The comparison keeps the requested book from being added twice, and installed books
        // whose file is missing are left out.
        if (path != first && wxFileName::FileExists(path))
            controller.AddBook(wxFileName(path), false);
    }
}

} // namespace

namespace {

// The dialog is modal; its controller goes when the call returns.
template <typename Display>
void RunHelpDialog(wxWindow* parent, const wxString& book, int style, wxConfigBase* config, Display display)
{
    // The modal flags make display return only when the user closes the dialog, so a controller on
    // the stack lasts long enough. Its destructor then stores the dialog's size and position.
    qbDialogHtmlHelpController controller(style | wxHF_DIALOG | wxHF_MODAL, parent, config);
    AddInstalledBooks(controller, book);
    display(controller);
}

} // namespace

void qbQuobeApp::ShowHelpDialogPage(wxWindow* parent, const wxString& book, const wxString& page, int style)
{
    // Needed because GetLocalisedPath can return a path that does not exist.
    if (!wxFileName::FileExists(book)) {
        ShowMissingManual(parent, book);
        return;
    }
    RunHelpDialog(parent, book, style, GetConfig(), [&page](wxHtmlHelpController& controller) {
        // A page name is looked up in the books; an empty one shows the contents instead.
        page.empty() ? controller.DisplayContents() : controller.Display(page);
    });
}

void qbQuobeApp::ShowHelpDialogId(wxWindow* parent, const wxString& book, int topic, int style)
{
    if (!wxFileName::FileExists(book)) {
        ShowMissingManual(parent, book);
        return;
    }
    RunHelpDialog(parent, book, style, GetConfig(),
                  [topic](wxHtmlHelpController& controller) { controller.Display(topic); });
}

void qbQuobeApp::ShowMissingManual(wxWindow* parent, const wxString& book)
{
    wxMessageBox(wxString::Format(_("Sorry, the help book %s could not be found."), book), _("Quobe"),
                 wxOK | wxICON_EXCLAMATION, parent);
}

namespace {

// The bookshelf of the main frame, its pane shown; null without either.
qbBookshelfWindow* ShownBookshelf(bool setWidth)
{
    // The frame may be missing or have a bookshelf of another class. Callers take null as the sign
    // to use the help dialog.
    qbMainFrame* frame = GetMainFrame();
    auto* bookshelf = frame ? wxDynamicCast(frame->GetBookshelf(), qbBookshelfWindow) : nullptr;
    if (!bookshelf)
        return nullptr;
    wxAuiPaneInfo& pane = frame->GetDockingManager().GetPane(wxS("Bookshelf"));
    if (!pane.IsOk())
        return nullptr;
    if (setWidth) {
        // Only one pane counts as the left one, the organizer before the control panel. With
        // neither shown the width taken off is 0.
        wxWindow* left = frame->IsOrganizerShown() ? frame->GetOrganizer()
                         : frame->IsControlPanelShown() ? frame->GetControlPanel()
                                                        : nullptr;
        const int saved = qbGetQuobeApp()->GetConfig()
                              ? qbGetQuobeApp()->GetConfig()->ReadLong(wxS("Windows/HelpWindowWidth"), 500)
                              : 500;
        // Only the width is set; the pane keeps its best height.
        pane.BestSize(qbBookshelfPaneWidth(frame->GetClientSize().x, left ? left->GetSize().x : 0, saved),
                      pane.best_size.y);
    }
    pane.Show();
    // While the frame is frozen the layout is left for a later Update.
    if (!frame->IsFrozen())
        frame->GetDockingManager().Update();
    return bookshelf;
}

} // namespace

// True means that the pane was shown, not that the page was found: the result of DisplayPage is
// not passed on. False sends ShowHelpTopicByName to the dialog.
bool qbQuobeApp::ShowBookshelfPage(const wxString& name, bool closeNavigation)
{
    qbBookshelfWindow* bookshelf = ShownBookshelf(true);
    if (!bookshelf)
        return false;
    bookshelf->DisplayPage(name);
    if (closeNavigation)
        bookshelf->CloseNavigationPanel();
    return true;
}

bool qbQuobeApp::ShowBookshelfTopic(int topic, bool closeNavigation)
{
    // Topics leave the pane's width as it is, where ShowBookshelfPage works it out anew.
    qbBookshelfWindow* bookshelf = ShownBookshelf(false);
    if (!bookshelf)
        return false;
    bookshelf->DisplayTopic(topic);
    if (closeNavigation)
        bookshelf->CloseNavigationPanel();
    return true;
}

wxWindow* qbQuobeApp::CreateBookshelfWindow(wxWindow* parent, int id)
{
    // The parent window owns the pane. m_books is used without a test, so it must exist before
    // this is called.
    auto* bookshelf = new qbBookshelfWindow(parent, id);
    for (const wxString& name : qbHelpBookNames())
        bookshelf->AddBook(GetLocalisedPath(GetAppDir(), name, nullptr));
    // The writer's own manuals come after the program's.
    m_books->AddBooksToHelp(bookshelf->GetHelpController());
    return bookshelf;
}

void qbQuobeApp::SetUpBooks()
{
    qbHelpBooksHost& host = qbHelpBooksHost::Get();
    host.userDataFolder = [] { return qbGetUserDataFolder(); };
    // Looked up at each call, because the pane may be made after this setup. Null without a
    // bookshelf.
    host.helpController = []() -> wxHtmlHelpController* {
        qbMainFrame* frame = GetMainFrame();
        auto* bookshelf = frame ? wxDynamicCast(frame->GetBookshelf(), qbBookshelfWindow) : nullptr;
        return bookshelf ? &bookshelf->GetHelpController() : nullptr;
    };
    // Only lent: m_books keeps ownership and must outlive the host's use of it.
    host.books = m_books.get();
    // Null when there is no such handler; both functions below test for that. m_multiHelp must
    // have been created before this runs.
    auto* manuals = wxDynamicCast(m_multiHelp->FindHandlerForCategory(wxS("Manuals")), qbMultiHelpManualHandler);
    host.rebuildIndexes = [manuals] {
        if (manuals)
            manuals->EnsureIndexes(true);
    };
    // A writer's own help books are searched by the palette as the program's are.
    host.searchBook = [this, manuals](const qbBook& book) {
        if (manuals)
            manuals->AddManual(book.GetLocation(), book.GetTitle(), GetLanguageCode());
    };
    // Loaded after the host's functions are in place.
    m_books->LoadBooks();
    // Only books that are both shown and searchable reach the palette, and the host's own function
    // is used to add them.
    for (size_t i = 0; i < m_books->GetCount(); ++i) {
        const qbBook& book = *m_books->GetBook(i);
        if (book.GetShown() && book.IsSearchable())
            host.searchBook(book);
    }
}

wxString qbPrepareInfoPage(const wxString& page, const wxString& background, const wxString& text,
                           const wxString& archiveURL, const wxString& extraHtml)
{
    wxString html = page;
    html.Replace(wxS("$BGCOLOR$"), background);
    html.Replace(wxS("$TEXTCOLOR$"), text);
    // The opening quotation mark is part of the search, so only a reference at the start of a
    // quoted value is changed. With an archive address of U, "quobe.bin#zip:logo.png" becomes
    // "U#zip:logo.png".
    html.Replace(wxS("\"quobe.bin#zip:"), wxS("\"") + archiveURL + wxS("#zip:"));
    if (!extraHtml.empty()) {
        // The extra part belongs before the closing body tag. The tag is looked for in lower case
        // and otherwise in capitals; a page without either gets the extra part at its very end.
        const wxString end = html.Contains(wxS("</body>")) ? wxS("</body>") : wxS("</BODY>");
        const int at = html.Find(end);
        if (at == wxNOT_FOUND)
            html << extraHtml;
        else
            html.insert(static_cast<size_t>(at), extraHtml);
    }
    return html;
}

bool qbQuobeApp::ShowInfoPage(const wxString& resourcePath, const wxString& prompt, wxWindow* parent,
                              const wxString& title, const wxString& extraHtml, bool force)
{
    PromptSettings* prompts = m_settings ? &m_settings->m_promptSettings : nullptr;
    // force shows a page that the user has turned off. Without settings there is no record to ask,
    // and the page is shown.
    if (!force && prompts && !prompts->ShouldPrompt(prompt))
        return false;
    if (!parent)
        parent = GetMainFrame();
    if (parent) {
        parent->Update();
        // The windows are brought up to date before the dialog covers them, whatever woke this.
        qbIdlePassRationing::RequestPass();
        ProcessIdle();
    }
    wxString page;
    // A page that cannot be loaded ends here with false, and the stored prompt is not changed.
    if (!m_resources.LoadText(page, resourcePath))
        return false;
    // Gives the form "#RRGGBB", so white is "#FFFFFF". The page takes the system's window colours
    // and so follows a dark theme.
    const auto hex = [](const wxColour& colour) { return colour.GetAsString(wxC2S_HTML_SYNTAX); };
    const wxString html =
        qbPrepareInfoPage(page, hex(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)),
                          hex(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)), m_resources.GetArchiveURL(),
                          extraHtml);
    wxHtmlInfoDialog dialog;
    dialog.m_showCheckBox = true;
    // When a page that was turned off is forced, the box starts unticked, so that merely closing
    // the dialog does not turn the page on again.
    dialog.m_showNextTime = !prompts || prompts->ShouldPrompt(prompt);
    // The two flags are set before Create, which builds the dialog.
    dialog.Create(parent, wxID_ANY, title, wxDefaultPosition, wxSize(500, 400));
    dialog.SetPage(html);
    dialog.FitToPage(500, 550);
    dialog.ShowModal();
    // Stored however the dialog was closed.
    if (prompts)
        prompts->SetPrompt(prompt, dialog.m_showNextTime);
    return true;
}

bool qbHelpProvider::ShouldSuspendToolTips()
{
    qbQuobeApp* app = qbGetQuobeApp();
    return app && app->ShowToolTips();
}

// The part before the first colon chooses the action: "help:intro.htm" opens a page by name,
// "helpid:1052" a topic by number, and "cancel" only closes the tip. The result is true for other
// links as well, though nothing is done for them.
bool qbHelpProvider::OnHelpTipLinkClicked(wxHtmlContextHelpToolTip* tip, const wxString& link)
{
    const wxString scheme = link.BeforeFirst(wxS(':'));
    const wxString rest = link.Contains(wxS(":")) ? link.AfterFirst(wxS(':')) : wxString();
    qbQuobeApp* app = qbGetQuobeApp();
    if (scheme == wxS("help")) {
        // Hidden before help is shown, because the help may be a modal dialog that returns only
        // when it is closed.
        tip->HideTip();
        if (app)
            app->ShowHelpTopicByName(rest, GetMainFrame(), false);
    } else if (scheme == wxS("helpid")) {
        tip->HideTip();
        long number = 0;
        if (!rest.ToLong(&number))
            number = 0;
        if (app)
            app->ShowHelpTopic(static_cast<int>(number), GetMainFrame(), false);
    } else if (scheme == wxS("cancel")) {
        tip->HideTip();
    }
    return true;
}

namespace {

// The dialogs' Help buttons and tooltips ask the application through this.
class qbUICustomization : public wxUICustomization
{
public:
    bool ShowHelp(int helpId, wxWindow* window) override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        // False tells the caller that no help was shown. An identifier of -1 means that none was
        // set.
        if (!app || helpId == -1)
            return false;
        app->ShowHelpTopic(helpId, window, false);
        return true;
    }
    bool ShowToolTips() override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        return !app || app->ShowToolTips();
    }
};

// Static, because the dialog classes are given its address and do not own it.
qbUICustomization g_uiCustomization;

// The same for the dialogs that take the toolkit's rich-text hook.
class qbRichTextUICustomization : public wxRichTextUICustomization
{
public:
    bool ShowHelp(wxWindow* window, long helpId) override
    {
        // Only adapts the call: the arguments change places and the number is narrowed to int, so
        // both hooks share one route to ShowHelpTopic.
        return g_uiCustomization.ShowHelp(static_cast<int>(helpId), window);
    }
};

qbRichTextUICustomization g_richTextUICustomization;

} // namespace

void InstallAppHelp()
{
    // Set hands back the earlier provider, which then belongs to the caller and is deleted here.
    wxHelpProvider* old = wxHelpProvider::Set(new qbHelpProvider);
    delete old;
    wxHtmlWindowPreprocessor::SetHtmlWindowPreprocessor(new wxHtmlWindowColoursPreprocessor);
    // Each class holds its own hook, so a new dialog class with a Help button needs its own entry
    // here. The numbers given to SetHelpId are those of the English books; ShowHelpTopic
    // translates them when help is asked for.
    wxMessageDialogEx::SetUICustomization(&g_uiCustomization);
    wxRichTextAdvancedFindBulkExceptionDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextAdvancedFindExceptionDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextHRuleDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextAdvancedFindPresetManagerDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextBibliographyNewRefDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextAdvancedFindPresetManagerPanel::SetUICustomization(&g_uiCustomization);
    wxRichTextHTMLPropertiesDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextInsertDropCapsDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextEditorDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextAdvancedFindPresetDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextAdvancedFindDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextAdvancedFindDialog::SetHelpId(1211);
    wxShortcutEditorDialog::SetUICustomization(&g_uiCustomization);
    wxShortcutItemEditorDialog::SetUICustomization(&g_uiCustomization);
    qbPasteSpecialDialog::SetUICustomization(&g_uiCustomization);
    qbCodeFormatterDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextTablePropertiesDialog::sm_helpInfo.SetHelpId(1227);
    // Classes with the toolkit's help record take the rich-text adapter, not g_uiCustomization
    // itself.
    wxRichTextTablePropertiesDialog::sm_helpInfo.SetUICustomization(&g_richTextUICustomization);
    wxRichTextTableTemplateEditor::GetHelpInfo().SetHelpId(1230);
    wxRichTextTableTemplateEditor::GetHelpInfo().SetUICustomization(&g_richTextUICustomization);
    qbBulkBookmarkManagementDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextAutoReplaceEditorDialog2::SetUICustomization(&g_uiCustomization);
    wxRichTextAutoReplaceEditorDialog2::SetHelpId(1082);
    wxRichTextAutoReplaceEditorDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextAutoReplaceEditorDialog::SetHelpId(1082);
    wxSymbolPickerDialogEx::SetUICustomization(&g_uiCustomization);
    wxRichTextMediaPropertiesDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextDrawingPropertiesPage::GetHelpInfo().SetHelpId(1182);
    wxRichTextDrawingPropertiesPage::GetHelpInfo().SetUICustomization(&g_richTextUICustomization);
    wxRichTextDrawingPropertiesPage::SetToolTipCustomization(&g_uiCustomization);
    wxRichTextResampleImageDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextNotesPage::GetHelpInfo().SetHelpId(1199);
    qbStylePropertiesPanel::GetHelpInfo().SetHelpId(1191);
    qbStylePropertiesPanel::GetHelpInfo().SetUICustomization(&g_richTextUICustomization);
    wxRichTextDropCapsPage::GetHelpInfo().SetHelpId(1197);
    wxRichTextDropCapsPage::GetHelpInfo().SetUICustomization(&g_richTextUICustomization);
    wxRichTextBoxPage::GetHelpInfo().SetHelpId(1192);
    wxRichTextBoxPage::GetHelpInfo().SetUICustomization(&g_richTextUICustomization);
    wxRichTextMediaPropertiesPage::GetHelpInfo().SetHelpId(1203);
    wxRichTextMediaPropertiesPage::GetHelpInfo().SetUICustomization(&g_richTextUICustomization);
    qbDrawingObjectOptionsDialog::SetUICustomization(&g_uiCustomization);
    qbInspectorSpellingReplacementDialog::SetUICustomization(&g_uiCustomization);
    wxSymbolPickerDialogEx::SetHelpId(1201);
    wxRichTextLinkStyleDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextLinkStyleDialog::SetHelpId(1268);
    wxRichTextSequencesEditorDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextSequencesEditorDialog::SetHelpId(1257);
    wxRichTextOutlineStyleDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextOutlineStyleDialog::SetHelpId(1237);
    wxRichTextPageLayoutDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextPageLayoutDialog::SetHelpId(1236);
    wxRichTextPageSizeDialog::SetUICustomization(&g_uiCustomization);
    wxRichTextPageSizeDialog::SetHelpId(1225);
    wxToolPropertiesDialog::SetUICustomization(&g_uiCustomization);
    wxToolPropertiesDialog::SetHelpId(1063);
    // This dialog takes a function in place of the interface. The application is looked up at each
    // request, not captured.
    ebGenerateAudioDialog::SetHelpShower([](int topic, wxWindow* window) {
        if (qbQuobeApp* app = qbGetQuobeApp())
            app->ShowHelpTopic(topic, window, false);
    });
}

void RemoveAppHelp()
{
    // Setting null returns the provider made by InstallAppHelp, which is deleted here.
    delete wxHelpProvider::Set(nullptr);
    wxHtmlWindowPreprocessor::SetHtmlWindowPreprocessor(nullptr);
    wxMessageDialogEx::SetUICustomization(nullptr);
    wxToolPropertiesDialog::SetUICustomization(nullptr);
    wxRichTextTablePropertiesDialog::sm_helpInfo.SetUICustomization(nullptr);
    wxRichTextTableTemplateEditor::GetHelpInfo().SetUICustomization(nullptr);
    wxRichTextDrawingPropertiesPage::GetHelpInfo().SetUICustomization(nullptr);
    wxRichTextDrawingPropertiesPage::SetToolTipCustomization(nullptr);
    wxRichTextResampleImageDialog::SetUICustomization(nullptr);
    wxRichTextDropCapsPage::GetHelpInfo().SetUICustomization(nullptr);
    wxRichTextBoxPage::GetHelpInfo().SetUICustomization(nullptr);
    wxRichTextMediaPropertiesPage::GetHelpInfo().SetUICustomization(nullptr);
    // Null takes the function out, so the dialog no longer calls into the application.
    ebGenerateAudioDialog::SetHelpShower(nullptr);
}
