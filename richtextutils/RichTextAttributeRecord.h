#pragma once

// Paragraph formatting the toolkit's attributes cannot hold (drop capitals and
// their small-capitals form), kept as named properties of objects and style
// definitions and handled through this value record. The operations mirror the
// toolkit's own attribute operations.

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxRichTextStyleDefinition;
class wxRichTextStyleSheet;

class RichTextAttributeRecord
{
public:
    enum
    {
        // The drop-capitals fields are present; no other bit has a meaning yet.
        kDropCaps = 1
    };

    RichTextAttributeRecord() { Init(); }

    void Init();

    bool operator==(const RichTextAttributeRecord& other) const;
    bool operator!=(const RichTextAttributeRecord& other) const { return !(*this == other); }

    bool HasDropCaps() const { return (m_flags & kDropCaps) != 0; }
    // The eight drop-capitals fields, flags aside.
    bool DropCapsEqual(const RichTextAttributeRecord& other) const;

    bool RemoveStyle(const RichTextAttributeRecord& other);
    bool EqPartial(const RichTextAttributeRecord& other, bool weakTest = true) const;
    bool Apply(const RichTextAttributeRecord& source, const RichTextAttributeRecord* compareWith = nullptr);
    // The clashing and absent records carry only their kDropCaps bit as a mark.
    void CollectCommonAttributes(const RichTextAttributeRecord& next, RichTextAttributeRecord& clashing,
                                 RichTextAttributeRecord& absent);

    int m_flags;
    bool m_dropCapsEnabled;
    // 0 dropped letters, 1 small capitals in bold.
    int m_dropCapsMode;
    int m_dropCapsWordCount;
    int m_dropCapsLineCount;
    int m_dropCapsCharCount;
    // A CSS length such as "1em" or "6pt".
    wxString m_dropCapsSpaceToText;
    wxString m_dropCapsCharStyle;
    // Declarations only: no selector, no braces.
    wxString m_dropCapsCustomCSS;

private:
    void CopyDropCaps(const RichTextAttributeRecord& source);
};

void ReadAdvancedAttributes(RichTextAttributeRecord& record, const wxRichTextProperties& properties);
void WriteAdvancedAttributes(const RichTextAttributeRecord& record, wxRichTextProperties& properties);

RichTextAttributeRecord ReadObjectAdvancedAttributes(const wxRichTextObject* object);
void WriteObjectAdvancedAttributes(wxRichTextObject* object, const RichTextAttributeRecord& record);
// The definition's own properties; base styles are not consulted.
RichTextAttributeRecord ReadStyleAdvancedAttributes(const wxRichTextStyleDefinition* definition);
void WriteStyleAdvancedAttributes(wxRichTextStyleDefinition* definition,
                                  const RichTextAttributeRecord& record);

bool IsAdvancedAttributeKey(const wxString& name);

// What the style has with its base styles taken into account: the nearest
// definition that sets drop capitals gives all of them.
RichTextAttributeRecord GetStyleAdvancedAttributes(const wxRichTextStyleSheet* sheet,
                                                   const wxRichTextStyleDefinition* definition);

// What the paragraphs of the range, and the objects inside them, have in common.
bool GetAdvancedAttributesForRange(const wxRichTextCompositeObject* container, const wxRichTextRange& range,
                                   RichTextAttributeRecord& record);
