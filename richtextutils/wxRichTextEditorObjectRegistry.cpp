/*
 * Keeps an owned, ordered list of insertable objects and moves them to and from a binary stream.
 * The registry holds heap copies of its items, finds them by name or tag, and can take over
 * another registry's custom items. On saving, a header group with a count goes out first, then
 * each custom item writes itself as a group of named records. Loading takes the same order: the
 * header tells how many groups to ask for, and each group is read into a new item before that is
 * added to the list.
 */
#include "richtextutils/wxRichTextEditorObjectRegistry.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantHandler.h"
#include "foundation/wxVariantStream.h"
#include "richtextutils/wxRichTextBinaryStorage.h"

#include <wx/datstrm.h>
#include <wx/stream.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextEditorObjectRegistry, wxObject);

namespace {

// Write and Read share these record names, so changing one makes records already stored under the
// old name go unrecognised.
const char* const kItemCount = "item-count";
const char* const kItemName = "item-name";
const char* const kItemTagName = "item-tag-name";
const char* const kItemKind = "item-kind";
const char* const kItemDescription = "item-description";
const char* const kItemCommandId = "item-cmd-id";
const char* const kItemIsCustomTag = "item-is-custom-tag";
const char* const kItemStyle = "item-style";
const char* const kItemDisplayMode = "item-display-mode";
const char* const kItemTagAttributes = "item-tag-attributes";
// Must hold exactly one dash, at its end, because Read cuts the name at the first dash:
// "property-data-id" gives back "data-id".
const char* const kPropertyPrefix = "property-";

// The text box settings are kept apart from the flags, so both must be asked: an item with only a
// margin or border set has flags of 0.
bool HasAnySetting(const wxRichTextAttr& attributes)
{
    return attributes.GetFlags() != 0 || !attributes.GetTextBoxAttr().IsDefault();
}

} // namespace

bool wxRichTextEditorObjectRegistryItem::operator==(const wxRichTextEditorObjectRegistryItem& other) const
{
    // A field left out here would let two registries that differ only in it compare as equal.
    return m_kind == other.m_kind && m_name == other.m_name && m_tagName == other.m_tagName &&
           m_description == other.m_description && m_styleName == other.m_styleName &&
           m_commandId == other.m_commandId && m_isCustomTag == other.m_isCustomTag &&
           m_properties == other.m_properties && m_attributes == other.m_attributes &&
           m_displayMode == other.m_displayMode;
}

void wxRichTextEditorObjectRegistryItem::TrimDescription()
{
    // Only one stop goes, so "Wait..." becomes "Wait..", and an empty text stays as it is.
    if (m_description.EndsWith("."))
        m_description.RemoveLast();
}

bool wxRichTextEditorObjectRegistryItem::Write(wxOutputStream& stream, wxDataOutputStream& data) const
{
    wxVariantStream records(&stream, &data);
    records.WriteString(m_name, kItemName);
    records.WriteString(m_tagName, kItemTagName);
    records.WriteInt(m_kind, kItemKind);
    records.WriteString(m_description, kItemDescription);
    records.WriteLong(m_commandId, kItemCommandId);
    records.WriteBool(m_isCustomTag, kItemIsCustomTag);
    records.WriteString(m_styleName, kItemStyle);
    records.WriteInt(m_displayMode, kItemDisplayMode);
    // Attributes with nothing set get no record; a new item reading the group then simply keeps
    // its default attributes.
    if (HasAnySetting(m_attributes))
        records.WriteString(AttributesToBinaryString(m_attributes), kItemTagAttributes);
    const wxRichTextVariantArray& properties = m_properties.GetProperties();
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        // The record is a copy because it gets a prefixed name, and the item's own property must
        // keep its plain one.
        wxVariant record = properties[i];
        record.SetName(kPropertyPrefix + properties[i].GetName());
        records.WriteVariant(record);
    }
    records.WriteEnd();
    return stream.IsOk();
}

bool wxRichTextEditorObjectRegistryItem::Read(wxInputStream& stream, wxDataInputStream& data)
{
    // Properties are set one at a time below, so old ones would otherwise survive. The other
    // fields are not reset: one without a record in the group keeps its earlier value.
    m_properties.Clear();
    return ReadRecordGroup(stream, data, [this](const wxVariant& record) {
        // Records are matched by name, so their order does not matter; a repeated one overrides
        // the earlier, and an unknown one is ignored.
        const wxString name = record.GetName();
        if (name == kItemName)
            m_name = RecordString(record);
        else if (name == kItemTagName)
            m_tagName = RecordString(record);
        else if (name == kItemKind)
            m_kind = RecordInt(record);
        else if (name == kItemDescription)
            m_description = RecordString(record);
        else if (name == kItemCommandId)
            m_commandId = RecordInt(record);
        else if (name == kItemIsCustomTag)
            m_isCustomTag = RecordBool(record);
        else if (name == kItemStyle)
            m_styleName = RecordString(record);
        else if (name == kItemDisplayMode)
            m_displayMode = RecordInt(record);
        else if (name == kItemTagAttributes)
            m_attributes = AttributesFromBinaryString(RecordString(record));
        else if (name.StartsWith(kPropertyPrefix)) {
            // Everything behind the first "-": a property name may hold dashes of its own.
            wxVariant property = record;
            property.SetName(name.AfterFirst('-'));
            // A record named just "property-" leaves an empty name and is dropped.
            if (!property.GetName().empty())
                m_properties.SetProperty(property);
        }
    });
}

wxRichTextEditorObjectRegistry::wxRichTextEditorObjectRegistry(const wxRichTextEditorObjectRegistry& other)
    : wxObject()
{
    Copy(other);
}

wxRichTextEditorObjectRegistry&
wxRichTextEditorObjectRegistry::operator=(const wxRichTextEditorObjectRegistry& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

wxRichTextEditorObjectRegistry::~wxRichTextEditorObjectRegistry()
{
    Clear();
}

bool wxRichTextEditorObjectRegistry::operator==(const wxRichTextEditorObjectRegistry& other) const
{
    // With both end iterators given, lists of different length are unequal. The items are compared
    // by value, since two registries never share pointers.
    return std::equal(m_items.begin(), m_items.end(), other.m_items.begin(), other.m_items.end(),
                      [](const wxRichTextEditorObjectRegistryItem* a,
                         const wxRichTextEditorObjectRegistryItem* b) { return *a == *b; });
}

int wxRichTextEditorObjectRegistry::FindItemIndex(const wxString& name) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

// The registry keeps ownership of the result, which is valid until that item is removed or the
// list is cleared or copied over. Sorting moves only the pointers.
wxRichTextEditorObjectRegistryItem* wxRichTextEditorObjectRegistry::FindItem(const wxString& name) const
{
    const int index = FindItemIndex(name);
    return index < 0 ? nullptr : m_items[static_cast<size_t>(index)];
}

wxRichTextEditorObjectRegistryItem* wxRichTextEditorObjectRegistry::FindItemByTag(const wxString& tag) const
{
    for (wxRichTextEditorObjectRegistryItem* item : m_items) {
        if (item->GetTagName() == tag)
            return item;
    }
    return nullptr;
}

void wxRichTextEditorObjectRegistry::AddItem(const wxRichTextEditorObjectRegistryItem& item, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        m_items.push_back(new wxRichTextEditorObjectRegistryItem(item));
}

void wxRichTextEditorObjectRegistry::RemoveItem(size_t index)
{
    if (index >= m_items.size())
        return;
    // Erasing drops only the pointer, so the item itself has to be deleted first.
    delete m_items[index];
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
}

void wxRichTextEditorObjectRegistry::Clear()
{
    for (wxRichTextEditorObjectRegistryItem* item : m_items)
        delete item;
    m_items.clear();
}

void wxRichTextEditorObjectRegistry::Copy(const wxRichTextEditorObjectRegistry& other)
{
    // Without this, Clear would delete the very items about to be copied.
    if (this == &other)
        return;
    Clear();
    for (const wxRichTextEditorObjectRegistryItem* item : other.m_items)
        AddItem(*item);
}

void wxRichTextEditorObjectRegistry::SortItems()
{
    // Stable, so names that differ only in case, such as "Table" and "table", keep their order.
    // Indexes obtained before the sort may point to other items afterwards.
    std::stable_sort(
        m_items.begin(), m_items.end(),
        [](const wxRichTextEditorObjectRegistryItem* a, const wxRichTextEditorObjectRegistryItem* b) {
            return a->GetName().CmpNoCase(b->GetName()) < 0;
        });
}

bool wxRichTextEditorObjectRegistry::MergeCustomItems(const wxRichTextEditorObjectRegistry& other,
                                                      bool keepExisting)
{
    bool taken = false;
    for (const wxRichTextEditorObjectRegistryItem* item : other.m_items) {
        if (!item->IsCustomTag())
            continue;
        // Looks through all items here, so a custom item can also replace one that is not custom.
        // Without keepExisting, merging custom "a" and "b" into "a", "c" gives "c", "a", "b".
        const int existing = FindItemIndex(item->GetName());
        if (existing >= 0) {
            if (keepExisting)
                continue;
            RemoveItem(static_cast<size_t>(existing));
        }
        AddItem(*item);
        taken = true;
    }
    return taken;
}

bool wxRichTextEditorObjectRegistry::HasCustomItems() const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [](const wxRichTextEditorObjectRegistryItem* item) { return item->IsCustomTag(); });
}

bool wxRichTextEditorObjectRegistry::WriteCustomItems(wxOutputStream& stream, wxDataOutputStream& data) const
{
    // Counted beforehand because the header precedes the items. The test must stay the same as in
    // the loop below: with too high a count ReadItems would look for a group that was not written.
    const auto custom =
        std::count_if(m_items.begin(), m_items.end(),
                      [](const wxRichTextEditorObjectRegistryItem* item) { return item->IsCustomTag(); });
    wxVariantStream records(&stream, &data);
    records.WriteInt(static_cast<int>(custom), kItemCount);
    records.WriteEnd();
    for (const wxRichTextEditorObjectRegistryItem* item : m_items) {
        if (item->IsCustomTag())
            item->Write(stream, data);
    }
    return true;
}

// Adds to the items already here; a caller wanting only the stored ones must call Clear first.
bool wxRichTextEditorObjectRegistry::ReadItems(wxInputStream& stream, wxDataInputStream& data)
{
    // Stays 0 when the header has no count record; then no item is read and the result is still
    // true.
    long count = 0;
    if (!ReadRecordGroup(stream, data, [&count](const wxVariant& record) {
            if (record.GetName() == kItemCount)
                count = RecordLong(record);
        }))
        return false;
    // The count is only a promise: each group must arrive before the next is looked for, so a count
    // the data does not back ends at the first missing group without allocating for it.
    for (long i = 0; i < count; ++i) {
        // A new item for each group, so that a field without a record gets its default and not the
        // previous item's value.
        wxRichTextEditorObjectRegistryItem item;
        if (!item.Read(stream, data))
            return false;
        // Checked only after the whole group is read, so that dropping a duplicate leaves the
        // stream at the next group. Of two stored items with one name, the first stays.
        if (FindItemIndex(item.GetName()) < 0)
            AddItem(item);
    }
    return true;
}
