#pragma once

// A citation database: a named, ordered collection of bibliographic entries with the template that
// says what its entries hold. A project keeps one or more; an entry is known by its "Short name".
// The stream written here is also the whole of a database export file.

#include "richtextutils/bibliography/wxRichTextBibDBTemplate.h"
#include "richtextutils/bibliography/wxRichTextBibRef.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class wxInputStream;
class wxOutputStream;
class wxProgressNotifier;
class wxWindow;

// The answer to "which version of a differing citation do we keep?", shared by every question of
// one pass. Neither keep flag means: leave the difference for now.
struct wxRichTextBibSyncChoice
{
    bool keepContent = false;
    bool keepDatabase = false;
    bool applyToAll = false;
};

class wxRichTextBibRefDB
{
public:
    wxRichTextBibRefDB() = default;
    wxRichTextBibRefDB(const wxRichTextBibRefDB& other) { Copy(other); }
    wxRichTextBibRefDB& operator=(const wxRichTextBibRefDB& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    virtual ~wxRichTextBibRefDB() = default;

    // Copies of the other's entries, its template and its name.
    void Copy(const wxRichTextBibRefDB& other);
    // Same name, equal templates and pairwise equal entries in order.
    bool operator==(const wxRichTextBibRefDB& other) const;
    bool operator!=(const wxRichTextBibRefDB& other) const { return !(*this == other); }

    // The count, name and whether a template follows, then the entries, then the template when
    // it describes anything. Reading replaces the entries (and the template when one is stored);
    // a stream that ends early ends the entries there. Both answer true.
    virtual bool Write(wxOutputStream& stream) const;
    virtual bool Read(wxInputStream& stream);

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxRichTextBibDBTemplate& GetTemplate() const { return m_template; }
    wxRichTextBibDBTemplate& GetTemplate() { return m_template; }

    // The first entry whose "Short name" is exactly that; -1 when none.
    int FindEntry(const wxString& shortName) const;

    size_t GetCount() const { return m_entries.size(); }
    wxRichTextBibRef* GetItem(size_t index) const
    {
        return index < m_entries.size() ? m_entries[index].get() : nullptr;
    }
    // Stores a copy of the entry.
    wxRichTextBibRef* Append(const wxRichTextBibRef& entry);
    // Copies of the entries, before the position (at the end when it is past the last).
    void Insert(const std::vector<wxRichTextBibRef>& entries, size_t position);
    // Deletes count entries from the position on, as many as there are.
    void RemoveAt(size_t position, size_t count = 1);
    void Clear() { m_entries.clear(); }
    // The entries become copies of the other database's.
    void ReplaceEntries(const wxRichTextBibRefDB& other);

    // Orders the entries by keys separated by ",", most significant first; each key names fields
    // separated by "|", the first one an entry has a value for counts. Person fields compare
    // surname first, accents are folded away, and capitals sort before small letters.
    void SortEntries(const wxString& sortKeys);

    // Asks the user which of a citation in the text and this database's entry to keep, unless an
    // earlier answer applies to all; the answer goes into choice. Always true.
    bool AskSynchronizeCitation(const wxRichTextBibRef& citation, const wxRichTextBibRef& entry,
                                wxRichTextBibSyncChoice& choice, wxWindow* parent, wxProgressNotifier* notifier);

private:
    std::vector<std::unique_ptr<wxRichTextBibRef>> m_entries;
    wxRichTextBibDBTemplate m_template;
    wxString m_name;
};
