/*
 * Turns a rich-text object and its subtree into a stream of named records and back. An object
 * takes three groups, each closed by an end record: a header with class, child count and
 * properties, then attributes, then content; its children follow straight after. Writing and
 * reading walk the tree in the same order, so a change to one side needs the same change to the
 * other. A style sheet's records and a picture's bytes lie directly behind a marker record, at the
 * same stream position the other records use.
 */
#include "richtextutils/wxRichTextBinaryIO.h"

#include "foundation/BoundedRead.h"
#include "foundation/wxVariantStream.h"
#include "richtextutils/AttributeConversions.h"
#include "richtextutils/AttributeRecords.h"
#include "richtextutils/StyleSheetRecords.h"
#include "richtextutils/templates/wxRichTextImageField.h"

#include <wx/richtext/richtextstyles.h>
#include <wx/richtext/richtextxml.h>

#include <memory>
#include <vector>

namespace {

// Marks the editor puts on text while showing it (misspelt words, text between tags): they are worked
// out again whenever the text is shown, and stored they would change a document that was only looked at.
bool IsDisplayOnlyProperty(const wxString& name)
{
    return name.StartsWith(wxS("_spell-")) || name == wxS("HighlightWithinTags");
}

// Goes into the header of a buffer without a parent. A stream without this record leaves m_version
// at 0, and ReadContent then expects no content group for objects that have no content.
const long kBinaryFormVersion = 1;

// Record names as strings of their own: a comparison with one checks the
// lengths first, where comparing with a literal measures the literal each
// time, and readers compare every record they read against several names.
const wxString kObjectClass(wxT("richtext-object-class"));
// These names are part of the stored form. A header name the reader does not recognise becomes a
// property of the object, and an unrecognised content name is dropped, so renaming one changes how
// stored data is read.
const wxString kIsShown(wxT("richtext-is-shown"));
const wxString kChildCount(wxT("richtext-child-count"));
const wxString kIsPartialParagraph(wxT("richtext-is-partial-paragraph"));
const wxString kVersion(wxT("binary-io-version"));
const wxString kStyleSheet(wxT("richtext-style-sheet"));
const wxString kId(wxT("richtext-id"));
const wxString kText(wxT("text"));
const wxString kTableRowCount(wxT("table-row-count"));
const wxString kTableColumnCount(wxT("table-col-count"));
const wxString kCellColumnSpan(wxT("cell-col-span"));
const wxString kCellRowSpan(wxT("cell-row-span"));
const wxString kImageType(wxT("image-type"));
const wxString kImageDataSize(wxT("image-data-size"));
const wxString kImageData(wxT("image-data"));
const wxString kImageOriginalWidth(wxT("image-original-width"));
const wxString kImageOriginalHeight(wxT("image-original-height"));
const wxString kImageXMLPrefix(wxT("image-xml-"));

// Compares the class itself, where wxDynamicCast would also accept derived classes: a table or a
// cell is a wxRichTextBox too, but not exactly one.
bool IsExactly(const wxRichTextObject* object, wxClassInfo* classInfo)
{
    return object && object->GetClassInfo() == classInfo;
}

// After the content of tables, cells, plain boxes and images only the box
// attributes, the URL and the background colour stay.
void ReduceAttributes(wxRichTextObject* object)
{
    const wxRichTextAttr& attributes = object->GetAttributes();
    if (attributes.GetFlags() == 0)
        return;
    wxRichTextAttr reduced;
    reduced.GetTextBoxAttr() = attributes.GetTextBoxAttr();
    if (attributes.HasURL())
        reduced.SetURL(attributes.GetURL());
    if (attributes.HasBackgroundColour() && attributes.GetBackgroundColour().IsOk())
        reduced.SetBackgroundColour(attributes.GetBackgroundColour());
    object->SetAttributes(reduced);
}

// ReadImageRecord depends on this order: it needs the size before the marker record, and the raw
// bytes must follow the marker at once. A block without a picture writes nothing, so the reader
// meets no marker.
void WriteImageBlock(wxRichTextImageBlock& block, wxOutputStream& stream, wxVariantStream& records)
{
    if (!block.IsOk())
        return;
    records.WriteLong(block.GetImageType(), kImageType);
    records.WriteLong(static_cast<long>(block.GetDataSize()), kImageDataSize);
    records.WriteString(wxEmptyString, kImageData);
    stream.Write(block.GetData(), block.GetDataSize());
}

// Image records common to images and image fields; false for other names.
bool ReadImageRecord(const wxVariant& record, wxRichTextImageBlock& block, long& dataSize,
                     wxSize& originalSize, wxInputStream& stream)
{
    const wxString& name = record.GetName();
    if (name == kImageType) {
        block.SetImageType(static_cast<wxBitmapType>(RecordValueToLong(record)));
    } else if (name == kImageDataSize) {
        dataSize = RecordValueToLong(record);
    } else if (name == kImageData) {
        // The size record must have come first; without it the size is still 0 and no bytes are
        // taken from the stream.
        if (dataSize > 0) {
            std::vector<unsigned char> bytes;
            if (ReadBoundedBytes(stream, static_cast<size_t>(dataSize), bytes)) {
                // The block takes ownership of this array and frees it with delete[], so the
                // vector's own storage cannot be handed over.
                unsigned char* data = new unsigned char[bytes.size()];
                std::copy(bytes.begin(), bytes.end(), data);
                // Clear also resets the image type, so it is kept aside and set again.
                const wxBitmapType type = block.GetImageType();
                block.Clear();
                block.SetImageType(type);
                block.SetData(data);
                block.SetDataSize(bytes.size());
            }
        }
    } else if (name == kImageOriginalWidth) {
        originalSize.x = static_cast<int>(RecordValueToLong(record));
    } else if (name == kImageOriginalHeight) {
        originalSize.y = static_cast<int>(RecordValueToLong(record));
    } else {
        return false;
    }
    return true;
}

} // namespace

wxRichTextBinaryIO::wxRichTextBinaryIO(wxRichTextObject* object, bool withStyleSheet)
    : m_object(object), m_withStyleSheet(withStyleSheet)
{
}

wxRichTextBinaryIO::~wxRichTextBinaryIO() = default;

wxRichTextBuffer* wxRichTextBinaryIO::GetRootBuffer() const
{
    if (auto* buffer = wxDynamicCast(m_object, wxRichTextBuffer))
        return buffer;
    return m_object ? m_object->GetBuffer() : nullptr;
}

bool wxRichTextBinaryIO::WriteToStream(wxOutputStream& stream, wxDataOutputStream& dataStream)
{
    if (!stream.IsOk() || !m_object)
        return false;
    wxVariantStream records(&stream, &dataStream);
    WriteObject(stream, dataStream, records, m_object);
    return true;
}

bool wxRichTextBinaryIO::ReadFromStream(wxInputStream& stream, wxDataInputStream& dataStream)
{
    if (!stream.IsOk() || !m_object)
        return false;
    if (auto* buffer = wxDynamicCast(m_object, wxRichTextBuffer))
        buffer->ResetAndClearCommands();
    // Resetting a buffer leaves one empty paragraph in it, which would otherwise stand before the
    // content read.
    if (auto* composite = wxDynamicCast(m_object, wxRichTextCompositeObject))
        composite->DeleteChildren();
    wxVariantStream records(&stream, &dataStream);
    ReadObject(stream, dataStream, records, nullptr);
    // Positions are not part of the form; make them match the content read.
    if (auto* buffer = wxDynamicCast(m_object, wxRichTextBuffer)) {
        buffer->UpdateRanges();
        buffer->Invalidate(wxRICHTEXT_ALL);
    }
    return true;
}

// The XML node name doubles as the class name in the stream, so it must be one that CreateObject
// can turn back into an object, such as paragraph or text.
wxString wxRichTextBinaryIO::GetObjectClassName(wxRichTextObject* object)
{
    return object ? object->GetXMLNodeName() : wxString();
}

// The first object of a name comes from the XML handler, and its class is remembered; later ones
// are made from that class directly. A name that gave nothing is remembered with a null class, so
// the next request ends in the loop. The caller owns the new object.
wxRichTextObject* wxRichTextBinaryIO::CreateObject(const wxString& name)
{
    if (name.empty())
        return nullptr;
    // Known here whether or not the XML reader has been told of the element yet.
    if (name == wxS("image-field"))
        return new wxRichTextImageField;
    for (const auto& known : m_classesByName) {
        if (known.first == name)
            return known.second ? wxDynamicCast(known.second->CreateObject(), wxRichTextObject) : nullptr;
    }
    if (!m_xmlHandler)
        m_xmlHandler = std::make_unique<wxRichTextXMLHandler>();
    // The handler makes a new object of the class it keeps for the name, as the class itself does.
    wxRichTextObject* object = m_xmlHandler->CreateObjectForXMLName(nullptr, name);
    m_classesByName.emplace_back(name, object ? object->GetClassInfo() : nullptr);
    return object;
}

// Writes the groups in the order ReadObjectAtDepth takes them. For a paragraph with two texts the
// header says child count 2, then come attributes and content, and after them each text as a
// complete object of the same shape. No record marks the end of the children, so the reader
// depends on that count.
bool wxRichTextBinaryIO::WriteObject(wxOutputStream& stream, wxDataOutputStream& dataStream,
                                     wxVariantStream& records, wxRichTextObject* object)
{
    auto* composite = wxDynamicCast(object, wxRichTextCompositeObject);
    // The class must come first: while a child is read there is no object to receive the later
    // records until its class is known.
    records.WriteString(GetObjectClassName(object), kObjectClass);
    records.WriteBool(object->IsShown(), kIsShown);
    if (composite)
        records.WriteLong(static_cast<long>(composite->GetChildCount()), kChildCount);
    if (!object->GetParent()) {
        if (auto* buffer = wxDynamicCast(object, wxRichTextBuffer)) {
            records.WriteBool(buffer->GetPartialParagraph(), kIsPartialParagraph);
            records.WriteLong(kBinaryFormVersion, kVersion);
        }
    }
    // Only the object the worker was made for writes the sheet, so no descendant repeats it.
    if (m_withStyleSheet && object == m_object) {
        wxRichTextBuffer* buffer = GetRootBuffer();
        if (buffer && buffer->GetStyleSheet()) {
            // An empty marker; the sheet's own records follow inside the header group, and the
            // reader has to consume them before the next header record.
            records.WriteString(wxEmptyString, kStyleSheet);
            SaveStyleSheetRecords(*buffer->GetStyleSheet(), stream, dataStream, true);
        }
    }
    const wxRichTextProperties& properties = object->GetProperties();
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        if (!IsDisplayOnlyProperty(properties[i].GetName()))
            records.WriteVariant(properties[i]);
    }
    records.WriteEnd();

    // An object without a parent writes no attributes, but the group is still closed, so the
    // reader finds three groups either way.
    if (object->GetParent())
        WriteAttributes(stream, dataStream, records, object);
    records.WriteEnd();

    WriteContent(stream, dataStream, records, object);

    if (composite) {
        for (wxRichTextObjectList::compatibility_iterator node = composite->GetChildren().GetFirst(); node;
             node = node->GetNext())
            WriteObject(stream, dataStream, records, node->GetData());
    }
    return true;
}

void wxRichTextBinaryIO::WriteAttributes(wxOutputStream& stream, wxDataOutputStream& dataStream,
                                         wxVariantStream& WXUNUSED(records), wxRichTextObject* object)
{
    // Both calls write into one group that stays open here; WriteObject closes it, and
    // ReadAttributes takes both kinds in a single call.
    WriteAttributeRecords(object->GetAttributes(), stream, dataStream, true);
    WriteBoxAttributeRecords(object->GetAttributes(), stream, dataStream, true);
}

void wxRichTextBinaryIO::WriteContent(wxOutputStream& stream, wxDataOutputStream& WXUNUSED(dataStream),
                                      wxVariantStream& records, wxRichTextObject* object)
{
    if (auto* imageField = wxDynamicCast(object, wxRichTextImageField)) {
        // A drawing's picture and its sources travel beside its properties.
        if (imageField->HasImageData())
            WriteImageBlock(imageField->GetImageBlock(), stream, records);
        records.WriteLong(imageField->GetOriginalSize().x, kImageOriginalWidth);
        records.WriteLong(imageField->GetOriginalSize().y, kImageOriginalHeight);
        // Entries with an empty name or value are left out, as ReadContent ignores such records.
        // An entry named a is stored as image-xml-a.
        for (const auto& entry : imageField->GetDataEntries())
            if (!entry.first.empty() && !entry.second.empty())
                records.WriteString(entry.second, kImageXMLPrefix + entry.first);
    } else if (wxDynamicCast(object, wxRichTextField)) {
        // Fields keep everything in their properties.
    } else if (auto* table = wxDynamicCast(object, wxRichTextTable)) {
        records.WriteLong(table->GetRowCount(), kTableRowCount);
        records.WriteLong(table->GetColumnCount(), kTableColumnCount);
    } else if (auto* image = wxDynamicCast(object, wxRichTextImage)) {
        WriteImageBlock(image->GetImageBlock(), stream, records);
        records.WriteLong(image->GetOriginalImageSize().x, kImageOriginalWidth);
        records.WriteLong(image->GetOriginalImageSize().y, kImageOriginalHeight);
    } else if (auto* text = wxDynamicCast(object, wxRichTextPlainText)) {
        records.WriteString(text->GetText(), kText);
    }
    records.WriteEnd();
}

bool wxRichTextBinaryIO::ReadObject(wxInputStream& stream, wxDataInputStream& dataStream,
                                    wxVariantStream& records, wxRichTextObject* parent)
{
    return ReadObjectAtDepth(stream, dataStream, records, parent, 0);
}

bool wxRichTextBinaryIO::ReadObjectAtDepth(wxInputStream& stream, wxDataInputStream& dataStream,
                                           wxVariantStream& records, wxRichTextObject* parent, int depth)
{
    // The root is depth 0 and each level of children adds 1, so depth 100 is still read and 101 is
    // refused before any of its records is taken.
    if (depth > kMaxObjectDepth)
        return false;
    wxRichTextObject* target = parent ? nullptr : m_object;
    long childCount = 0;
    wxVariant record;
    while (records.ReadVariant(record)) {
        const wxString& name = record.GetName();
        if (name == kObjectClass) {
            auto* composite = wxDynamicCast(parent, wxRichTextCompositeObject);
            if (composite && !target) {
                // The child joins its parent before its contents are read, so it has an owner and
                // stays in the tree even if reading stops halfway. An unknown name leaves target
                // null.
                target = CreateObject(RecordValueToString(record));
                if (target)
                    composite->AppendChild(target);
            }
        } else if (name == kChildCount) {
            childCount = RecordValueToLong(record);
        } else if (name == kVersion) {
            m_version = static_cast<int>(RecordValueToLong(record));
        } else if (name == kStyleSheet) {
            auto sheet = std::make_unique<wxRichTextStyleSheet>();
            // The sheet is read even when it will not be used, since its records lie between this
            // marker and the next header record.
            LoadStyleSheetRecords(*sheet, stream, dataStream, true, true, nullptr);
            wxRichTextBuffer* buffer = GetRootBuffer();
            if (m_withStyleSheet && buffer) {
                // A buffer that has a sheet keeps the same sheet object and gets the contents
                // copied in, so pointers to it stay valid; the temporary one is then freed.
                if (!buffer->GetStyleSheet())
                    buffer->SetStyleSheet(sheet.release());
                else
                    buffer->GetStyleSheet()->Copy(*sheet);
            }
        } else if (name == kIsPartialParagraph) {
            if (auto* buffer = wxDynamicCast(m_object, wxRichTextBuffer))
                buffer->SetPartialParagraph(RecordValueToBool(record));
        } else if (!target) {
            continue;
        } else if (name == kIsShown) {
            target->Show(RecordValueToBool(record));
        } else if (name == kId) {
            target->GetProperties().SetProperty(wxT("Id"), RecordValueToString(record));
        } else {
            SetRecordProperty(target->GetProperties(), record);
        }
    }
    // An unknown class ends reading here, with its attributes, content and children still in the
    // stream. The start of the next sibling is then not known, so the false result stops the
    // ancestors' loops too.
    if (!target)
        return false;

    ReadAttributes(stream, dataStream, records, target);
    ReadContent(stream, dataStream, records, target);

    if (auto* composite = wxDynamicCast(target, wxRichTextCompositeObject)) {
        // Each child needs bytes of its own, so a count past the data ends at
        // the first child that cannot be read.
        for (long i = 0; i < childCount; ++i) {
            if (!ReadObjectAtDepth(stream, dataStream, records, composite, depth + 1)) {
                // What was read stays, so it must be whole: a table cut short
                // still gets a grid that matches its cells.
                FinishObject(stream, dataStream, records, target);
                return false;
            }
        }
    }
    FinishObject(stream, dataStream, records, target);
    return true;
}

void wxRichTextBinaryIO::ReadAttributes(wxInputStream& stream, wxDataInputStream& dataStream,
                                        wxVariantStream& WXUNUSED(records), wxRichTextObject* object)
{
    ReadAttributeRecords(object->GetAttributes(), stream, dataStream, true, true, nullptr);
}

// Each loop runs to the group's end record, ignoring names it does not know, because the next
// object begins right behind it. Reducing the attributes has to wait until ReadAttributes has
// filled them.
void wxRichTextBinaryIO::ReadContent(wxInputStream& stream, wxDataInputStream& WXUNUSED(dataStream),
                                     wxVariantStream& records, wxRichTextObject* object)
{
    wxVariant record;
    if (auto* table = wxDynamicCast(object, wxRichTextTable)) {
        while (records.ReadVariant(record)) {
            if (record.GetName() == kTableRowCount)
                table->SetRowCount(static_cast<int>(RecordValueToLong(record)));
            else if (record.GetName() == kTableColumnCount)
                table->SetColumnCount(static_cast<int>(RecordValueToLong(record)));
        }
        ReduceAttributes(object);
    } else if (wxDynamicCast(object, wxRichTextCell)) {
        // WriteContent writes no span records; spans kept as the properties colspan and rowspan
        // travel in the header. Where the records do occur they are turned into those properties,
        // and spans below 1 are ignored.
        while (records.ReadVariant(record)) {
            const long span = RecordValueToLong(record);
            if (record.GetName() == kCellColumnSpan && span > 0)
                object->GetProperties().SetProperty(wxT("colspan"), span);
            else if (record.GetName() == kCellRowSpan && span > 0)
                object->GetProperties().SetProperty(wxT("rowspan"), span);
        }
        ReduceAttributes(object);
    } else if (auto* imageField = wxDynamicCast(object, wxRichTextImageField)) {
        long dataSize = 0;
        wxSize originalSize = imageField->GetOriginalSize();
        while (records.ReadVariant(record)) {
            if (ReadImageRecord(record, imageField->GetImageBlock(), dataSize, originalSize, stream))
                continue;
            const wxString& name = record.GetName();
            if (name.StartsWith(kImageXMLPrefix) && name.length() > kImageXMLPrefix.length()) {
                const wxString value = RecordValueToString(record);
                if (!value.empty())
                    imageField->SetData(value, name.Mid(kImageXMLPrefix.length()));
            }
        }
        // A size that was never known, or is nonsense, is found again from the picture.
        if (originalSize.x < 1 || originalSize.y < 1)
            originalSize = wxSize(-1, -1);
        imageField->SetOriginalSize(originalSize);
        imageField->UpdateAttributes();
    } else if (auto* image = wxDynamicCast(object, wxRichTextImage)) {
        long dataSize = 0;
        wxSize originalSize = image->GetOriginalImageSize();
        int count = 0;
        while (records.ReadVariant(record)) {
            ++count;
            ReadImageRecord(record, image->GetImageBlock(), dataSize, originalSize, stream);
        }
        image->SetOriginalImageSize(originalSize);
        // An image written by WriteContent has at least its two size records; one whose group is
        // empty keeps its attributes in full.
        if (count > 0)
            ReduceAttributes(object);
    } else if (auto* text = wxDynamicCast(object, wxRichTextPlainText)) {
        while (records.ReadVariant(record)) {
            if (record.GetName() == kText)
                text->SetText(RecordValueToString(record));
        }
    } else {
        // Older streams have no content group for objects without content.
        if (m_version >= 1) {
            // At version 0 this loop would swallow the header of the next object, so the stream's
            // version decides whether it runs.
            while (records.ReadVariant(record)) {
            }
        }
        // Only plain boxes are reduced here; paragraphs and fields reach this branch too and keep
        // all their attributes.
        if (IsExactly(object, wxCLASSINFO(wxRichTextBox)))
            ReduceAttributes(object);
    }
}

void wxRichTextBinaryIO::FinishObject(wxInputStream& WXUNUSED(stream),
                                      wxDataInputStream& WXUNUSED(dataStream),
                                      wxVariantStream& WXUNUSED(records), wxRichTextObject* object)
{
    if (!IsExactly(object, wxCLASSINFO(wxRichTextTable)))
        return;
    auto* table = static_cast<wxRichTextTable*>(object);
    // The toolkit's tables index their grid row by column without checking, so a
    // damaged table is made whole: counts held within the children read, a child
    // that is no cell replaced by an empty cell, children past the grid dropped.
    const long children = static_cast<long>(table->GetChildCount());
    // Negative counts become 0. With 10 children, 4 rows and 3 columns, 10 / 3 gives 3 whole rows,
    // so rows drops to 3, the grid takes 9 cells and the tenth child is removed. With 5 columns
    // but only 3 children, columns drops to 3 and rows to at most 1.
    long columns = wxMax(0, table->GetColumnCount());
    long rows = wxMax(0, table->GetRowCount());
    if (columns > children)
        columns = children;
    // Dividing the children, rather than multiplying two counts from the stream, keeps huge counts
    // from overflowing. Zero columns are handled first, so nothing is divided by 0.
    if (columns == 0 || rows > children / columns)
        rows = columns == 0 ? 0 : children / columns;
    table->SetColumnCount(static_cast<int>(columns));
    table->SetRowCount(static_cast<int>(rows));
    // Removal goes from the end, so the indices of the children that stay do not shift; true has
    // the removed child deleted.
    while (static_cast<long>(table->GetChildCount()) > rows * columns)
        table->RemoveChild(table->GetChild(table->GetChildCount() - 1), true);

    wxRichTextObjectPtrArrayArray& cells = table->GetCells();
    for (long i = 0; i < rows; ++i) {
        cells.Add(wxRichTextObjectPtrArray());
        for (long j = 0; j < columns; ++j) {
            // Children lie row by row, counted from 0: with 3 columns, row 1 column 2 is child 5.
            wxRichTextObjectList::compatibility_iterator node =
                table->GetChildren().Item(static_cast<size_t>(j + i * columns));
            if (!wxDynamicCast(node->GetData(), wxRichTextCell)) {
                // The replacement takes over the list node, so its neighbours keep their
                // positions, and gets one paragraph with an empty text. The old child is deleted
                // before its pointer is overwritten.
                auto* cell = new wxRichTextCell(table);
                auto* paragraph = new wxRichTextParagraph(cell);
                paragraph->AppendChild(new wxRichTextPlainText(wxEmptyString, paragraph));
                cell->AppendChild(paragraph);
                delete node->GetData();
                node->SetData(cell);
            }
            // The grid only refers to the cells; the table's child list owns them.
            cells[cells.GetCount() - 1].Add(node->GetData());
        }
    }
}
