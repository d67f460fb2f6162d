/*
 * Converts page styles to and from blocks of named records, copies and compares lists of them, and
 * refreshes such a list from the master pages a document declares. Header and footer texts are
 * whole rich-text buffers, so they travel as XML text inside a string record, and the layout is
 * written into the same block as its style. Writer and reader are tied only by the record names: a
 * name changed on one side has to change on the other, and stored blocks still carry the old one.
 * Because empty texts are not written, a style should be read into a newly made object.
 */
#include "richtextutils/PageStyleStream.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantStream.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextExtraStyles.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextxml.h>

#include <vector>

namespace {

// Tells whether a header or footer text is worth storing. Range, child count and text are tested
// together, since a paragraph holding just a picture has no text but is still content: its range
// is 2 long, the picture and the paragraph end, against 1 for an empty paragraph.
bool HasContent(const wxRichTextBuffer& buffer)
{
    if (buffer.GetChildCount() == 0)
        return false;
    // A fresh buffer holds one empty paragraph: that is no content.
    if (buffer.GetChildCount() == 1) {
        auto* paragraph = wxDynamicCast(buffer.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
        if (paragraph && paragraph->GetRange().GetLength() <= 1 && paragraph->GetChildCount() <= 1 &&
            const_cast<wxRichTextBuffer&>(buffer).GetText().empty())
            return false;
    }
    return true;
}

// Writes no record when the header or footer is switched off, when its buffer is empty, or when
// the conversion to XML fails. The text of a disabled header is therefore not kept in the block,
// though its other settings are.
void WriteContent(wxVariantStream& records, bool enabled, const wxRichTextBuffer& buffer, const char* name)
{
    if (!enabled || !HasContent(buffer))
        return;
    const wxString xml = RichTextBufferToXmlText(buffer);
    if (!xml.empty())
        records.WriteString(xml, name);
}

} // namespace

wxRichTextMasterPageStyleList& wxRichTextMasterPageStyleList::operator=(const wxRichTextMasterPageStyleList& other)
{
    // Without this test, assigning a list to itself would clear the very styles it is about to
    // copy.
    if (&other == this)
        return *this;
    clear();
    for (const auto& style : other)
        Add(*style);
    return *this;
}

// Order counts: the same styles in another order make the lists unequal. The styles themselves are
// compared, since comparing the owning pointers would compare addresses, which differ between any
// two copies.
bool wxRichTextMasterPageStyleList::operator==(const wxRichTextMasterPageStyleList& other) const
{
    if (size() != other.size())
        return false;
    for (size_t i = 0; i < size(); ++i)
        if (*(*this)[i] != *other[i])
            return false;
    return true;
}

// The first match wins if a name occurs twice. The list keeps ownership; the pointer stays good
// while styles are appended, because the vector moves its owning pointers and not the styles, but
// it ends when that style is removed or the list is assigned anew.
wxRichTextMasterPageStyle* wxRichTextMasterPageStyleList::Find(const wxString& name) const
{
    for (const auto& style : *this)
        if (style->m_name == name)
            return style.get();
    return nullptr;
}

wxString RichTextBufferToXmlText(const wxRichTextBuffer& buffer)
{
    wxRichTextXMLHandler handler;
    wxMemoryOutputStream stream;
    // SaveFile takes a non-const buffer, hence the cast.
    if (!handler.SaveFile(const_cast<wxRichTextBuffer*>(&buffer), stream))
        return wxString();
    const size_t size = stream.GetSize();
    std::vector<char> bytes(size);
    // An empty vector may have no storage to copy to, so nothing is copied for size 0 and the
    // result is an empty string.
    if (size > 0)
        stream.CopyTo(bytes.data(), size);
    return wxString::FromUTF8(bytes.data(), size);
}

bool RichTextBufferFromXmlText(wxRichTextBuffer& buffer, const wxString& text)
{
    // Has to outlive the stream below, which reads from these bytes without copying them.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    wxMemoryInputStream stream(utf8.data(), utf8.length());
    wxRichTextXMLHandler handler;
    // Silences the toolkit's messages until the function returns, so text that is not valid XML is
    // reported by the result alone.
    wxLogNull quiet;
    buffer.ResetAndClearCommands();
    if (handler.LoadFile(&buffer, stream))
        return true;
    // A load that fails midway may have left part of the text behind; the second reset makes sure
    // the caller gets an empty buffer.
    buffer.ResetAndClearCommands();
    return false;
}

// The records carry names, so their order matters to ReadMasterPageStyle only where a name occurs
// twice: there the later one wins. Apart from the header and footer attributes and texts, the
// fields are written even at their defaults.
bool WriteMasterPageStyle(wxVariantStream& records, const wxRichTextMasterPageStyle& style)
{
    const wxRichTextPageLayoutStyle& layout = style.m_pageLayout;
    records.WriteString(style.m_name, "page-style-name");
    records.WriteBool(style.m_specifyPageSize, "page-style-specify-page-size");
    records.WriteBool(style.m_alternatePageStyles, "page-style-alternate-page-styles");
    records.WriteLong(layout.m_paperSize, "page-style-paper-size");
    records.WriteString(layout.m_paperSizeName, "page-style-paper-size-name");
    // Attribute sets go as a string made by AttributesToBinaryString; the reader has to undo it
    // with AttributesFromBinaryString.
    records.WriteString(AttributesToBinaryString(layout.m_sizeAttributes), "page-style-size-attr");
    records.WriteLong(layout.m_layoutMode, "page-style-layout-mode");
    records.WriteLong(layout.m_numberingStyle, "page-style-numbering-style");
    // Stored as a number, 1 or 0, unlike the other flags. The reader takes either a number or a
    // bool under this name.
    records.WriteLong(layout.m_specifyStartNumber ? 1 : 0, "page-style-specify-start-number");
    records.WriteLong(layout.m_startNumber, "page-style-start-number");
    records.WriteBool(layout.m_registerTrue, "page-style-register-true");
    records.WriteString(layout.m_registerTrueParagraphStyle, "page-style-register-true-paragraph-style");
    records.WriteBool(layout.m_header.m_enabled, "page-style-header-enabled");
    records.WriteBool(layout.m_header.m_autoFitHeight, "page-style-header-auto-fit-height");
    records.WriteBool(layout.m_header.m_sameOnFirstPage, "page-style-header-same-first");
    records.WriteBool(layout.m_header.m_sameOnLeftAndRight, "page-style-header-same-left-right");
    records.WriteBool(layout.m_footer.m_enabled, "page-style-footer-enabled");
    records.WriteBool(layout.m_footer.m_autoFitHeight, "page-style-footer-auto-fit-height");
    records.WriteBool(layout.m_footer.m_sameOnFirstPage, "page-style-footer-same-first");
    records.WriteBool(layout.m_footer.m_sameOnLeftAndRight, "page-style-footer-same-left-right");
    // An empty attribute string leaves no record, and on reading the attributes then stay as they
    // were in the target style.
    records.WriteStringIfNotEmpty(AttributesToBinaryString(layout.m_header.m_attributes), "page-style-header-attr");
    records.WriteStringIfNotEmpty(AttributesToBinaryString(layout.m_footer.m_attributes), "page-style-footer-attr");
    // Written twice: readers of the earlier form took the flags from where they stand now.
    records.WriteBool(layout.m_header.m_enabled, "page-style-header-enabled");
    records.WriteBool(layout.m_footer.m_enabled, "page-style-footer-enabled");
    records.WriteString(style.m_masterPageName, "page-style-master-page-name");
    records.WriteString(style.m_nextStyleName, "page-style-next-style");
    // Each of the six texts is checked by itself, so a header with only a first-page text yields
    // one text record.
    WriteContent(records, layout.m_header.m_enabled, style.m_header, "page-style-header");
    WriteContent(records, layout.m_header.m_enabled, style.m_headerFirstPage, "page-style-header-first-page");
    WriteContent(records, layout.m_header.m_enabled, style.m_headerLeftPage, "page-style-header-left-page");
    WriteContent(records, layout.m_footer.m_enabled, style.m_footer, "page-style-footer");
    WriteContent(records, layout.m_footer.m_enabled, style.m_footerFirstPage, "page-style-footer-first-page");
    WriteContent(records, layout.m_footer.m_enabled, style.m_footerLeftPage, "page-style-footer-left-page");
    return records.WriteEnd();
}

// Takes one record after another until the end record, which is the only way to a true result. A
// name that matches no branch is passed over and the loop goes on, so blocks with additional
// records can still be read. A header or footer text that cannot be parsed does not stop the
// reading either: its buffer is left empty and the next record follows.
bool ReadMasterPageStyle(wxVariantStream& records, wxRichTextMasterPageStyle& style)
{
    wxRichTextPageLayoutStyle& layout = style.m_pageLayout;
    for (;;) {
        wxVariant record;
        bool isEnd = false;
        // The record stream may have been made without an input side; that is treated like a block
        // that ended early.
        if (!records.GetInputStream() || !records.GetDataInputStream() ||
            !ReadTypedRecord(record, *records.GetInputStream(), *records.GetDataInputStream(), isEnd))
            return false;
        if (isEnd)
            return true;
        const wxString name = record.GetName();
        if (name == "page-style-name")
            style.m_name = RecordString(record);
        else if (name == "page-style-specify-page-size")
            style.m_specifyPageSize = RecordBool(record);
        else if (name == "page-style-alternate-page-styles")
            style.m_alternatePageStyles = RecordBool(record);
        else if (name == "page-style-paper-size")
            layout.m_paperSize = RecordInt(record);
        else if (name == "page-style-paper-size-name")
            layout.m_paperSizeName = RecordString(record);
        else if (name == "page-style-size-attr")
            layout.m_sizeAttributes = AttributesFromBinaryString(RecordString(record));
        else if (name == "page-style-layout-mode")
            layout.m_layoutMode = RecordInt(record);
        else if (name == "page-style-numbering-style")
            layout.m_numberingStyle = RecordInt(record);
        else if (name == "page-style-specify-start-number")
            layout.m_specifyStartNumber = record.GetType() == "bool" ? RecordBool(record) : RecordLong(record) != 0;
        else if (name == "page-style-start-number")
            layout.m_startNumber = RecordInt(record);
        else if (name == "page-style-register-true")
            layout.m_registerTrue = RecordBool(record);
        else if (name == "page-style-register-true-paragraph-style")
            layout.m_registerTrueParagraphStyle = RecordString(record);
        else if (name == "page-style-header-enabled")
            layout.m_header.m_enabled = RecordBool(record);
        else if (name == "page-style-header-auto-fit-height")
            layout.m_header.m_autoFitHeight = RecordBool(record);
        else if (name == "page-style-header-same-first")
            layout.m_header.m_sameOnFirstPage = RecordBool(record);
        else if (name == "page-style-header-same-left-right")
            layout.m_header.m_sameOnLeftAndRight = RecordBool(record);
        else if (name == "page-style-footer-enabled")
            layout.m_footer.m_enabled = RecordBool(record);
        else if (name == "page-style-footer-auto-fit-height")
            layout.m_footer.m_autoFitHeight = RecordBool(record);
        else if (name == "page-style-footer-same-first")
            layout.m_footer.m_sameOnFirstPage = RecordBool(record);
        else if (name == "page-style-footer-same-left-right")
            layout.m_footer.m_sameOnLeftAndRight = RecordBool(record);
        else if (name == "page-style-header-attr")
            layout.m_header.m_attributes = AttributesFromBinaryString(RecordString(record));
        else if (name == "page-style-footer-attr")
            layout.m_footer.m_attributes = AttributesFromBinaryString(RecordString(record));
        else if (name == "page-style-master-page-name")
            style.m_masterPageName = RecordString(record);
        else if (name == "page-style-next-style")
            style.m_nextStyleName = RecordString(record);
        else if (name == "page-style-header")
            RichTextBufferFromXmlText(style.m_header, RecordString(record));
        else if (name == "page-style-header-first-page")
            RichTextBufferFromXmlText(style.m_headerFirstPage, RecordString(record));
        else if (name == "page-style-header-left-page")
            RichTextBufferFromXmlText(style.m_headerLeftPage, RecordString(record));
        else if (name == "page-style-footer")
            RichTextBufferFromXmlText(style.m_footer, RecordString(record));
        else if (name == "page-style-footer-first-page")
            RichTextBufferFromXmlText(style.m_footerFirstPage, RecordString(record));
        else if (name == "page-style-footer-left-page")
            RichTextBufferFromXmlText(style.m_footerLeftPage, RecordString(record));
    }
}

bool UpdatePageStylesFromMasterPages(wxRichTextMasterPageStyleList& styles, const wxRichTextBuffer& buffer,
                                     const wxRichTextExtraStyles& extraStyles)
{
    // Collects each name once, in order of first use, with "Standard" in front whether or not a
    // paragraph asks for it. Paragraphs starting "Chapter", "Notes" and "Chapter" give Standard,
    // Chapter, Notes. Only direct children of the buffer are looked at, so paragraphs inside
    // tables or text boxes do not contribute.
    wxArrayString names;
    names.Add("Standard");
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph || !paragraph->GetProperties().HasProperty("MasterPageStyle"))
            continue;
        const wxString name = paragraph->GetProperties().GetPropertyString("MasterPageStyle");
        if (!name.empty() && names.Index(name) == wxNOT_FOUND)
            names.Add(name);
    }
    bool changed = false;
    for (const wxString& name : names) {
        const wxRichTextMasterPageStyle* master = extraStyles.FindMasterPageStyle(name);
        if (!master)
            continue;
        // Works on a copy, since the document's own declaration is const and the list needs its
        // changes. The layout is looked up by the name the master page gives; if there is none, a
        // default layout takes its place.
        wxRichTextMasterPageStyle style(*master);
        const wxRichTextPageLayoutStyle* layout = extraStyles.FindPageLayoutStyle(master->m_pageLayoutName);
        style.m_pageLayout = layout ? *layout : wxRichTextPageLayoutStyle();
        style.m_name = master->m_name;
        // Both flags are set before the comparison below. Set after it, they could make an
        // unchanged style look different, and reading the same document again would report a
        // change.
        style.m_specifyPageSize = true;
        style.m_alternatePageStyles = false;
        // An existing style is overwritten where it stands, so its place in the list and pointers
        // to it remain good; an equal one is left alone and does not count as a change.
        if (wxRichTextMasterPageStyle* existing = styles.Find(name)) {
            if (!(*existing == style)) {
                *existing = style;
                changed = true;
            }
        } else {
            styles.Add(style);
            changed = true;
        }
    }
    return changed;
}
