#pragma once

// The program's tools database: the standard tools the program offers, how a tool is run, the
// Tools menu built from the tools and the tool properties dialog that edits one. The application
// owns the one database of a run and hands it to the frame through its host; the frame routes the
// menu ids 3000 to 3400 to the tool that holds the id.

#include "tools/wxToolsDB.h"

#include <wx/arrstr.h>

#include <functional>

class qbMenuCommandHelper;
class wxFrame;
class wxImageBrowserSettings;
class wxMenu;

class qbToolsDB : public wxToolsDB
{
public:
    // Whether a help document of the program is there, by file name: the getting-started tool is
    // offered only with its guide.
    using DocumentFinder = std::function<bool(const wxString&)>;

    explicit qbToolsDB(DocumentFinder findDocument = DocumentFinder());

    // Builds the standard tools; run once at start-up, before the main frame exists.
    void Initialise();

    int RunTool(wxWindow* parent, wxTool* tool) override;
    void UpdateStandardTools() override;
    void Reset() override;
    // Refills the Tools menu of the frame set with SetMenuFrame.
    void UpdateToolsMenu() override;
    bool EditToolProperties(wxTool* tool, wxWindow* parent) override;

    // The Tools menu's commands that are not tools; all the menu holds without a database.
    static void AppendFixedToolsMenuItems(wxMenu* menu, qbMenuCommandHelper& helper);
    // The fixed commands, then, after a separator, one item per tool in list order.
    void AppendToolsMenuItems(wxMenu* menu, qbMenuCommandHelper& helper) const;
    void SetMenuFrame(wxFrame* frame) { m_menuFrame = frame; }
    // What the tool dialog's picture chooser remembers; not owned.
    void SetImageBrowserSettings(wxImageBrowserSettings* settings) { m_imageBrowserSettings = settings; }

    wxArrayString GetStandardToolIds() const;
    // The tool the id names with a new run-time id; null for an id the program offers no tool for
    // (or whose document is missing).
    wxTool* CreateStandardTool(const wxString& id) const;
    void CreateStandardTools(const wxArrayString& ids, std::vector<wxTool*>& tools) const;

private:
    DocumentFinder m_findDocument;
    wxFrame* m_menuFrame = nullptr;
    wxImageBrowserSettings* m_imageBrowserSettings = nullptr;
};
