#pragma once

// The notebook of the main frame's bottom pane: the "Log" of builds and other operations, the
// "Errors" of the last compile or check and the "Details" of one of those messages.

#include <wx/aui/auibook.h>
#include <wx/font.h>

class qbBookErrorWindow;
class qbErrorDetailsWindow;
class qbLogWindow;

enum
{
    qbOUTPUT_PAGE_LOG = 0,
    qbOUTPUT_PAGE_ERRORS = 1,
    qbOUTPUT_PAGE_DETAILS = 2
};

class qbOutputWindow : public wxAuiNotebook
{
public:
    qbOutputWindow(wxWindow* parent, wxWindowID id);

    // The toolkit's normal font with the point size moved by the adjustment; the normal font
    // itself for 0 and for an adjustment that would leave no legible size.
    static wxFont AdjustedFont(long adjustment);

    qbLogWindow* GetLogWindow() const { return m_logWindow; }
    wxWindow* GetErrorListWindow() const { return m_errorListWindow; }
    // Builds and checks post their messages here.
    qbBookErrorWindow* GetErrorWindow() const { return m_errorWindow; }
    qbErrorDetailsWindow* GetDetailsWindow() const { return m_detailsWindow; }

    // The height the pane needs so that every page's controls get their own height: the tabs and
    // the tallest page's minimum.
    int GetMinimumPaneHeight() const;

    // Also switches the message window between its plain and its coloured list.
    void SetColouredErrorList(bool coloured);
    bool IsColouredErrorList() const { return m_colouredErrorList; }

private:
    void OnTabButton(wxAuiNotebookEvent& event);

    qbLogWindow* m_logWindow = nullptr;
    wxWindow* m_errorListWindow = nullptr;
    qbBookErrorWindow* m_errorWindow = nullptr;
    qbErrorDetailsWindow* m_detailsWindow = nullptr;
    bool m_colouredErrorList = false;
};
