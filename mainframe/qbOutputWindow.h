#pragma once

// The notebook of the main frame's bottom pane: the "Log" of builds and other operations, the
// "Errors" of the last compile or check and the "Details" of one of those messages.

#include <wx/aui/auibook.h>

class wxTextCtrl;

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

    wxTextCtrl* GetLogWindow() const { return m_logWindow; }
    wxWindow* GetErrorListWindow() const { return m_errorListWindow; }
    wxWindow* GetDetailsWindow() const { return m_detailsWindow; }

    void SetColouredErrorList(bool coloured) { m_colouredErrorList = coloured; }
    bool IsColouredErrorList() const { return m_colouredErrorList; }

private:
    wxTextCtrl* m_logWindow = nullptr;
    wxWindow* m_errorListWindow = nullptr;
    wxWindow* m_detailsWindow = nullptr;
    bool m_colouredErrorList = false;
};
