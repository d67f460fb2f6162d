/*
 * Saves the configuration store's entries as named profile files, one profile to a file, and
 * brings such files back as entries to write into the store. Saving runs from TakeEntries through
 * FromStore to WriteFile; loading runs from ReadFile through ReadStream to a Profile, whose
 * entries PutEntries writes to a store. NameProblem guards names before they become file names,
 * and IsStorablePath guards entry paths both when a file is read and when entries are written. The
 * name of the profile in use lives in the store itself, under a group kept out of the profiles.
 */
#include "app/settings/qbSettingsProfiles.h"

#include "app/settings/ConfigFiles.h"
#include "foundation/PathUtils.h"
#include "foundation/RecordValues.h"
#include "richtextutils/wxProfileDocuments.h"

#include <wx/config.h>
#include <wx/datstrm.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <functional>

const wxString qbSettingsProfiles::kGroup(wxS("Profiles"));
const wxString qbSettingsProfiles::kExtension(wxS("profiles"));

namespace {

// An absolute path, so it is found whatever group the store's current path is at.
const wxString kCurrentKey(wxS("/Profiles/Current"));

// Translated at the time of the call; a constant built before the translations are loaded would
// stay untranslated.
wxString DefaultName()
{
    return _("Default");
}

// A path the store may be given: "Group/Key" or deeper, each part plain text; never a path that
// climbs out of its group or lands in the profiles' own group.
bool IsStorablePath(const wxString& path)
{
    // "Misc/Language" passes, while "Language" has no group, "/Misc/Language" is absolute and
    // "Misc/" names no entry.
    if (path.empty() || path.StartsWith(wxS("/")) || path.EndsWith(wxS("/")) || !path.Contains(wxS("/")))
        return false;
    // Case is ignored so that "profiles/Current" is refused too; otherwise applying a profile
    // could change which profile counts as the one in use.
    if (path.BeforeFirst(wxS('/')).IsSameAs(qbSettingsProfiles::kGroup, false))
        return false;
    // The escape character 0 makes wxSplit take a backslash as plain text. "Misc//Language" gives
    // an empty part and fails, and so does "Misc/../Profiles/Current", which gets past the test of
    // the first group above.
    for (const wxString& part : wxSplit(path, wxS('/'), 0)) {
        if (part.empty() || part == wxS(".") || part == wxS(".."))
            return false;
    }
    // Equals signs and brackets are syntax in ini-style configuration files, and a line break
    // would end the entry there.
    for (wxUniChar c : path) {
        if (c < 0x20 || c == wxS('=') || c == wxS('[') || c == wxS(']'))
            return false;
    }
    return true;
}

// Walks the store group by group and adds its entries as "Group/Key" paths without a leading
// slash, the form IsStorablePath expects. An empty path means the root, whose own entries are left
// out because they have no group.
void CollectEntries(wxConfigBase* config, const wxString& path, qbSettingsProfiles::Entries& entries)
{
    const wxString oldPath = config->GetPath();
    config->SetPath(path.empty() ? wxString(wxS("/")) : wxS("/") + path);
    wxString name;
    long cookie = 0;
    wxArrayString names;
    // The names of entries and groups are listed completely before the recursion starts, because
    // the nested calls move the store's current path, on which the enumeration depends.
    for (bool more = config->GetFirstEntry(name, cookie); more; more = config->GetNextEntry(name, cookie))
        names.Add(name);
    wxArrayString groups;
    for (bool more = config->GetFirstGroup(name, cookie); more; more = config->GetNextGroup(name, cookie))
        groups.Add(name);
    if (!path.empty()) {
        for (const wxString& entry : names) {
            wxString text;
            if (config->Read(entry, &text))
                entries[path + wxS("/") + entry] = text;
        }
    }
    // The caller's path is put back before descending; nested calls set absolute paths and restore
    // what they found, so the store ends up where it was.
    config->SetPath(oldPath);
    for (const wxString& group : groups) {
        if (path.empty() && group.IsSameAs(qbSettingsProfiles::kGroup, false))
            continue;
        CollectEntries(config, path.empty() ? group : path + wxS("/") + group, entries);
    }
}

wxString FileName(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

} // namespace

// Returned by reference so that the folder can be set from outside; while it is empty,
// GetProgramFolder falls back to the folder beside the user's settings file.
wxString& qbSettingsProfiles::ProgramFolder()
{
    static wxString folder;
    return folder;
}

wxString qbSettingsProfiles::GetProgramFolder()
{
    const wxString folder = ProgramFolder();
    return folder.empty() ? FolderBeside(GetUserConfigFile(wxS("Quobe3"), wxS("Vantelle Software"))) : folder;
}

// Replaces the file name with a subfolder: "/home/u/app.conf" gives "/home/u/profiles".
wxString qbSettingsProfiles::FolderBeside(const wxString& settingsFile)
{
    wxFileName folder(settingsFile);
    folder.AppendDir(wxS("profiles"));
    return folder.GetPath();
}

wxString qbSettingsProfiles::GetPath(const wxString& name) const
{
    // The extension is appended to the whole name, so a dot in it survives: "v1.2" becomes
    // "v1.2.profiles", and GetNames strips just the last extension to get "v1.2" back.
    return wxFileName(m_folder, name + wxS(".") + kExtension).GetFullPath();
}

bool qbSettingsProfiles::Exists(const wxString& name) const
{
    return NameProblem(name).empty() && wxFileName::FileExists(GetPath(name));
}

// Lists the files whose names pass NameProblem, plus the profile in use even when it has no file
// yet, so the result has at least one name.
wxArrayString qbSettingsProfiles::GetNames(wxConfigBase* config) const
{
    wxArrayString names;
    if (wxDirExists(m_folder)) {
        wxLogNull quiet;
        wxDir dir(m_folder);
        wxString file;
        for (bool more = dir.IsOpened() && dir.GetFirst(&file, wxS("*.") + kExtension, wxDIR_FILES); more;
             more = dir.GetNext(&file)) {
            const wxString name = wxFileName(file).GetName();
            if (NameProblem(name).empty())
                names.Add(name);
        }
    }
    const wxString current = GetCurrent(config);
    if (names.Index(current) == wxNOT_FOUND)
        names.Add(current);
    names.Sort();
    return names;
}

wxString qbSettingsProfiles::GetCurrent(wxConfigBase* config)
{
    wxString name = config ? config->Read(kCurrentKey, wxString()) : wxString();
    // Covers a missing store, a missing entry and a stored name that could not serve as a file
    // name.
    if (!NameProblem(name).empty())
        name = DefaultName();
    return name;
}

void qbSettingsProfiles::SetCurrent(wxConfigBase* config, const wxString& name)
{
    if (config)
        config->Write(kCurrentKey, name);
}

// Returns an empty string for a usable name, otherwise the message to show. The name becomes part
// of a file path in GetPath, hence the ban on separators and on a leading dot, which also rules
// out "..". A name of 100 characters passes, one of 101 does not.
wxString qbSettingsProfiles::NameProblem(const wxString& name)
{
    if (name.Strip(wxString::both).empty())
        return _("Sorry, a profile needs a name.");
    if (name != name.Strip(wxString::both))
        return _("Sorry, a profile name cannot begin or end with a space.");
    if (name.length() > 100)
        return _("Sorry, a profile name can be at most 100 characters long.");
    if (name.StartsWith(wxS(".")))
        return _("Sorry, a profile name cannot begin with a dot.");
    for (wxUniChar c : name) {
        if (c < 0x20 || c == wxS('/') || c == wxS('\\'))
            return _("Sorry, a profile name cannot contain / or \\.");
    }
    return wxString();
}

qbSettingsProfiles::Entries qbSettingsProfiles::TakeEntries(wxConfigBase* config)
{
    Entries entries;
    if (config)
        CollectEntries(config, wxString(), entries);
    return entries;
}

// Writes the entries over the store and returns the paths whose text was missing or different, in
// the form TakesEffectAtStart compares. Entries of the store that the profile lacks keep their
// values. The store must not be null, and it is not flushed here.
wxArrayString qbSettingsProfiles::PutEntries(wxConfigBase* config, const Entries& entries)
{
    wxArrayString changed;
    for (const auto& [path, text] : entries) {
        if (!IsStorablePath(path))
            continue;
        const wxString key = wxS("/") + path;
        wxString old;
        // The old text has to be read before the write below replaces it.
        if (!config->Read(key, &old) || old != text)
            changed.Add(path);
        config->Write(key, text);
    }
    return changed;
}

bool qbSettingsProfiles::TakesEffectAtStart(const wxString& path)
{
    // What the program reads once while it starts: the look of the editor and the panels, the
    // toolbars, the interface language and the display scaling of the advanced settings.
    static const wxChar* const keys[] = {
        wxS("Style/UseCustomEditorForegroundColour"),
        wxS("Style/UseCustomEditorBackgroundColour"),
        wxS("Style/CustomEditorForegroundColour"),
        wxS("Style/CustomEditorBackgroundColour"),
        wxS("Windows/SmallToolbar"),
        wxS("Misc/LanguageName"),
        wxS("Misc/Language"),
        wxS("AdvancedSettings/Custom display scale"),
        wxS("AdvancedSettings/Display scaling"),
        wxS("AdvancedSettings/Retina display support"),
    };
    for (const wxChar* key : keys) {
        if (path == key)
            return true;
    }
    // These two groups count as a whole, so "Toolbars/" followed by whatever key matches; the keys
    // above must match exactly, including case.
    return path.StartsWith(wxS("PanelColour/")) || path.StartsWith(wxS("Toolbars/"));
}

// Reads into a local profile and hands it over at the very end, so on failure the caller's profile
// is untouched and error holds the reason.
bool qbSettingsProfiles::ReadStream(wxInputStream& stream, const wxString& fileName, Profile& profile,
                                    wxString& error)
{
    const wxString damaged =
        wxString::Format(_("Sorry, %s is not a settings profile or is damaged; nothing was changed."), fileName);
    wxDataInputStream data(stream, wxConvUTF8);
    const wxUint32 count = data.Read32();
    // Read32 returns a value even when the stream is too short, so the number of bytes read is
    // checked as well. A count other than one is refused.
    if (stream.LastRead() != 4 || count != 1) {
        error = damaged;
        return false;
    }
    Profile read;
    wxString problem;
    size_t records = 0;
    // The callback has no way to stop the reading, so after the first problem it ignores the
    // remaining records and keeps that first message.
    const bool complete = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        if (!problem.empty())
            return;
        // The two extra records are the name and the description, which come in the same group as
        // the settings.
        if (++records > kMaxEntries + 2) {
            problem = damaged;
            return;
        }
        const wxString name = record.GetName();
        if (record.GetType() != wxS("string")) {
            problem = wxString::Format(
                _("Sorry, %s is damaged: the setting \"%s\" holds a %s where text was expected; nothing was "
                  "changed."),
                fileName, name.Left(80), record.GetType());
            return;
        }
        // These two names contain no slash, so they cannot clash with a setting's path.
        if (name == wxS("name"))
            read.name = record.GetString();
        else if (name == wxS("description"))
            read.description = record.GetString();
        else if (!IsStorablePath(name))
            problem = wxString::Format(
                _("Sorry, %s is damaged: \"%s\" is not the name of a setting; nothing was changed."), fileName,
                name.Left(80));
        else
            read.entries[name] = record.GetString();
    });
    // An incomplete group is reported as damaged even if one of its records had a problem of its
    // own.
    if (!complete) {
        error = damaged;
        return false;
    }
    if (!problem.empty()) {
        error = problem;
        return false;
    }
    const wxString nameProblem = NameProblem(read.name);
    if (!nameProblem.empty()) {
        error = wxString::Format(_("Sorry, %s holds a profile whose name cannot be used; nothing was changed."),
                                 fileName);
        return false;
    }
    profile = std::move(read);
    return true;
}

bool qbSettingsProfiles::ReadFile(const wxString& path, Profile& profile, wxString& error)
{
    wxLogNull quiet;
    const wxString fileName = FileName(path);
    if (!wxFileName::FileExists(path)) {
        error = wxString::Format(_("Sorry, could not open file %s."), fileName);
        return false;
    }
    // The size is checked before the file is opened, which bounds what ReadStream can be made to
    // read; a file of exactly kMaxFileSize is accepted.
    const wxULongLong size = wxFileName::GetSize(path);
    if (size == wxInvalidSize || size > static_cast<wxULongLong>(kMaxFileSize)) {
        error = wxString::Format(_("Sorry, %s is too large to be a settings profile; nothing was changed."),
                                 fileName);
        return false;
    }
    wxFileInputStream stream(path);
    if (!stream.IsOk()) {
        error = wxString::Format(_("Sorry, could not open file %s."), fileName);
        return false;
    }
    return ReadStream(stream, fileName, profile, error);
}

// Writes a neighbouring ".new" file first and then renames it over the target, so a failed write
// leaves an earlier profile as it was. The temporary file is removed on failure.
bool qbSettingsProfiles::WriteFile(const wxString& path, const Profile& profile, wxString& error)
{
    wxProfileDocuments list;
    wxProfileDocument document(profile.name, profile.description);
    for (const auto& [entry, text] : profile.entries)
        document.SetPropertyString(entry, text);
    list.AddProfile(document);
    const wxString temporary = path + wxS(".new");
    wxLogNull quiet;
    const wxString folder = wxPathOnly(path);
    // The result is not needed: without the folder the write below fails and reports the problem.
    if (!folder.empty() && !wxDirExists(folder))
        CreateDirectories(folder);
    if (!list.WriteFile(temporary) || !wxRenameFile(temporary, path, true)) {
        wxRemoveFile(temporary);
        error = wxString::Format(_("Sorry, there was a problem saving %s."), FileName(path));
        return false;
    }
    return true;
}

bool qbSettingsProfiles::Load(const wxString& name, Profile& profile, wxString& error) const
{
    error = NameProblem(name);
    if (!error.empty())
        return false;
    return ReadFile(GetPath(name), profile, error);
}

bool qbSettingsProfiles::Store(const wxString& name, wxConfigBase* config, wxString& error)
{
    error = NameProblem(name);
    if (!error.empty())
        return false;
    // FromStore runs before the file is replaced, which lets it pick up the old description.
    return WriteFile(GetPath(name), FromStore(name, config), error);
}

qbSettingsProfiles::Profile qbSettingsProfiles::FromStore(const wxString& name, wxConfigBase* config) const
{
    Profile profile;
    profile.name = name;
    profile.entries = TakeEntries(config);
    // A description the file had survives the update; a damaged file does not stop it.
    Profile old;
    wxString ignored;
    if (Exists(name) && ReadFile(GetPath(name), old, ignored))
        profile.description = old.description;
    return profile;
}

bool qbSettingsProfiles::Create(const wxString& name, wxConfigBase* config, wxString& error)
{
    error = NameProblem(name);
    if (!error.empty())
        return false;
    // Case is ignored because "Work" and "work" are one file on some systems. The list includes
    // the profile in use even without a file, so its name is taken too.
    if (GetNames(config).Index(name, false) != wxNOT_FOUND) {
        error = _("Sorry, this name has already been used.");
        return false;
    }
    return Store(name, config, error);
}

bool qbSettingsProfiles::Rename(const wxString& oldName, const wxString& newName, wxConfigBase* config,
                                wxString& error)
{
    error = NameProblem(newName);
    if (!error.empty())
        return false;
    if (oldName == newName)
        return true;
    // A change of case alone is the same file on some systems, so only another profile blocks it.
    if (!oldName.IsSameAs(newName, false) && GetNames(config).Index(newName, false) != wxNOT_FOUND) {
        error = _("Sorry, this name has already been used.");
        return false;
    }
    // Noted before anything is changed, since it decides both where the entries may come from and
    // whether the store must be updated at the end.
    const bool inUse = GetCurrent(config) == oldName;
    Profile profile;
    // A saved file is renamed with the entries it holds, not with the current settings; those are
    // used just for a profile in use that has no file yet.
    if (Exists(oldName)) {
        if (!Load(oldName, profile, error))
            return false;
    } else if (inUse) {
        profile.entries = TakeEntries(config);
    } else {
        error = wxString::Format(_("Sorry, there is no profile called \"%s\"."), oldName);
        return false;
    }
    // ReadStream takes a profile's name from its record, so the new name must go inside the file
    // as well as into its path.
    profile.name = newName;
    if (!WriteFile(GetPath(newName), profile, error))
        return false;
    // The old file goes after the new one is written, so a failed write loses nothing. When just
    // the case changes, as from "Work" to "work", both paths may be the same file, and removing
    // the old one would delete the new.
    if (!oldName.IsSameAs(newName, false) && Exists(oldName))
        wxRemoveFile(GetPath(oldName));
    if (inUse) {
        SetCurrent(config, newName);
        config->Flush();
    }
    return true;
}

bool qbSettingsProfiles::Delete(const wxString& name, wxConfigBase* config, wxString& error)
{
    if (GetCurrent(config) == name) {
        error = _("Sorry, the profile in use cannot be deleted; switch to another profile first.");
        return false;
    }
    if (!Exists(name)) {
        error = wxString::Format(_("Sorry, there is no profile called \"%s\"."), name);
        return false;
    }
    wxLogNull quiet;
    if (!wxRemoveFile(GetPath(name))) {
        error = wxString::Format(_("Sorry, the profile \"%s\" could not be deleted."), name);
        return false;
    }
    return true;
}

bool qbSettingsProfiles::Import(const wxString& path, wxConfigBase* config, wxString& name, wxString& error)
{
    Profile profile;
    if (!ReadFile(path, profile, error))
        return false;
    // The name comes from inside the file, so the name of the imported file plays no part in the
    // clash test or in where the copy is kept.
    if (GetNames(config).Index(profile.name, false) != wxNOT_FOUND) {
        error = wxString::Format(
            _("Sorry, there is already a profile called \"%s\"; rename or delete it before importing this one."),
            profile.name);
        return false;
    }
    // The profile is written anew from what was read instead of copying the file, so the stored
    // copy holds just the records that passed ReadStream.
    if (!WriteFile(GetPath(profile.name), profile, error))
        return false;
    name = profile.name;
    return true;
}

bool qbSettingsProfiles::Export(const wxString& name, wxConfigBase* config, const wxString& path,
                                wxString& error) const
{
    Profile profile;
    if (GetCurrent(config) == name) {
        // The profile in use is what the settings hold now.
        profile = FromStore(name, config);
    } else if (!Load(name, profile, error)) {
        return false;
    }
    wxString target = path;
    // A target typed as "backup" becomes "backup.profiles"; one that has an extension keeps it.
    if (GetFileExtension(target).empty())
        target += wxS(".") + kExtension;
    return WriteFile(target, profile, error);
}
