#pragma once

// The program's help viewer: the toolkit's HTML help controller, dialog and window with the few
// decisions changed that make help look and behave like the rest of the program (themed page
// border, live splitter, the program's own contents pictures, a dialog with a Close button that
// keeps its size), and a process-wide hook that rewrites every page before it is shown.

#include <wx/html/helpctrl.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpwnd.h>

class wxHtmlHelpWindowEnh : public wxHtmlHelpWindow
{
public:
    wxHtmlHelpWindowEnh() : wxHtmlHelpWindow(nullptr) {}
    explicit wxHtmlHelpWindowEnh(wxHtmlHelpData* data) : wxHtmlHelpWindow(data) {}
    wxHtmlHelpWindowEnh(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, int windowStyle,
                        int helpStyle, wxHtmlHelpData* data);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, int windowStyle = wxTAB_TRAVERSAL | wxNO_BORDER,
                int helpStyle = wxHF_DEFAULT_STYLE);

    // The contents, index and search panel beside the page; nothing without one. Hiding keeps the
    // sash position for the next showing.
    void ShowNavigationPanel(bool show);
    bool IsNavigationPanelShown() const;

private:
    void SizeNavigationPages();

    wxDECLARE_DYNAMIC_CLASS(wxHtmlHelpWindowEnh);
    wxDECLARE_NO_COPY_CLASS(wxHtmlHelpWindowEnh);
};

class wxHtmlHelpDialogEnh : public wxHtmlHelpDialog
{
public:
    wxHtmlHelpDialogEnh() : wxHtmlHelpDialog(nullptr) {}
    explicit wxHtmlHelpDialogEnh(wxHtmlHelpData* data) : wxHtmlHelpDialog(data) {}
    wxHtmlHelpDialogEnh(wxWindow* parent, wxWindowID id, const wxString& title, int helpStyle,
                        wxHtmlHelpData* data);

    // The title is always "Help"; true.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title = wxEmptyString,
                int helpStyle = wxHF_DEFAULT_STYLE);

private:
    // Hides instead of destroying: the controller's quit hook decides when the dialog goes.
    void OnClose(wxCloseEvent& event);

    wxDECLARE_DYNAMIC_CLASS(wxHtmlHelpDialogEnh);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxHtmlHelpDialogEnh);
};

class wxHtmlHelpControllerEnh : public wxHtmlHelpController
{
public:
    // Books are zip archives: the archive file system is made available once.
    explicit wxHtmlHelpControllerEnh(int helpStyle = wxHF_DEFAULT_STYLE, wxWindow* parent = nullptr);

    // False without a help window, without a contents tree, or with an empty one.
    bool ExpandFirstBook();

    // Set by owners before the first display call: every new help window opens the first book.
    bool m_expandFirstBook = false;

protected:
    wxWindow* CreateHelpWindow() override;
    wxHtmlHelpDialog* CreateHelpDialog(wxHtmlHelpData* data) override;
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override;
};

class wxHtmlWindow;
class wxKeyEvent;

// The keys of a help page's history: Backspace and Alt+Left go back, Shift+Backspace and
// Alt+Right forward; every other key is left to the page.
class qbHtmlHelpWindowEventHandler
{
public:
    // For as long as the page window lives.
    static void Install(wxHtmlWindow* page);
    // True when the key is one of the history's.
    static bool HandleKey(wxHtmlWindow* page, const wxKeyEvent& event);
};

// Rewrites the source of every HTML page the program shows, before it is shown.
class wxHtmlWindowPreprocessor
{
public:
    virtual ~wxHtmlWindowPreprocessor() = default;
    virtual wxString Process(const wxString& source) = 0;

    // The hook owns what it holds; installing another deletes the one before.
    static void SetHtmlWindowPreprocessor(wxHtmlWindowPreprocessor* preprocessor);
    static wxHtmlWindowPreprocessor* GetHtmlWindowPreprocessor();
};

// Gives every page body the system's window text and background colours, so that help follows a
// dark scheme. The colours are read once, on the first page.
class wxHtmlWindowColoursPreprocessor : public wxHtmlWindowPreprocessor
{
public:
    wxString Process(const wxString& source) override;

private:
    wxString m_bodyAttributes;
};
