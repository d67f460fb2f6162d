/*
 * Keeps the project's tag types in an ordered list and converts it to and from a stream of named
 * records. The manager owns heap copies through raw pointers, so types enter through AddTagType
 * and leave through RemoveTagType or Clear, which free them. Lookups go by exact name and find the
 * first match. Save writes a block with the count and then one block per type, each closed by an
 * end record, and Load reads the blocks back in that order.
 */
#include "framework/wxTagManager.h"

#include "foundation/wxVariantStream.h"

#include <wx/convauto.h>
#include <wx/gdicmn.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxTagType, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxTagManager, wxEvtHandler);

namespace {

// An unset colour becomes empty text, which TextToColour turns back into an unset colour; red
// becomes "#FF0000".
wxString ColourToText(const wxColour& colour)
{
    return colour.IsOk() ? colour.GetAsString(wxC2S_HTML_SYNTAX) : wxString();
}

// Colour names need the colour database, which only a program with a display has.
wxColour TextToColour(const wxString& text)
{
    wxColour colour;
    if (text.empty())
        return colour;
    // The # and rgb forms are parsed without the database. A colour name without it, or text that
    // does not parse, leaves the colour unset.
    if (text.StartsWith(wxT("#")) || text.StartsWith(wxT("rgb")) || wxTheColourDatabase)
        colour.Set(text);
    return colour;
}

wxString RecordString(const wxVariant& record)
{
    return record.GetType() == wxT("string") ? record.GetString() : record.MakeString();
}

} // namespace

wxTagType::wxTagType(const wxString& name, const wxColour& colour, const wxString& description)
    : m_name(name), m_description(description), m_colour(colour)
{
}

wxTagType::wxTagType(const wxTagType& other)
    : wxObject(), m_name(other.m_name), m_description(other.m_description), m_colour(other.m_colour)
{
}

wxTagType::~wxTagType() = default;

wxTagManager::~wxTagManager()
{
    Clear();
}

void wxTagManager::AddTagType(const wxTagType& tagType)
{
    // A pointer from Item stays good while the list grows or is sorted, until its type is removed
    // or the list cleared.
    m_tagTypes.push_back(new wxTagType(tagType));
}

int wxTagManager::FindTagType(const wxString& name) const
{
    for (size_t i = 0; i < m_tagTypes.size(); ++i) {
        if (m_tagTypes[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

void wxTagManager::RemoveTagType(const wxString& name)
{
    const int index = FindTagType(name);
    if (index < 0)
        return;
    delete m_tagTypes[index];
    m_tagTypes.erase(m_tagTypes.begin() + index);
}

void wxTagManager::SortTagTypes()
{
    // Only the pointers move, but indices from FindTagType go stale. Names that differ only in
    // case keep their order.
    std::stable_sort(m_tagTypes.begin(), m_tagTypes.end(), [](const wxTagType* a, const wxTagType* b) {
        return a->GetName().CmpNoCase(b->GetName()) < 0;
    });
}

bool wxTagManager::GetTagColours(const wxArrayString& tags, std::vector<wxColour>& colours) const
{
    // Entry i of the result belongs to tag i, so a tag without a colour gets a filler rather than
    // being left out.
    colours.clear();
    for (const wxString& tag : tags) {
        const int index = FindTagType(tag);
        if (index >= 0 && m_tagTypes[index]->GetColour().IsOk())
            colours.push_back(m_tagTypes[index]->GetColour());
        else
            colours.push_back(wxColour(255, 255, 255));
    }
    return true;
}

void wxTagManager::AddUnknownTags(const wxArrayString& tags)
{
    for (const wxString& tag : tags) {
        // Looked up afresh for each tag, so a name repeated in the input is added once.
        if (FindTagType(tag) < 0)
            AddTagType(wxTagType(tag, wxColour()));
    }
}

void wxTagManager::Copy(const wxTagManager& other)
{
    // Copying from itself would clear the source before reading it.
    if (this == &other)
        return;
    Clear();
    for (const wxTagType* tagType : other.m_tagTypes)
        AddTagType(*tagType);
}

void wxTagManager::Clear()
{
    for (wxTagType* tagType : m_tagTypes)
        delete tagType;
    m_tagTypes.clear();
}

bool wxTagManager::Save(wxOutputStream& stream)
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    records.WriteLong(static_cast<long>(m_tagTypes.size()), wxT("tag-types-count"));
    records.WriteEnd();
    for (const wxTagType* tagType : m_tagTypes) {
        records.WriteString(tagType->GetName(), wxT("tag-type-name"));
        records.WriteString(tagType->GetDescription(), wxT("tag-type-description"));
        records.WriteString(ColourToText(tagType->GetColour()), wxT("tag-type-colour"));
        records.WriteEnd();
    }
    return true;
}

// A count beyond what the stream could hold still gives one blank type per missing block, but
// never more types than the stream has bytes: the count comes from a file and may be hostile.
bool wxTagManager::Load(wxInputStream& stream)
{
    Clear();
    if (stream.Eof() || (stream.GetLength() != wxInvalidOffset && stream.TellI() >= stream.GetLength()))
        return true;

    wxDataInputStream data(stream, wxConvAuto());
    wxVariantStream records(&stream, &data);
    long count = 0;
    wxVariant record;
    while (records.ReadVariant(record)) {
        if (record.GetName() == wxT("tag-types-count") && !record.Convert(&count))
            count = 0;
    }
    if (count <= 0)
        return true;

    const wxFileOffset length = stream.GetLength();
    const bool lengthKnown = length != wxInvalidOffset;
    for (long i = 0; i < count; ++i) {
        // With a known length of 20 bytes, a count of 1000000 stops at 20 types; with an unknown
        // length the stream state ends the loop.
        if (lengthKnown ? i >= length : !stream.IsOk())
            break;
        wxTagType tagType;
        while (records.ReadVariant(record)) {
            const wxString name = record.GetName();
            // Matched by name, so the records of a block may come in any order, unknown ones are
            // passed over and absent ones leave the default.
            if (name == wxT("tag-type-name"))
                tagType.SetName(RecordString(record));
            else if (name == wxT("tag-type-description"))
                tagType.SetDescription(RecordString(record));
            else if (name == wxT("tag-type-colour"))
                tagType.SetColour(TextToColour(RecordString(record)));
        }
        AddTagType(tagType);
    }
    return true;
}

// AddTagType does not look for duplicates, so a second call on the same manager would add the
// three again.
void AddDefaultTagTypes(wxTagManager& manager)
{
    const wxTagType important(wxT("Important"), wxColour(255, 0, 0), wxString());
    manager.AddTagType(important);
    const wxTagType todo(wxT("Todo"), wxColour(255, 255, 0, 255), wxString());
    manager.AddTagType(todo);
    const wxTagType later(wxT("Later"), wxColour(0, 0, 255), wxString());
    manager.AddTagType(later);
}
