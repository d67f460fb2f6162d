#pragma once

// The reusable application base under the program's application object: the
// program folder, paths relative to it, a plain-text log file, and the hooks a
// product application must provide. Resources are read by the product's
// wxAppResources (ui/), the one loader of the installed archive.

#include <wx/app.h>
#include <wx/string.h>

class wxConfigBase;
class wxHelpControllerBase;

class VantelleApp : public wxApp
{
public:
    VantelleApp();
    ~VantelleApp() override;

    // The product parses its own command line; the toolkit's parsing is not run.
    bool OnInit() override { return true; }
    int OnExit() override { return 0; }

    // The full path of the installed resource archive.
    virtual wxString GetResourceArchivePath() = 0;
    // Asked by every dialog before it attaches a tooltip to a control.
    virtual bool ShowToolTips() = 0;

    virtual bool LoadSettings() = 0;
    virtual bool SaveSettings() = 0;

    // A relative path is taken under the program folder. A file left by an
    // earlier run is deleted, so each run starts a new log. Always true.
    virtual bool SetLogFile(const wxString& path);
    // Appends the line and closes the file again at once; false without a log
    // file or when it cannot be opened.
    virtual bool LogToFile(const wxString& line);
    // Nothing happens without a help controller.
    virtual void DisplayHelpSection(const wxString& section);
    // Joined with "/" on every platform: these name archive and memory entries
    // as well as files.
    virtual wxString JoinPath(const wxString& folder, const wxString& name);

    // The settings of an earlier version of the maker's application of that
    // name, only when they exist and were saved by a run ("Misc/LastUsedVersion"
    // not 0); null otherwise. The caller owns the object.
    static wxConfigBase* OpenEarlierVersionConfig(const wxString& appName);

    wxString GetAppDir() const { return m_appDir; }
    void SetAppDir(const wxString& folder) { m_appDir = folder; }
    // An absolute path (a leading separator, or a drive letter and colon) comes
    // back unchanged; any other is taken under the program folder and
    // normalised ("." and ".." removed, "~" expanded, made absolute).
    wxString ResolveAppPath(const wxString& path) const;

    wxHelpControllerBase* GetHelpController() const { return m_helpController; }
    // The derived application deletes it at shut-down.
    void SetHelpController(wxHelpControllerBase* controller) { m_helpController = controller; }
    const wxString& GetLogFile() const { return m_logFile; }

private:
    wxString m_appDir;
    wxHelpControllerBase* m_helpController = nullptr;
    wxString m_logFile;

    wxDECLARE_ABSTRACT_CLASS(VantelleApp);
    wxDECLARE_NO_COPY_CLASS(VantelleApp);
};

// The application object when it is a VantelleApp, else null.
VantelleApp* GetVantelleApp();
