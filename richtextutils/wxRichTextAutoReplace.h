#pragma once

// The user's auto-replace settings for the whole run: which characters replace typed straight quotes, and
// the ordered list of typed texts and what each becomes. The same class applies them while the user types
// and converts the quotes of existing paragraphs.

#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxRichTextCtrl;
class wxRichTextCompositeObject;

class wxRichTextAutoReplaceItem : public wxObject
{
public:
    wxRichTextAutoReplaceItem() = default;
    wxRichTextAutoReplaceItem(const wxString& target, const wxString& replacement)
        : m_target(target), m_replacement(replacement)
    {
    }
    wxRichTextAutoReplaceItem(const wxRichTextAutoReplaceItem& other) : wxObject() { Copy(other); }
    ~wxRichTextAutoReplaceItem() override = default;

    void Copy(const wxRichTextAutoReplaceItem& other)
    {
        m_target = other.m_target;
        m_replacement = other.m_replacement;
        m_enabled = other.m_enabled;
    }
    wxRichTextAutoReplaceItem& operator=(const wxRichTextAutoReplaceItem& other)
    {
        Copy(other);
        return *this;
    }
    bool operator==(const wxRichTextAutoReplaceItem& other) const
    {
        return m_target == other.m_target && m_replacement == other.m_replacement &&
               m_enabled == other.m_enabled;
    }
    bool operator!=(const wxRichTextAutoReplaceItem& other) const { return !(*this == other); }

    // Matched exactly and case-sensitively.
    wxString m_target;
    wxString m_replacement;
    bool m_enabled = true;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextAutoReplaceItem);
};

// Owns its items; adding stores a copy. Duplicate targets are allowed and lookups take the first.
class wxRichTextAutoReplaceItemArray
{
public:
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    wxRichTextAutoReplaceItem& Item(size_t index) const { return *m_items[index]; }
    wxRichTextAutoReplaceItem& operator[](size_t index) const { return *m_items[index]; }
    wxRichTextAutoReplaceItem* Add(const wxRichTextAutoReplaceItem& item);
    wxRichTextAutoReplaceItem* Insert(const wxRichTextAutoReplaceItem& item, size_t index);
    void RemoveAt(size_t index);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<wxRichTextAutoReplaceItem>> m_items;
};

class wxRichTextAutoReplaceProperties : public wxObject
{
public:
    wxRichTextAutoReplaceProperties() { Init(); }
    wxRichTextAutoReplaceProperties(const wxRichTextAutoReplaceProperties& other) : wxObject() { Copy(other); }
    ~wxRichTextAutoReplaceProperties() override = default;

    void Init();
    void Copy(const wxRichTextAutoReplaceProperties& other);
    wxRichTextAutoReplaceProperties& operator=(const wxRichTextAutoReplaceProperties& other)
    {
        Copy(other);
        return *this;
    }
    bool operator==(const wxRichTextAutoReplaceProperties& other) const;
    bool operator!=(const wxRichTextAutoReplaceProperties& other) const { return !(*this == other); }

    // The fields are strings so that they can be edited as text; only the first character counts, and an
    // empty field stands for its default character.
    wxUniChar GetSingleQuoteStart() const;
    wxUniChar GetSingleQuoteEnd() const;
    wxUniChar GetDoubleQuoteStart() const;
    wxUniChar GetDoubleQuoteEnd() const;

    // Governs the items only; the quotes have their own switches.
    bool m_enabled;
    wxString m_singleQuoteStart;
    wxString m_singleQuoteEnd;
    wxString m_doubleQuoteStart;
    wxString m_doubleQuoteEnd;
    bool m_singleQuoteReplacementEnabled;
    bool m_doubleQuoteReplacementEnabled;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextAutoReplaceProperties);
};

class wxRichTextAutoReplaceDatabase : public wxObject
{
public:
    // The first database made this way becomes the current one.
    wxRichTextAutoReplaceDatabase();
    // A copy never becomes current.
    wxRichTextAutoReplaceDatabase(const wxRichTextAutoReplaceDatabase& other);
    ~wxRichTextAutoReplaceDatabase() override;

    void Copy(const wxRichTextAutoReplaceDatabase& other);
    wxRichTextAutoReplaceDatabase& operator=(const wxRichTextAutoReplaceDatabase& other)
    {
        Copy(other);
        return *this;
    }
    bool operator==(const wxRichTextAutoReplaceDatabase& other) const;
    bool operator!=(const wxRichTextAutoReplaceDatabase& other) const { return !(*this == other); }

    // Returns the stored copy.
    wxRichTextAutoReplaceItem* AddItem(const wxRichTextAutoReplaceItem& item);
    bool DeleteItem(size_t index);
    wxRichTextAutoReplaceItem* FindItem(const wxString& target) const;
    bool AddDefaults();

    // False when the file cannot be created.
    bool Save(const wxString& fileName);
    bool Save(wxOutputStream& stream);
    // False, the database unchanged, when the file cannot be opened.
    bool Load(const wxString& fileName);
    bool Load(wxInputStream& stream);
    // Whether the last load met the end of the data before the records it announced: a cut-off file
    // whose readable items were kept.
    bool WasLastLoadTruncated() const { return m_lastLoadTruncated; }

    // After a character was typed at `position` (for Return, the paragraph break's position): typographic
    // quotes and the item ending the word before a typed white space, each as one undo step. True.
    bool ProcessCharacter(wxRichTextCtrl* control, long position, wxChar character);
    // Converts the straight quotes of one paragraph in place, without undo; answers how many changed.
    int ConvertQuotes(wxRichTextCompositeObject* paragraph);

    wxRichTextAutoReplaceItemArray& GetItems() { return m_items; }
    const wxRichTextAutoReplaceItemArray& GetItems() const { return m_items; }
    wxRichTextAutoReplaceProperties& GetProperties() { return m_properties; }
    const wxRichTextAutoReplaceProperties& GetProperties() const { return m_properties; }

    static wxRichTextAutoReplaceDatabase* Get() { return sm_current; }

private:
    wxRichTextAutoReplaceItemArray m_items;
    wxRichTextAutoReplaceProperties m_properties;
    bool m_lastLoadTruncated = false;

    static wxRichTextAutoReplaceDatabase* sm_current;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextAutoReplaceDatabase);
};
