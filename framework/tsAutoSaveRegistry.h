#pragma once

#include <wx/list.h>
#include <wx/object.h>
#include <wx/string.h>

class wxConfigBase;

// One project left unfinished: its file and either its auto-save file or its
// relocated working copy. Both names are the same path when a storage keeps
// its auto-save data inside the project file.
class tsAutoSaveItem : public wxObject
{
public:
    tsAutoSaveItem() = default;
    tsAutoSaveItem(const wxString& originalFilename, const wxString& secondFilename)
        : m_originalFilename(originalFilename), m_secondFilename(secondFilename)
    {
    }

    const wxString& GetOriginalFilename() const { return m_originalFilename; }
    void SetOriginalFilename(const wxString& filename) { m_originalFilename = filename; }
    const wxString& GetSecondFilename() const { return m_secondFilename; }
    void SetSecondFilename(const wxString& filename) { m_secondFilename = filename; }

private:
    wxString m_originalFilename;
    wxString m_secondFilename;

    wxDECLARE_DYNAMIC_CLASS(tsAutoSaveItem);
};

WX_DECLARE_LIST(tsAutoSaveItem, tsAutoSaveItemList);

// The project manager's memory, kept in the configuration so that it survives
// a crash, of projects with unsaved work in an auto-save copy and of projects
// being edited as a relocated working copy. Entries are keyed by the original
// file name, compared exactly.
class tsAutoSaveRegistry : public wxObject
{
public:
    tsAutoSaveRegistry();
    tsAutoSaveRegistry(const tsAutoSaveRegistry& other);
    tsAutoSaveRegistry& operator=(const tsAutoSaveRegistry& other);
    ~tsAutoSaveRegistry() override;

    void Copy(const tsAutoSaveRegistry& other);

    // Appends the entries stored under "/AutoSave/" and "/RelocatedFiles/"
    // whose files still exist; others are dropped silently. False without a
    // configuration.
    bool Load(wxConfigBase* config);
    // Writes both lists and flushes. False without a configuration.
    bool Save(wxConfigBase* config) const;

    tsAutoSaveItem* FindAutoSave(const wxString& originalFilename) const;
    tsAutoSaveItem* FindRelocated(const wxString& originalFilename) const;

    // Replaces the second name of the original's entry, or appends one.
    bool SetAutoSave(const wxString& originalFilename, const wxString& autoSaveFilename);
    bool SetRelocated(const wxString& originalFilename, const wxString& relocatedFilename);

    // Removes the original's entry, first deleting its second file when asked
    // to, unless that file is the original itself. False when there was none.
    bool RemoveAutoSave(const wxString& originalFilename, bool deleteFile);
    bool RemoveRelocated(const wxString& originalFilename, bool deleteFile);

    void ClearAutoSave();
    void ClearRelocated();

    bool AddAutoSaved(const wxString& originalFilename, const wxString& autoSaveFilename)
    {
        return SetAutoSave(originalFilename, autoSaveFilename);
    }
    bool AddRelocated(const wxString& originalFilename, const wxString& workingCopy)
    {
        return SetRelocated(originalFilename, workingCopy);
    }
    bool RemoveAutoSaved(const wxString& originalFilename, bool deleteFile)
    {
        return RemoveAutoSave(originalFilename, deleteFile);
    }

    const tsAutoSaveItemList& GetAutoSaveList() const { return m_autoSaved; }
    const tsAutoSaveItemList& GetRelocatedList() const { return m_relocated; }

private:
    tsAutoSaveItemList m_autoSaved;
    tsAutoSaveItemList m_relocated;

    wxDECLARE_DYNAMIC_CLASS(tsAutoSaveRegistry);
};
