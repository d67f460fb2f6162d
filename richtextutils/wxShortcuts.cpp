/*
 * Keeps a list of shortcut records, finds them by name, command or key, stores them in a variant
 * stream and turns their keys into readable text. Records are identified by category and name
 * together; an optional hash index from that pair to the list position speeds up FindShortcut, and
 * code that moves or removes records must rebuild or drop it. Positions returned by the finders
 * hold until the list is next sorted or shortened. Merge brings in records from another list with
 * their command ids cleared, and AddStyleShortcuts makes records for styles, carrying over keys
 * and ids from an earlier list. The key name table serves the text shown in menus and lists.
 */
#include "richtextutils/wxShortcuts.h"

#include "foundation/wxVariantStream.h"

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/window.h>

#include <algorithm>
#include <cwctype>
#include <cwchar>

namespace {

// Codes 193 to 212 are shown as SPECIAL1 to SPECIAL20 by GetShortcutText.
const int kFirstSpecialKey = 193;

// BuildIndex, Add and FindShortcut must build the key in the same way, or lookups miss. The
// standard string is used because the map can hash it as it is.
std::wstring IndexKey(const wxString& category, const wxString& name)
{
    return (category + "/" + name).ToStdWstring();
}

// The prefix keeps the three keys of a record apart, as in "primary-shortcut-flags". ReadKey takes
// these names to pieces again, so both have to change together.
void WriteKey(wxVariantStream& writer, const wxShortcutKey& key, const wxString& prefix)
{
    writer.WriteLong(key.m_flags, prefix + "-shortcut-flags");
    writer.WriteLong(key.m_keyCode, prefix + "-shortcut-key");
    writer.WriteBool(key.m_enabled, prefix + "-shortcut-enabled");
}

// Returns whether the name belongs to this prefix, not whether something was stored. A known
// prefix with an unknown field or a wrong type still gives true and leaves the key as it was,
// which stops the caller from trying the other prefixes.
bool ReadKey(const wxVariant& value, const wxString& name, const wxString& prefix, wxShortcutKey& key)
{
    if (!name.StartsWith(prefix + "-shortcut-"))
        return false;
    // The 10 is the length of "-shortcut-". For "primary-shortcut-key" the prefix has 7
    // characters, so the field starts at 17 and reads "key".
    const wxString field = name.Mid(prefix.length() + 10);
    if (field == "flags")
        key.m_flags = value.GetType() == "long" ? static_cast<int>(value.GetLong()) : key.m_flags;
    else if (field == "key")
        key.m_keyCode = value.GetType() == "long" ? static_cast<int>(value.GetLong()) : key.m_keyCode;
    else if (field == "enabled")
        key.m_enabled = value.GetType() == "bool" ? value.GetBool() : key.m_enabled;
    return true;
}

// Reads values up to the end record; false when the data ends first.
template <typename Take> bool ReadValues(wxVariantStream& reader, Take take)
{
    for (;;) {
        wxVariant value;
        // ReadVariant fails at the end record as well as at the end of the data; the value it
        // leaves tells the two apart.
        if (!reader.ReadVariant(value))
            return IsVariantRecordEnd(value);
        take(value);
    }
}

} // namespace

// Used by Merge to tell whether an incoming record brings anything new; the command id is left out
// because Merge clears it. A field added to the record has to be added here too, or Merge will
// pass over changes in it.
bool wxShortcut::EqualsExceptCommand(const wxShortcut& other) const
{
    return m_name == other.m_name && m_type == other.m_type && m_category == other.m_category &&
           m_favourite == other.m_favourite && m_isMenuItem == other.m_isMenuItem &&
           m_itemKind == other.m_itemKind && m_menuLabel == other.m_menuLabel &&
           m_description == other.m_description && m_stringValue == other.m_stringValue &&
           m_fontName == other.m_fontName && m_dynamicMenuGroup == other.m_dynamicMenuGroup &&
           m_primary == other.m_primary && m_secondary == other.m_secondary && m_default == other.m_default;
}

// Read finds the values by name, so their order is free, but the names and types have to stay as
// Read expects them. The end record is required: without it Read would run on into the next
// shortcut.
bool wxShortcut::Write(wxVariantStream& writer) const
{
    writer.WriteString(m_name, "shortcut-name");
    writer.WriteString(m_type, "shortcut-type");
    writer.WriteString(m_category, "shortcut-category");
    writer.WriteLong(m_commandId, "shortcut-cmd");
    writer.WriteBool(m_favourite, "shortcut-favourite");
    writer.WriteBool(m_isMenuItem, "shortcut-is-menu-item");
    writer.WriteLong(m_itemKind, "shortcut-item-kind");
    writer.WriteString(m_menuLabel, "shortcut-menu-label");
    writer.WriteString(m_description, "shortcut-description");
    writer.WriteString(m_stringValue, "shortcut-string-value");
    // Left out when empty, in which case Read keeps the value that the record already has.
    if (!m_fontName.empty())
        writer.WriteString(m_fontName, "shortcut-font-name");
    writer.WriteString(m_dynamicMenuGroup, "shortcut-dynamic-menu-group");
    WriteKey(writer, m_primary, "primary");
    WriteKey(writer, m_secondary, "secondary");
    WriteKey(writer, m_default, "default");
    writer.WriteEnd();
    return true;
}

// Meant for a fresh record, since values absent from the stream keep what the record held. A value
// with an unknown name or the wrong type is passed over, so the rest of the record is still read.
// The result is false when the data ends before the end record, with the fields read so far kept.
bool wxShortcut::Read(wxVariantStream& reader)
{
    return ReadValues(reader, [this](const wxVariant& value) {
        const wxString name = value.GetName();
        const bool isText = value.GetType() == "string";
        const bool isLong = value.GetType() == "long";
        const bool isBool = value.GetType() == "bool";
        if (name == "shortcut-name" && isText)
            m_name = value.GetString();
        else if (name == "shortcut-type" && isText)
            m_type = value.GetString();
        else if (name == "shortcut-category" && isText)
            m_category = value.GetString();
        else if (name == "shortcut-cmd" && isLong)
            m_commandId = static_cast<int>(value.GetLong());
        else if (name == "shortcut-favourite" && isBool)
            m_favourite = value.GetBool();
        else if (name == "shortcut-is-menu-item" && isBool)
            m_isMenuItem = value.GetBool();
        else if (name == "shortcut-item-kind" && isLong)
            m_itemKind = static_cast<int>(value.GetLong());
        else if (name == "shortcut-menu-label" && isText)
            m_menuLabel = value.GetString();
        else if (name == "shortcut-description" && isText)
            m_description = value.GetString();
        else if (name == "shortcut-string-value" && isText)
            m_stringValue = value.GetString();
        else if (name == "shortcut-font-name" && isText)
            m_fontName = value.GetString();
        else if (name == "shortcut-dynamic-menu-group" && isText)
            m_dynamicMenuGroup = value.GetString();
        else if (!ReadKey(value, name, "primary", m_primary) &&
                 !ReadKey(value, name, "secondary", m_secondary))
            ReadKey(value, name, "default", m_default);
    });
}

// Covers the primary key; the secondary one never becomes an accelerator here. A commandId of -1
// means the record's own id. When the key is disabled, entry is left untouched.
bool wxShortcut::GetAccelerator(wxAcceleratorEntry& entry, int commandId) const
{
    if (!m_primary.m_enabled)
        return false;
    // Other bits are masked off so that just the three modifiers reach the toolkit.
    entry.Set(m_primary.m_flags & (wxSHORTCUT_ALT | wxSHORTCUT_CTRL | wxSHORTCUT_SHIFT), m_primary.m_keyCode,
              commandId != -1 ? commandId : m_commandId);
    return true;
}

// Stores a copy and keeps an existing index in step. Duplicates are not refused: with the same
// category and name twice, the index points to the later record.
void wxShortcuts::Add(const wxShortcut& shortcut)
{
    m_records.push_back(std::make_unique<wxShortcut>(shortcut));
    if (m_index)
        (*m_index)[IndexKey(shortcut.m_category, shortcut.m_name)] = static_cast<int>(m_records.size() - 1);
}

// Uses the index when there is one and scans the list otherwise. With duplicates the scan gives
// the first record, the index the last.
int wxShortcuts::FindShortcut(const wxString& category, const wxString& name) const
{
    if (m_index) {
        const auto found = m_index->find(IndexKey(category, name));
        if (found == m_index->end() || found->second >= static_cast<int>(m_records.size()))
            return -1;
        return found->second;
    }
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i]->m_category == category && m_records[i]->m_name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Category is ignored, so where several categories share the name the first record in list order
// is returned.
int wxShortcuts::FindName(const wxString& name) const
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i]->m_name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Merge sets ids to 0, so several records may share that id and a search for 0 gives the first of
// them.
int wxShortcuts::FindCommand(int commandId) const
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i]->m_commandId == commandId)
            return static_cast<int>(i);
    }
    return -1;
}

// Code and flags must both match exactly. Whether the key is enabled is not looked at, so a caller
// that cares has to check the record itself.
int wxShortcuts::FindKey(int keyCode, int flags, bool primary) const
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        const wxShortcutKey& key = primary ? m_records[i]->m_primary : m_records[i]->m_secondary;
        if (key.m_keyCode == keyCode && key.m_flags == flags)
            return static_cast<int>(i);
    }
    return -1;
}

// Like FindKey but gathers every match in list order, which shows when two commands share a key.
// What the array held before is discarded.
void wxShortcuts::FindKeyUsers(wxArrayInt& positions, int keyCode, int flags, bool primary) const
{
    positions.Clear();
    for (size_t i = 0; i < m_records.size(); ++i) {
        const wxShortcutKey& key = primary ? m_records[i]->m_primary : m_records[i]->m_secondary;
        if (key.m_keyCode == keyCode && key.m_flags == flags)
            positions.Add(static_cast<int>(i));
    }
}

void wxShortcuts::FindKeyCommands(wxArrayInt& commandIds, int keyCode, int flags, bool primary) const
{
    wxArrayInt positions;
    FindKeyUsers(positions, keyCode, flags, primary);
    commandIds.Clear();
    for (int position : positions)
        commandIds.Add(m_records[static_cast<size_t>(position)]->m_commandId);
}

// Both the category and the value must match, with case counting.
int wxShortcuts::FindStringValue(const wxString& value, const wxString& category) const
{
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i]->m_category == category && m_records[i]->m_stringValue == value)
            return static_cast<int>(i);
    }
    return -1;
}

// Orders by category and then name, ignoring case. The order of records that differ just in case
// is not fixed, since std::sort is not stable. The records themselves stay where they are in
// memory, because the list moves pointers, but their positions change and the index has to be
// rebuilt.
void wxShortcuts::Sort()
{
    std::sort(m_records.begin(), m_records.end(), [](const auto& a, const auto& b) {
        const wxString left = a->m_category + " " + a->m_name;
        const wxString right = b->m_category + " " + b->m_name;
        return wcscasecmp(left.wc_str(), right.wc_str()) < 0;
    });
    if (m_index)
        BuildIndex();
}

// Matches the start of the category text, so "Styles" removes "Styles/Box Styles" along with the
// other style categories.
void wxShortcuts::RemoveCategory(const wxString& prefix)
{
    const size_t before = m_records.size();
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [&prefix](const auto& record) { return record->m_category.StartsWith(prefix); }),
                    m_records.end());
    // Records behind a removed one have moved up, so the index is dropped and lookups scan until
    // BuildIndex runs again. When nothing was removed it is still right and stays.
    if (m_records.size() != before)
        m_index.reset();
}

// Keeps a record when its category starts with the prefix and it has an enabled primary or
// secondary key or is a favourite; everything else is removed.
void wxShortcuts::KeepUsed(const wxString& prefix)
{
    const size_t before = m_records.size();
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                   [&prefix](const auto& record) {
                                       return !record->m_category.StartsWith(prefix) ||
                                              (!record->m_primary.m_enabled && !record->m_secondary.m_enabled &&
                                               !record->m_favourite);
                                   }),
                    m_records.end());
    if (m_records.size() != before)
        m_index.reset();
}

// Adds records that are new and overwrites those that differ, telling them apart by category and
// name. Equal ones are skipped and keep their command id. Returns true when something was added or
// replaced, and then the list is sorted again.
bool wxShortcuts::Merge(const wxShortcuts& other)
{
    if (other.m_records.empty())
        return false;
    // New records are appended below without going through Add, so the index would miss them.
    // FindShortcut scans instead and also sees records added earlier in this loop.
    m_index.reset();
    bool changed = false;
    for (const auto& record : other.m_records) {
        int position = FindShortcut(record->m_category, record->m_name);
        if (position == -1) {
            m_records.push_back(std::make_unique<wxShortcut>(*record));
            position = static_cast<int>(m_records.size() - 1);
        } else if (m_records[static_cast<size_t>(position)]->EqualsExceptCommand(*record)) {
            continue;
        } else {
            *m_records[static_cast<size_t>(position)] = *record;
        }
        // The id in the other list means nothing here. AddStyleShortcuts takes 0 as a sign that a
        // new id is needed.
        m_records[static_cast<size_t>(position)]->m_commandId = 0;
        changed = true;
    }
    if (changed)
        Sort();
    return changed;
}

// Makes records for the styles in the sheets. A style known from the previous list keeps its
// enabled keys, command id and favourite mark. Styles already in this list are left alone, so when
// two sheets define the same style the first one counts. Returns whether anything was added.
bool wxShortcuts::AddStyleShortcuts(const wxShortcuts& previous, const std::vector<wxRichTextStyleSheet*>& sheets)
{
    // A copy is taken because the index is built on it, and the list passed in is const.
    wxShortcuts before(previous);
    before.BuildIndex();
    // Add keeps this index up to date, so the duplicate test in addStyle also finds styles added a
    // moment ago.
    BuildIndex();
    bool added = false;
    auto addStyle = [&](wxRichTextStyleDefinition* definition, const wxString& category) {
        if (!definition || definition->GetName().empty() || definition->GetName().Contains("+"))
            return;
        wxShortcut record;
        record.m_name = definition->GetName();
        record.m_category = category;
        const wxString description = definition->GetDescription();
        // The text up to the first bar is kept: "Body|extra" gives "Body".
        record.m_description = description.Contains("|") ? description.BeforeFirst('|') : description;
        const int earlier = before.FindShortcut(category, record.m_name);
        if (earlier == -1) {
            record.m_commandId = wxWindow::NewControlId();
        } else {
            const wxShortcut& old = before.Item(static_cast<size_t>(earlier));
            if (old.m_primary.m_enabled)
                record.m_primary = old.m_primary;
            if (old.m_secondary.m_enabled)
                record.m_secondary = old.m_secondary;
            // An id of 0 is replaced by a new one.
            record.m_commandId = old.m_commandId != 0 ? old.m_commandId : wxWindow::NewControlId();
            record.m_favourite = old.m_favourite;
        }
        if (FindShortcut(category, record.m_name) == -1) {
            Add(record);
            added = true;
        }
    };
    for (wxRichTextStyleSheet* sheet : sheets) {
        if (!sheet)
            continue;
        for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
            addStyle(sheet->GetParagraphStyle(i), "Styles/Paragraph Styles");
        for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
            addStyle(sheet->GetCharacterStyle(i), "Styles/Character Styles");
        for (size_t i = 0; i < sheet->GetListStyleCount(); ++i)
            addStyle(sheet->GetListStyle(i), "Styles/List Styles");
        for (size_t i = 0; i < sheet->GetBoxStyleCount(); ++i)
            addStyle(sheet->GetBoxStyle(i), "Styles/Box Styles");
    }
    return added;
}

// A tab separates the label from the shortcut text in a menu item. "Bold" with an enabled Ctrl and
// B gives "Bold", a tab and "Ctrl+B". The label comes back unchanged when the command is unknown,
// its primary key is disabled or the key has no text.
wxString wxShortcuts::GetMenuLabel(const wxShortcutKeyNames& names, int commandId, const wxString& label) const
{
    const int position = FindCommand(commandId);
    if (position == -1)
        return label;
    const wxShortcutKey& key = m_records[static_cast<size_t>(position)]->m_primary;
    const wxString text = key.m_enabled ? names.GetShortcutText(key) : wxString();
    return text.empty() ? label : label + "\t" + text;
}

wxString AcceleratorToText(const wxShortcutKey& key)
{
    wxString text = wxAcceleratorEntry(key.m_flags & (wxSHORTCUT_ALT | wxSHORTCUT_CTRL | wxSHORTCUT_SHIFT),
                                       key.m_keyCode)
                        .ToString();
    // A text such as "Ctrl-B" becomes "Ctrl+B".
    text.Replace("-", "+");
    return text;
}

// The key is disabled first, so a failed parse leaves it disabled, though with its old flags and
// code.
bool ParseShortcutText(const wxString& text, wxShortcutKey& key)
{
    key.m_enabled = false;
    if (text.empty())
        return false;
    wxAcceleratorEntry entry;
    // FromString expects a menu label and reads what follows the tab, so one is put in front.
    if (!entry.FromString("\t" + text))
        return false;
    key.SetFlags(entry.GetFlags());
    key.m_keyCode = entry.GetKeyCode();
    key.m_enabled = true;
    return true;
}

// The names must equal those in AddStyleShortcuts, because the category is half of the lookup key.
// An unknown kind of style gives an empty string.
wxString GetStyleShortcutCategory(const wxRichTextStyleDefinition* definition)
{
    if (wxDynamicCast(definition, wxRichTextCharacterStyleDefinition))
        return "Styles/Character Styles";
    // Has to be tested before the paragraph style: list styles derive from it and would match that
    // test as well.
    if (wxDynamicCast(definition, wxRichTextListStyleDefinition))
        return "Styles/List Styles";
    if (wxDynamicCast(definition, wxRichTextParagraphStyleDefinition))
        return "Styles/Paragraph Styles";
    if (wxDynamicCast(definition, wxRichTextBoxStyleDefinition))
        return "Styles/Box Styles";
    return wxString();
}

// Order counts: the same records in a different order make the lists unequal.
bool wxShortcuts::operator==(const wxShortcuts& other) const
{
    if (m_records.size() != other.m_records.size())
        return false;
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (!(*m_records[i] == *other.m_records[i]))
            return false;
    }
    return true;
}

// Replaces an earlier index. The 100 is the starting number of buckets, not a limit.
void wxShortcuts::BuildIndex()
{
    m_index = std::make_unique<std::unordered_map<std::wstring, int>>(100);
    for (size_t i = 0; i < m_records.size(); ++i)
        (*m_index)[IndexKey(m_records[i]->m_category, m_records[i]->m_name)] = static_cast<int>(i);
}

// An index past the end is ignored. Later records move up by one, so the lookup index is dropped.
void wxShortcuts::RemoveAt(size_t index)
{
    if (index >= m_records.size())
        return;
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(index));
    m_index.reset();
}

void wxShortcuts::Clear()
{
    m_records.clear();
    m_index.reset();
}

void wxShortcuts::Assign(const wxShortcuts& other)
{
    // Clear would otherwise empty the very list being copied.
    if (&other == this)
        return;
    Clear();
    for (const auto& record : other.m_records)
        Add(*record);
}

// The count forms a record of its own, closed by an end record, and the shortcuts follow it one
// after another. Read relies on this layout.
bool wxShortcuts::Write(wxVariantStream& writer) const
{
    writer.WriteLong(static_cast<long>(m_records.size()), "shortcuts-count");
    writer.WriteEnd();
    for (const auto& record : m_records)
        record->Write(writer);
    return true;
}

// Replaces the list. On false the records read so far stay in it, including one that was cut
// short. A missing or negative count gives an empty list and true.
bool wxShortcuts::Read(wxVariantStream& reader)
{
    Clear();
    long count = 0;
    if (!ReadValues(reader, [&count](const wxVariant& value) {
            if (value.GetName() == "shortcuts-count" && value.GetType() == "long")
                count = value.GetLong();
        }))
        return false;
    for (long i = 0; i < count; ++i) {
        wxInputStream* input = reader.GetInputStream();
        // A count beyond the data makes no records from nothing.
        if (!input || !input->IsOk() || !input->CanRead())
            return false;
        wxShortcut record;
        const bool whole = record.Read(reader);
        // Added before the result is tested, so that the fields read from a cut-off last record
        // are not lost.
        Add(record);
        if (!whole)
            return false;
    }
    return true;
}

// The three arrays run in parallel: one row number stands for the same key in each, so rows are
// added through here.
void wxShortcutKeyNames::AddKey(const wxString& displayName, const wxString& storedName, int code)
{
    m_displayNames.Add(displayName);
    m_storedNames.Add(storedName);
    m_codes.Add(code);
}

// The table is emptied first, so Init can be run again. Display names are translated at this
// moment and do not follow a later change of language.
void wxShortcutKeyNames::Init()
{
    m_displayNames.clear();
    m_storedNames.clear();
    m_codes.clear();
    AddKey(_("(None)"), wxEmptyString, 0);
    for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"})
        AddKey(digit, digit, digit[0]);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        AddKey(wxString(letter), wxString(letter), letter);
    // The function key codes are consecutive, so F5 is WXK_F1 + 4.
    for (int f = 1; f <= 12; ++f)
        AddKey(wxString::Format("F%d", f), wxString::Format("F%d", f), WXK_F1 + f - 1);
    // wxTRANSLATE just marks a name for the translation catalogue; wxGetTranslation below looks it
    // up. Return and Enter share one code, and a search by code finds the earlier row, so that key
    // is written as "Return".
    const struct
    {
        const char* stored;
        const char* display;
        int code;
    } named[] = {
        {"Delete", wxTRANSLATE("Delete"), WXK_DELETE},
        {"BACK", wxTRANSLATE("Back"), WXK_BACK},
        {"Insert", wxTRANSLATE("Insert"), WXK_INSERT},
        {"Return", wxTRANSLATE("Return"), WXK_RETURN},
        {"Enter", wxTRANSLATE("Enter"), WXK_RETURN},
        {"PgUp", wxTRANSLATE("Page Up"), WXK_PAGEUP},
        {"PgDn", wxTRANSLATE("Page Down"), WXK_PAGEDOWN},
        {"Left", wxTRANSLATE("Left"), WXK_LEFT},
        {"Right", wxTRANSLATE("Right"), WXK_RIGHT},
        {"Up", wxTRANSLATE("Up"), WXK_UP},
        {"Down", wxTRANSLATE("Down"), WXK_DOWN},
        {"Space", wxTRANSLATE("Space"), WXK_SPACE},
        {"Tab", wxTRANSLATE("Tab"), WXK_TAB},
        {"Escape", wxTRANSLATE("Escape"), WXK_ESCAPE},
        {"End", wxTRANSLATE("End"), WXK_END},
        {"Home", wxTRANSLATE("Home"), WXK_HOME},
        {"Add", wxTRANSLATE("Add"), WXK_ADD},
        {"Subtract", wxTRANSLATE("Subtract"), WXK_SUBTRACT},
        {"Divide", wxTRANSLATE("Divide"), WXK_DIVIDE},
        {"Decimal", wxTRANSLATE("Decimal"), WXK_DECIMAL},
    };
    for (const auto& key : named)
        AddKey(wxGetTranslation(key.display), key.stored, key.code);
    for (const char* mark : {"*", "+", "-", ".", "/", "{", "}", "[", "]", ";",  ":",
                             "'", "@", "#", "~", "<", ">", ",", "?", "|", "\\", "="})
        AddKey(mark, mark, static_cast<unsigned char>(mark[0]));
}

// Modifiers come in the fixed order Shift, Alt, Ctrl, whatever the flags look like: Ctrl and Shift
// with S give "Shift+Ctrl+S". A code that fits no case below leaves the modifiers alone.
wxString wxShortcutKeyNames::GetShortcutText(const wxShortcutKey& key) const
{
    wxString text;
    if (key.m_flags & wxSHORTCUT_SHIFT)
        text += _("Shift+");
    if (key.m_flags & wxSHORTCUT_ALT)
        text += _("Alt+");
    if (key.m_flags & wxSHORTCUT_CTRL)
        text += _("Ctrl+");
    const int code = key.m_keyCode;
    if (code >= WXK_F1 && code <= WXK_F12)
        return text + _("F") + wxString::Format("%d", code - WXK_F1 + 1);
    if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9)
        return text + _("KP_") + wxString::Format("%d", code - WXK_NUMPAD0);
    // The special keys as stored by earlier versions of the toolkit, whatever today's codes are.
    if (code >= kFirstSpecialKey && code <= kFirstSpecialKey + 19)
        return text + _("SPECIAL") + wxString::Format("%d", code - kFirstSpecialKey + 1);
    const int row = m_codes.Index(code);
    if (row != wxNOT_FOUND) {
        // The stored name is used and not the display name, so the key listed as "Page Up" reads
        // "PgUp". The row for no key has an empty stored name and adds nothing.
        const wxString& stored = m_storedNames[row];
        return stored.empty() ? text : text + wxGetTranslation(stored);
    }
    // Letters and digits missing from the table are written as themselves; 0x110000 is the first
    // value past the Unicode range.
    if (code > 0 && code < 0x110000 && std::iswalnum(static_cast<wint_t>(code)))
        text += wxUniChar(static_cast<wxUint32>(code));
    return text;
}

// A secondary key is pressed after the prefix key, so it is written behind it. With Ctrl+B as
// primary, Ctrl+K as prefix and B as secondary, the text is "Ctrl+B, or Ctrl+K B". Disabled keys
// are left out.
wxString wxShortcutKeyNames::GetKeysDescription(const wxShortcut& shortcut,
                                                const wxShortcutKey& prefixKey) const
{
    const wxString primary = shortcut.m_primary.m_enabled ? GetShortcutText(shortcut.m_primary) : wxString();
    const wxString secondary =
        shortcut.m_secondary.m_enabled ? GetShortcutText(shortcut.m_secondary) : wxString();
    wxString text = primary;
    if (!primary.empty() && !secondary.empty())
        text += ", " + wxString(_("or")) + " ";
    if (!secondary.empty()) {
        const wxString prefix = GetShortcutText(prefixKey);
        if (!prefix.empty())
            text += prefix + " " + secondary;
    }
    return text;
}

// "Styles/Box Styles" gives "Styles" and "Box Styles". An empty part between two slashes is kept
// as an empty entry, while a slash at the very end adds none. An empty path gives an empty array.
wxArrayString SplitCategoryPath(const wxString& path)
{
    wxArrayString parts;
    wxString rest = path;
    while (!rest.empty()) {
        wxString part = rest.BeforeFirst('/');
        const bool more = rest.Contains("/");
        rest = more ? rest.AfterFirst('/') : wxString();
        // Trims the right end, then the left, so blanks around a slash do not become part of a
        // name.
        part.Trim(true).Trim(false);
        parts.Add(part);
    }
    return parts;
}
