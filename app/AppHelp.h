#pragma once

// Where help is shown: the bookshelf pane of the main frame holds the installed manuals; a request
// made from a modal dialog (or forced) opens a modal help dialog of its own, since the pane cannot
// be used while the dialog is up.

#include "ui/help/HtmlHelpViewer.h"

#include <wx/panel.h>

class wxMenu;
class wxFixedSearchCtrl;

class wxConfigBase;

// The dialog controller remembers the dialog's size and position and the viewer's customisation
// between runs.
class qbDialogHtmlHelpController : public wxHtmlHelpControllerEnh
{
public:
    qbDialogHtmlHelpController(int helpStyle, wxWindow* parent, wxConfigBase* config);
    ~qbDialogHtmlHelpController() override;

    void DestroyHelpDialog();

protected:
    wxHtmlHelpDialog* CreateHelpDialog(wxHtmlHelpData* data) override;

private:
    wxConfigBase* m_appConfig;
};

// The "Bookshelf" pane: every installed manual in one embedded help window.
class qbBookshelfWindow : public wxPanel
{
public:
    qbBookshelfWindow(wxWindow* parent, wxWindowID id);
    ~qbBookshelfWindow() override;

    wxHtmlHelpControllerEnh& GetHelpController() { return m_controller; }
    // Adds the book when the file exists; false otherwise, without a message.
    bool AddBook(const wxString& path);
    // The first page of the first book when the name is empty.
    bool DisplayPage(const wxString& name);
    bool DisplayTopic(int topic);
    // The splitter is unsplit, keeping its sash position for when it is split again.
    void CloseNavigationPanel();
    bool HasBooks() const;

    // The commands of the pane's context menu.
    enum
    {
        ID_COPY = 4800,
        ID_CLOSE_HELP = 4802,
        ID_SHOW_CONTENTS = 4803,
        ID_HELP_SETTINGS = 4804,
        ID_BACK = 4805,
        ID_FORWARD = 4806
    };
    // Back, Forward, Copy, Show Help Contents, Help Settings and Close Help.
    wxMenu* CreateContextMenu() const;
    // The page's selection, or the whole page without one; empty before any page is shown.
    wxString GetCopyText() const;
    wxHtmlWindow* GetPageWindow() const;
    // The field at the pane's foot that hands its words to the help palette; shown only while the
    // palette is not, and emptied when hidden.
    wxFixedSearchCtrl* GetSearchCtrl() const { return m_search; }
    void ShowSearch(bool show);
    void FocusSearch();

private:
    wxHtmlHelpWindow* EnsureHelpWindow();
    // A "launch://" link of a writer's own manual opens its document with the system's program.
    void OnLinkClicked(wxHtmlLinkEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnSearchEntered(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);

    wxHtmlHelpControllerEnh m_controller;
    wxFixedSearchCtrl* m_search = nullptr;
    wxString m_helpTip;
};

// The modal help dialog: a flat toolbar, the contents, index and search panel, and the page.
constexpr int qbHelpDialogStyle = 327822;
// The Help pane: its contents and index beside the page, with a flat toolbar whose first button
// shows and hides them; the help palette is its search.
constexpr int qbBookshelfHelpStyle =
    wxHF_EMBEDDED | wxHF_TOOLBAR | wxHF_FLAT_TOOLBAR | wxHF_CONTENTS | wxHF_INDEX | wxHF_PRINT;

// The width the "Bookshelf" pane gets beside the editor: the saved help width, or what the frame
// leaves beside its left pane less 200, but at least 100.
int qbBookshelfPaneWidth(int frameClientWidth, int leftPaneWidth, int savedWidth);

// The help books the bookshelf loads, in order.
const wxArrayString& qbHelpBookNames();

#include "ui/help/HtmlHelpProvider.h"

// Tooltips are suspended while a tip shows when the user has them on; "help:" links open a page
// by name, "helpid:" links a topic by number, "cancel:" only hides the tip. Any other link is
// neither followed nor opened.
class qbHelpProvider : public wxHtmlHelpProvider
{
public:
    bool ShouldSuspendToolTips() override;
    bool OnHelpTipLinkClicked(wxHtmlContextHelpToolTip* tip, const wxString& link) override;
};

// The help provider, the dialogs' help buttons and the page colour rewriting, for the run.
void InstallAppHelp();
void RemoveAppHelp();

// An information page made ready to show: "$BGCOLOR$" and "$TEXTCOLOR$" become the colours given,
// quoted references into the resource archive ("quobe.bin#zip:") its URL, and the extra HTML goes
// before the closing body tag.
wxString qbPrepareInfoPage(const wxString& page, const wxString& background, const wxString& text,
                           const wxString& archiveURL, const wxString& extraHtml);
