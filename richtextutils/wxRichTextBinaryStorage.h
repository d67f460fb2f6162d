#pragma once

// A self-contained byte block holding one serialised thing: a buffer (or an
// object with its subtree) in the binary form, a set of attributes, or an
// advanced-attributes record; plus the hexadecimal text that carries such a
// block inside properties.

#include "richtextutils/RichTextAttributeRecord.h"

#include <wx/datstrm.h>
#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <vector>

class wxRichTextStyleSheet;

class wxRichTextBinaryStorage : public wxObject
{
public:
    wxRichTextBinaryStorage() = default;

    const unsigned char* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    int GetLength() const { return static_cast<int>(m_data.size()); }
    bool IsEmpty() const { return m_data.empty(); }

    // True when bytes resulted.
    bool Store(wxRichTextObject* object, bool withStyleSheet);
    // Empties the buffer and reads the block into it; false for an empty block.
    // Damage part-way still answers true with what was read.
    bool Restore(wxRichTextBuffer* buffer, bool withStyleSheet);
    // How many blocks this process has decoded: decoding is the costly step that work is counted by.
    static unsigned long GetRestoreCount();
    void Clear() { m_data.clear(); }
    // Takes a copy of bytes that came from elsewhere (the clipboard); false when there are none.
    bool SetBytes(const void* data, size_t length);

    // The length as a 32-bit integer, then the bytes. An empty block still
    // writes its zero length but answers false.
    bool Write(wxOutputStream& stream, wxDataOutputStream& dataStream) const;
    // True when data resulted; a length past the data reads nothing.
    bool Read(wxInputStream& stream, wxDataInputStream& dataStream);

    // Two upper-case digits per byte, no separators.
    wxString ToHexString() const;
    // Digits in either case; an odd last character is dropped.
    bool FromHexString(const wxString& text);

    bool StoreAttributes(const wxRichTextAttr& attributes);
    bool RestoreAttributes(wxRichTextAttr& attributes) const;
    bool StoreAdvancedAttributes(const RichTextAttributeRecord& record);
    bool RestoreAdvancedAttributes(RichTextAttributeRecord& record) const;

private:
    std::vector<unsigned char> m_data;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextBinaryStorage);
};

// Empty for attributes without any flag and with a default box part.
wxString AttributesToBinaryString(const wxRichTextAttr& attributes);
wxRichTextAttr AttributesFromBinaryString(const wxString& text);
// Empty for a record whose flag word is 0.
wxString AdvancedAttributesToBinaryString(const RichTextAttributeRecord& record);
RichTextAttributeRecord AdvancedAttributesFromBinaryString(const wxString& text);

// The sheet's "DefaultAttributes" and "DefaultParagraphStyle" properties.
void SetDefaultAttributesOnSheet(wxRichTextStyleSheet* sheet, const wxRichTextAttr& attributes);
wxRichTextAttr GetDefaultAttributesFromSheet(const wxRichTextStyleSheet* sheet);
wxString GetDefaultParagraphStyleName(const wxRichTextStyleSheet* sheet);
// Applies the default paragraph style (without its name and colours) and then
// the default attributes (without colours); true when either was applied.
bool ApplySheetDefaultAttributes(const wxRichTextStyleSheet* sheet, wxRichTextAttr& attributes);
