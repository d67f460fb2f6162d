#pragma once

// The "Details" page of the output window: one build message written out in full with its advice
// and links, where it stands among the shown messages, and the buttons to step through them, locate
// the chosen one, copy it and get help.

#include <wx/panel.h>

class qbBookErrorWindow;
class wxButton;
class wxHtmlWindow;
class wxHtmlLinkEvent;
class wxStaticText;

class qbErrorDetailsWindow : public wxPanel
{
public:
    enum
    {
        ID_HTML = 10001,
        ID_POSITION = 5105,
        ID_COPY = 10002,
        ID_LOCATE = 10003,
        ID_PREVIOUS = 10004,
        ID_NEXT = 10005,
        ID_HELP = 10006
    };

    qbErrorDetailsWindow() = default;
    qbErrorDetailsWindow(wxWindow* parent, wxWindowID id = 10000, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = 0)
    {
        Create(parent, id, pos, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id = 10000, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    // The message list whose chosen message is shown; the arrows and Locate act on it.
    void SetErrorWindow(qbBookErrorWindow* window) { m_errorWindow = window; }
    qbBookErrorWindow* GetErrorWindow() const { return m_errorWindow; }

    void SetPage(const wxString& html);
    // The page as last set, for checks of what is shown.
    const wxString& GetPage() const { return m_page; }
    wxHtmlWindow* GetHtmlWindow() const { return m_htmlWindow; }
    const wxString& GetMessageText() const { return m_messageText; }
    void SetMessageText(const wxString& text) { m_messageText = text; }
    bool HasLocation() const { return m_hasLocation; }
    void SetHasLocation(bool hasLocation) { m_hasLocation = hasLocation; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    int GetCount() const { return m_count; }
    void SetCount(int count) { m_count = count; }

    // "n of m" for a shown message, else empty.
    void UpdatePositionLabel();
    wxString GetPositionLabel() const;

    bool CanGoToPrevious() const { return m_count > 0 && m_index > 0; }
    bool CanGoToNext() const { return m_count > 0 && m_index >= 0 && m_index < m_count - 1; }
    // The list selects the neighbouring message; it is located too unless this page has the focus.
    void GoToPrevious();
    void GoToNext();
    void LocateShownMessage();
    bool CopyMessage();

private:
    void CreateControls();
    void Step(int delta);
    void OnLinkClicked(wxHtmlLinkEvent& event);
    // Whether the link shows the document of the shown message, which has a place in it.
    bool ShowsOwnDocument(const wxString& target) const;
    void OnCharHook(wxKeyEvent& event);

    qbBookErrorWindow* m_errorWindow = nullptr;
    wxHtmlWindow* m_htmlWindow = nullptr;
    wxStaticText* m_positionLabel = nullptr;
    wxString m_page;
    wxString m_messageText;
    bool m_hasLocation = false;
    int m_index = -1;
    int m_count = 0;
};
