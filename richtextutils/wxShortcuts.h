#pragma once

// Keyboard shortcut records: what the user can trigger from the keyboard (a command, a style, an
// object kind or a symbol), each with a primary, a secondary and a default key, grouped by
// "/"-separated category paths; the owning list with its optional name index; and the table of
// key names that turns keys into the texts shown to the user.

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <memory>
#include <unordered_map>
#include <vector>

class wxVariantStream;
class wxAcceleratorEntry;
class wxRichTextStyleDefinition;
class wxRichTextStyleSheet;
class wxShortcutKeyNames;

enum
{
    wxSHORTCUT_ALT = 1,
    wxSHORTCUT_CTRL = 2,
    wxSHORTCUT_SHIFT = 4
};

struct wxShortcutKey
{
    int m_flags = 0;
    int m_keyCode = 0;
    bool m_enabled = false;

    // Only the Alt, Ctrl and Shift bits are kept.
    void SetFlags(int flags) { m_flags = flags & (wxSHORTCUT_ALT | wxSHORTCUT_CTRL | wxSHORTCUT_SHIFT); }
    bool operator==(const wxShortcutKey& other) const
    {
        return m_flags == other.m_flags && m_keyCode == other.m_keyCode && m_enabled == other.m_enabled;
    }
};

class wxShortcut
{
public:
    wxShortcut() = default;

    void Copy(const wxShortcut& other) { *this = other; }
    bool operator==(const wxShortcut& other) const
    {
        return EqualsExceptCommand(other) && m_commandId == other.m_commandId;
    }
    bool EqualsExceptCommand(const wxShortcut& other) const;

    // The record's values up to its end record. True.
    bool Write(wxVariantStream& writer) const;
    // Values of other names are skipped; a name that does not occur leaves its field as it was.
    // False when the data ended before the end record.
    bool Read(wxVariantStream& reader);
    // False when the primary key is not enabled.
    bool GetAccelerator(wxAcceleratorEntry& entry, int commandId = -1) const;

    wxString m_name;
    wxString m_type;
    wxString m_category;
    int m_commandId = 0;
    bool m_favourite = false;
    bool m_isMenuItem = false;
    int m_itemKind = 0;
    wxString m_menuLabel;
    wxString m_description;
    wxString m_stringValue;
    wxString m_fontName;
    wxString m_dynamicMenuGroup;
    wxShortcutKey m_primary;
    wxShortcutKey m_secondary;
    wxShortcutKey m_default;
};

class wxShortcuts
{
public:
    wxShortcuts() = default;
    wxShortcuts(const wxShortcuts& other) { Assign(other); }
    wxShortcuts& operator=(const wxShortcuts& other)
    {
        Assign(other);
        return *this;
    }

    // Stores a copy; a present index learns its position.
    void Add(const wxShortcut& shortcut);
    size_t GetCount() const { return m_records.size(); }
    wxShortcut& Item(size_t index) { return *m_records[index]; }
    const wxShortcut& Item(size_t index) const { return *m_records[index]; }
    // Positions, -1 when nothing matches.
    int FindShortcut(const wxString& category, const wxString& name) const;
    int FindName(const wxString& name) const;
    int FindCommand(int commandId) const;
    int FindKey(int keyCode, int flags, bool primary) const;
    // Every record using the key (the primary or the secondary one), enabled or not: positions or
    // command ids in list order.
    void FindKeyUsers(wxArrayInt& positions, int keyCode, int flags, bool primary) const;
    void FindKeyCommands(wxArrayInt& commandIds, int keyCode, int flags, bool primary) const;
    int FindStringValue(const wxString& value, const wxString& category) const;
    // By category and name, ignoring case; an index present is rebuilt.
    void Sort();
    // Records whose category begins with the prefix.
    void RemoveCategory(const wxString& prefix);
    // Only records of the prefix's categories that carry an enabled key or the favourite flag.
    void KeepUsed(const wxString& prefix);
    // Records of the other list replace or join this list's by category and name; those that do
    // get command id 0 so that style shortcuts give them a fresh one. True when anything changed.
    bool Merge(const wxShortcuts& other);
    // A record for every named style of the sheets that has none yet, taking the keys, command id
    // and favourite flag from a previous record of the same style. True when any was added.
    bool AddStyleShortcuts(const wxShortcuts& previous, const std::vector<wxRichTextStyleSheet*>& sheets);
    // The label with a tab and the key text of the command's enabled primary key, else unchanged.
    wxString GetMenuLabel(const wxShortcutKeyNames& names, int commandId, const wxString& label) const;
    bool operator==(const wxShortcuts& other) const;

    void BuildIndex();
    void ClearIndex() { m_index.reset(); }
    bool HasIndex() const { return m_index != nullptr; }
    void RemoveAt(size_t index);
    void Clear();
    void Assign(const wxShortcuts& other);

    // A header with "shortcuts-count", then each record. True.
    bool Write(wxVariantStream& writer) const;
    // Replaces the list; never more records than the data holds. False when the data ended early.
    bool Read(wxVariantStream& reader);

private:
    std::vector<std::unique_ptr<wxShortcut>> m_records;
    std::unique_ptr<std::unordered_map<std::wstring, int>> m_index;
};

// The key names: display names (translated), stored names and key codes, one row per key.
// The toolkit's text of the key as an accelerator, with "+" for every "-".
wxString AcceleratorToText(const wxShortcutKey& key);
// False, and the key disabled, for an empty or unreadable text such as "Ctrl+Shift+K".
bool ParseShortcutText(const wxString& text, wxShortcutKey& key);
// "Styles/Character Styles", "Styles/List Styles", "Styles/Paragraph Styles", "Styles/Box Styles";
// empty for other definitions.
wxString GetStyleShortcutCategory(const wxRichTextStyleDefinition* definition);

class wxShortcutKeyNames
{
public:
    wxShortcutKeyNames() { Init(); }
    void Init();
    void AddKey(const wxString& displayName, const wxString& storedName, int code);
    size_t GetCount() const { return m_codes.size(); }
    const wxArrayString& GetDisplayNames() const { return m_displayNames; }
    const wxArrayString& GetStoredNames() const { return m_storedNames; }
    const wxArrayInt& GetCodes() const { return m_codes; }

    // "Shift+", "Alt+", "Ctrl+" as the flags say, then the key's name; the enabled flag is not
    // looked at.
    wxString GetShortcutText(const wxShortcutKey& key) const;
    // Both keys of a record as one phrase, the secondary after the prefix key.
    wxString GetKeysDescription(const wxShortcut& shortcut, const wxShortcutKey& prefixKey) const;

private:
    wxArrayString m_displayNames;
    wxArrayString m_storedNames;
    wxArrayInt m_codes;
};

// The parts of a category path between "/", each trimmed; an empty part after a final "/" is
// left out.
wxArrayString SplitCategoryPath(const wxString& path);
