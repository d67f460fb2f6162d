#pragma once

// The program's editor-command manager: its built-in file types, URL-scheme commands and the
// message shown when no program can open a file.

#include "tools/wxEditorCommands.h"

#include <functional>

class qbEditorCommandManager : public wxEditorCommandManager
{
public:
    // The identifiers the application routes to the command menu.
    enum
    {
        FirstMenuId = 16000,
        LastMenuId = 16100
    };

    qbEditorCommandManager() { SetMenuIdRange(FirstMenuId, LastMenuId); }

    // Adds each built-in file type the table lacks, in the built-in order, repairs the types of
    // older stores, then sorts the table.
    void AddBuiltInFileTypes();

    // "edge" and "app:SCHEME" command lines open the file through a URL scheme.
    bool DoRunCommand(const wxString& file, const wxEditorCommand& command, bool editing,
                      const wxString& extension) override;
    bool ShowNoCommandMessage(const wxString& file) override;
    bool CanRunCommand(const wxEditorCommand& command, const wxArrayString& arguments,
                       const wxString& file) override;

    // The checks made before a book is launched while a project builds; installed by the
    // application, absent in tools and tests.
    using LaunchCheck = std::function<bool(const wxString& file, const wxArrayString& arguments)>;
    static void SetLaunchCheck(LaunchCheck check);
};
