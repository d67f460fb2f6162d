#pragma once

// Find and replace presets kept in named libraries with their exceptions, lists of libraries
// (collections), the preset file, and the source through which dialogs, the inspector and the book
// checks reach the collections without knowing where each one lives.

#include "richtextutils/wxRichTextAdvancedFindPreset.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <unordered_set>
#include <vector>

class wxVariantStream;
class wxInputStream;
class wxDataInputStream;
class wxWindow;
class wxControl;

// An owning list; adding appends a copy, copying the list copies every element.
template <typename T> class wxRichTextOwningArray
{
public:
    wxRichTextOwningArray() = default;
    wxRichTextOwningArray(const wxRichTextOwningArray& other) { *this = other; }
    wxRichTextOwningArray& operator=(const wxRichTextOwningArray& other)
    {
        if (&other == this)
            return *this;
        m_items.clear();
        for (const auto& item : other.m_items)
            Add(*item);
        return *this;
    }

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    T* operator[](size_t index) const { return m_items[index].get(); }
    T* Item(size_t index) const { return index < m_items.size() ? m_items[index].get() : nullptr; }
    // A copy goes in; answers it.
    T* Add(const T& item)
    {
        m_items.push_back(std::make_unique<T>(item));
        return m_items.back().get();
    }
    // Takes ownership.
    T* Append(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    void RemoveAt(size_t index)
    {
        if (index < m_items.size())
            m_items.erase(m_items.begin() + static_cast<long>(index));
    }
    void Clear() { m_items.clear(); }
    // Index of that very element, or -1.
    int IndexOf(const T* item) const
    {
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].get() == item)
                return static_cast<int>(i);
        }
        return -1;
    }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

using AdvancedFindPresetArray = wxRichTextOwningArray<wxRichTextAdvancedFindPreset>;
using AdvancedFindExceptionArray = wxRichTextOwningArray<wxRichTextAdvancedFindException>;

// Each preset's name, or its title when it has none; empty ones are left out. Appended.
void GetPresetTitles(const AdvancedFindPresetArray& presets, wxArrayString& titles);
// By title, case minding; presets of equal titles keep their order.
void SortPresetsByTitle(AdvancedFindPresetArray& presets);

class wxRichTextAdvancedFindPresetLibrary
{
public:
    wxRichTextAdvancedFindPresetLibrary() = default;
    explicit wxRichTextAdvancedFindPresetLibrary(const wxString& name) : m_name(name) {}
    wxRichTextAdvancedFindPresetLibrary(const wxRichTextAdvancedFindPresetLibrary& other) { Copy(other); }
    wxRichTextAdvancedFindPresetLibrary& operator=(const wxRichTextAdvancedFindPresetLibrary& other)
    {
        Copy(other);
        return *this;
    }

    void Copy(const wxRichTextAdvancedFindPresetLibrary& other);
    bool operator==(const wxRichTextAdvancedFindPresetLibrary& other) const;
    bool operator!=(const wxRichTextAdvancedFindPresetLibrary& other) const { return !(*this == other); }

    bool Write(wxVariantStream& stream) const;
    // Into an empty library.
    bool Read(wxVariantStream& stream);

    int FindExceptionByText(const wxString& text) const;
    // The first preset whose display name is the text, case counting; -1 when none.
    int FindPreset(const wxString& displayName) const;
    // The first preset whose title (wxRichTextAdvancedFindPreset::GetTitle) is exactly that; -1.
    int FindPresetByTitle(const wxString& title) const;
    // The first exception equal in every field; -1 when none.
    int FindException(const wxRichTextAdvancedFindException& exception) const;
    // Each preset's name, or its display name when it has none; presets with neither are left out.
    wxArrayString GetPresetNames() const;
    // Adds copies of the other library's presets and exceptions this one lacks. A preset is already
    // here when one with its display name has its criteria too: the display name alone leaves out
    // the criteria, and two presets that differ only there are both kept.
    void Merge(const wxRichTextAdvancedFindPresetLibrary& other);

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    AdvancedFindPresetArray& GetPresets() { return m_presets; }
    const AdvancedFindPresetArray& GetPresets() const { return m_presets; }
    AdvancedFindExceptionArray& GetExceptions() { return m_exceptions; }
    const AdvancedFindExceptionArray& GetExceptions() const { return m_exceptions; }

private:
    AdvancedFindPresetArray m_presets;
    AdvancedFindExceptionArray m_exceptions;
    wxString m_name;
};

// A preset collection.
using AdvancedFindPresetLibraryArray = wxRichTextOwningArray<wxRichTextAdvancedFindPresetLibrary>;

int FindLibraryByName(const AdvancedFindPresetLibraryArray& collection, const wxString& name);
// The name itself when no library of the collection has it, else the name, a blank and the first
// number from 1 that makes it free.
wxString MakeUniqueLibraryName(const AdvancedFindPresetLibraryArray& collection, const wxString& name);
// Appends a copy of the library under a name no other library of the collection has; answers the copy.
wxRichTextAdvancedFindPresetLibrary* AddLibraryUnderFreeName(AdvancedFindPresetLibraryArray& collection,
                                                            const wxRichTextAdvancedFindPresetLibrary& library);
bool FindPresetCollectionsEqual(const AdvancedFindPresetLibraryArray& collection,
                                const AdvancedFindPresetLibraryArray& other);
bool WriteFindPresetCollection(const AdvancedFindPresetLibraryArray& collection, wxVariantStream& stream);
// Into an empty collection.
bool ReadFindPresetCollection(AdvancedFindPresetLibraryArray& collection, wxVariantStream& stream);
// The ".qfpresets" file: its magic text, then the collection block. False when the file can't be
// written whole.
bool WritePresetFile(const AdvancedFindPresetLibraryArray& collection, const wxString& path);
// Empties the collection, then reads the file into it. False, with the collection left empty, when
// the file can't be opened, is not a preset file (logged with its first line) or is cut short or
// damaged anywhere (logged).
bool ReadPresetFile(AdvancedFindPresetLibraryArray& collection, const wxString& path);
// The collection block, checked whole before any of it is read: false, with nothing added, when a
// group is cut short or damaged, or a count promises more groups than follow.
bool ReadWholeFindPresetCollection(wxInputStream& stream, wxDataInputStream& data,
                                   AdvancedFindPresetLibraryArray& collection);
// The file's magic text; false, with a message unless told otherwise, when the file is not a preset
// file.
bool ReadFindPresetsFileMagic(wxInputStream& file, wxDataInputStream& data, bool report = true);

// The collections as the find dialog, the preset dialogs, the inspector and the book checks see them.
class wxRichTextAdvancedFindPresetCollectionSource
{
public:
    virtual ~wxRichTextAdvancedFindPresetCollectionSource() = default;

    virtual int GetCollectionCount() const;
    virtual int GetLibraryCount(int collection) const;
    virtual AdvancedFindPresetLibraryArray* GetCollection(int collection) const = 0;
    virtual wxRichTextAdvancedFindPresetLibrary* GetLibrary(int collection, int library) const;
    // "collection/library" for every library of every collection.
    virtual wxArrayString GetLibraryPaths() const;
    virtual wxRichTextAdvancedFindPresetLibrary* FindLibrary(const wxString& collectionName,
                                                             const wxString& libraryName) const;
    virtual wxString GetLibraryCollectionName(const wxRichTextAdvancedFindPresetLibrary* library) const;
    virtual bool FindLibraryIndexes(const wxString& collectionName, const wxString& libraryName,
                                    int& collection, int& library) const;
    virtual bool GetLibraryNames(int collection, int library, wxString& collectionName,
                                 wxString& libraryName) const;
    virtual wxString GetCollectionName(int collection) const;
    virtual wxArrayString GetCollectionNames() const = 0;
    virtual bool IsReadOnly(int collection) const = 0;
    // The paths any of the "|"-separated patterns accepts, case aside.
    virtual wxArrayString GetMatchingLibraryPaths(const wxString& patterns) const;
    virtual wxRichTextStyleSheet* GetStyleSheet() const = 0;
    virtual int NewLibrary(wxWindow* parent, int collection) = 0;
    virtual bool DeleteLibrary(wxWindow* parent, int collection, int library) = 0;
    virtual bool RenameLibrary(wxWindow* parent, int collection, int library) = 0;
    virtual bool SaveCollection(int collection) = 0;
    virtual bool SaveAll() = 0;
    // Fills a combo box or list box with "collection/library" items and selects the given library
    // (else the first); answers the selected library.
    virtual wxRichTextAdvancedFindPresetLibrary* FillLibraryControl(wxControl* control,
                                                                    wxRichTextAdvancedFindPresetLibrary* library);
    // The preset names the exceptions of the libraries whose paths the filter accepts refer to.
    virtual void GetExceptionPresetNames(const wxString& filter, std::unordered_set<std::wstring>& names) const;

    // The libraries of all collections numbered in a row.
    bool GetFlatLibraryIndexes(int flat, int& collection, int& library) const;
    int GetFlatIndex(int collection, int library) const;
    wxRichTextAdvancedFindPresetLibrary* GetLibraryAtFlatIndex(int flat) const;
};

// Whether an exception of the libraries the filter accepts keeps this match of the preset.
bool IsFindException(const wxString& paragraphText, const wxString& foundText,
                     const wxRichTextAdvancedFindPresetCollectionSource& source, const wxString& filter,
                     const wxRichTextAdvancedFindPreset& preset);
