#pragma once

// Two small dialogs that show an HTML page with a Close button: one sized to its page whose web,
// mail and file links open outside the program, and one for the program's information pages with
// an optional "Show next time" box.

#include <wx/dialog.h>
#include <wx/html/htmlwin.h>

class wxEnhancedHtmlWindow;

class wxAboutDialogHtmlWindow : public wxHtmlWindow
{
public:
    wxAboutDialogHtmlWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    // Web, mail and file links go to the dialog's browser, without their fragment; any other link
    // is the toolkit's (a link event, else the page is loaded here).
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
    // Whether the address names one of those outside schemes.
    static bool IsOutsideLink(const wxString& href);
};

class wxHtmlAboutDialog : public wxDialog
{
public:
    wxHtmlAboutDialog() = default;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& pageText,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE, const wxSize& pageWindowSize = wxSize(0, 0));
    virtual bool CreateControls(wxWindow* parent);
    // Opens the address with the system's program for HTML files; false, after saying so, when
    // there is none.
    virtual bool LaunchBrowser(const wxString& url);

    wxHtmlWindow* GetPageWindow() const { return m_pageWindow; }

protected:
    wxString m_pageText;
    wxSize m_pageWindowSize = wxSize(0, 0);
    wxAboutDialogHtmlWindow* m_pageWindow = nullptr;

private:
    wxDECLARE_DYNAMIC_CLASS(wxHtmlAboutDialog);
};

class wxHtmlInfoDialog : public wxDialog
{
public:
    wxHtmlInfoDialog() = default;
    wxHtmlInfoDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
                     bool showCheckBox = false, bool showNextTime = true);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    virtual void CreateControls(wxWindow* parent);
    // The page laid out at this width, as high as its text plus 25 but within 50 and the maximum;
    // the dialog fitted round it and centred.
    virtual void FitToPage(int width, int maxHeight);
    virtual void SetPage(const wxString& html);
    virtual wxHtmlWindow* CreateHtmlWindow(wxWindow* parent, long style);

    wxHtmlWindow* GetPageWindow() const { return m_pageWindow; }

    // Set before Create; the box's value is read back after the dialog closes.
    bool m_showCheckBox = false;
    bool m_showNextTime = true;

private:
    // Close and the close box alike keep the box's value.
    void OnClose(wxCommandEvent& event);

    wxHtmlWindow* m_pageWindow = nullptr;

    wxDECLARE_EVENT_TABLE();
};
