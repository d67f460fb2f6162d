/*
 * Holds what is known about each HTML tag and keeps the author's display choices in a settings
 * file. The registry owns an array of heap-allocated descriptions, and each description owns its
 * optional customisation, so copying is deep at both levels. Saving and loading mirror each other:
 * a group with the count, then one group per tag with its name, display attributes and display
 * mode. Loading changes registered tags in place, so they must be added first; their other
 * properties are not stored.
 */
#include "richtextutils/wxRichTextHTMLTagDescription.h"

#include "foundation/wxVariantStream.h"
#include "richtextutils/wxRichTextBinaryStorage.h"

#include <wx/convauto.h>
#include <wx/datstrm.h>
#include <wx/filename.h>
#include <wx/wfstream.h>

wxRichTextHTMLTagDescriptionRegistry* wxRichTextHTMLTagDescriptionRegistry::sm_current = nullptr;

namespace {

// These names identify the records in the file and are shared by saving and loading; after a
// rename, settings already on disk would no longer be recognised.
const wxString kItemCount = "item-count";
const wxString kItemName = "item-name";
const wxString kItemAttributes = "item-attributes";
const wxString kItemDisplayMode = "item-display-mode";

// The stream has nothing more to give: a count read from the file may promise more groups than it holds.
bool IsExhausted(wxInputStream& stream)
{
    if (!stream.IsOk() || stream.Eof())
        return true;
    // Eof() turns true only after a read has gone past the end, so the position is compared too.
    // Otherwise a file read exactly to its last byte would start one more group. A stream of
    // unknown length relies on the test above.
    const wxFileOffset length = stream.GetLength();
    return length != wxInvalidOffset && stream.TellI() >= length;
}

// Accepts a number or text that is wholly a number, so "2" gives 2; "2x" or a record of another
// type gives 0.
long RecordLong(const wxVariant& record)
{
    long value = 0;
    if (record.GetType() == "long")
        return record.GetLong();
    if (record.GetType() == "string" && record.GetString().ToLong(&value))
        return value;
    return 0;
}

wxString RecordString(const wxVariant& record)
{
    return record.GetType() == "string" ? record.GetString() : wxString();
}

} // namespace

wxRichTextHTMLTagDescription::wxRichTextHTMLTagDescription(const wxString& name, const wxString& tag,
                                                           const wxString& description)
    : m_name(name), m_tag(tag), m_description(description)
{
}

wxRichTextHTMLTagDescription::wxRichTextHTMLTagDescription(const wxRichTextHTMLTagDescription& other)
    : wxObject()
{
    Copy(other);
}

wxRichTextHTMLTagDescription& wxRichTextHTMLTagDescription::operator=(const wxRichTextHTMLTagDescription& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

wxRichTextHTMLTagDescription::~wxRichTextHTMLTagDescription()
{
    delete m_handler;
}

// Shared by the copy constructor, assignment and, through them, the array. Members are listed by
// hand, so a new one must be added here or copies will miss its value.
void wxRichTextHTMLTagDescription::Copy(const wxRichTextHTMLTagDescription& other)
{
    if (this == &other)
        return;
    m_hidden = other.m_hidden;
    m_otherTagsAreContent = other.m_otherTagsAreContent;
    m_writeParagraphStyle = other.m_writeParagraphStyle;
    m_omitDefaultAlignment = other.m_omitDefaultAlignment;
    m_name = other.m_name;
    m_fallbackTag = other.m_fallbackTag;
    m_tag = other.m_tag;
    m_description = other.m_description;
    m_propertyGroups = other.m_propertyGroups;
    m_attributes = other.m_attributes;
    m_displayMode = other.m_displayMode;
    m_minHTMLLevel = other.m_minHTMLLevel;
    m_minSecondaryLevel = other.m_minSecondaryLevel;
    m_blockFlags = other.m_blockFlags;
    m_hasEndTag = other.m_hasEndTag;
    m_selfClosing = other.m_selfClosing;
    m_newlineAfter = other.m_newlineAfter;
    m_dialogPages = other.m_dialogPages;
    m_templateName = other.m_templateName;
    // Each description deletes its handler when destroyed, so sharing the pointer would delete it
    // twice.
    SetHandler(other.m_handler ? other.m_handler->Clone() : nullptr);
}

void wxRichTextHTMLTagDescription::SetHandler(wxRichTextHTMLTagCustomisation* handler)
{
    // Setting the handler already held would otherwise delete it and keep the dangling pointer.
    if (handler == m_handler)
        return;
    delete m_handler;
    m_handler = handler;
}

bool wxRichTextHTMLTagDescription::HasCustomEditor() const
{
    return m_handler && m_handler->HasCustomEditor();
}

bool wxRichTextHTMLTagDescription::EditProperties(wxRichTextSpecialObjectTemplate* objectTemplate,
                                                  wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                                                  const wxRichTextRange& range, wxRichTextObject* object)
{
    return m_handler && m_handler->EditProperties(objectTemplate, control, special, range, object);
}

wxRichTextHTMLTagDescriptionArray::wxRichTextHTMLTagDescriptionArray(
    const wxRichTextHTMLTagDescriptionArray& other)
{
    for (const wxRichTextHTMLTagDescription* item : other.m_items)
        Add(*item);
}

wxRichTextHTMLTagDescriptionArray&
wxRichTextHTMLTagDescriptionArray::operator=(const wxRichTextHTMLTagDescriptionArray& other)
{
    // Without this test, Clear would delete the entries about to be copied.
    if (this != &other) {
        Clear();
        for (const wxRichTextHTMLTagDescription* item : other.m_items)
            Add(*item);
    }
    return *this;
}

wxRichTextHTMLTagDescriptionArray::~wxRichTextHTMLTagDescriptionArray()
{
    Clear();
}

void wxRichTextHTMLTagDescriptionArray::Add(const wxRichTextHTMLTagDescription& description, size_t copies)
{
    // Entries are held by pointer, so growth of the vector does not move them: the argument may
    // itself be an entry, and pointers from FindTag last until their entry is removed.
    for (size_t i = 0; i < copies; ++i)
        m_items.push_back(new wxRichTextHTMLTagDescription(description));
}

void wxRichTextHTMLTagDescriptionArray::RemoveAt(size_t index, size_t count)
{
    if (index >= m_items.size())
        return;
    // Compared by subtraction because index + count could overflow. With 5 entries, index 3 and
    // count 10, 10 exceeds the 2 left, so end becomes 5 and entries 3 and 4 go.
    const size_t end = count > m_items.size() - index ? m_items.size() : index + count;
    for (size_t i = index; i < end; ++i)
        delete m_items[i];
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index),
                  m_items.begin() + static_cast<std::ptrdiff_t>(end));
}

void wxRichTextHTMLTagDescriptionArray::Clear()
{
    for (wxRichTextHTMLTagDescription* item : m_items)
        delete item;
    m_items.clear();
}

wxRichTextHTMLTagDescriptionRegistry::wxRichTextHTMLTagDescriptionRegistry()
{
    sm_current = this;
}

wxRichTextHTMLTagDescriptionRegistry::~wxRichTextHTMLTagDescriptionRegistry()
{
    // A newer registry may have taken over, and then stays current. An earlier one is not brought
    // back when the current one goes.
    if (sm_current == this)
        sm_current = nullptr;
}

int wxRichTextHTMLTagDescriptionRegistry::FindTagIndex(const wxString& tag) const
{
    for (size_t i = 0; i < m_descriptions.GetCount(); ++i) {
        if (m_descriptions.Item(i)->GetTag() == tag)
            return static_cast<int>(i);
    }
    return -1;
}

wxRichTextHTMLTagDescription* wxRichTextHTMLTagDescriptionRegistry::FindTag(const wxString& tag) const
{
    const int index = FindTagIndex(tag);
    return index < 0 ? nullptr : m_descriptions.Item(static_cast<size_t>(index));
}

void wxRichTextHTMLTagDescriptionRegistry::AddTag(const wxRichTextHTMLTagDescription& description,
                                                  size_t copies)
{
    m_descriptions.Add(description, copies);
}

bool wxRichTextHTMLTagDescriptionRegistry::SaveSettings(const wxString& path)
{
    // Through a temporary file, so that a failed save leaves the previous settings whole.
    wxTempFileOutputStream stream(path);
    if (!stream.IsOk())
        return false;
    SaveSettingsToStream(stream);
    // Commit puts the finished file in place of the old one. The modified flag is cleared only
    // after that, so a failed commit still counts as unsaved.
    if (!stream.Commit()) {
        wxLogError(_("Sorry, could not save the tag settings to %s."), path);
        return false;
    }
    m_modified = false;
    return true;
}

bool wxRichTextHTMLTagDescriptionRegistry::SaveSettingsToStream(wxOutputStream& stream)
{
    wxDataOutputStream data(stream, wxConvAuto());
    wxVariantStream records(&stream, &data);
    records.WriteInt(static_cast<int>(m_descriptions.GetCount()), kItemCount);
    records.WriteEnd();
    for (size_t i = 0; i < m_descriptions.GetCount(); ++i) {
        const wxRichTextHTMLTagDescription* description = m_descriptions.Item(i);
        records.WriteString(description->GetTag(), kItemName);
        records.WriteString(AttributesToBinaryString(description->GetAttributes()), kItemAttributes);
        records.WriteInt(description->GetDisplayMode(), kItemDisplayMode);
        records.WriteEnd();
    }
    return true;
}

bool wxRichTextHTMLTagDescriptionRegistry::LoadSettings(const wxString& path)
{
    // Tested first because opening a missing file would log an error; this way its absence just
    // gives false.
    if (!wxFileName::FileExists(path))
        return false;
    wxFileInputStream stream(path);
    if (!stream.IsOk())
        return false;
    return LoadSettingsFromStream(stream);
}

bool wxRichTextHTMLTagDescriptionRegistry::LoadSettingsFromStream(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvAuto());
    wxVariantStream records(&stream, &data);
    wxVariant record;
    long count = 0;
    while (records.ReadVariant(record)) {
        if (record.GetName() == kItemCount)
            count = RecordLong(record);
    }

    // A zero or negative count skips the loop, and too large a count ends with the stream: with
    // 1000 promised and 30 groups stored, it stops after the 30th.
    for (long i = 0; i < count && !IsExhausted(stream); ++i) {
        // Fresh for each group, so one tag's values cannot pass to the next.
        wxString tag;
        wxString attributesText;
        long displayMode = 0;
        while (records.ReadVariant(record)) {
            const wxString name = record.GetName();
            if (name == kItemName)
                tag = RecordString(record);
            else if (name == kItemAttributes)
                attributesText = RecordString(record);
            else if (name == kItemDisplayMode)
                displayMode = RecordLong(record);
            // Applied after every record, so a group cut short still gives what it held.
            if (wxRichTextHTMLTagDescription* description = FindTag(tag)) {
                description->SetDisplayMode(static_cast<int>(displayMode));
                // Empty text means no attributes have been read for this group so far, and the tag
                // keeps the ones it has.
                if (!attributesText.empty())
                    description->SetAttributes(AttributesFromBinaryString(attributesText));
            }
        }
    }
    m_modified = false;
    return true;
}
