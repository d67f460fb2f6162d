/*
 * Builds a desktop entry file that opens one target with one program and puts it in the folder the
 * caller names. WriteDesktopLauncher takes the file name and the text from the two Make functions,
 * which touch no files themselves. GetUserDesktopFolder stands apart: it works out the desktop
 * folder from the environment and the user's XDG settings. Nothing is kept between calls.
 */
#include "foundation/DesktopLaunchers.h"

#include "foundation/PlatformFiles.h"

#include <wx/ffile.h>
#include <wx/intl.h>
#include <wx/filename.h>
#include <wx/textfile.h>
#include <wx/utils.h>

#include <sys/stat.h>

namespace quobe::platform {

namespace {

bool HasControlCharacter(const wxString& text)
{
    for (wxUniChar c : text)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

// One argument of the Exec key: quoted, with the characters the format reserves inside quotes
// escaped, "%" doubled (field codes), then the backslashes of the string escaped once more, as
// every string value of the file is.
wxString QuoteExecArgument(const wxString& argument)
{
    wxString quoted = "\"";
    for (wxUniChar c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += "\"";
    // Must come after the loop, so that the backslashes added there are doubled too: a$b becomes
    // "a\$b" and then "a\\$b", and one backslash in the argument ends up as four.
    quoted.Replace("\\", "\\\\");
    return quoted;
}

// A plain string value: the format's escapes for what would end or change the line.
wxString EscapeValue(const wxString& value)
{
    // Line breaks are not handled here; MakeDesktopLauncherText turns away a program or target
    // that holds control characters before it calls this.
    wxString escaped = value;
    escaped.Replace("\\", "\\\\");
    return escaped;
}

wxString HomeFolder()
{
    wxString home;
    if (!wxGetEnv("HOME", &home) || home.empty())
        home = wxGetHomeDir();
    return home;
}

} // namespace

wxString GetUserDesktopFolder()
{
    const wxString home = HomeFolder();
    wxString configFolder;
    // A relative XDG_CONFIG_HOME counts as unset.
    if (!wxGetEnv("XDG_CONFIG_HOME", &configFolder) || !wxFileName(configFolder).IsAbsolute())
        configFolder = home + "/.config";
    const wxString fallback = home + "/Desktop";
    const wxString dirs = configFolder + "/user-dirs.dirs";
    wxTextFile file;
    if (!wxFileName::FileExists(dirs) || !file.Open(dirs, wxConvUTF8))
        return fallback;
    // The first XDG_DESKTOP_DIR line decides: it gives the folder or the fallback, and later ones
    // are not looked at.
    for (size_t i = 0; i < file.GetLineCount(); ++i) {
        wxString line = file[i];
        line.Trim(false);
        wxString value;
        if (!line.StartsWith("XDG_DESKTOP_DIR=", &value))
            continue;
        value.Trim(true);
        // The length test stops a lone quote, which both starts and ends with one.
        if (value.size() < 2 || !value.StartsWith("\"") || !value.EndsWith("\""))
            return fallback;
        value = value.Mid(1, value.size() - 2);
        wxString rest;
        if (value.StartsWith("$HOME", &rest))
            value = home + rest;
        wxFileName folder = wxFileName::DirName(value);
        folder.Normalize(wxPATH_NORM_DOTS);
        // Only a leading $HOME is expanded, so a "$" still in the value means the fallback. So
        // does a value naming the home folder itself, such as "$HOME/".
        if (!folder.IsAbsolute() || value.Contains("$") || folder.SameAs(wxFileName::DirName(home)))
            return fallback;
        wxString path = folder.GetPath();
        return path;
    }
    return fallback;
}

wxString MakeDesktopLauncherFileName(const wxString& target)
{
    // The last extension is dropped, so report.odt and report.docx both give report.desktop.
    wxString name = wxFileName(target).GetName();
    wxString safe;
    for (wxUniChar c : name)
        safe += (c < 0x20 || c == 0x7f || c == '/' || c == '\\') ? wxUniChar('_') : c;
    // Runs at most once, as the name then starts with "_": "..x" becomes "_.x".
    while (safe.StartsWith("."))
        safe[0] = '_';
    if (safe.empty())
        safe = "Quobe";
    return safe + ".desktop";
}

wxString MakeDesktopLauncherText(const wxString& program, const wxString& target)
{
    // A line break in either string would start a new key in the file. The empty text is the sign
    // of refusal that WriteDesktopLauncher tests for.
    if (HasControlCharacter(program) || HasControlCharacter(target) || program.empty() || target.empty())
        return wxString();
    const wxFileName file(target);
    wxString text;
    text << "[Desktop Entry]\n"
         << "Version=1.0\n"
         << "Type=Application\n"
         << "Name=" << EscapeValue(file.GetName()) << "\n"
         << "Comment=" << EscapeValue(wxString::Format(_("Open %s in Quobe"), file.GetFullName())) << "\n"
         << "Exec=" << QuoteExecArgument(program) << " " << QuoteExecArgument(target) << "\n"
         << "Path=" << EscapeValue(file.GetPath()) << "\n"
         << "Terminal=false\n";
    return text;
}

DesktopLauncherResult WriteDesktopLauncher(const wxString& folder, const wxString& program, const wxString& target,
                                           bool replace, wxString& path)
{
    // Set before any check, so the caller also has the path when the answer is Exists or Failed.
    path = wxFileName(folder, MakeDesktopLauncherFileName(target)).GetFullPath();
    const wxString text = MakeDesktopLauncherText(program, target);
    if (text.empty() || folder.empty())
        return DesktopLauncherResult::Failed;
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return DesktopLauncherResult::Failed;
    if (wxFileName::Exists(path) && !replace)
        return DesktopLauncherResult::Exists;
    // Written whole beside the launcher and moved over it, so a full disk leaves no half launcher.
    const wxString staged = CreateUniqueFile(folder, ".ql");
    if (staged.empty())
        return DesktopLauncherResult::Failed;
    bool written = false;
    {
        wxFFile file(staged, "wb");
        const wxScopedCharBuffer bytes = text.utf8_str();
        // Close counts as part of the write, because buffered bytes may fail only when they are
        // flushed.
        written = file.IsOpened() && file.Write(bytes.data(), bytes.length()) == bytes.length() && file.Close();
    }
    // The mode (0755) is set before the rename, so the launcher never stands under its final name
    // without its execute bits.
    if (!written || chmod(staged.fn_str(), S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH) != 0 ||
        !wxRenameFile(staged, path, true)) {
        wxRemoveFile(staged);
        return DesktopLauncherResult::Failed;
    }
    return DesktopLauncherResult::Made;
}

} // namespace quobe::platform
