#pragma once

// One launchable entry of the program's tools: a program, a document, a web address or one of the
// program's own functions ("tool:" and a name). The untranslated location is the tool's identity;
// the location shown and run is its translation. Ids are given per run, from 3000 up, and never
// stored: the main frame routes the menu ids 3000 to 3400 to the tool holding that id.

#include <wx/object.h>
#include <wx/string.h>

class wxToolsDB;
class wxWindow;

class wxTool : public wxObject
{
public:
    wxTool() { Init(); }
    wxTool(const wxTool& other) : wxObject() { Copy(other); }
    wxTool& operator=(const wxTool& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }

    void Init();
    void Copy(const wxTool& other);

    // Every field but the untranslated location: an edit that only retranslates is no change.
    bool operator==(const wxTool& other) const;
    bool operator!=(const wxTool& other) const { return !(*this == other); }

    // Keeps the text as the untranslated location and shows its translation.
    void SetLocation(const wxString& location);
    wxString GetIdentity() const;
    wxString GetEffectiveLocation() const;
    const wxString& GetToolId() const { return m_toolId; }

    // Gives the tool the next id of this run.
    void AssignId();
    // The next id AssignId gives; for tests that start a run of their own.
    static int GetNextId() { return sm_nextId; }
    static void SetNextId(int id) { sm_nextId = id; }

    int Run(wxWindow* parent, wxToolsDB* database);

    wxString GetHTMLDescription() const;

    wxString m_title;
    wxString m_description;
    wxString m_location;
    wxString m_untranslatedLocation;
    wxString m_smallIconLocation;
    wxString m_largeIconLocation;
    // "Document", "Tool" or empty: the desktop edge a new icon is placed at.
    wxString m_type;
    // The standard tool whose location is computed at run time.
    wxString m_toolId;
    bool m_showOnDesktop = true;
    bool m_showInToolbar = false;
    int m_id = 0;

private:
    static int sm_nextId;

    wxDECLARE_DYNAMIC_CLASS(wxTool);
};
