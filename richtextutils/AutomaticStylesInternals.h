/*
 * Small inline building blocks for comparing and splitting attribute sets and for carrying a
 * paragraph's list position across a change of attributes. GetListContext is called before the
 * attributes are replaced and RestoreListContext afterwards, with LevelStyle giving the formatting
 * the list itself supplies at that level. The masks select flags for Masked, which works on a
 * copy, while RemoveFlags changes its argument in place.
 */
#pragma once

// Pieces shared by the parts of the automatic styles helper.

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

namespace automatic_styles_internals {

// Text box attributes are kept apart from the flag word, so a set with only a margin or border has
// flags of 0 and needs the second test.
inline bool HasAnyAttribute(const wxRichTextAttr& attr)
{
    return attr.GetFlags() != 0 || !attr.GetTextBoxAttr().IsDefault();
}

// The attributes of `attributes` that `base` does not have with the same value.
inline wxRichTextAttr Difference(const wxRichTextAttr& attributes, const wxRichTextAttr& base)
{
    wxRichTextAttr difference;
    difference.Apply(attributes, &base);
    return difference;
}

// Removes the attributes and empties the style-name texts among them (the setters would set the flags again).
inline void RemoveFlags(wxRichTextAttr& attr, long flags)
{
    if (flags & wxTEXT_ATTR_PARAGRAPH_STYLE_NAME)
        attr.SetParagraphStyleName(wxString());
    if (flags & wxTEXT_ATTR_CHARACTER_STYLE_NAME)
        attr.SetCharacterStyleName(wxString());
    if (flags & wxTEXT_ATTR_LIST_STYLE_NAME)
        attr.SetListStyleName(wxString());
    if (flags & wxTEXT_ATTR_URL)
        attr.SetURL(wxString());
    attr.RemoveFlag(flags);
}

inline bool IsSpecialObjectRun(const wxRichTextObject* object)
{
    return object->GetProperties().HasProperty("object-name");
}

// ---- Paragraph list context.

struct ListContext
{
    wxRichTextListStyleDefinition* listDef = nullptr;
    wxString listStyleName;
    bool listItem = false;
    bool hasNumber = false;
    int number = 0;
    int level = -1;
};

// An explicit outline level wins; otherwise a list item whose definition is found gets its level
// from the left indent, and in the remaining cases level stays -1. The sheet is dereferenced as
// soon as a list style name is set, so it must not be null then.
inline ListContext GetListContext(const wxRichTextAttr& attr, wxRichTextStyleSheet* sheet)
{
    ListContext context;
    context.listStyleName = attr.HasListStyleName() ? attr.GetListStyleName() : wxString();
    if (!context.listStyleName.empty())
        context.listDef = sheet->FindListStyle(context.listStyleName);
    context.listItem = attr.HasBulletStyle() && !context.listStyleName.empty();
    context.hasNumber = attr.HasBulletNumber();
    context.number = attr.GetBulletNumber();
    if (attr.HasOutlineLevel())
        context.level = attr.GetOutlineLevel();
    else if (context.listItem && context.listDef)
        context.level = context.listDef->FindLevelForIndent(attr.GetLeftIndent());
    return context;
}

// List definitions have levels 0 to 9, so 12 is read as 9. There is no lower limit here: an
// unknown level of -1 has to be handled before the call.
inline wxRichTextAttr LevelStyle(wxRichTextListStyleDefinition* listDef, int level,
                                 wxRichTextStyleSheet* sheet)
{
    return listDef->GetCombinedStyleForLevel(wxMin(level, 9), sheet);
}

inline void RestoreListContext(wxRichTextAttr& attr, const ListContext& context)
{
    attr.SetListStyleName(context.listStyleName);
    attr.SetOutlineLevel(context.level);
    // The setter also turns on the number's flag, so a paragraph that had no number must not get
    // the call.
    if (context.hasNumber)
        attr.SetBulletNumber(context.number);
}

inline void RemoveSpeechProperties(wxRichTextObject* object)
{
    object->GetProperties().Remove("speechproperties");
    object->GetProperties().Remove("importantproperties");
}

// kCharacterMask and kParagraphMask share no bit and together make 0x7FFFFFFF, so splitting flags
// by the two neither repeats nor loses any of those bits. The other two are kCharacterMask with
// one bit less each: 0x200000 and 0x4000.
constexpr long kCharacterMask = 0x1EA0407F;
constexpr long kCharacterMaskNoURL = 0x1E80407F;
constexpr long kCharacterMaskCompared = 0x1EA0007F;
constexpr long kParagraphMask = 0x615FBF80;

// True when `attributes` has every one of `request`'s attributes with the same value.
inline bool HasAll(const wxRichTextAttr& attributes, const wxRichTextAttr& request)
{
    return attributes.EqPartial(request, false);
}

// Only flags are cut: the values behind cleared flags remain in the copy, and its text box
// attributes are kept whole.
inline wxRichTextAttr Masked(const wxRichTextAttr& attr, long mask)
{
    wxRichTextAttr masked(attr);
    masked.SetFlags(attr.GetFlags() & mask);
    return masked;
}

} // namespace automatic_styles_internals
