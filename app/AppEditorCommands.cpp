/*
 * Keeps the program's one table of file type commands in a function-local pointer.
 * LoadEditorCommands creates it and binds the command menu's range of identifiers to it,
 * SaveEditorCommands writes it, and ReleaseEditorCommands destroys it, so saving must come before
 * releasing.
 */
#include "app/AppEditorCommands.h"

#include "tools/qbEditorCommandManager.h"

#include <wx/event.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <memory>

namespace {

std::unique_ptr<qbEditorCommandManager>& Manager()
{
    static std::unique_ptr<qbEditorCommandManager> manager;
    return manager;
}

wxString StorePath(const wxString& userDataFolder)
{
    return wxFileName(userDataFolder, wxT("commands.dat")).GetFullPath();
}

} // namespace

bool LoadEditorCommands(const wxString& userDataFolder, wxEvtHandler& application)
{
    auto& manager = Manager();
    if (!manager)
        manager = std::make_unique<qbEditorCommandManager>();
    const wxString path = StorePath(userDataFolder);
    // A missing file counts as read, so a first start gives no warning.
    const bool read = !wxFileName::FileExists(path) || manager->LoadFile(path);
    if (!read)
        wxLogWarning(_("Sorry, some of the file type commands in %s could not be read."), path);
    manager->AddBuiltInFileTypes();
    application.Bind(
        wxEVT_MENU, [](wxCommandEvent& event) {
            // The table is looked up at each event, not captured: after the release the handler
            // passes the event on.
            if (!Manager() || !Manager()->OnCommandMenu(event))
                event.Skip();
        },
        qbEditorCommandManager::FirstMenuId, qbEditorCommandManager::LastMenuId);
    return read;
}

bool SaveEditorCommands(const wxString& userDataFolder)
{
    return Manager() && SaveEditorCommands(*Manager(), userDataFolder);
}

bool SaveEditorCommands(const wxEditorCommandManager& commands, const wxString& userDataFolder)
{
    if (userDataFolder.empty())
        return false;
    if (!wxFileName::DirExists(userDataFolder))
        wxFileName::Mkdir(userDataFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return commands.SaveFile(StorePath(userDataFolder));
}

void ReleaseEditorCommands()
{
    Manager().reset();
}
