/*
 * Keeps an owned, ordered list of highlight definitions, finds them by symbol or name, and reads
 * and writes them as named records. Lookups go through maps from a key to a position in
 * m_definitions, and RebuildIndexes fills these maps. Adding, deleting, clearing and loading leave
 * the maps as they were, so RebuildIndexes or Sort must follow before the FindEnabled methods are
 * used. A saved stream is a group holding the count, then one group per definition, each closed by
 * an end record. One manager can be registered as the current one through SetAsCurrent.
 */
#include "richtextutils/wxRichTextSymbolHighlightManager.h"

#include "foundation/wxVariantHandler.h"
#include "foundation/wxVariantStream.h"
#include "richtextutils/AttributeRecords.h"
#include "richtextutils/wxRichTextBinaryStorage.h"

#include <wx/datstrm.h>
#include <wx/wfstream.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextSymbolHighlightDefinition, wxObject);

wxRichTextSymbolHighlightManager* wxRichTextSymbolHighlightManager::sm_current = nullptr;

namespace {

// These names are part of the file format. Loading matches records by name and ignores unknown
// ones, so after renaming a constant, values in existing files would be passed over and keep their
// defaults.
const wxString kCountName = wxT("def-types-count");
const wxString kNameName = wxT("def-type-name");
const wxString kSymbolName = wxT("def-type-symbol");
const wxString kReplacementName = wxT("def-type-replacement-symbol");
const wxString kDescriptionName = wxT("def-type-description");
const wxString kLockedName = wxT("def-type-locked");
const wxString kEnabledName = wxT("def-type-enabled");
const wxString kReplacementEnabledName = wxT("def-type-replacement-symbol-enabled");
const wxString kVirtualAttributesName = wxT("def-type-can-modify-virtual-attributes");
const wxString kContentEnabledName = wxT("def-type-content-attr-enabled");
const wxString kAttributesName = wxT("def-type-attr");
const wxString kContentAttributesName = wxT("def-type-content-attr");

// A null record or one that does not convert to a boolean yields the fallback, so a damaged flag
// does not stop the load.
bool RecordBool(const wxVariant& record, bool fallback)
{
    bool value = fallback;
    if (!record.IsNull() && !record.Convert(&value))
        return fallback;
    return value;
}

wxString RecordString(const wxVariant& record)
{
    // The type is checked rather than converted: a number stored under a text name gives an empty
    // string.
    return record.GetType() == wxT("string") ? record.GetString() : wxString();
}

// Reads the records of one group up to its end record, handing each to the visitor; false when the
// data ended or broke before the end record.
template <typename Visitor> bool ReadGroup(wxInputStream& stream, wxDataInputStream& data, Visitor visit)
{
    wxVariant record;
    bool isEnd = false;
    while (ReadTypedRecord(record, stream, data, isEnd)) {
        if (isEnd)
            return true;
        visit(record);
        // The visitor may itself read from the stream, as the attribute marker in LoadStream does,
        // so the state is checked again after it.
        if (!stream.IsOk())
            return false;
    }
    return false;
}

// Box attributes are not covered by the general flags, so both are tested. Attributes with only a
// box border set have flags of 0 and would otherwise be taken for unset.
bool ContentAttributesSet(const wxRichTextAttr& attributes)
{
    return attributes.GetFlags() != 0 || !attributes.GetTextBoxAttr().IsDefault();
}

} // namespace

// The replacement symbol, the enabled switches and the content attributes are not parameters; they
// keep their defaults until set.
wxRichTextSymbolHighlightDefinition::wxRichTextSymbolHighlightDefinition(const wxString& name,
                                                                         const wxString& symbol,
                                                                         const wxRichTextAttr& attributes,
                                                                         const wxString& description,
                                                                         bool locked)
    : m_name(name), m_symbol(symbol), m_description(description), m_locked(locked), m_attributes(attributes)
{
}

// The switches count as well as the texts and formatting, so two definitions that differ only in
// being enabled are unequal.
bool wxRichTextSymbolHighlightDefinition::operator==(const wxRichTextSymbolHighlightDefinition& other) const
{
    return m_name == other.m_name && m_symbol == other.m_symbol &&
           m_replacementSymbol == other.m_replacementSymbol && m_description == other.m_description &&
           m_locked == other.m_locked && m_enabled == other.m_enabled &&
           m_replacementSymbolEnabled == other.m_replacementSymbolEnabled &&
           m_canModifyVirtualAttributes == other.m_canModifyVirtualAttributes &&
           m_attributes == other.m_attributes && m_contentAttributes == other.m_contentAttributes &&
           m_contentAttributesEnabled == other.m_contentAttributesEnabled;
}

wxRichTextSymbolHighlightManager::~wxRichTextSymbolHighlightManager()
{
    // Only the registered manager's going clears the registration: a working copy made and dropped by
    // the preferences must not take the program's manager with it.
    if (sm_current == this)
        sm_current = nullptr;
    ClearDefinitions();
}

// Scans the list instead of using m_nameIndex, so it is right even before the indexes are rebuilt.
// The match is case-sensitive, and of duplicate names it returns the first, while the index holds
// the last.
int wxRichTextSymbolHighlightManager::FindIndexByName(const wxString& name) const
{
    for (size_t i = 0; i < m_definitions.size(); ++i) {
        if (m_definitions[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

wxRichTextSymbolHighlightDefinition* wxRichTextSymbolHighlightManager::FindEnabled(const PositionIndex& index,
                                                                                   const wxString& key) const
{
    const auto found = index.find(key);
    if (found == index.end())
        return nullptr;
    // The index stores a position, not a pointer. A disabled definition is reported as not found,
    // so callers need not test the switch themselves.
    wxRichTextSymbolHighlightDefinition* definition = GetDefinition(found->second);
    return definition && definition->GetEnabled() ? definition : nullptr;
}

wxRichTextSymbolHighlightDefinition*
wxRichTextSymbolHighlightManager::FindEnabledBySymbol(const wxString& symbol) const
{
    return FindEnabled(m_symbolIndex, symbol);
}

wxRichTextSymbolHighlightDefinition*
wxRichTextSymbolHighlightManager::FindEnabledByCharacter(wxUniChar character) const
{
    const wxUint32 code = character.GetValue();
    // A quick rejection for running text: if "*" is the only symbol, "a" is refused by its bit
    // without building a string or searching the map. Codes beyond the table have no bit and go to
    // the map.
    if (code < m_characterSymbols.size() && !m_characterSymbols[code])
        return nullptr;
    return FindEnabled(m_symbolIndex, wxString(character));
}

wxRichTextSymbolHighlightDefinition*
wxRichTextSymbolHighlightManager::FindEnabledByName(const wxString& name) const
{
    return FindEnabled(m_nameIndex, name);
}

// Stores a copy that the manager owns, so the caller's object can go away or change freely.
void wxRichTextSymbolHighlightManager::AddDefinition(const wxRichTextSymbolHighlightDefinition& definition)
{
    m_definitions.push_back(new wxRichTextSymbolHighlightDefinition(definition));
}

void wxRichTextSymbolHighlightManager::DeleteDefinitionAt(size_t index)
{
    if (index >= m_definitions.size())
        return;
    // Pointers to this definition obtained earlier become invalid. Later definitions move down by
    // one: after deleting index 1, the former index 2 is found at 1.
    delete m_definitions[index];
    m_definitions.erase(m_definitions.begin() + static_cast<std::ptrdiff_t>(index));
}

void wxRichTextSymbolHighlightManager::ClearDefinitions()
{
    for (wxRichTextSymbolHighlightDefinition* definition : m_definitions)
        delete definition;
    m_definitions.clear();
}

void wxRichTextSymbolHighlightManager::RebuildIndexes()
{
    m_symbolIndex.clear();
    m_nameIndex.clear();
    // The bits must be cleared along with the maps, or a symbol since removed would still pass the
    // quick test in FindEnabledByCharacter.
    m_characterSymbols.reset();
    for (size_t i = 0; i < m_definitions.size(); ++i) {
        const wxString& symbol = m_definitions[i]->GetSymbol();
        // Assignment lets the last duplicate win: with the same symbol at positions 0 and 3,
        // lookups reach position 3, even if that definition is disabled.
        m_symbolIndex[symbol] = i;
        m_nameIndex[m_definitions[i]->GetName()] = i;
        // Only symbols of exactly one character get a bit. Longer ones, such as "->", are found
        // through FindEnabledBySymbol alone.
        if (symbol.length() == 1 && symbol[0].GetValue() < m_characterSymbols.size())
            m_characterSymbols.set(symbol[0].GetValue());
    }
}

void wxRichTextSymbolHighlightManager::Sort()
{
    // Sorts by name without regard to case, so "beta", "Alpha" becomes "Alpha", "beta". Being
    // stable, it keeps the relative order of names that differ only in case.
    std::stable_sort(m_definitions.begin(), m_definitions.end(),
                     [](const wxRichTextSymbolHighlightDefinition* first,
                        const wxRichTextSymbolHighlightDefinition* second) {
                         return first->GetName().CmpNoCase(second->GetName()) < 0;
                     });
    // Sorting changes the positions that the maps refer to, so they have to be rebuilt at once.
    RebuildIndexes();
}

bool wxRichTextSymbolHighlightManager::LoadFile(const wxString& path)
{
    // A missing or unreadable file returns before LoadStream clears the list, so the present
    // definitions survive. Testing for the file first also avoids the toolkit's error message for
    // a file that is simply absent.
    if (!wxFileExists(path))
        return false;
    wxFileInputStream stream(path);
    if (!stream.IsOk())
        return false;
    return LoadStream(stream);
}

bool wxRichTextSymbolHighlightManager::SaveFile(const wxString& path)
{
    // The data goes to a temporary file that replaces the target only on Commit, so a failed save
    // leaves the existing file as it was.
    wxTempFileOutputStream stream(path);
    if (!stream.IsOk())
        return false;
    if (!SaveStream(stream) || !stream.IsOk()) {
        stream.Discard();
        return false;
    }
    return stream.Commit();
}

bool wxRichTextSymbolHighlightManager::SaveStream(wxOutputStream& stream)
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    // The count stands in a group of its own, because the reader needs it before the first
    // definition.
    records.WriteLong(static_cast<long>(m_definitions.size()), kCountName);
    records.WriteEnd();
    for (const wxRichTextSymbolHighlightDefinition* definition : m_definitions) {
        records.WriteString(definition->GetName(), kNameName);
        records.WriteString(definition->GetSymbol(), kSymbolName);
        records.WriteString(definition->GetReplacementSymbol(), kReplacementName);
        records.WriteString(definition->GetDescription(), kDescriptionName);
        records.WriteBool(definition->GetLocked(), kLockedName);
        records.WriteBool(definition->GetEnabled(), kEnabledName);
        records.WriteBool(definition->GetReplacementSymbolEnabled(), kReplacementEnabledName);
        records.WriteBool(definition->GetCanModifyVirtualAttributes(), kVirtualAttributesName);
        records.WriteBool(definition->GetContentAttributesEnabled(), kContentEnabledName);
        // A marker whose name alone matters: it tells the reader that the attribute records follow
        // directly in the stream. The first WriteEnd after them closes this nested run, and the
        // second one closes the definition.
        records.WriteString(wxEmptyString, kAttributesName);
        WriteAttributeRecords(definition->GetAttributes(), stream, data, true);
        WriteBoxAttributeRecords(definition->GetAttributes(), stream, data, true);
        records.WriteEnd();
        // Content attributes are packed into a single string record, unlike the main ones, and are
        // left out when nothing is set. The reader then keeps the definition's default.
        if (ContentAttributesSet(definition->GetContentAttributes()))
            records.WriteString(AttributesToBinaryString(definition->GetContentAttributes()),
                                kContentAttributesName);
        records.WriteEnd();
    }
    return stream.IsOk();
}

// Replaces the list with what can be read and returns true even for empty or damaged data, so the
// result does not show whether everything arrived. The caller has to compare the count if that
// matters.
bool wxRichTextSymbolHighlightManager::LoadStream(wxInputStream& stream)
{
    ClearDefinitions();
    // An empty stream is a valid empty list. The length is compared as well because end of file is
    // normally reported only after a read has hit it; streams of unknown length skip that part.
    if (stream.Eof() || (stream.GetLength() != wxInvalidOffset && stream.TellI() >= stream.GetLength()))
        return true;

    wxDataInputStream data(stream, wxConvUTF8);
    long count = 0;
    // Without a complete first group the count cannot be relied on, so the list stays empty. A
    // count that does not convert becomes 0.
    if (!ReadGroup(stream, data, [&count](const wxVariant& record) {
            if (record.GetName() == kCountName && !record.Convert(&count))
                count = 0;
        }))
        return true;

    // The count comes from the file: every definition must be backed by a whole group of records, so a
    // hostile count stops at the end of the data rather than making empty definitions.
    for (long i = 0; i < count; ++i) {
        wxRichTextSymbolHighlightDefinition definition;
        const bool complete = ReadGroup(stream, data, [&](const wxVariant& record) {
            const wxString name = record.GetName();
            if (name == kNameName)
                definition.SetName(RecordString(record));
            else if (name == kSymbolName)
                definition.SetSymbol(RecordString(record));
            else if (name == kReplacementName)
                definition.SetReplacementSymbol(RecordString(record));
            else if (name == kDescriptionName)
                definition.SetDescription(RecordString(record));
            else if (name == kLockedName)
                definition.SetLocked(RecordBool(record, false));
            else if (name == kEnabledName)
                definition.SetEnabled(RecordBool(record, true));
            else if (name == kReplacementEnabledName)
                definition.SetReplacementSymbolEnabled(RecordBool(record, true));
            else if (name == kVirtualAttributesName)
                definition.SetCanModifyVirtualAttributes(RecordBool(record, true));
            else if (name == kContentEnabledName)
                definition.SetContentAttributesEnabled(RecordBool(record, false));
            else if (name == kAttributesName) {
                wxRichTextAttr attributes;
                // Reads on from the same stream just after the marker. It must also take the end
                // record of the nested run, or ReadGroup would take that one for the end of the
                // definition and lose the content attributes.
                ReadAttributeRecords(attributes, stream, data, true, true, nullptr);
                definition.SetAttributes(attributes);
            } else if (name == kContentAttributesName)
                definition.SetContentAttributes(AttributesFromBinaryString(RecordString(record)));
        });
        // A definition cut off midway is dropped whole, and those before it stay: with a count of
        // 3 and data ending inside the third, two are loaded.
        if (!complete)
            break;
        AddDefinition(definition);
    }
    return true;
}

// Registers this manager without taking ownership; the one registered before is neither deleted
// nor told. Clearing the flag makes m_modified stand for changes made since the registration.
void wxRichTextSymbolHighlightManager::SetAsCurrent()
{
    sm_current = this;
    m_modified = false;
}
