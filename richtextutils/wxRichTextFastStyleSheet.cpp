/*
 * Speeds up finding styles by name in one toolkit style sheet by keeping a hash map from a kind
 * prefix plus the name to the definition. Attaching a sheet fills the map; adds and removes go to
 * the sheet first and touch the map only once the sheet has accepted them. Counts and access by
 * position read the sheet itself, while name lookups and the walks along base styles rely on the
 * map. The map holds plain pointers and owns nothing, so it has to be refreshed or detached when
 * the sheet changes or goes away by another route. The free functions at the end work on a sheet
 * directly, without the map.
 */
#include "richtextutils/wxRichTextFastStyleSheet.h"

#include "richtextutils/RichTextAttributeRecord.h"

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextFastStyleSheet, wxObject);

namespace {

// The values are positions in the table of Prefix, so the order here and there must match. The
// class's private methods take them as int, because this enum is not visible in the header. They
// are not the kind numbers of FindStyleDefinition.
enum class Kind
{
    Paragraph,
    Character,
    List,
    Box
};

// The prefix lets kinds share a name in one map: a paragraph and a character style both called
// "Title" get the keys "Paragraph:Title" and "Character:Title". The table is static, so the
// returned reference stays valid.
const wxString& Prefix(Kind kind)
{
    static const wxString prefixes[] = {"Paragraph:", "Character:", "List:", "Box:"};
    return prefixes[int(kind)];
}

// The sheet must not be null here; callers test it first.
size_t CountOf(const wxRichTextStyleSheet* sheet, Kind kind)
{
    switch (kind) {
    case Kind::Paragraph:
        return sheet->GetParagraphStyleCount();
    case Kind::Character:
        return sheet->GetCharacterStyleCount();
    case Kind::List:
        return sheet->GetListStyleCount();
    case Kind::Box:
        return sheet->GetBoxStyleCount();
    }
    return 0;
}

wxRichTextStyleDefinition* StyleAt(const wxRichTextStyleSheet* sheet, Kind kind, size_t n)
{
    // The null test has to come first, since CountOf uses the sheet. With the range test it lets
    // the public getters pass on whatever index they are given.
    if (!sheet || n >= CountOf(sheet, kind))
        return nullptr;
    switch (kind) {
    case Kind::Paragraph:
        return sheet->GetParagraphStyle(n);
    case Kind::Character:
        return sheet->GetCharacterStyle(n);
    case Kind::List:
        return sheet->GetListStyle(n);
    case Kind::Box:
        return sheet->GetBoxStyle(n);
    }
    return nullptr;
}

// List styles are paragraph styles to the toolkit, so the list test comes first.
Kind KindOf(const wxRichTextStyleDefinition* def)
{
    if (wxDynamicCast(def, wxRichTextListStyleDefinition))
        return Kind::List;
    if (wxDynamicCast(def, wxRichTextCharacterStyleDefinition))
        return Kind::Character;
    if (wxDynamicCast(def, wxRichTextBoxStyleDefinition))
        return Kind::Box;
    // Whatever passes none of the tests above is filed as a paragraph style, so AddStyle has a
    // prefix for it in any case.
    return Kind::Paragraph;
}

// The toolkit's own search of chained sheets looks in the first sheet's list again at every step, so it
// never finds a style that only a later sheet holds; this walks the chain itself. A chain that loops back
// ends at the first sheet seen again.
wxRichTextStyleDefinition* FindInChain(const wxRichTextStyleSheet* sheet, Kind kind, const wxString& name)
{
    // Sheets already searched are remembered by address. With A followed by B and B by A again,
    // the search covers A and B once each and then stops.
    std::vector<const wxRichTextStyleSheet*> seen;
    for (; sheet && std::find(seen.begin(), seen.end(), sheet) == seen.end(); sheet = sheet->GetNextSheet()) {
        seen.push_back(sheet);
        wxRichTextStyleDefinition* def = nullptr;
        switch (kind) {
        case Kind::Paragraph:
            // False keeps the toolkit's search to this one sheet; moving on to the next is the
            // loop's task. The other kinds do the same.
            def = sheet->FindParagraphStyle(name, false);
            break;
        case Kind::Character:
            def = sheet->FindCharacterStyle(name, false);
            break;
        case Kind::List:
            def = sheet->FindListStyle(name, false);
            break;
        case Kind::Box:
            def = sheet->FindBoxStyle(name, false);
            break;
        }
        if (def)
            return def;
    }
    return nullptr;
}

bool AppendNames(const wxRichTextStyleSheet* sheet, Kind kind, wxArrayString& names)
{
    if (sheet)
        for (size_t i = 0; i < CountOf(sheet, kind); ++i)
            names.Add(StyleAt(sheet, kind, i)->GetName());
    names.Sort();
    return !names.IsEmpty();
}

} // namespace

wxRichTextFastStyleSheet::wxRichTextFastStyleSheet(wxRichTextStyleSheet* sheet)
{
    // Room for 100 entries up front lets a smaller sheet be indexed without rehashing; a larger
    // one simply makes the map grow.
    m_index.reserve(100);
    if (sheet)
        SetStyleSheet(sheet);
}

// The map is emptied before the new sheet is read, because BuildIndex only adds and overwrites:
// entries of the former sheet would otherwise still be found. A null sheet leaves the object
// detached with an empty map.
void wxRichTextFastStyleSheet::SetStyleSheet(wxRichTextStyleSheet* sheet)
{
    m_index.clear();
    m_sheet = sheet;
    BuildIndex(sheet);
}

// Rebuilds everything. Until it runs, a definition that other code has deleted from the sheet is
// still in the map as a dangling pointer, and one that other code has added is not found.
void wxRichTextFastStyleSheet::RefreshIndex()
{
    if (m_sheet)
        SetStyleSheet(m_sheet);
}

// Forgets the sheet without deleting it or its styles. Call it before the sheet is destroyed if
// this object lives on, since the map points into the sheet.
void wxRichTextFastStyleSheet::Detach()
{
    m_index.clear();
    m_sheet = nullptr;
}

// Neither empties the map nor changes the attached sheet; SetStyleSheet does both before calling
// it.
void wxRichTextFastStyleSheet::BuildIndex(wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return;
    for (Kind kind : {Kind::Paragraph, Kind::Character, Kind::List, Kind::Box})
        for (size_t i = 0; i < CountOf(sheet, kind); ++i) {
            wxRichTextStyleDefinition* def = StyleAt(sheet, kind, i);
            // Assignment overwrites, which is what makes the later of two equal names win: with
            // paragraph styles "Body" at positions 0 and 5, the entry ends up at the one at 5.
            // Unindex relies on the same rule.
            m_index[Prefix(kind) + def->GetName()] = def;
        }
}

// Although const, this writes to the shared key buffer, so one object must not be searched from
// two threads at once.
wxRichTextStyleDefinition* wxRichTextFastStyleSheet::Lookup(const wxString& prefix,
                                                            const wxString& name) const
{
    // The key is built in a buffer kept between lookups, so that a lookup allocates nothing.
    m_key = prefix;
    m_key += name;
    // A find, not the subscript operator, so that a miss leaves no null entry behind.
    auto it = m_index.find(m_key);
    return it == m_index.end() ? nullptr : it->second;
}

// A miss needs no test of its own here or in the next three finders: wxDynamicCast turns a null
// pointer into null.
wxRichTextCharacterStyleDefinition* wxRichTextFastStyleSheet::FindCharacterStyle(const wxString& name,
                                                                                 bool) const
{
    return wxDynamicCast(Lookup(Prefix(Kind::Character), name), wxRichTextCharacterStyleDefinition);
}

// A style from the sheet's list styles is not found here, although its class derives from the
// paragraph style class, because it is indexed under the list prefix.
wxRichTextParagraphStyleDefinition* wxRichTextFastStyleSheet::FindParagraphStyle(const wxString& name,
                                                                                 bool) const
{
    return wxDynamicCast(Lookup(Prefix(Kind::Paragraph), name), wxRichTextParagraphStyleDefinition);
}

wxRichTextListStyleDefinition* wxRichTextFastStyleSheet::FindListStyle(const wxString& name, bool) const
{
    return wxDynamicCast(Lookup(Prefix(Kind::List), name), wxRichTextListStyleDefinition);
}

wxRichTextBoxStyleDefinition* wxRichTextFastStyleSheet::FindBoxStyle(const wxString& name, bool) const
{
    return wxDynamicCast(Lookup(Prefix(Kind::Box), name), wxRichTextBoxStyleDefinition);
}

wxRichTextStyleDefinition* wxRichTextFastStyleSheet::FindStyle(const wxString& name) const
{
    // FindStyleDefinition tries list styles first, so the two can differ: for a name shared by a
    // paragraph and a list style this gives the paragraph style, that one the list style.
    for (Kind kind : {Kind::Paragraph, Kind::Character, Kind::List, Kind::Box})
        if (wxRichTextStyleDefinition* def = Lookup(Prefix(kind), name))
            return def;
    return nullptr;
}

// The index only ever refers to definitions the sheet holds: a definition the sheet did not take is not
// indexed, and one it took replaces any entry of the same name, as a rebuild would.
template <typename Def>
bool wxRichTextFastStyleSheet::AddOfKind(int kindNumber, Def* def, bool (wxRichTextStyleSheet::*add)(Def*))
{
    const Kind kind = Kind(kindNumber);
    if (!m_sheet || !def)
        return false;
    // The map cannot answer this, as it knows nothing of chained sheets. The result is true
    // although the definition was not taken, so a caller that must know who frees it can look the
    // name up afterwards and compare the pointer with its own.
    if (FindInChain(m_sheet, kind, def->GetName()))
        return true;
    const bool added = (m_sheet->*add)(def);
    // The key uses the name the definition has now. If the name changes later, the entry stays
    // under the old one until a rename call or a refresh.
    if (added)
        m_index[Prefix(kind) + def->GetName()] = def;
    return added;
}

bool wxRichTextFastStyleSheet::AddCharacterStyle(wxRichTextCharacterStyleDefinition* def)
{
    return AddOfKind(int(Kind::Character), def, &wxRichTextStyleSheet::AddCharacterStyle);
}

bool wxRichTextFastStyleSheet::AddParagraphStyle(wxRichTextParagraphStyleDefinition* def)
{
    return AddOfKind(int(Kind::Paragraph), def, &wxRichTextStyleSheet::AddParagraphStyle);
}

bool wxRichTextFastStyleSheet::AddListStyle(wxRichTextListStyleDefinition* def)
{
    return AddOfKind(int(Kind::List), def, &wxRichTextStyleSheet::AddListStyle);
}

bool wxRichTextFastStyleSheet::AddBoxStyle(wxRichTextBoxStyleDefinition* def)
{
    return AddOfKind(int(Kind::Box), def, &wxRichTextStyleSheet::AddBoxStyle);
}

// Unlike the adds by kind, this makes no search for the name first, so it can give the sheet a
// second style of the same kind and name; the entry then moves to the new one. KindOf has to
// choose the same list as the toolkit, or the style would be indexed under the wrong prefix.
bool wxRichTextFastStyleSheet::AddStyle(wxRichTextStyleDefinition* def)
{
    if (!m_sheet || !def)
        return false;
    const bool added = m_sheet->AddStyle(def);
    if (added)
        m_index[Prefix(KindOf(def)) + def->GetName()] = def;
    return added;
}

// When the entry for the name referred to the definition that goes, another style of that kind and name
// may remain; the index then finds the last one, as a rebuild would.
void wxRichTextFastStyleSheet::Unindex(int kindNumber, const wxString& name,
                                       const wxRichTextStyleDefinition* def)
{
    const Kind kind = Kind(kindNumber);
    const wxString key = Prefix(kind) + name;
    auto it = m_index.find(key);
    // The entry may belong to a namesake. With "Body" at positions 0 and 5 the map refers to the
    // one at 5, so taking out the one at 0 must leave the entry alone.
    if (it == m_index.end() || it->second != def)
        return;
    m_index.erase(it);
    // Runs from the last style down to position 0, so the first match is the latest. The test
    // comes before the decrement, which keeps the unsigned counter from wrapping, and without a
    // sheet the loop does not run at all.
    for (size_t i = m_sheet ? CountOf(m_sheet, kind) : 0; i-- > 0;) {
        wxRichTextStyleDefinition* other = StyleAt(m_sheet, kind, i);
        // A rename calls this while the definition is still in the sheet and may still bear the
        // old name, so it must be passed over or it would be indexed again at once.
        if (other != def && other->GetName() == name) {
            m_index.emplace(key, other);
            break;
        }
    }
}

bool wxRichTextFastStyleSheet::RemoveOfKind(int kindNumber, wxRichTextStyleDefinition* def, bool deleteStyle)
{
    if (!m_sheet || !def)
        return false;
    bool removed = false;
    switch (Kind(kindNumber)) {
    case Kind::Paragraph:
        // The toolkit is told not to delete, whatever the caller asked for, because the name and
        // address are still needed to clear the entry. The same holds for the other kinds.
        removed = m_sheet->RemoveParagraphStyle(def, false);
        break;
    case Kind::Character:
        removed = m_sheet->RemoveCharacterStyle(def, false);
        break;
    case Kind::List:
        removed = m_sheet->RemoveListStyle(def, false);
        break;
    case Kind::Box:
        removed = m_sheet->RemoveBoxStyle(def, false);
        break;
    }
    // When the sheet does not hold the definition, the map stays as it is and the definition is
    // not deleted, even if deletion was asked for.
    if (!removed)
        return false;
    // The definition must still have the name it was indexed under, otherwise its entry is not
    // found and stays. Deletion comes last, since this call reads the name from the definition.
    Unindex(kindNumber, def->GetName(), def);
    if (deleteStyle)
        delete def;
    return true;
}

bool wxRichTextFastStyleSheet::RemoveCharacterStyle(wxRichTextStyleDefinition* def, bool deleteStyle)
{
    return RemoveOfKind(int(Kind::Character), def, deleteStyle);
}

bool wxRichTextFastStyleSheet::RemoveParagraphStyle(wxRichTextStyleDefinition* def, bool deleteStyle)
{
    return RemoveOfKind(int(Kind::Paragraph), def, deleteStyle);
}

bool wxRichTextFastStyleSheet::RemoveListStyle(wxRichTextStyleDefinition* def, bool deleteStyle)
{
    return RemoveOfKind(int(Kind::List), def, deleteStyle);
}

bool wxRichTextFastStyleSheet::RemoveBoxStyle(wxRichTextStyleDefinition* def, bool deleteStyle)
{
    return RemoveOfKind(int(Kind::Box), def, deleteStyle);
}

// The list test must precede the paragraph test, which a list style would also pass; it would then
// be sought in the wrong list. A null definition fails each cast and gives false.
bool wxRichTextFastStyleSheet::RemoveStyle(wxRichTextStyleDefinition* def, bool deleteStyle)
{
    if (wxDynamicCast(def, wxRichTextListStyleDefinition))
        return RemoveListStyle(def, deleteStyle);
    if (wxDynamicCast(def, wxRichTextParagraphStyleDefinition))
        return RemoveParagraphStyle(def, deleteStyle);
    if (wxDynamicCast(def, wxRichTextCharacterStyleDefinition))
        return RemoveCharacterStyle(def, deleteStyle);
    if (wxDynamicCast(def, wxRichTextBoxStyleDefinition))
        return RemoveBoxStyle(def, deleteStyle);
    return false;
}

// May be called before or after the definition itself gets its new name, because both names are
// passed in and Unindex skips this definition. If another paragraph style still has the old name,
// it takes over the old entry.
void wxRichTextFastStyleSheet::RenameParagraphStyle(wxRichTextStyleDefinition* def, const wxString& oldName,
                                                    const wxString& newName)
{
    Unindex(int(Kind::Paragraph), oldName, def);
    m_index[Prefix(Kind::Paragraph) + newName] = def;
}

// There is no such call for list or box styles; after renaming one of those, use RefreshIndex.
void wxRichTextFastStyleSheet::RenameCharacterStyle(wxRichTextStyleDefinition* def, const wxString& oldName,
                                                    const wxString& newName)
{
    Unindex(int(Kind::Character), oldName, def);
    m_index[Prefix(Kind::Character) + newName] = def;
}

size_t wxRichTextFastStyleSheet::GetCharacterStyleCount() const
{
    return m_sheet ? m_sheet->GetCharacterStyleCount() : 0;
}

size_t wxRichTextFastStyleSheet::GetParagraphStyleCount() const
{
    return m_sheet ? m_sheet->GetParagraphStyleCount() : 0;
}

size_t wxRichTextFastStyleSheet::GetListStyleCount() const
{
    return m_sheet ? m_sheet->GetListStyleCount() : 0;
}

size_t wxRichTextFastStyleSheet::GetBoxStyleCount() const
{
    return m_sheet ? m_sheet->GetBoxStyleCount() : 0;
}

// The upper limit for GetStyle, which counts through the same four lists.
size_t wxRichTextFastStyleSheet::GetStyleCount() const
{
    return GetCharacterStyleCount() + GetParagraphStyleCount() + GetListStyleCount() + GetBoxStyleCount();
}

wxRichTextCharacterStyleDefinition* wxRichTextFastStyleSheet::GetCharacterStyle(size_t n) const
{
    // A static cast is enough here and in the three getters below, because StyleAt takes the style
    // from the sheet's own list of that kind; null stays null.
    return static_cast<wxRichTextCharacterStyleDefinition*>(StyleAt(m_sheet, Kind::Character, n));
}

wxRichTextParagraphStyleDefinition* wxRichTextFastStyleSheet::GetParagraphStyle(size_t n) const
{
    return static_cast<wxRichTextParagraphStyleDefinition*>(StyleAt(m_sheet, Kind::Paragraph, n));
}

wxRichTextListStyleDefinition* wxRichTextFastStyleSheet::GetListStyle(size_t n) const
{
    return static_cast<wxRichTextListStyleDefinition*>(StyleAt(m_sheet, Kind::List, n));
}

wxRichTextBoxStyleDefinition* wxRichTextFastStyleSheet::GetBoxStyle(size_t n) const
{
    return static_cast<wxRichTextBoxStyleDefinition*>(StyleAt(m_sheet, Kind::Box, n));
}

wxRichTextStyleDefinition* wxRichTextFastStyleSheet::GetStyle(size_t n) const
{
    if (!m_sheet)
        return nullptr;
    // Each list's size is taken off until the position falls inside one. With 3 paragraph and 2
    // character styles, position 4 becomes 4 - 3 = 1, the second character style, and position 5
    // moves on to the list styles.
    for (Kind kind : {Kind::Paragraph, Kind::Character, Kind::List, Kind::Box}) {
        const size_t count = CountOf(m_sheet, kind);
        if (n < count)
            return StyleAt(m_sheet, kind, n);
        n -= count;
    }
    return nullptr;
}

// The result holds no null entries and is empty only for a null definition, so callers can walk it
// without tests.
template <typename Find>
std::vector<const wxRichTextStyleDefinition*>
wxRichTextFastStyleSheet::BaseChain(const wxRichTextStyleDefinition* def, Find find) const
{
    std::vector<const wxRichTextStyleDefinition*> chain;
    if (!def)
        return chain;
    chain.push_back(def);
    std::vector<wxString> visited{def->GetName()};
    for (const wxRichTextStyleDefinition* current = def;;) {
        const wxString& base = current->GetBaseStyle();
        // Names already met end the walk. If A is based on B and B on A, the chain is A, B; a
        // style that names itself as its base yields just itself.
        if (base.empty() || std::find(visited.begin(), visited.end(), base) != visited.end())
            break;
        // A base that cannot be found ends the chain but keeps what was gathered, so a style with
        // a missing base still counts with its own settings.
        current = find(base);
        if (!current)
            break;
        chain.push_back(current);
        visited.push_back(base);
    }
    return chain;
}

// Bases are looked up by the kind of the style being resolved: a paragraph or list style's bases among
// the paragraph styles, a character style's among the character styles, a box style's among the box styles
// when boxStyles is set, anything else by any kind.
std::vector<const wxRichTextStyleDefinition*>
wxRichTextFastStyleSheet::BaseChain(const wxRichTextStyleDefinition* def, bool boxStyles) const
{
    if (wxDynamicCast(def, wxRichTextParagraphStyleDefinition))
        return BaseChain(def, [this](const wxString& name) { return FindParagraphStyle(name); });
    if (wxDynamicCast(def, wxRichTextCharacterStyleDefinition))
        return BaseChain(def, [this](const wxString& name) { return FindCharacterStyle(name); });
    if (boxStyles && wxDynamicCast(def, wxRichTextBoxStyleDefinition))
        return BaseChain(def, [this](const wxString& name) { return FindBoxStyle(name); });
    // A null definition also ends up here, having failed each cast, and gets an empty chain.
    return BaseChain(def, [this](const wxString& name) { return FindStyle(name); });
}

wxRichTextAttr wxRichTextFastStyleSheet::GetStyleAttributes(const wxRichTextStyleDefinition* def) const
{
    if (!def)
        return wxRichTextAttr();
    // Most of the work is saved for a style without a base: its own attributes are the answer and
    // no chain is built.
    if (def->GetBaseStyle().empty())
        return def->GetStyle();
    // With false, a box style's base is sought through FindStyle, where a paragraph, character or
    // list style of that name comes before a box style.
    const auto chain = BaseChain(def, false);
    wxRichTextAttr attributes;
    // Applied from the farthest base inwards, so that nearer styles overwrite. If the base sets
    // size 12 and bold and the style sets only size 14, the result is size 14 and bold.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        attributes.Apply((*it)->GetStyle());
    return attributes;
}

// Drop-capitals settings come as a whole from the nearest style in the chain that has them.
RichTextAttributeRecord
wxRichTextFastStyleSheet::GetAdvancedAttributesWithParents(const wxRichTextStyleDefinition* def) const
{
    RichTextAttributeRecord result;
    const auto chain = BaseChain(def, true);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RichTextAttributeRecord record = ReadStyleAdvancedAttributes(*it);
        // A style without drop capitals must not wipe out what a farther one set. For a chain of A
        // without, B with and C with, the walk goes C, B, A and ends with B's record.
        if (record.HasDropCaps())
            result = record;
    }
    return result;
}

bool wxRichTextFastStyleSheet::GetStylePropertyWithParents(const wxString& styleName,
                                                           const wxString& propertyName,
                                                           const wxClassInfo* kind, wxVariant& value) const
{
    std::vector<const wxRichTextStyleDefinition*> chain;
    // The class information is compared by identity, so a class derived from one of these four
    // does not match. With any other kind the chain stays empty and the result is false. Bases are
    // sought within the same kind, so a list style's bases are list styles here, whereas
    // GetStyleAttributes seeks them among paragraph styles.
    if (kind == wxCLASSINFO(wxRichTextCharacterStyleDefinition))
        chain = BaseChain(FindCharacterStyle(styleName),
                          [this](const wxString& name) { return FindCharacterStyle(name); });
    else if (kind == wxCLASSINFO(wxRichTextParagraphStyleDefinition))
        chain = BaseChain(FindParagraphStyle(styleName),
                          [this](const wxString& name) { return FindParagraphStyle(name); });
    else if (kind == wxCLASSINFO(wxRichTextListStyleDefinition))
        chain =
            BaseChain(FindListStyle(styleName), [this](const wxString& name) { return FindListStyle(name); });
    else if (kind == wxCLASSINFO(wxRichTextBoxStyleDefinition))
        chain =
            BaseChain(FindBoxStyle(styleName), [this](const wxString& name) { return FindBoxStyle(name); });

    // Goes from the nearest style outwards and stops at the first usable value, so no overlaying
    // is needed.
    for (const wxRichTextStyleDefinition* def : chain) {
        const wxRichTextProperties& properties = def->GetProperties();
        const int index = properties.Find(propertyName);
        if (index == wxNOT_FOUND)
            continue;
        const wxVariant& candidate = properties[index];
        // A null or empty value counts as not set and the search goes on: with an empty value in
        // the style and "red" in its base, the result is "red". The number 0 has the text "0" and
        // does count as set.
        if (!candidate.IsNull() && !candidate.MakeString().empty()) {
            value = candidate;
            return true;
        }
    }
    return false;
}

bool GetParagraphStyleNames(const wxRichTextStyleSheet* sheet, wxArrayString& names)
{
    return AppendNames(sheet, Kind::Paragraph, names);
}

bool GetCharacterStyleNames(const wxRichTextStyleSheet* sheet, wxArrayString& names)
{
    return AppendNames(sheet, Kind::Character, names);
}

bool GetListStyleNames(const wxRichTextStyleSheet* sheet, wxArrayString& names)
{
    return AppendNames(sheet, Kind::List, names);
}

bool GetBoxStyleNames(const wxRichTextStyleSheet* sheet, wxArrayString& names)
{
    return AppendNames(sheet, Kind::Box, names);
}

wxRichTextStyleDefinition* FindStyleDefinition(int kind, const wxRichTextStyleSheet* sheet,
                                               const wxString& name)
{
    if (!sheet)
        return nullptr;
    // These numbers are the callers' own and must not be cast to Kind, where 2 stands for a list
    // style and not a paragraph style.
    switch (kind) {
    case 1:
        return FindInChain(sheet, Kind::Character, name);
    case 2:
        return FindInChain(sheet, Kind::Paragraph, name);
    case 3:
        return FindInChain(sheet, Kind::List, name);
    case 4:
        return FindInChain(sheet, Kind::Box, name);
    default:
        // The whole chain is searched for one kind before the next is tried, so a list style in a
        // later sheet wins over a paragraph style of the same name in the first.
        for (Kind any : {Kind::List, Kind::Paragraph, Kind::Character, Kind::Box})
            if (wxRichTextStyleDefinition* def = FindInChain(sheet, any, name))
                return def;
        return nullptr;
    }
}

wxString MakeStyleName(const wxString& name)
{
    wxString made(name);
    // Replaces each plus sign and adds no blanks: "Notes+Tips" becomes "NotesAndTips". A typed
    // "NotesAndTips" gives the same result, so two typed names can lead to one style.
    made.Replace(wxS("+"), wxS("And"));
    return made;
}
