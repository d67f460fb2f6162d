#pragma once

// Context help: the help text attached to a control is shown beside the pointer when the user asks
// for help on it (F1, or a click in context-help mode). A plain text goes into the toolkit's tip
// window; an HTML help tip (a title, the text and "More on" links) into a small page whose links
// the application follows.

#include <wx/cshelp.h>
#include <wx/html/htmlwin.h>
#include <wx/popupwin.h>

class wxHtmlHelpProvider;
class wxTipWindow;

class wxHtmlContextHelpToolTip : public wxPopupTransientWindow
{
public:
    wxHtmlContextHelpToolTip() = default;
    wxHtmlContextHelpToolTip(wxHtmlHelpProvider* provider, wxWindow* owner);
    ~wxHtmlContextHelpToolTip() override;

    void SetTipContent(const wxString& html);
    void ShowTip();
    // Hides the tip; it then destroys itself.
    void HideTip();
    wxWindow* GetOwner() const { return m_owner; }
    wxHtmlWindow* GetPageWindow() const { return m_page; }

protected:
    void OnDismiss() override;

private:
    void CreateContentWindow();

    wxHtmlHelpProvider* m_provider = nullptr;
    wxWindow* m_owner = nullptr;
    wxHtmlWindow* m_page = nullptr;
    int m_tipWidth = 200;

    wxDECLARE_DYNAMIC_CLASS(wxHtmlContextHelpToolTip);
};

class wxHtmlContextHelpWindow : public wxHtmlWindow
{
public:
    wxHtmlContextHelpWindow() = default;
    wxHtmlContextHelpWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

protected:
    // The tip's provider handles the link; the page never follows it itself.
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;

private:
    void OnChar(wxKeyEvent& event);

    wxDECLARE_DYNAMIC_CLASS(wxHtmlContextHelpWindow);
    wxDECLARE_EVENT_TABLE();
};

class wxHtmlHelpProvider : public wxSimpleHelpProvider
{
public:
    wxHtmlHelpProvider() = default;
    ~wxHtmlHelpProvider() override;

    // With a recorded help point: the first help text of the window under that point or one of its
    // parents up to its top-level window (the point is used once); else the window's own.
    wxString GetHelp(const wxWindowBase* window) override;
    bool ShowHelp(wxWindowBase* window) override;

    // True switches the toolkit's tooltips off while a tip is shown.
    virtual bool ShouldSuspendToolTips() = 0;
    virtual bool OnHelpTipLinkClicked(wxHtmlContextHelpToolTip* tip, const wxString& link) = 0;

    static wxHtmlContextHelpToolTip* GetCurrentHelpTip();
    static void ForgetHelpTip(wxHtmlContextHelpToolTip* tip);
};
