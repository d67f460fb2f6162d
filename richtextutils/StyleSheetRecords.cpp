/*
 * Writes a style sheet and its definitions as a flat run of named records, and rebuilds them by
 * dispatching on the record names. A sheet block holds the sheet's own fields, a count, then that
 * many definition blocks, which in turn nest attribute runs. The reader has to consume a nested
 * run even when it has nowhere to store it, or the records behind it would be misread. Both
 * directions share the record names and the two property prefixes, so a name changed on one side
 * must change on the other.
 */
#include "richtextutils/StyleSheetRecords.h"

#include "richtextutils/AttributeConversions.h"
#include "richtextutils/AttributeRecords.h"

#include <memory>

namespace {

// The prefixes keep property names apart from the fixed field names: a definition property called
// style-name travels as property-style-name and so cannot be taken for the style's name.
const wxString kSheetPropertyPrefix(wxT("sheet-property-"));
const wxString kPropertyPrefix(wxT("property-"));

void WriteProperties(const wxRichTextProperties& properties, const wxString& prefix, wxOutputStream& stream,
                     wxDataOutputStream& dataStream, bool typed)
{
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        // The variant is copied first, so the prefix reaches the output while the caller's
        // property keeps its name.
        wxVariant record = properties[i];
        record.SetName(prefix + record.GetName());
        WriteNamedVariant(stream, dataStream, record, typed);
    }
}

void WriteAttributeRun(const wxRichTextAttr& attributes, wxOutputStream& stream,
                       wxDataOutputStream& dataStream, bool typed)
{
    WriteAttributeRecords(attributes, stream, dataStream, typed);
    // The run gets an end record of its own because further records of the enclosing block follow
    // it.
    WriteNamedEnd(stream, dataStream, typed);
}

// A count taken from the data is followed only while the data lasts: every
// round of a damaged block past its end would read nothing.
bool StreamLasts(wxInputStream& stream)
{
    // Reaching the end of the data also leaves the no-error state, so a counted loop stops on a
    // short stream as well as on a failed read.
    return stream.GetLastError() == wxSTREAM_NO_ERROR;
}

} // namespace

bool WriteStyleDefinition(const wxRichTextStyleDefinition& definition, wxOutputStream& stream,
                          wxDataOutputStream& dataStream, bool typed)
{
    // A list style is also a paragraph style in wxWidgets, so both casts succeed for it. Testing
    // list first gives it the type "list", while the non-null paragraph pointer still gets its
    // next style written.
    const auto* list = wxDynamicCast(&definition, wxRichTextListStyleDefinition);
    const auto* paragraph = wxDynamicCast(&definition, wxRichTextParagraphStyleDefinition);
    const auto* box = wxDynamicCast(&definition, wxRichTextBoxStyleDefinition);
    wxString type = wxT("character");
    if (list)
        type = wxT("list");
    else if (paragraph)
        type = wxT("paragraph");
    else if (box)
        type = wxT("box");

    // The type has to come first: ReadStyleDefinition creates the object from it and drops names,
    // descriptions and properties that arrive earlier.
    WriteNamedText(stream, dataStream, wxT("style-type"), type, typed);
    WriteNamedText(stream, dataStream, wxT("style-name"), definition.GetName(), typed);
    WriteNamedText(stream, dataStream, wxT("style-description"), definition.GetDescription(), typed);
    WriteNamedText(stream, dataStream, wxT("style-based-on"), definition.GetBaseStyle(), typed);
    if (paragraph)
        WriteNamedText(stream, dataStream, wxT("style-next-style"), paragraph->GetNextStyle(), typed);
    // The empty text is a marker; its name tells the reader that an attribute run follows
    // directly.
    WriteNamedText(stream, dataStream, wxT("style-attributes"), wxEmptyString, typed);
    WriteAttributeRun(definition.GetStyle(), stream, dataStream, typed);
    if (list) {
        // The reader takes as many runs as this number says, so it must match the loop below. Ten
        // is the number of levels in a wxWidgets list style.
        WriteNamedInteger(stream, dataStream, wxT("style-level-count"), 10, typed);
        for (int level = 0; level < 10; ++level) {
            // A level without attributes is written as an empty run, which keeps the later levels
            // at their own index.
            const wxRichTextAttr* levelAttributes = list->GetLevelAttributes(level);
            WriteAttributeRun(levelAttributes ? *levelAttributes : wxRichTextAttr(), stream, dataStream,
                              typed);
        }
    }
    if (box) {
        WriteNamedText(stream, dataStream, wxT("box-attributes"), wxEmptyString, typed);
        WriteBoxAttributeRecords(definition.GetStyle(), stream, dataStream, typed);
        WriteNamedEnd(stream, dataStream, typed);
    }
    WriteProperties(definition.GetProperties(), kPropertyPrefix, stream, dataStream, typed);
    WriteNamedEnd(stream, dataStream, typed);
    return true;
}

// Creates the object at the first recognised type record and fills it as further records arrive.
// Attribute and level runs are read with or without an object, so that the stream stays at a
// record boundary.
wxRichTextStyleDefinition* ReadStyleDefinition(wxInputStream& stream, wxDataInputStream& dataStream,
                                               bool utf8, bool typed, const wxStringTable* fontTable)
{
    std::unique_ptr<wxRichTextStyleDefinition> definition;
    // One working set serves the whole block, so a box style keeps the main
    // attributes of its first run together with the box attributes of its second.
    wxRichTextAttr working;
    wxVariant record;
    while (ReadNamedVariant(record, stream, dataStream, utf8, typed)) {
        const wxString name = record.GetName();
        if (name == wxT("style-type")) {
            // A repeated type is ignored, so it cannot throw away an object that is already partly
            // filled. After an unrecognised type a later known one can still create the object.
            if (definition)
                continue;
            const wxString type = RecordValueToString(record);
            if (type == wxT("character"))
                definition.reset(new wxRichTextCharacterStyleDefinition);
            else if (type == wxT("paragraph"))
                definition.reset(new wxRichTextParagraphStyleDefinition);
            else if (type == wxT("list"))
                definition.reset(new wxRichTextListStyleDefinition);
            else if (type == wxT("box"))
                definition.reset(new wxRichTextBoxStyleDefinition);
        } else if (name == wxT("style-attributes")) {
            ReadAttributeRecords(working, stream, dataStream, utf8, typed, fontTable);
            if (definition)
                definition->SetStyle(working);
        } else if (name == wxT("box-attributes")) {
            ReadBoxAttributeRecords(working, stream, dataStream, utf8, typed);
            // The cast also gives null when there is no object, so the run is consumed in any case
            // but stored here just for a box style.
            if (wxDynamicCast(definition.get(), wxRichTextBoxStyleDefinition))
                definition->SetStyle(working);
        } else if (name == wxT("style-level-count")) {
            auto* list = wxDynamicCast(definition.get(), wxRichTextListStyleDefinition);
            // With a count of 12, levels 0 to 9 are stored while runs 10 and 11 are read and
            // dropped, so the next record is still found. A zero or negative count reads no run.
            const long count = RecordValueToLong(record);
            for (long level = 0; level < count && StreamLasts(stream); ++level) {
                wxRichTextAttr levelAttributes;
                // A fresh set per level keeps one level's attributes out of the next. No font
                // table is passed, which confines face name replacement to the style's own
                // attributes.
                ReadAttributeRecords(levelAttributes, stream, dataStream, utf8, typed, nullptr);
                if (list && level < list->GetLevelCount())
                    list->SetLevelAttributes(static_cast<int>(level), levelAttributes);
            }
        } else if (!definition) {
            // The branches below dereference the object, so this test must stay ahead of them.
            continue;
        } else if (name == wxT("style-name")) {
            definition->SetName(RecordValueToString(record));
        } else if (name == wxT("style-description")) {
            definition->SetDescription(RecordValueToString(record));
        } else if (name == wxT("style-based-on")) {
            definition->SetBaseStyle(RecordValueToString(record));
        } else if (name == wxT("style-next-style")) {
            if (auto* paragraph = wxDynamicCast(definition.get(), wxRichTextParagraphStyleDefinition))
                paragraph->SetNextStyle(RecordValueToString(record));
        } else {
            // Cutting after the first hyphen works because the prefix has a single one, at its
            // end: property-my-key gives my-key. An unknown name without the prefix is kept whole
            // as a property.
            if (name.StartsWith(kPropertyPrefix))
                record.SetName(name.AfterFirst(wxT('-')));
            SetRecordProperty(definition->GetProperties(), record);
        }
    }
    return definition.release();
}

bool SaveStyleSheetRecords(const wxRichTextStyleSheet& sheet, wxOutputStream& stream,
                           wxDataOutputStream& dataStream, bool typed)
{
    WriteNamedText(stream, dataStream, wxT("sheet-name"), sheet.GetName(), typed);
    WriteNamedText(stream, dataStream, wxT("sheet-description"), sheet.GetDescription(), typed);
    WriteProperties(sheet.GetProperties(), kSheetPropertyPrefix, stream, dataStream, typed);
    // The sum must equal the number of blocks written below: 3 character, 2 paragraph, 1 list and
    // no box styles give 6, and the loader then reads six blocks.
    const size_t count = sheet.GetCharacterStyleCount() + sheet.GetParagraphStyleCount() +
                         sheet.GetListStyleCount() + sheet.GetBoxStyleCount();
    WriteNamedInteger(stream, dataStream, wxT("sheet-style-count"), static_cast<long>(count), typed);
    for (size_t i = 0; i < sheet.GetCharacterStyleCount(); ++i)
        WriteStyleDefinition(*sheet.GetCharacterStyle(i), stream, dataStream, typed);
    for (size_t i = 0; i < sheet.GetParagraphStyleCount(); ++i)
        WriteStyleDefinition(*sheet.GetParagraphStyle(i), stream, dataStream, typed);
    for (size_t i = 0; i < sheet.GetListStyleCount(); ++i)
        WriteStyleDefinition(*sheet.GetListStyle(i), stream, dataStream, typed);
    for (size_t i = 0; i < sheet.GetBoxStyleCount(); ++i)
        WriteStyleDefinition(*sheet.GetBoxStyle(i), stream, dataStream, typed);
    WriteNamedEnd(stream, dataStream, typed);
    return true;
}

bool LoadStyleSheetRecords(wxRichTextStyleSheet& sheet, wxInputStream& stream, wxDataInputStream& dataStream,
                           bool utf8, bool typed, const wxStringTable* fontTable)
{
    // Clearing up front means a block without properties leaves the sheet with none, whereas its
    // name and description stay unless a record replaces them.
    sheet.GetProperties().Clear();
    wxVariant record;
    while (ReadNamedVariant(record, stream, dataStream, utf8, typed)) {
        const wxString name = record.GetName();
        if (name == wxT("sheet-name")) {
            sheet.SetName(RecordValueToString(record));
        } else if (name == wxT("sheet-description")) {
            sheet.SetDescription(RecordValueToString(record));
        } else if (name.StartsWith(kSheetPropertyPrefix)) {
            wxString propertyName = name;
            propertyName.Replace(kSheetPropertyPrefix, wxEmptyString);
            record.SetName(propertyName);
            SetRecordProperty(sheet.GetProperties(), record);
        } else if (name == wxT("sheet-style-count")) {
            const long count = RecordValueToLong(record);
            for (long i = 0; i < count && StreamLasts(stream); ++i) {
                wxRichTextStyleDefinition* definition =
                    ReadStyleDefinition(stream, dataStream, utf8, typed, fontTable);
                // List is tested before paragraph, since a list style would pass the paragraph
                // test too and land in the wrong collection. An added definition belongs to the
                // sheet; a null one matches no cast, and deleting null does nothing.
                if (auto* list = wxDynamicCast(definition, wxRichTextListStyleDefinition))
                    sheet.AddListStyle(list);
                else if (auto* paragraph = wxDynamicCast(definition, wxRichTextParagraphStyleDefinition))
                    sheet.AddParagraphStyle(paragraph);
                else if (auto* character = wxDynamicCast(definition, wxRichTextCharacterStyleDefinition))
                    sheet.AddCharacterStyle(character);
                else if (auto* box = wxDynamicCast(definition, wxRichTextBoxStyleDefinition))
                    sheet.AddBoxStyle(box);
                else
                    delete definition;
            }
        }
    }
    return true;
}
