/*
 * Stores outline styles as groups of named records, each group closed by an end record, and reads
 * them back. A list is one header group followed by its styles, and a style is one header group
 * followed by its items. The groups do not say what they hold, so the counts in the headers alone
 * tell the reader where one style stops and the next begins. Within a group the records are
 * matched by name and may stand in any order, but the order of the groups is fixed.
 */
#include "richtextutils/OutlineStyleStream.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantStream.h"
#include "richtextutils/wxRichTextOutlineStyle.h"

#include <wx/datstrm.h>
#include <wx/stream.h>

bool WriteOutlineStyle(const wxRichTextOutlineStyle& style, wxOutputStream& stream, wxDataOutputStream& data)
{
    wxVariantStream records(&stream, &data);
    records.WriteString(style.m_name, "outline-style-name");
    // Must equal the number of item groups written below. If it were smaller, the reader would
    // take the remaining items for the header of the next style.
    records.WriteLong(static_cast<long>(style.GetCount()), "outline-style-item-count");
    records.WriteEnd();
    for (size_t i = 0; i < style.GetCount(); ++i) {
        const wxRichTextOutlineStyleItem& item = style.GetItem(i);
        records.WriteString(item.m_paragraphStyle, "outline-item-paragraph-style");
        records.WriteString(item.m_characterStyle, "outline-item-character-style");
        records.WriteLong(item.m_startAt, "outline-item-start-at");
        records.WriteLong(item.m_showSublevels, "outline-item-show-sublevels");
        records.WriteLong(item.m_numberingStyle, "outline-item-numbering-style");
        records.WriteString(item.m_separatorBefore, "outline-item-separator-before");
        records.WriteString(item.m_separatorAfter, "outline-item-separator-after");
        records.WriteEnd();
    }
    return stream.IsOk();
}

bool ReadOutlineStyle(wxRichTextOutlineStyle& style, wxInputStream& stream, wxDataInputStream& data)
{
    style.ClearItems();
    // Stays 0 when the header has no count record; the style is then read as having no items. A
    // negative count likewise skips the loop.
    long count = 0;
    const bool header = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "outline-style-name")
            style.m_name = RecordString(record);
        else if (name == "outline-style-item-count")
            count = RecordLong(record);
    });
    if (!header)
        return false;
    // Each item must arrive before the next is looked for, so a count larger than the data ends
    // at the first missing block.
    for (long i = 0; i < count; ++i) {
        wxRichTextOutlineStyleItem item;
        // The level comes from the place, counted from 1: the item at index 0 is level 1, the one
        // at index 2 is level 3.
        item.m_level = static_cast<int>(i + 1);
        const bool whole = ReadRecordGroup(stream, data, [&item](const wxVariant& record) {
            const wxString name = record.GetName();
            if (name == "outline-item-paragraph-style")
                item.m_paragraphStyle = RecordString(record);
            else if (name == "outline-item-character-style")
                item.m_characterStyle = RecordString(record);
            else if (name == "outline-item-start-at")
                item.m_startAt = RecordInt(record);
            else if (name == "outline-item-show-sublevels")
                item.m_showSublevels = RecordInt(record);
            else if (name == "outline-item-numbering-style")
                item.m_numberingStyle = RecordInt(record);
            else if (name == "outline-item-separator-before")
                item.m_separatorBefore = RecordString(record);
            else if (name == "outline-item-separator-after")
                item.m_separatorAfter = RecordString(record);
        });
        // An item cut short is dropped, while those added before it stay in the style.
        if (!whole)
            return false;
        style.AddItem(item);
    }
    return true;
}

bool WriteOutlineStyleList(const wxRichTextOutlineStyleList& list, wxOutputStream& stream,
                           wxDataOutputStream& data)
{
    wxVariantStream records(&stream, &data);
    records.WriteLong(static_cast<long>(list.GetCount()), "outline-style-count");
    records.WriteBool(list.m_autoNumbering, "outline-enable-auto-numbering");
    records.WriteBool(list.m_autoUpdate, "outline-enable-auto-update-numbering");
    records.WriteBool(list.m_openDocument, "outline-enable-odt");
    records.WriteEnd();
    // The results of the single styles are not looked at here; success is judged by the state of
    // the stream after the last one.
    for (size_t i = 0; i < list.GetCount(); ++i)
        WriteOutlineStyle(list.GetItem(i), stream, data);
    return stream.IsOk();
}

bool ReadOutlineStyleList(wxRichTextOutlineStyleList& list, wxInputStream& stream, wxDataInputStream& data)
{
    // Only the styles are cleared. A flag whose record is absent from the header keeps the value
    // it had before the call.
    list.Clear();
    long count = 0;
    const bool header = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "outline-style-count")
            count = RecordLong(record);
        else if (name == "outline-enable-auto-numbering")
            list.m_autoNumbering = RecordBool(record);
        else if (name == "outline-enable-auto-update-numbering")
            list.m_autoUpdate = RecordBool(record);
        else if (name == "outline-enable-odt")
            list.m_openDocument = RecordBool(record);
    });
    if (!header)
        return false;
    for (long i = 0; i < count; ++i) {
        // A fresh style for each round, so a name missing from one block cannot be carried over
        // from the style before. It joins the list only once all its items have arrived.
        wxRichTextOutlineStyle style;
        if (!ReadOutlineStyle(style, stream, data))
            return false;
        list.AddOutlineStyle(style);
    }
    return true;
}
