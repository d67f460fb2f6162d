/*
 * Keeps the records of the names that references point at and, once a document is read, settles
 * its range markers and cross-references. While reading, records are added, counted and linked to
 * the markers InsertRangeMarker creates. FinishReferenceRanges then needs the final reference
 * counts: it keeps or dissolves each range and writes the outcome into the record's kind.
 * ResolveCrossReferences reads those kinds, so it has to run last. Both passes walk the container
 * through VisitInlineObjects, which also enters notes and text boxes.
 */
#include "formats/wxImportBookmarkTable.h"

#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/richtext/richtextbuffer.h>

#include <functional>
#include <vector>

namespace {

// The inline objects of the container in reading order, and those of the content of its notes and
// text boxes, each container's list handed to the visitor, which answers whether it changed it.
void VisitInlineObjects(wxRichTextParagraphLayoutBox& container,
                        const std::function<bool(std::vector<wxRichTextObject*>&)>& visit)
{
    // The objects are listed before the visitor runs, so it may insert or delete objects without
    // upsetting the iterator. The holders are used after that visit, so a visitor must not delete
    // an object that has content of its own.
    std::vector<wxRichTextObject*> objects;
    std::vector<wxRichTextObject*> holders;
    wxRichTextObjectIterator it;
    if (it.Init(&container, wxRichTextObjectIterator::Descend)) {
        for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
            objects.push_back(it.GetObject());
            if (SpecialObjectHasContent(it.GetObject()))
                holders.push_back(it.GetObject());
        }
    }
    visit(objects);
    for (wxRichTextObject* holder : holders)
        VisitSpecialObjectContent(holder, [&visit](wxRichTextParagraphLayoutBox& content) {
            bool changed = false;
            VisitInlineObjects(content, [&](std::vector<wxRichTextObject*>& inner) {
                // The visitor is called before the results are joined, so an earlier change does
                // not skip it. Deeper levels pass through this same wrapper, so a change in a text
                // box inside a note is reported for both containers.
                const bool here = visit(inner);
                changed = changed || here;
                return here;
            });
            return changed;
        });
}

wxString PropertyOf(const wxRichTextObject* object, const char* name)
{
    return object->GetProperties().GetPropertyString(name);
}

bool IsRangeMarker(const wxRichTextObject* object)
{
    // Matches what InsertRangeMarker builds; the "object-name" set there is what makes a marker
    // findable here.
    return wxDynamicCast(object, wxRichTextField) && PropertyOf(object, "object-name") == "ref";
}

wxRichTextSpecialObjectTemplate* FindApplicationTemplate(const char* name)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    return registry ? registry->FindTemplate(name) : nullptr;
}

} // namespace

wxImportBookmarkRecord* FindBookmarkRecord(const wxImportBookmarkTable& table, const wxString& name)
{
    // The table keeps ownership. Records are held by pointer, so one stays at its address while
    // others are added, until it is removed or replaced.
    const auto found = table.find(name);
    return found == table.end() ? nullptr : found->second.get();
}

wxImportBookmarkRecord* AddBookmarkRecord(wxImportBookmarkTable& table, const wxString& name)
{
    // The limit stops only new names: with 100000 records a known name can still be replaced.
    if (table.size() >= kMostImportBookmarks && !FindBookmarkRecord(table, name))
        return nullptr;
    auto& slot = table[name];
    // The old record of that name is destroyed here, so pointers to it kept elsewhere become
    // invalid.
    slot = std::make_unique<wxImportBookmarkRecord>();
    return slot.get();
}

wxImportBookmarkRecord* GetOrAddBookmarkRecord(wxImportBookmarkTable& table, const wxString& name)
{
    // Unlike AddBookmarkRecord this keeps the count and markers gathered so far; null comes back
    // only for a new name in a full table.
    if (wxImportBookmarkRecord* record = FindBookmarkRecord(table, name))
        return record;
    return AddBookmarkRecord(table, name);
}

void RemoveBookmarkRecord(wxImportBookmarkTable& table, const wxString& name)
{
    table.erase(name);
}

void ClearReferenceTable(wxImportBookmarkTable& table)
{
    table.clear();
}

wxRichTextObject* InsertRangeMarker(wxRichTextCompositeObject* container, const wxString& id, const wxString& tagId,
                                    bool isStart)
{
    // Only a paragraph takes a marker. The table is not touched: linking the marker to its record
    // is left to the caller.
    auto* paragraph = wxDynamicCast(container, wxRichTextParagraph);
    if (!paragraph)
        return nullptr;
    auto* marker = new wxRichTextField(wxString(), paragraph);
    wxRichTextProperties& properties = marker->GetProperties();
    const wxString ref("ref");
    for (const char* name : {"FieldType", "object-name", "ActualTag", "Tag", "FieldObjectNameOverride"})
        properties.SetProperty(name, ref);
    properties.SetProperty(isStart ? "StartTag" : "EndTag", wxString("yes"));
    properties.SetProperty("TagId", tagId);
    // Both markers carry the name as "FieldValueLabel", but only the start has "Id";
    // FinishReferenceRanges reads the name from the matching property.
    if (isStart)
        properties.SetProperty("Id", id);
    properties.SetProperty("FieldValueLabel", id);
    paragraph->AppendChild(marker);
    return marker;
}

wxRichTextSpecialObjectTemplate* FindRefTemplate()
{
    return FindApplicationTemplate("ref");
}

wxRichTextSpecialObjectTemplate* FindCrossRefTemplate()
{
    return FindApplicationTemplate("cross-ref");
}

int FinishReferenceRanges(wxImportBookmarkTable& table, wxRichTextParagraphLayoutBox& container)
{
    int kept = 0;
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    VisitInlineObjects(container, [&](std::vector<wxRichTextObject*>& objects) {
        bool changed = false;
        for (wxRichTextObject* object : objects) {
            if (!IsRangeMarker(object))
                continue;
            const bool start = PropertyOf(object, "StartTag") == "yes";
            const wxString name = start ? PropertyOf(object, "Id") : PropertyOf(object, "FieldValueLabel");
            wxImportBookmarkRecord* record = FindBookmarkRecord(table, name);
            // A range the document never ended (damage) cannot be kept as one.
            if (record && record->m_referenceCount > 0 && record->m_startMarker && record->m_endMarker) {
                record->m_kind = wxImportBookmarkRecord::kRange;
                // Start and end both come through here, so counting only the start makes a pair
                // count once.
                kept += start ? 1 : 0;
                continue;
            }
            // A range nothing refers to is only a place in the book: its start becomes a bookmark.
            auto* parent = wxDynamicCast(object->GetParent(), wxRichTextCompositeObject);
            if (!parent)
                continue;
            // The bookmark is placed by reference to the marker, so this has to happen before the
            // marker is removed. An end marker, or a start without a name, goes without leaving a
            // bookmark.
            if (start && !name.empty())
                InsertBookmarkObject(registry, parent, name, object);
            if (record)
                record->m_kind = wxImportBookmarkRecord::kBookmark;
            // The record must not keep a pointer to a marker about to be deleted. The comparison
            // spares the pointer when it belongs to another marker of the same name.
            if (record && record->m_startMarker == object)
                record->m_startMarker = nullptr;
            if (record && record->m_endMarker == object)
                record->m_endMarker = nullptr;
            parent->RemoveChild(object, true);
            changed = true;
        }
        return changed;
    });
    return kept;
}

int ResolveCrossReferences(const wxImportBookmarkTable& table, wxRichTextParagraphLayoutBox& container)
{
    int changedFields = 0;
    VisitInlineObjects(container, [&](std::vector<wxRichTextObject*>& objects) {
        bool changed = false;
        for (wxRichTextObject* object : objects) {
            if (PropertyOf(object, "object-name") != "cross-ref")
                continue;
            wxString link = PropertyOf(object, "Field-Link");
            // The link is stored as "#name" while the table is keyed by the bare name: "#Figure-1"
            // looks up "Figure-1".
            if (link.StartsWith("#"))
                link.Remove(0, 1);
            const wxImportBookmarkRecord* record = FindBookmarkRecord(table, link);
            wxString type;
            // A name without a record counts as a bookmark. A record still of unknown kind gives
            // no type, and the field keeps the one it has.
            if (!record || record->m_kind == wxImportBookmarkRecord::kBookmark)
                type = "Bookmark";
            else if (record->m_kind == wxImportBookmarkRecord::kRange)
                type = "Reference";
            else if (record->m_kind == wxImportBookmarkRecord::kSequence)
                type = "Sequence";
            if (type.empty() || PropertyOf(object, "Field-Type") == type)
                continue;
            object->GetProperties().SetProperty("Field-Type", type);
            ++changedFields;
            changed = true;
        }
        return changed;
    });
    return changedFields;
}
