#pragma once

// A viewer for program tests: a small program that appends each argument it is given, one a line,
// to its record, and the writer's file-type table that opens one type of file in it only.

#include "tools/qbEditorCommandManager.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <chrono>
#include <string>
#include <thread>

namespace quobe::test::program {

class FakeViewer
{
public:
    explicit FakeViewer(const wxString& folder)
        : m_program(folder + "/fake viewer"), m_record(folder + "/viewer-arguments.txt")
    {
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile(m_program, "wb").Write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" +
                                       m_record + "\"\n");
        wxFileName(m_program).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
    }

    const wxString& Program() const { return m_program; }

    std::string Recorded() const
    {
        wxString text;
        if (wxFileName::FileExists(m_record))
            wxFFile(m_record, "rb").ReadAll(&text, wxConvUTF8);
        return std::string(text.utf8_str());
    }

    // Waits for the record to hold the text.
    bool WaitForRecorded(const std::string& text, int seconds = 30) const
    {
        for (int i = 0; i < seconds * 10 && Recorded().find(text) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return Recorded().find(text) != std::string::npos;
    }

    // Writes the file-type table "commands.dat" in which files of the type open in this viewer
    // only, given the argument before the file.
    bool SaveFileTypeTable(const wxString& commandsFile, const wxString& fileType, const wxString& argument) const
    {
        qbEditorCommandManager commands;
        commands.AddBuiltInFileTypes();
        wxEditorCommands* type = commands.FindFileType(fileType);
        if (!type)
            return false;
        for (const auto& command : type->GetViewers())
            command->SetEnabled(false);
        type->AddViewer(
            wxEditorCommand("Fake viewer", "\"" + m_program + "\" " + argument, true, wxEDITOR_COMMAND_TYPE_PROGRAM));
        type->SetDefaultViewerName("Fake viewer");
        wxFileName::Mkdir(wxFileName(commandsFile).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        return commands.SaveFile(commandsFile);
    }

private:
    wxString m_program;
    wxString m_record;
};

} // namespace quobe::test::program
