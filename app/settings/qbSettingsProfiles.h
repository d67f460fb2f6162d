#pragma once

// Named sets of the whole settings file, each kept as a profiles file of one profile in a folder
// beside the settings file. A profile holds every entry of the settings store as text under its
// "Group/Key" path, so switching writes those entries back and reloads the settings from them.
// A profile file is outside input: it may be damaged, hand-made or far too large, and it is read
// whole and checked before anything is taken from it.

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/string.h>

#include <map>

class wxConfigBase;
class wxInputStream;

class qbSettingsProfiles
{
public:
    // Entry path to text, ordered by path.
    using Entries = std::map<wxString, wxString>;

    struct Profile
    {
        wxString name;
        wxString description;
        Entries entries;
    };

    explicit qbSettingsProfiles(const wxString& folder) : m_folder(folder) {}

    // The folder the program keeps its profiles in, beside its settings file; installed at
    // start-up once the settings file is known, beside the user's settings file until then.
    static void SetProgramFolder(const wxString& folder) { ProgramFolder() = folder; }
    static wxString GetProgramFolder();
    static wxString FolderBeside(const wxString& settingsFile);

    const wxString& GetFolder() const { return m_folder; }

    // The profiles kept in the folder, by name; the one in use is listed even before it has a
    // file of its own.
    wxArrayString GetNames(wxConfigBase* config) const;
    bool Exists(const wxString& name) const;
    wxString GetPath(const wxString& name) const;

    // The profile the settings came from; "Default" until another is switched to.
    static wxString GetCurrent(wxConfigBase* config);
    static void SetCurrent(wxConfigBase* config, const wxString& name);

    // Why a name cannot name a profile, or empty. Names become file names, so they may not
    // reach outside the folder.
    static wxString NameProblem(const wxString& name);

    // Every entry of the store except this class's own group.
    static Entries TakeEntries(wxConfigBase* config);
    // Writes the entries into the store; the paths whose text changed.
    static wxArrayString PutEntries(wxConfigBase* config, const Entries& entries);
    // Whether a change to the entry shows only when the program next starts.
    static bool TakesEffectAtStart(const wxString& path);

    // A new profile of the store's current entries; false, with the message, when the name is
    // refused or taken or the file cannot be written.
    bool Create(const wxString& name, wxConfigBase* config, wxString& error);
    // Writes the store's entries over the named profile's file (made when missing).
    bool Store(const wxString& name, wxConfigBase* config, wxString& error);
    bool Rename(const wxString& oldName, const wxString& newName, wxConfigBase* config, wxString& error);
    // The profile in use cannot be deleted.
    bool Delete(const wxString& name, wxConfigBase* config, wxString& error);
    bool Load(const wxString& name, Profile& profile, wxString& error) const;
    // Takes a profiles file from elsewhere into the folder; the imported profile's name.
    bool Import(const wxString& path, wxConfigBase* config, wxString& name, wxString& error);
    // A path without an extension gets ".profiles".
    bool Export(const wxString& name, wxConfigBase* config, const wxString& path, wxString& error) const;

    // Checks and reads a profiles file of one settings profile; false, with a message naming the
    // file, when it is too large, cut short, holds more or less than one profile, a value that is
    // not text or an entry path the store must not be given.
    static bool ReadFile(const wxString& path, Profile& profile, wxString& error);
    static bool ReadStream(wxInputStream& stream, const wxString& fileName, Profile& profile, wxString& error);
    // Written beside the target and moved over it, so a failed write leaves the old file.
    static bool WriteFile(const wxString& path, const Profile& profile, wxString& error);

    // Files larger than this are not profiles; the whole settings file is a few kilobytes.
    static const wxFileOffset kMaxFileSize = 4 * 1024 * 1024;
    static const size_t kMaxEntries = 20000;
    static const wxString kGroup;
    static const wxString kExtension;

private:
    static wxString& ProgramFolder();
    // The store's entries under the name, with the description its file has.
    Profile FromStore(const wxString& name, wxConfigBase* config) const;
    wxString m_folder;
};
