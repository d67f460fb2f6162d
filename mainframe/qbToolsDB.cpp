/*
 * Keeps the table of standard tools, builds tool objects from it, runs a tool according to what
 * its location looks like, and fills the Tools menu. Reset drives the building: the ids from the
 * table go through CreateStandardTools to CreateStandardTool, and the finished tools are added to
 * the database in one batch. A tool's id string also serves as its location, which is how later
 * calls recognise a standard tool. The menu is rebuilt from the current list by UpdateToolsMenu,
 * which needs a frame set beforehand.
 */
#include "mainframe/qbToolsDB.h"

#include "mainframe/FrameHost.h"
#include "mainframe/MenuRows.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbMenuCommandHelper.h"
#include "tools/wxTool.h"
#include "tools/wxToolPropertiesDialog.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/utils.h>

namespace {

// One row describes one standard tool. Title and description are only marked for translation here;
// the lookup happens when a tool is created or updated, so the table itself stays in the source
// language.
struct StandardTool
{
    const char* id;
    const char* title;
    const char* description;
    const char* type;
    const char* icon;
    // The help document the tool opens; the tool is offered only when it is there.
    const char* document;
};

// The standard tools the program can run here, in desktop order. The backup manager, the web
// site, the welcome page, the support and dictionary pages, the word processors and the writing
// prompts have no tool: the program has none of them to open.
const StandardTool StandardTools[] = {
    {"tool:tips", wxTRANSLATE("Tips"), wxTRANSLATE("A random selection of useful tips."), "Document",
     "tool_tips_large.png", nullptr},
    {"tool:samples", wxTRANSLATE("Browse Samples"), wxTRANSLATE("Browse sample projects."), "",
     "tool_scraps_large.png", nullptr},
    {"tool:createproject", wxTRANSLATE("New Project"), wxTRANSLATE("Create a new Quobe project."), "",
     "tool_newproject_large.png", nullptr},
    {"tool:quickconvert", wxTRANSLATE("Quick Convert"), wxTRANSLATE("Quickly convert an existing file to Quobe."),
     "", "tool_quick_convert_large.png", nullptr},
    {"tool:generateuuid", wxTRANSLATE("Generate UUID"),
     wxTRANSLATE("Generate an identifier for use in your metadata."), "", "tool_uuid.png", nullptr},
    {"tool:bookshelf", wxTRANSLATE("Help"), wxTRANSLATE("The Quobe online help."), "Document",
     "tool_bookshelf_large.png", nullptr},
    {"tool:namegenerator", wxTRANSLATE("Name Generator"), wxTRANSLATE("A character name generator."), "",
     "tool_names_large.png", nullptr},
    {"tool:gettingstartedhtb", wxTRANSLATE("Getting Started Guide"),
     wxTRANSLATE("A guide to getting started with Quobe."), "Document", "tool_gettingstarted.png",
     "Getting Started with Quobe.htb"},
};

// The commands before the tools.
const qbMenuRows::Row FixedToolsRows[] = {
    {qbID_SHOW_DESKTOP, wxTRANSLATE("&Home\tCtrl+1"), wxTRANSLATE("Shows the Home window"), "Show Home", 0},
    {qbID_WEB_SEARCH, wxTRANSLATE("&Web Search\tF2"), wxTRANSLATE("Searches for the selected text in a web browser"), "Web Search", 0},
    {qbID_SHOW_TIMER, wxTRANSLATE("&Timer"), wxTRANSLATE("Shows the timer dialog"), "Show Timer", 0},
    {qbID_SCRIPT_RUNNER, wxTRANSLATE("&Script Runner..."), wxTRANSLATE("Runs a Quobe script"), "Script Runner", 0},
};

// Kept outside the table, so GetStandardToolIds does not list it: Reset does not create it and
// UpdateStandardTools does not refresh it. CreateStandardTool still makes it when asked for by its
// id.
const StandardTool QuickTour = {"tool:quicktour", wxTRANSLATE("Quick Start"),
                                wxTRANSLATE("A quick guide to getting started with Quobe."), "Document",
                                "tool_quickstart_large.png", nullptr};

// The result points into constant data and is not to be deleted; an unknown id gives null.
const StandardTool* FindStandardTool(const wxString& id)
{
    for (const StandardTool& tool : StandardTools)
        if (id == tool.id)
            return &tool;
    return id == QuickTour.id ? &QuickTour : nullptr;
}

} // namespace

qbToolsDB::qbToolsDB(DocumentFinder findDocument) : m_findDocument(std::move(findDocument)) {}

void qbToolsDB::Initialise()
{
    // Only an empty database is filled, so tools already present at the call are kept.
    if (GetToolCount() == 0)
        Reset();
}

wxArrayString qbToolsDB::GetStandardToolIds() const
{
    wxArrayString ids;
    for (const StandardTool& tool : StandardTools)
        ids.Add(tool.id);
    return ids;
}

wxTool* qbToolsDB::CreateStandardTool(const wxString& id) const
{
    const StandardTool* standard = FindStandardTool(id);
    if (!standard)
        return nullptr;
    // Without a finder function a tool that needs a document is refused too. In the table that
    // concerns only the getting-started guide.
    if (standard->document && !(m_findDocument && m_findDocument(standard->document)))
        return nullptr;
    auto* tool = new wxTool;
    tool->m_title = wxGetTranslation(standard->title);
    tool->m_description = wxGetTranslation(standard->description);
    // The id becomes the location. UpdateStandardTools finds the tool by it, and RunTool
    // recognises the "tool" before its colon.
    tool->SetLocation(standard->id);
    tool->m_type = standard->type;
    // The icon is named as an entry inside an archive: tool:tips gets
    // "quobe.bin#zip:Resources/tool_tips_large.png".
    tool->m_largeIconLocation = wxString(wxT("quobe.bin#zip:Resources/")) + standard->icon;
    tool->AssignId();
    return tool;
}

// Appends to the vector and skips ids that yield no tool, so fewer tools than ids may come back.
// The vector holds plain pointers and deletes nothing.
void qbToolsDB::CreateStandardTools(const wxArrayString& ids, std::vector<wxTool*>& tools) const
{
    for (const wxString& id : ids)
        if (wxTool* tool = CreateStandardTool(id))
            tools.push_back(tool);
}

void qbToolsDB::Reset()
{
    // Clearing first makes the standard tools replace the list; otherwise a second Reset would add
    // them again.
    Clear();
    std::vector<wxTool*> tools;
    CreateStandardTools(GetStandardToolIds(), tools);
    AddTools(tools);
}

void qbToolsDB::UpdateStandardTools()
{
    // Works in place on tools still in the list: a standard tool that was removed is not brought
    // back, and type, icon and menu id stay as they are. A title changed by hand is overwritten
    // with the translated standard one.
    for (const wxString& id : GetStandardToolIds()) {
        wxTool* tool = FindToolByLocation(id);
        const StandardTool* standard = FindStandardTool(id);
        if (!tool || !standard)
            continue;
        tool->m_title = wxGetTranslation(standard->title);
        tool->m_description = wxGetTranslation(standard->description);
        tool->SetLocation(standard->id);
    }
}

int qbToolsDB::RunTool(wxWindow* parent, wxTool* tool)
{
    // A null tool takes the same way out as a tool with an empty location.
    const wxString location = tool ? tool->GetEffectiveLocation() : wxString();
    if (location.empty())
        return wxTOOL_RUN_FAILED;
    // Only the exact prefix names one of the program's own functions.
    if (location.BeforeFirst(wxT(':')) == wxT("tool")) {
        // The comparison is case-sensitive, so "Tool:tips" does not come here. The return value
        // says that the link was handed to the host, not how it went.
        qbFrameHost::Get().RunToolLink(location);
        return wxTOOL_RUN_SCRIPT;
    }
    // The extension is lowered, so "GUIDE.HTM" also goes to the browser. The test for "://" comes
    // before the project test, so a web address ending in ".quobe" is opened in the browser and
    // not as a project file.
    const wxString extension = wxFileName(location).GetExt().Lower();
    if (extension == wxT("html") || extension == wxT("htm") || location.Lower().Contains(wxT("://")))
        return wxLaunchDefaultBrowser(location) ? wxTOOL_RUN_LAUNCHED : wxTOOL_RUN_FAILED;
    if (extension == wxT("quobe"))
        return qbFrameHost::Get().OpenProjectFile(location, false) ? wxTOOL_RUN_HANDLED : wxTOOL_RUN_FAILED;
    (void)parent;
    return wxLaunchDefaultApplication(location) ? wxTOOL_RUN_LAUNCHED : wxTOOL_RUN_FAILED;
}

bool qbToolsDB::EditToolProperties(wxTool* tool, wxWindow* parent)
{
    wxWindow* top = parent ? wxGetTopLevelParent(parent) : nullptr;
    wxToolPropertiesDialog dialog(tool, m_imageBrowserSettings, top, wxID_ANY, _("Tool Properties"));
    return dialog.ShowModal() == wxID_OK;
}

void qbToolsDB::AppendFixedToolsMenuItems(wxMenu* menu, qbMenuCommandHelper& helper)
{
    qbMenuRows::AppendRows(menu, helper, FixedToolsRows, wxT("Tools"), true);
}

void qbToolsDB::AppendToolsMenuItems(wxMenu* menu, qbMenuCommandHelper& helper) const
{
    AppendFixedToolsMenuItems(menu, helper);
    // Leaving here keeps a separator with nothing below it out of the menu.
    if (GetToolCount() == 0)
        return;
    menu->AppendSeparator();
    for (int i = 0; i < GetToolCount(); ++i) {
        const wxTool* tool = GetTool(i);
        const wxString title = wxGetTranslation(tool->m_title);
        wxString label = title;
        // A single ampersand in a menu label marks the shortcut letter, so "Q&A" must become
        // "Q&&A" to be shown as written. The help text uses the title without doubling.
        label.Replace(wxT("&"), wxT("&&"));
        helper.AppendItem(menu, tool->m_id, label, _("Runs") + wxT(" ") + title, tool->m_title, wxT("Tools"));
    }
}

void qbToolsDB::UpdateToolsMenu()
{
    wxMenuBar* bar = m_menuFrame ? m_menuFrame->GetMenuBar() : nullptr;
    const int index = bar ? bar->FindMenu(_("&Tools")) : wxNOT_FOUND;
    // Does nothing before SetMenuFrame or when the menu bar has no Tools menu under its translated
    // title.
    if (index == wxNOT_FOUND)
        return;
    wxMenu* menu = bar->GetMenu(static_cast<size_t>(index));
    // Position 0 is taken each time because the remaining items move up. The menu object itself
    // stays in the bar and only its items are destroyed.
    while (menu->GetMenuItemCount() > 0)
        menu->Destroy(menu->FindItemByPosition(0));
    qbMenuCommandHelper helper(qbMenuCommandHelper::GetManagerShortcuts(), false, wxT("Commands"), wxT("Keyboard"));
    AppendToolsMenuItems(menu, helper);
}
