/*
 * Moves heading paragraphs from list numbering to the first outline style. ConvertHeadingNumbering
 * makes sure that style exists, then Convert walks the container, takes headings off their lists
 * and copies the style name and numbering of the first heading at a level into the outline. After
 * that it calls itself on the content of special objects. One Conversion goes through all these
 * calls, so a heading in the container itself settles its level before one inside a special object
 * can.
 */
#include "formats/HeadingNumbering.h"

#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextExtraStyles.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextOutlineStyle.h"

#include <wx/richtext/richtextstyles.h>

#include <functional>
#include <vector>

namespace {

const int kLevelCount = 10;
// Only these say how a number is written; bullets and alignment are no outline numbering.
const int kNumberingBits = wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER |
                           wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER |
                           wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES |
                           wxTEXT_ATTR_BULLET_STYLE_PERIOD | wxTEXT_ATTR_BULLET_STYLE_RIGHT_PARENTHESIS;
// Notes inside notes are not made, but a hostile document is not trusted to hold none.
const int kMostNesting = 8;

// State shared by the whole recursion; its pointers are borrowed and need to last only for one
// ConvertHeadingNumbering call.
struct Conversion
{
    wxRichTextStyleSheet* sheet = nullptr;
    wxRichTextOutlineStyle* outline = nullptr;
    const std::function<int(const wxRichTextAttr&)>* levelOf = nullptr;
    // Levels whose outline item is filled; later headings of such a level lose their list but
    // leave the item alone.
    bool seen[kLevelCount] = {};
    bool found = false;
    bool topLevel = false;
};

void Convert(wxRichTextParagraphLayoutBox& container, Conversion& conversion, int nesting)
{
    wxRichTextObjectIterator walk;
    walk.Init(&container, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstParagraph(); on; on = walk.NextParagraph()) {
        wxRichTextAttr& attributes = walk.GetParagraph()->GetAttributes();
        const wxString name = attributes.GetParagraphStyleName();
        if (!name.Matches("Heading *") || !attributes.HasListStyleName() || attributes.GetListStyleName().empty())
            continue;
        wxRichTextParagraphStyleDefinition* style =
            conversion.sheet ? conversion.sheet->FindParagraphStyle(name) : nullptr;
        const int level = (*conversion.levelOf)(attributes);
        // Tested before anything is changed, so a paragraph without a usable level keeps its list.
        if (level < 0 || level >= kLevelCount)
            continue;
        // A copy, because the attribute is emptied next and the name is still needed to look up
        // the list definition.
        const wxString listName = attributes.GetListStyleName();
        attributes.SetListStyleName(wxString());
        // Setting a name, even an empty one, also sets its flag, so the flag has to be removed
        // afterwards.
        attributes.RemoveFlag(wxTEXT_ATTR_LIST_STYLE_NAME);
        conversion.found = true;
        conversion.topLevel = conversion.topLevel || level == 0;
        // A level beyond the outline's items still counts as found, but there is no item to fill.
        if (conversion.seen[level] || size_t(level) >= conversion.outline->GetCount())
            continue;
        conversion.seen[level] = true;
        // With the base style "Heading 1", a paragraph styled "Heading 1+a" gives the item the
        // name "Heading 1".
        wxRichTextOutlineStyleItem& item = conversion.outline->GetItem(size_t(level));
        // An automatic style made for direct formatting is not what the outline is to match.
        item.m_paragraphStyle = style && name.Contains("+") && !style->GetBaseStyle().empty() ? style->GetBaseStyle()
                                                                                                 : name;
        const wxRichTextListStyleDefinition* list =
            conversion.sheet ? conversion.sheet->FindListStyle(listName) : nullptr;
        // Without a list definition for the level the item keeps the numbering it had. Arabic with
        // a period and right alignment is stored as arabic with a period.
        if (const wxRichTextAttr* levelAttributes = list ? list->GetLevelAttributes(level) : nullptr)
            item.m_numberingStyle = levelAttributes->GetBulletStyle() & kNumberingBits;
    }
    // The outermost container has nesting 0, so content is converted down to nesting 8 and no
    // deeper.
    if (nesting >= kMostNesting)
        return;
    // Gathered first, so that the walk is over before any content is changed.
    std::vector<wxRichTextObject*> holders;
    walk.Init(&container, wxRichTextObjectIterator::Descend);
    for (bool on = walk.FirstObject(); on; on = walk.NextObject())
        if (SpecialObjectHasContent(walk.GetObject()))
            holders.push_back(walk.GetObject());
    for (wxRichTextObject* holder : holders)
        VisitSpecialObjectContent(holder, [&](wxRichTextParagraphLayoutBox& content) {
            // The answer must be about this content alone: an earlier find would otherwise report
            // untouched content as changed. The old value is merged back afterwards.
            const bool before = conversion.found;
            conversion.found = false;
            Convert(content, conversion, nesting + 1);
            const bool changed = conversion.found;
            conversion.found = before || changed;
            return changed;
        });
}

} // namespace

bool ConvertHeadingNumbering(wxRichTextStyleSheet* sheet, wxRichTextParagraphLayoutBox& container,
                             wxRichTextExtraStyles& extraStyles,
                             const std::function<int(const wxRichTextAttr& paragraph)>& levelOf)
{
    wxRichTextOutlineStyleList& outlines = extraStyles.GetOutlineStyles();
    AddDefaultOutlineStyle(outlines);
    Conversion conversion;
    conversion.sheet = sheet;
    conversion.outline = &outlines.GetItem(0);
    conversion.levelOf = &levelOf;
    Convert(container, conversion, 0);
    // Headings found only at levels 1 and 2, say, give false and leave m_autoNumbering as it was.
    if (!conversion.found || !conversion.topLevel)
        return false;
    outlines.m_autoNumbering = true;
    return true;
}
