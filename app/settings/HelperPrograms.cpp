// Finding the outside programs the user has not named: the converter suite and the help compiler.

#include "app/settings/qbSettings.h"

#include "foundation/OutsidePrograms.h"

#include <wx/filename.h>

namespace {

bool IsFolder(wxString folder)
{
    // A trailing separator names the same folder; the root stays the root.
    while (folder.length() > 1 && folder.EndsWith("/"))
        folder.RemoveLast();
    return !folder.empty() && wxFileName::DirExists(folder);
}

} // namespace

bool qbSettings::FindCalibreFolder(const wxString& installFolder)
{
    if (IsFolder(m_calibreDir))
        return true;
    const wxString converter = FindProgramInPath("ebook-convert");
    if (!converter.empty()) {
        m_calibreDir = wxFileName(converter).GetPath();
        return true;
    }
    if (IsFolder(installFolder)) {
        m_calibreDir = installFolder;
        return true;
    }
    return false;
}

wxString qbSettings::GetHtmlHelpCompiler()
{
    if (!m_htmlHelpAppCommand.empty() && wxFileName::FileExists(m_htmlHelpAppCommand))
        return m_htmlHelpAppCommand;
    const wxString compiler = FindProgramInPath("chmcmd");
    if (compiler.empty())
        return wxString();
    m_htmlHelpAppCommand = compiler;
    return compiler;
}
