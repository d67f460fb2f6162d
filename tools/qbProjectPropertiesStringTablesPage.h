#pragma once

// The project properties page that edits the project's string tables: the string table editor over
// the dialog's working copy.

#include <wx/panel.h>

class qbMultipleStringTablePanel;

class qbProjectPropertiesStringTablesPage : public wxPanel
{
public:
    enum
    {
        ID_STRING_TABLES_PANEL = 26827
    };

    qbProjectPropertiesStringTablesPage() = default;
    qbProjectPropertiesStringTablesPage(wxWindow* parent, wxWindowID id = wxID_ANY,
                                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                        long style = wxTAB_TRAVERSAL)
    {
        Create(parent, id, pos, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    qbMultipleStringTablePanel* GetStringTablePanel() const { return m_panel; }

    // The table the page opens on next time: the one chosen when the dialog last closed.
    static const wxString& GetRememberedTableName();
    static void SetRememberedTableName(const wxString& name);

private:
    qbMultipleStringTablePanel* m_panel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbProjectPropertiesStringTablesPage);
    wxDECLARE_NO_COPY_CLASS(qbProjectPropertiesStringTablesPage);
};
