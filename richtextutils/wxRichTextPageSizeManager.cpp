/*
 * Keeps a list of page size definitions and moves it to and from a stream of named records. Write
 * puts out a header record group with the number of definitions, then one group per definition,
 * each closed by an end record; Read takes the groups back in that order, replacing the list. The
 * manager owns its definitions through unique pointers, and AddDefinition, which takes a copy, is
 * the way in for Read, Copy and the standard sizes. Nothing here sets the modified flag: whoever
 * changes, loads or saves the list has to keep it up to date.
 */
#include "richtextutils/wxRichTextPageSizeManager.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>
#include <wx/intl.h>
#include <wx/wfstream.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextPageSizeDefinition, wxObject);
wxIMPLEMENT_CLASS(wxRichTextPageSizeManager, wxEvtHandler);

namespace {
// Upper limit on the count Read takes from a header: one announcing 50000 gives 10000 definitions.
// It is a long like the count, because std::min needs both arguments of the same type.
const long kMaxDefinitions = 10000;
}

// A new field has to be added here, in operator==, in Read and in Write. The copy constructor and
// the assignment both go through this method, so a field left out here is lost as soon as
// AddDefinition copies the definition.
void wxRichTextPageSizeDefinition::Copy(const wxRichTextPageSizeDefinition& other)
{
    m_name = other.m_name;
    m_width = other.m_width;
    m_height = other.m_height;
    m_margin = other.m_margin;
    m_description = other.m_description;
    m_locked = other.m_locked;
    m_enabled = other.m_enabled;
    m_useBackgroundImage = other.m_useBackgroundImage;
    m_backgroundImage.Copy(other.m_backgroundImage);
}

bool wxRichTextPageSizeDefinition::operator==(const wxRichTextPageSizeDefinition& other) const
{
    return m_name == other.m_name && m_width == other.m_width && m_height == other.m_height &&
           m_margin == other.m_margin && m_description == other.m_description && m_locked == other.m_locked &&
           m_enabled == other.m_enabled && m_useBackgroundImage == other.m_useBackgroundImage &&
           m_backgroundImage == other.m_backgroundImage;
}

bool wxRichTextPageSizeManager::LoadFile(const wxString& filename)
{
    // Read does the clearing, so a file that cannot be opened leaves the present definitions in
    // place.
    wxFileInputStream stream(filename);
    if (!stream.IsOk())
        return false;
    return Read(stream);
}

bool wxRichTextPageSizeManager::Read(wxInputStream& stream)
{
    Clear();
    // An empty stream counts as a valid, empty list.
    if (stream.Eof())
        return true;
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    long count = 0;
    wxVariant record;
    // ReadVariant returns false at the record that closes the group, which ends the header. Header
    // records with other names are skipped.
    while (records.ReadVariant(record)) {
        if (record.GetName() == "def-types-count")
            count = RecordLong(record);
    }
    // A damaged header cannot make the list grow without bound.
    count = std::min(count, kMaxDefinitions);
    // A count of zero or below runs no pass, so a negative number in the header gives an empty
    // list.
    for (long i = 0; i < count; ++i) {
        wxRichTextPageSizeDefinition definition;
        // Once the stream has ended, the rest keep their defaults.
        while (!stream.Eof() && records.ReadVariant(record)) {
            // Records are matched by name, so their order within a group does not matter and an
            // unknown name is passed over. A record that is absent leaves the field's default.
            const wxString name = record.GetName();
            if (name == "def-type-name")
                definition.m_name = RecordString(record);
            else if (name == "def-type-width")
                definition.m_width = RecordString(record);
            else if (name == "def-type-height")
                definition.m_height = RecordString(record);
            else if (name == "def-type-margin")
                definition.m_margin = RecordString(record);
            else if (name == "def-type-description")
                definition.m_description = RecordString(record);
            else if (name == "def-type-locked")
                definition.m_locked = RecordBool(record);
            else if (name == "def-type-enabled")
                definition.m_enabled = RecordBool(record);
            else if (name == "def-use-background-image")
                definition.m_useBackgroundImage = RecordBool(record);
            else if (name == "def-background-image") {
                // The record is just a marker: the image's own data follows it directly in the
                // same stream. It has to be read here, before the next ReadVariant, or the image
                // bytes would be taken for records.
                wxImageBlock block;
                block.ReadBlock(stream, data);
                definition.m_backgroundImage = block;
            }
        }
        AddDefinition(definition);
    }
    return true;
}

bool wxRichTextPageSizeManager::SaveFile(const wxString& filename)
{
    wxFileOutputStream stream(filename);
    if (!stream.IsOk())
        return false;
    return Write(stream);
}

bool wxRichTextPageSizeManager::Write(wxOutputStream& stream)
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    records.WriteLong(static_cast<long>(m_definitions.size()), "def-types-count");
    // Closes the header group; the first loop in Read stops here, and without it would run on into
    // the first definition.
    records.WriteEnd();
    for (const auto& definition : m_definitions) {
        records.WriteString(definition->m_name, "def-type-name");
        records.WriteString(definition->m_width, "def-type-width");
        records.WriteString(definition->m_height, "def-type-height");
        records.WriteString(definition->m_margin, "def-type-margin");
        records.WriteString(definition->m_description, "def-type-description");
        records.WriteBool(definition->m_locked, "def-type-locked");
        records.WriteBool(definition->m_enabled, "def-type-enabled");
        records.WriteBool(definition->m_useBackgroundImage, "def-use-background-image");
        // An image without data gets neither marker nor block. When there is one, the marker must
        // come immediately before the block, as Read expects.
        if (definition->m_backgroundImage.GetDataSize() > 0) {
            records.WriteString(wxEmptyString, "def-background-image");
            definition->m_backgroundImage.WriteBlock(stream, data);
        }
        records.WriteEnd();
    }
    return true;
}

void wxRichTextPageSizeManager::AddStandardDefinitions()
{
    const struct
    {
        const char* name;
        const char* width;
        const char* height;
        const char* margin;
        const char* description;
    } standard[] = {
        {"iPad Lo Res", "768", "1024", "20", wxTRANSLATE("A suitable single page size for an iPad.")},
        {"iPad Lo Res No Chrome", "738", "985", "20",
         wxTRANSLATE("A suitable single page size for an iPad, allowing for Apple Books UI elements.")},
        {"iPad Hi Res", "1536", "2048", "40", wxTRANSLATE("A suitable single page size for an iPad.")},
        {"iPad Hi Res No Chrome", "1476", "1970", "20",
         wxTRANSLATE("A suitable single page size for an iPad, allowing for Apple Books UI elements.")},
        {"Kindle Fire Lo Res", "600", "1024", "20", wxTRANSLATE("A suitable single page size for a Kindle Fire.")},
    };
    // The table's texts are just marked by wxTRANSLATE; the translation happens here, so the
    // stored description is in the language in use when the sizes are added. A second call adds
    // the same sizes again, as AddDefinition does not compare names.
    for (const auto& entry : standard) {
        wxRichTextPageSizeDefinition definition(entry.name, entry.width, entry.height,
                                                wxGetTranslation(entry.description), false);
        // The constructor takes no margin, so it is set separately before the copy is made.
        definition.m_margin = entry.margin;
        AddDefinition(definition);
    }
}

int wxRichTextPageSizeManager::FindDefinition(const wxString& name) const
{
    for (size_t i = 0; i < m_definitions.size(); ++i)
        if (m_definitions[i]->m_name == name)
            return static_cast<int>(i);
    return -1;
}

void wxRichTextPageSizeManager::AddDefinition(const wxRichTextPageSizeDefinition& definition)
{
    m_definitions.push_back(std::make_unique<wxRichTextPageSizeDefinition>(definition));
}

void wxRichTextPageSizeManager::DeleteDefinition(int index)
{
    if (index >= 0 && index < static_cast<int>(m_definitions.size()))
        m_definitions.erase(m_definitions.begin() + index);
}

void wxRichTextPageSizeManager::DeleteDefinition(const wxString& name)
{
    // An unknown name gives -1, which the index version ignores. Among equal names the first one
    // goes.
    DeleteDefinition(FindDefinition(name));
}

void wxRichTextPageSizeManager::SortByName()
{
    // Sorting moves the pointers and not the definitions, so pointers from GetDefinition stay
    // valid while indexes change. Names that differ just in letter case may end up in either
    // order.
    std::sort(m_definitions.begin(), m_definitions.end(),
              [](const std::unique_ptr<wxRichTextPageSizeDefinition>& a,
                 const std::unique_ptr<wxRichTextPageSizeDefinition>& b) {
                  return a->m_name.CmpNoCase(b->m_name) < 0;
              });
}

void wxRichTextPageSizeManager::Copy(const wxRichTextPageSizeManager& other)
{
    // Clearing first would empty the source when an object is copied onto itself.
    if (&other == this)
        return;
    Clear();
    for (const auto& definition : other.m_definitions)
        AddDefinition(*definition);
}

wxRichTextPageSizeDefinition* wxRichTextPageSizeManager::GetDefinition(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_definitions.size()))
        return nullptr;
    // The manager keeps ownership. The pointer lasts until that definition is deleted or the list
    // is cleared, which Read and Copy also do; adding others does not disturb it.
    return m_definitions[index].get();
}
