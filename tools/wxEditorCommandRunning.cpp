/*
 * Runs the viewer or editor command of a file's type. ViewFile and EditFile pick a command by
 * title or default, while ChooseAndRunCommand gathers the enabled commands of one or more files
 * and asks with a popup menu when there are several. Both paths end in DoRunCommand, which hands
 * the file to the desktop, to an internal command or to a program. The menu works through shared
 * members: ChooseCommand fills parallel arrays, OnCommandMenu records the chosen index, and
 * ChooseCommand reads it once the popup has closed.
 */
#include "tools/wxEditorCommands.h"

#include "foundation/StringHelpers.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/mimetype.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <vector>

namespace {

// The identifiers the application routes to the manager.
const int kFirstCommandMenuId = 16000;
// ChooseCommand sets this range only if the manager has no menu range yet, so one set earlier
// stays in force.
const int kLastCommandMenuId = 16100;

wxString FileExtension(const wxString& file)
{
    return wxFileName(file).GetExt();
}

// Whether the desktop registers a program for the extension.
bool IsRegistered(const wxString& extension)
{
    // An empty extension cannot name a program, and the MIME manager pointer is tested before use.
    if (extension.empty() || !wxTheMimeTypesManager)
        return false;
    // The caller owns the wxFileType returned, so the unique_ptr frees it; null means the
    // extension is unknown.
    std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension(extension));
    return type != nullptr;
}

} // namespace

bool wxEditorCommandManager::ViewFile(const wxString& file, const wxString& typeKey, const wxString& title,
                                      int mode)
{
    return RunFromList(file, typeKey, title, mode, false);
}

bool wxEditorCommandManager::EditFile(const wxString& file, const wxString& typeKey, const wxString& title,
                                      int mode)
{
    return RunFromList(file, typeKey, title, mode, true);
}

// Finds the type, then the command. A given title is looked up as it stands, with no test for
// being enabled and no fallback to another command. Without a title the default is taken if it is
// enabled, otherwise the first enabled command. False when the type or command is not found.
bool wxEditorCommandManager::RunFromList(const wxString& file, const wxString& typeKey, const wxString& title,
                                         int mode, bool editing)
{
    const wxEditorCommands* type = FindFileType(typeKey, mode);
    if (!type)
        return false;
    auto find = [&](const wxString& name) {
        return editing ? type->FindEditor(name) : type->FindViewer(name);
    };
    const wxString defaultName = editing ? type->GetDefaultEditorName() : type->GetDefaultViewerName();
    const wxEditorCommand* command = nullptr;
    if (!title.empty()) {
        command = find(title);
    } else {
        command = find(defaultName);
        if (!command || !command->GetEnabled()) {
            const wxArrayString enabled = editing ? type->GetEditorNames(true) : type->GetViewerNames(true);
            // A disabled default still runs when nothing else is enabled.
            command = find(enabled.empty() ? defaultName : enabled[0]);
        }
    }
    if (!command)
        return false;
    // The extension passed on is the type's default for viewing or editing, not that of the file;
    // it decides whether the desktop can open it.
    return RunCommand(file, *command, editing,
                      editing ? type->GetExtensionForDefaultEditing()
                              : type->GetExtensionForDefaultViewing());
}

bool wxEditorCommandManager::ChooseAndRunCommand(wxWindow* parent, const wxString& file,
                                                 const wxString& typeKey, bool editing, int mode)
{
    return ChooseAndRunCommand(parent, wxArrayString(1, &file), wxArrayString(1, &typeKey), editing, mode);
}

bool wxEditorCommandManager::ChooseAndRunCommand(wxWindow* parent, const wxArrayString& files,
                                                 const wxArrayString& typeKeys, bool editing, int mode)
{
    wxEditorCommandSelection selection;
    // A cancelled menu and a lack of commands both give false; callers that must tell them apart
    // use ChooseCommand itself.
    if (ChooseCommand(parent, files, typeKeys, editing, selection, mode) != wxEDITOR_CHOICE_MADE)
        return false;
    return RunSelection(selection);
}

// Runs what ChooseCommand put into the selection. A selection that was never filled lacks its
// pointers and is refused.
bool wxEditorCommandManager::RunSelection(const wxEditorCommandSelection& selection)
{
    if (!selection.m_command || !selection.m_fileType)
        return false;
    const wxString extension = selection.m_editing ? selection.m_fileType->GetExtensionForDefaultEditing()
                                                   : selection.m_fileType->GetExtensionForDefaultViewing();
    return RunCommand(selection.m_file, *selection.m_command, selection.m_editing, extension);
}

bool wxEditorCommandManager::RunCommand(const wxString& file, const wxEditorCommand& command, bool editing,
                                        const wxString& extension)
{
    return DoRunCommand(file, command, editing, extension);
}

// Splits the command line by Unix quoting rules and adds the file as one last argument. Because
// the path is added after the split, its spaces and quotes need no escaping: "gedit --wait" with
// "my file.txt" gives three arguments.
wxArrayString wxEditorCommandManager::MakeProgramArguments(const wxString& commandLine, const wxString& file)
{
    wxArrayString arguments = wxCmdLineParser::ConvertStringToArgs(commandLine, wxCMD_LINE_SPLIT_UNIX);
    wxString path = file;
    // A name with a leading dash would be read as an option by the program. Made absolute,
    // "-a.txt" in /tmp becomes "/tmp/-a.txt".
    if (path.StartsWith("-")) {
        wxFileName absolute(path);
        absolute.MakeAbsolute();
        path = absolute.GetFullPath();
    }
    arguments.Add(path);
    return arguments;
}

bool wxEditorCommandManager::StartProgram(const wxArrayString& arguments)
{
    if (arguments.empty())
        return false;
    // The pointers belong to the strings in arguments, so that array must stay unchanged until
    // wxExecute returns.
    std::vector<const wchar_t*> argv;
    for (const wxString& argument : arguments)
        argv.push_back(argument.wc_str());
    // wxExecute finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    // Silences the toolkit's own error messages in this scope; the caller learns of a failure from
    // the result.
    wxLogNull noToolkitMessages;
    // An asynchronous start gives a process id above 0 on success. True therefore says that the
    // program was started, not that it could open the file.
    return wxExecute(argv.data(), wxEXEC_ASYNC) > 0;
}

bool wxEditorCommandManager::DoRunCommand(const wxString& file, const wxEditorCommand& command, bool editing,
                                          const wxString& extension)
{
    switch (command.GetType()) {
    case wxEDITOR_COMMAND_TYPE_DEFAULT: {
        if (extension.empty())
            return ShowNoCommandMessage(file);
        bool registered = IsRegistered(extension);
        if (!registered) {
            // If the extension itself is not registered, the fallback extensions of the type it
            // belongs to are tried in turn, and one registered entry is enough. With fallbacks
            // "htm;html" and only html registered, the second one settles it. A fallback only
            // decides whether to go on; the file handed over stays the same.
            if (const wxEditorCommands* own = FindFileType(extension, wxEDITOR_FIND_BY_EXTENSION)) {
                const wxString fallbacks =
                    editing ? own->GetFallbackEditorExtensions() : own->GetFallbackViewerExtensions();
                for (const wxString& fallback : TokenizeTrimmed(fallbacks, ";")) {
                    if (IsRegistered(fallback)) {
                        registered = true;
                        break;
                    }
                }
            }
        }
        if (!registered)
            return ShowNoCommandMessage(file);
        // The desktop's own launcher opens the file with the program it registers for it.
        const wxArrayString arguments = MakeProgramArguments("xdg-open", file);
        // CanRunCommand sees the final arguments and can stop the start; the method then returns
        // false without a message of its own.
        if (!CanRunCommand(command, arguments, file))
            return false;
        if (StartProgram(arguments))
            return true;
        return ShowNoCommandMessage(file);
    }
    case wxEDITOR_COMMAND_TYPE_INTERNAL:
        if (RunInternalCommand(file, command, editing))
            return true;
        wxMessageBox(_("Internal commands currently unimplemented."), "Message", wxOK | wxCENTRE);
        return false;
    default: {
        // Types other than default and internal are programs with their own command line. A failed
        // start is reported only by the result, with no message here.
        const wxArrayString arguments = MakeProgramArguments(command.GetCommand(), file);
        if (!CanRunCommand(command, arguments, file))
            return false;
        return StartProgram(arguments);
    }
    }
}

// Runs nothing and returns false, so DoRunCommand shows its message and fails.
bool wxEditorCommandManager::RunInternalCommand(const wxString&, const wxEditorCommand&, bool)
{
    return false;
}

int wxEditorCommandManager::ChooseCommand(wxWindow* parent, const wxString& file, const wxString& typeKey,
                                          bool editing, wxEditorCommandSelection& selection, int mode)
{
    return ChooseCommand(parent, wxArrayString(1, &file), wxArrayString(1, &typeKey), editing, selection,
                         mode);
}

int wxEditorCommandManager::ChooseCommand(wxWindow* parent, const wxArrayString& files,
                                          const wxArrayString& typeKeys, bool editing,
                                          wxEditorCommandSelection& selection, int mode)
{
    // The three arrays are parallel: one index gives the title, file and type name of a menu
    // entry. They are emptied first so that entries of an earlier call cannot be picked.
    m_menuTypeNames.clear();
    m_menuFiles.clear();
    m_menuTitles.clear();
    m_menuForEditing = editing;
    wxArrayString labels;
    // Files and type keys are paired by index, and the loop ends with the shorter array.
    for (size_t i = 0; i < typeKeys.size() && i < files.size(); ++i) {
        const wxEditorCommands* type = FindFileType(typeKeys[i], mode);
        // When the key finds no type, the file's extension is tried, so "book.epub" looks for
        // "epub". A file with no type at all is skipped.
        if (!type)
            type = FindFileType(FileExtension(files[i]), wxEDITOR_FIND_BY_EXTENSION);
        if (!type)
            continue;
        for (const wxString& title : editing ? type->GetEditorNames(true) : type->GetViewerNames(true)) {
            m_menuTitles.Add(title);
            m_menuFiles.Add(files[i]);
            m_menuTypeNames.Add(type->GetName());
            // With two or more keys the label starts with the file name, as in "a.txt: Editor",
            // since the same title may occur for several files.
            labels.Add(typeKeys.size() >= 2 ? wxFileName(files[i]).GetFullName() + ": " + title : title);
        }
    }
    size_t entry = 0;
    // A menu appears only for two or more commands; a single one is taken without asking.
    if (labels.size() >= 2) {
        if (m_firstMenuId < 0)
            SetMenuIdRange(kFirstCommandMenuId, kLastCommandMenuId);
        m_commandMenu = std::make_unique<wxMenu>();
        for (size_t i = 0; i < labels.size(); ++i)
            m_commandMenu->Append(m_firstMenuId + static_cast<int>(i), labels[i], wxEmptyString);
        // Cleared before the popup, so a menu closed without a choice, or a missing parent, leaves
        // -1 and counts as cancelled.
        m_chosenEntry = -1;
        PopupCommandMenu(parent, m_commandMenu.get());
        if (m_chosenEntry < 0 || static_cast<size_t>(m_chosenEntry) >= labels.size())
            return wxEDITOR_CHOICE_CANCELLED;
        entry = static_cast<size_t>(m_chosenEntry);
        m_chosenEntry = -1;
        if (m_menuTitles[entry].empty())
            return wxEDITOR_CHOICE_CANCELLED;
    } else if (labels.empty()) {
        return wxEDITOR_CHOICE_NONE;
    }
    selection.m_commandTitle = m_menuTitles[entry];
    selection.m_file = m_menuFiles[entry];
    selection.m_fileTypeName = m_menuTypeNames[entry];
    selection.m_editing = editing;

    // The type and command are looked up again by name to get the pointers the selection carries.
    // They refer to the manager's own objects, so use the selection before that type or command is
    // removed.
    wxEditorCommands* type = FindFileType(selection.m_fileTypeName, wxEDITOR_FIND_BY_NAME);
    if (!type)
        return wxEDITOR_CHOICE_NONE;
    wxString title = selection.m_commandTitle;
    // An entry with an empty title stands for the type's default command.
    if (title.empty())
        title = editing ? type->GetDefaultEditorName() : type->GetDefaultViewerName();
    wxEditorCommand* command = editing ? type->FindEditor(title) : type->FindViewer(title);
    if (!command)
        return wxEDITOR_CHOICE_NONE;
    selection.m_command = command;
    selection.m_fileType = type;
    return wxEDITOR_CHOICE_MADE;
}

bool wxEditorCommandManager::OnCommandMenu(wxCommandEvent& event)
{
    // Turns the menu id back into an index into the parallel arrays: with a first id of 16000,
    // 16002 gives 2.
    m_chosenEntry = event.GetId() - m_firstMenuId;
    return true;
}

void wxEditorCommandManager::PopupCommandMenu(wxWindow* parent, wxMenu* menu)
{
    if (!parent)
        return;
    // The menu's commands reach the manager while the menu is up, whoever else handles the
    // window's menu events.
    auto onMenu = [this](wxCommandEvent& event) { OnCommandMenu(event); };
    // The last id is inclusive: three items from 16000 end at 16002.
    const int last = m_firstMenuId + static_cast<int>(menu->GetMenuItemCount()) - 1;
    menu->Bind(wxEVT_MENU, onMenu, m_firstMenuId, last);
    parent->PopupMenu(menu);
    // Unbind must get the same lambda object and id range as Bind, because wxWidgets matches the
    // functor by its address.
    menu->Unbind(wxEVT_MENU, onMenu, m_firstMenuId, last);
}
