/*
 * Remembers, for each original project file, the name of a second file: an auto-save copy in one
 * list, a relocated working copy in the other. The work is done by the list helpers in the unnamed
 * namespace, and the public methods mostly choose which list to hand them. The lists hold plain
 * pointers and do not free what they point to, so Remove and Clear delete the items themselves.
 * Save writes both lists as numbered keys with a count, and Load reads them back, dropping pairs
 * whose files have gone.
 */
#include "framework/tsAutoSaveRegistry.h"

#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <sys/stat.h>

#include <wx/listimpl.cpp>
// This macro generates the list's code only because wx/listimpl.cpp is included directly above it.
WX_DEFINE_LIST(tsAutoSaveItemList);

wxIMPLEMENT_DYNAMIC_CLASS(tsAutoSaveItem, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(tsAutoSaveRegistry, wxObject);

namespace {

// The two names may be spelt differently ("./", "..", a link) and still be
// the project file itself, which must never be deleted as its own copy.
bool NameTheSameFile(const wxString& first, const wxString& second)
{
    if (first == second)
        return true;
    wxFileName firstName(first), secondName(second);
    // Relative names are resolved against the current directory, so "a/../p" and "p" compare
    // equal.
    firstName.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    secondName.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    if (firstName.GetFullPath() == secondName.GetFullPath())
        return true;
    struct stat firstStat, secondStat;
    // Two links to one file share device and inode numbers even though their paths differ. A file
    // that cannot be examined counts as a different one.
    return stat(first.fn_str(), &firstStat) == 0 && stat(second.fn_str(), &secondStat) == 0 &&
           firstStat.st_dev == secondStat.st_dev && firstStat.st_ino == secondStat.st_ino;
}

tsAutoSaveItem* Find(const tsAutoSaveItemList& list, const wxString& originalFilename)
{
    // The item returned still belongs to the list and is valid until its entry is removed or the
    // list is cleared.
    for (tsAutoSaveItem* item : list) {
        if (item->GetOriginalFilename() == originalFilename)
            return item;
    }
    return nullptr;
}

void Set(tsAutoSaveItemList& list, const wxString& originalFilename, const wxString& secondFilename)
{
    // An existing entry is changed in place, which keeps one entry per original and leaves
    // pointers from earlier searches valid.
    if (tsAutoSaveItem* item = Find(list, originalFilename))
        item->SetSecondFilename(secondFilename);
    else
        list.Append(new tsAutoSaveItem(originalFilename, secondFilename));
}

bool Remove(tsAutoSaveItemList& list, const wxString& originalFilename, bool deleteFile)
{
    tsAutoSaveItem* item = Find(list, originalFilename);
    if (!item)
        return false;
    // This refers to a string inside the item, so the file has to be dealt with before the item is
    // deleted.
    const wxString& second = item->GetSecondFilename();
    if (deleteFile && !second.empty() && wxFileExists(second) && !NameTheSameFile(second, originalFilename))
        wxRemoveFile(second);
    // Unlinks the node without freeing the item, hence the separate delete.
    list.DeleteObject(item);
    delete item;
    return true;
}

void Clear(tsAutoSaveItemList& list)
{
    for (tsAutoSaveItem* item : list)
        delete item;
    list.Clear();
}

void CopyList(tsAutoSaveItemList& target, const tsAutoSaveItemList& source)
{
    // The target is emptied before the source is read, so the two must not be the same list.
    Clear(target);
    for (const tsAutoSaveItem* item : source)
        target.Append(new tsAutoSaveItem(*item));
}

// The stored count, bounded by the keys the group holds, so that a damaged
// count cannot make the reader walk billions of absent keys.
long ReadCount(wxConfigBase* config, const wxString& key)
{
    long count = 0;
    config->Read(key, &count, 0L);
    if (count <= 0)
        return 0;
    // Counts the keys of the current group, so the caller sets the path first. Three entries make
    // 7 keys (two each plus the count); a damaged count of 1000000 is cut to 7, and the surplus
    // reads come back empty and are dropped by Load.
    const long stored = long(config->GetNumberOfEntries());
    return count < stored ? count : stored;
}

void WriteList(wxConfigBase* config, const tsAutoSaveItemList& list, const wxString& group,
               const wxString& countKey, const wxString& secondKey)
{
    config->SetPath("/");
    config->SetPath(group);
    // Keys left from a longer list stay stored, but the smaller count keeps Load from taking them
    // up.
    config->Write(countKey, long(list.GetCount()));
    int index = 0;
    for (const tsAutoSaveItem* item : list) {
        config->Write(wxString::Format("OriginalFilename%d", index), item->GetOriginalFilename());
        config->Write(wxString::Format(secondKey, index), item->GetSecondFilename());
        ++index;
    }
    config->SetPath("/");
}

} // namespace

tsAutoSaveRegistry::tsAutoSaveRegistry() = default;

tsAutoSaveRegistry::tsAutoSaveRegistry(const tsAutoSaveRegistry& other) : wxObject()
{
    Copy(other);
}

tsAutoSaveRegistry& tsAutoSaveRegistry::operator=(const tsAutoSaveRegistry& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

tsAutoSaveRegistry::~tsAutoSaveRegistry()
{
    Clear(m_autoSaved);
    Clear(m_relocated);
}

void tsAutoSaveRegistry::Copy(const tsAutoSaveRegistry& other)
{
    // CopyList would otherwise clear the very items it is about to copy.
    if (this == &other)
        return;
    CopyList(m_autoSaved, other.m_autoSaved);
    CopyList(m_relocated, other.m_relocated);
}

bool tsAutoSaveRegistry::Load(wxConfigBase* config)
{
    if (!config)
        return false;

    // Entries are appended without a search for existing ones, so loading belongs on an empty
    // registry.
    config->SetPath("/AutoSave/");
    const long autoSaveCount = ReadCount(config, "AutoSaveCount");
    for (long i = 0; i < autoSaveCount; ++i) {
        wxString original, autoSave;
        config->Read(wxString::Format("OriginalFilename%ld", i), &original);
        config->Read(wxString::Format("AutoSaveFilename%ld", i), &autoSave);
        if (!original.empty() && !autoSave.empty() && wxFileExists(autoSave) && wxFileExists(original))
            m_autoSaved.Append(new tsAutoSaveItem(original, autoSave));
    }

    config->SetPath("/");
    config->SetPath("/RelocatedFiles/");
    const long relocatedCount = ReadCount(config, "RelocatedFilesCount");
    for (long i = 0; i < relocatedCount; ++i) {
        wxString original, relocated;
        config->Read(wxString::Format("OriginalFilename%ld", i), &original);
        config->Read(wxString::Format("RelocatedFilename%ld", i), &relocated);
        // Unlike an auto-save entry, this one is kept when the original is missing, because the
        // working copy may then hold the project's last state.
        if (!original.empty() && !relocated.empty() && wxFileExists(relocated))
            m_relocated.Append(new tsAutoSaveItem(original, relocated));
    }

    config->SetPath("/");
    return true;
}

bool tsAutoSaveRegistry::Save(wxConfigBase* config) const
{
    if (!config)
        return false;
    WriteList(config, m_autoSaved, "/AutoSave/", "AutoSaveCount", "AutoSaveFilename%d");
    WriteList(config, m_relocated, "/RelocatedFiles/", "RelocatedFilesCount", "RelocatedFilename%d");
    config->Flush();
    return true;
}

tsAutoSaveItem* tsAutoSaveRegistry::FindAutoSave(const wxString& originalFilename) const
{
    return Find(m_autoSaved, originalFilename);
}

tsAutoSaveItem* tsAutoSaveRegistry::FindRelocated(const wxString& originalFilename) const
{
    return Find(m_relocated, originalFilename);
}

bool tsAutoSaveRegistry::SetAutoSave(const wxString& originalFilename, const wxString& autoSaveFilename)
{
    Set(m_autoSaved, originalFilename, autoSaveFilename);
    return true;
}

bool tsAutoSaveRegistry::SetRelocated(const wxString& originalFilename, const wxString& relocatedFilename)
{
    Set(m_relocated, originalFilename, relocatedFilename);
    return true;
}

bool tsAutoSaveRegistry::RemoveAutoSave(const wxString& originalFilename, bool deleteFile)
{
    return Remove(m_autoSaved, originalFilename, deleteFile);
}

bool tsAutoSaveRegistry::RemoveRelocated(const wxString& originalFilename, bool deleteFile)
{
    return Remove(m_relocated, originalFilename, deleteFile);
}

void tsAutoSaveRegistry::ClearAutoSave()
{
    Clear(m_autoSaved);
}

void tsAutoSaveRegistry::ClearRelocated()
{
    Clear(m_relocated);
}
