#pragma once

// The program's tools in their order: what the Tools menu lists and what a tool id or location
// finds. The database owns its tools; the application's database derives from it and runs them,
// builds the standard ones and refills the menu. Lookups take the first match in list order.

#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxTool;
class wxWindow;

enum wxToolRunResult
{
    // The program opened the location itself.
    wxTOOL_RUN_HANDLED = 0,
    // Nothing to run, or the launch failed.
    wxTOOL_RUN_FAILED = 1,
    // Done inside the program (a "tool:" function or a script).
    wxTOOL_RUN_SCRIPT = 2,
    // Handed to an outside program or the browser.
    wxTOOL_RUN_LAUNCHED = 3
};

class wxToolsDB : public wxObject
{
public:
    wxToolsDB();
    ~wxToolsDB() override;
    wxToolsDB(const wxToolsDB&) = delete;
    wxToolsDB& operator=(const wxToolsDB&) = delete;

    virtual void Clear();
    virtual int RunTool(wxWindow* parent, wxTool* tool) = 0;
    // Puts the texts of the standard tools into the current interface language.
    virtual void UpdateStandardTools() = 0;
    // Deletes every tool and puts the standard ones back.
    virtual void Reset() = 0;
    virtual void UpdateToolsMenu() = 0;
    // Edits the tool in the tool properties dialog; true when the user confirmed.
    virtual bool EditToolProperties(wxTool* tool, wxWindow* parent) = 0;

    // Takes ownership of the tool.
    void AddTool(wxTool* tool);
    bool AddTools(std::vector<wxTool*>& tools);
    void RemoveTool(wxTool* tool);
    // Hands the tool to the caller: false when it is not in the database.
    bool DetachTool(wxTool* tool);

    int GetToolCount() const { return static_cast<int>(m_tools.size()); }
    wxTool* GetTool(int index) const { return m_tools[static_cast<size_t>(index)].get(); }
    wxTool* FindToolById(int id) const;
    // Case matters: "Notes" is not "notes".
    wxTool* FindToolByTitle(const wxString& title) const;
    // By identity (the untranslated location) or by standard tool id.
    wxTool* FindToolByLocation(const wxString& location) const;

private:
    std::vector<std::unique_ptr<wxTool>> m_tools;

    wxDECLARE_ABSTRACT_CLASS(wxToolsDB);
};
