/*
 * Lays out again only the paragraphs an edit has touched and moves the ones after them, instead of
 * laying out the whole box. RichTextUpdateInvalidRanges checks whether the position ranges still
 * fit after an edit, and LayOutInvalidParagraphs does the layout, starting from the box's invalid
 * range. Both answer false when the shortcut does not apply and the full toolkit pass is needed.
 * The new sizes are built from the cached sizes of all measured paragraphs, and at the end the box
 * is marked valid.
 */
#include "richtextutils/RichTextIncrementalLayout.h"

#include "richtextutils/tables/RichTextTableLayout.h"

#include <algorithm>

namespace {

// The box's record of what is invalid. The toolkit offers no way to mark a box valid but a walk over
// everything in it (Invalidate with wxRICHTEXT_NONE), which is what this layout exists to avoid; its
// own layout marks the box valid by setting the member, and so does this one, reaching it through the
// member's pointer as a derived class may.
struct InvalidRangeAccess : wxRichTextParagraphLayoutBox
{
    // No InvalidRangeAccess object is ever made: the member pointer belongs to the base class, so
    // it can be applied to any layout box.
    static void MarkValid(wxRichTextParagraphLayoutBox& box)
    {
        box.*(&InvalidRangeAccess::m_invalidRange) = wxRICHTEXT_NONE;
    }
};

} // namespace

void MarkRichTextBoxLaidOut(wxRichTextParagraphLayoutBox& box)
{
    InvalidRangeAccess::MarkValid(box);
}

// Works outwards from the content: only the content rectangle is filled in, and the toolkit
// derives the others from it. Content 200 wide with 5 pixels of padding on each side and nothing
// else gives 210.
wxSize RichTextBoxOuterSize(wxDC& dc, wxRichTextBuffer* buffer, const wxRichTextAttr& attr, int width, int height)
{
    wxRect marginRect;
    wxRect borderRect;
    wxRect contentRect(wxPoint(0, 0), wxSize(width, height));
    wxRect paddingRect;
    wxRect outlineRect;
    wxRichTextObject::GetBoxRects(dc, buffer, attr, marginRect, borderRect, contentRect, paddingRect, outlineRect);
    return marginRect.GetSize();
}

// True only if the paragraphs still join without a gap and fill the box's own range. Paragraphs at
// 0..4 and 5..9 leave `next` at 10, which fits an own range ending at 9. A changed length gives
// false, because every later paragraph would need new positions; the changed one has been
// renumbered by then, so the ranges must not be relied on until all are updated.
bool RichTextUpdateInvalidRanges(wxRichTextParagraphLayoutBox& box, const wxRichTextRange& paragraphs)
{
    long next = box.GetOwnRange().GetStart();
    for (auto node = box.GetChildren().GetFirst(); node; node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        const wxRichTextRange range = child->GetRange();
        if (range.GetStart() != next || !wxDynamicCast(child, wxRichTextParagraph))
            return false;
        if (!range.IsOutside(paragraphs)) {
            long end = 0;
            child->CalculateRange(range.GetStart(), end);
            if (end != range.GetEnd())
                return false;
        }
        next = range.GetEnd() + 1;
    }
    return next - 1 == box.GetOwnRange().GetEnd();
}

bool LayOutInvalidParagraphs(wxRichTextParagraphLayoutBox& box, wxDC& dc, wxRichTextDrawingContext& context,
                             const wxRect& rect, const wxRect& parentRect, int flags, RichTextTableMeasures* tables)
{
    // Asks for the range widened to whole paragraphs, since a paragraph is the smallest unit laid
    // out here.
    const wxRichTextRange invalid = box.GetInvalidRange(true);
    // The shortcut holds only for a shown top-level box of fixed width that has not moved, with
    // floating layout off and a limited invalid range. All refusals come before any layout is
    // changed, so the full pass can start from an untouched box.
    if (box.GetParent() || !box.IsShown() || wxRichTextBuffer::GetFloatingLayoutMode() ||
        (flags & (wxRICHTEXT_LAYOUT_SPECIFIED_RECT | wxRICHTEXT_FIXED_HEIGHT)) || !(flags & wxRICHTEXT_FIXED_WIDTH) ||
        invalid == wxRICHTEXT_ALL || invalid == wxRICHTEXT_NONE || invalid.GetStart() < box.GetOwnRange().GetStart() ||
        box.GetPosition() != rect.GetPosition())
        return false;

    wxRichTextAttr attr(box.GetAttributes());
    box.AdjustAttributes(attr, context);
    const wxTextBoxAttr& boxAttr = attr.GetTextBoxAttr();
    // With centre or bottom alignment the position of every paragraph depends on the total height,
    // so moving only those after the edit would not be enough.
    if (boxAttr.HasVerticalAlignment() && boxAttr.GetVerticalAlignment() > wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_TOP)
        return false;
    wxRichTextParagraph* first = box.GetParagraphAtPosition(invalid.GetStart());
    if (!first)
        return false;
    wxRichTextObjectList::compatibility_iterator node = box.GetChildren().Find(first);
    if (!node)
        return false;

    context.SetLayingOut(true);
    wxRichTextBuffer* buffer = box.GetBuffer();
    wxRect availableSpace = box.GetAvailableContentArea(dc, context, rect);
    attr.GetTextBoxAttr().GetWidth().SetValue(rect.GetWidth(), wxTEXT_ATTR_UNITS_PIXELS);
    // These flags describe the box itself and must not reach its paragraphs.
    const int style = flags & ~(wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_FIXED_HEIGHT | wxRICHTEXT_LAYOUT_SPECIFIED_RECT);
    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    wxRichTextObject::GetTotalMargin(dc, buffer, attr, leftMargin, rightMargin, topMargin, bottomMargin);

    int maxWidth = 0;
    int maxMinWidth = 0;
    int maxMaxWidth = 0;
    // Every paragraph has to be measured, not just the changed ones: if the widest of 300, 420 and
    // 380 shrinks to 350, the maximum falls to 380.
    auto measure = [&](const wxRichTextObject* paragraph) {
        maxWidth = std::max(maxWidth, paragraph->GetCachedSize().x);
        maxMinWidth = std::max(maxMinWidth, paragraph->GetMinSize().x);
        maxMaxWidth = std::max(maxMaxWidth, paragraph->GetMaxSize().x);
    };
    for (auto before = box.GetChildren().GetFirst(); before && before != node; before = before->GetNext())
        measure(before->GetData());
    // Layout resumes at the bottom edge of the paragraph before the edit; with none before it, at
    // the top of the content area.
    if (auto previous = node->GetPrevious()) {
        const wxRichTextObject* paragraph = previous->GetData();
        availableSpace.y = paragraph->GetPosition().y + paragraph->GetCachedSize().y;
    }
    auto layOut = [&](wxRichTextParagraph* paragraph) {
        // An edited table gets its own shortcut first. If that does not apply, the kept table
        // measures are dropped for a paragraph holding objects, because the full layout below may
        // make them out of date.
        if (!tables || !LayOutEditedTableParagraph(*paragraph, dc, context, attr, availableSpace, rect, style, *tables)) {
            if (tables && RichTextParagraphHoldsObjects(*paragraph))
                tables->Forget();
            paragraph->LayoutToBestSize(dc, context, buffer, attr, paragraph->GetAttributes(), availableSpace, rect,
                                        style);
        }
        availableSpace.y += paragraph->GetCachedSize().y;
        measure(paragraph);
    };

    for (; node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph || !paragraph->IsShown())
            continue;
        // A paragraph without lines has never been laid out or has lost its layout, so it is done
        // even outside the invalid range.
        if (paragraph->GetLines().empty() || !paragraph->GetRange().IsOutside(invalid)) {
            layOut(paragraph);
            continue;
        }
        // Past the edit every paragraph keeps its lines; they move by what the edits before them
        // added in height, and stay where they are when they added none. Each is placed where the
        // one before it ends: changed paragraphs further on may have grown or shrunk too.
        for (; node; node = node->GetNext()) {
            auto* following = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            if (!following)
                continue;
            if (following->GetLines().empty()) {
                following->SetImpactedByFloatingObjects(-1);
                layOut(following);
                continue;
            }
            // If the space now begins at 520 and the paragraph stands at 500, it moves down by 20;
            // a negative shift moves it up.
            const int shift = availableSpace.y - following->GetPosition().y;
            if (shift != 0)
                following->Move(wxPoint(following->GetPosition().x, following->GetPosition().y + shift));
            availableSpace.y += following->GetCachedSize().y;
            measure(following);
        }
        // The inner loop has run `node` to the end of the list, so the outer loop must not step on
        // from it.
        break;
    }

    int maxHeight = 0;
    wxRichTextObjectList::compatibility_iterator last = box.GetChildren().GetLast();
    if (last && last->GetData()->IsShown()) {
        const wxRichTextObject* paragraph = last->GetData();
        // Measured from the top of the content: with the box at 0, a top margin of 10 and a last
        // paragraph at 500 that is 20 high, the height is 510.
        maxHeight = paragraph->GetPosition().y - (box.GetPosition().y + topMargin) + paragraph->GetCachedSize().y;
    }
    if (attr.GetTextBoxAttr().GetSize().GetWidth().IsValid()) {
        const wxRect space = wxRichTextObject::AdjustAvailableSpace(dc, buffer, wxRichTextAttr(), attr, parentRect,
                                                                    parentRect);
        // The content width is what remains of the box without its margins; short paragraphs do
        // not make the box narrower than that.
        const int width = space.GetWidth() - leftMargin - rightMargin;
        maxWidth = std::max(maxWidth, width);
        maxMaxWidth = std::max(maxMaxWidth, width);
    }
    if (attr.GetTextBoxAttr().GetSize().GetHeight().IsValid()) {
        const wxRect space = wxRichTextObject::AdjustAvailableSpace(dc, buffer, wxRichTextAttr(), attr, parentRect,
                                                                    parentRect);
        // A set height is a lower limit too: taller content still wins.
        maxHeight = std::max(maxHeight, space.GetHeight() - topMargin - bottomMargin);
    }
    box.SetCachedSize(RichTextBoxOuterSize(dc, buffer, attr, maxWidth, maxHeight));
    box.SetMaxSize(RichTextBoxOuterSize(dc, buffer, attr, maxMaxWidth, maxHeight));
    box.SetMinSize(RichTextBoxOuterSize(dc, buffer, attr, maxMinWidth, maxHeight));
    // Comes last, once positions and sizes agree. Until the next edit the range is then
    // wxRICHTEXT_NONE, which the test at the top turns away.
    MarkRichTextBoxLaidOut(box);
    return true;
}
