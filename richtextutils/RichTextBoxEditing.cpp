/*
 * Makes text boxes in the editor and changes the style of existing ones. InsertTextBox builds the
 * box detached from the document, fills it with copies of the selection or with a placeholder,
 * frames it and only then inserts it. ChangeBoxStyle swaps the box around the caret for a restyled
 * clone, hands the selection to the automatic-styles helper, or falls back to InsertTextBox. Both
 * work in the control's focus object, the container that holds the caret, and move that focus when
 * a box enters the document or is replaced in it.
 */
#include "richtextutils/RichTextBoxEditing.h"

#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/wxAutomaticStylesHelper.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

namespace {

// The box takes the style's box part and background colour, and its name.
void GiveBoxStyle(wxRichTextBox* box, wxRichTextBoxStyleDefinition* definition, wxRichTextStyleSheet* sheet)
{
    // Merged with the base styles, so a style that sets only a border still brings the padding of
    // the style it is based on.
    const wxRichTextAttr style = definition->GetStyleMergedWithBase(sheet);
    wxRichTextAttr& attributes = box->GetAttributes();
    attributes.GetTextBoxAttr() = style.GetTextBoxAttr();
    // Must follow the assignment above, which overwrites the whole box part, style name included.
    attributes.GetTextBoxAttr().SetBoxStyleName(definition->GetName());
    // Without the removal, a box going from a coloured style to an uncoloured one would keep the
    // old colour.
    if (style.HasBackgroundColour())
        attributes.SetBackgroundColour(style.GetBackgroundColour());
    else
        attributes.RemoveFlag(wxTEXT_ATTR_BACKGROUND_COLOUR);
}

// A thin black line 2 mm from the text, on the container's own attributes without their margins.
wxRichTextAttr PlainFrame(const wxRichTextAttr& containerAttributes)
{
    wxRichTextAttr frame = containerAttributes;
    wxTextBoxAttr& box = frame.GetTextBoxAttr();
    box.GetMargins().Reset();
    for (wxTextAttrDimension* side : {&box.GetPadding().GetLeft(), &box.GetPadding().GetRight(),
                                      &box.GetPadding().GetTop(), &box.GetPadding().GetBottom()})
        side->SetValue(20, wxTEXT_ATTR_UNITS_TENTHS_MM);
    box.GetBorder().SetColour(*wxBLACK);
    // 100 hundredths of a point make the 1-point line.
    box.GetBorder().SetWidth(wxTextAttrDimension(100, wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT));
    box.GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    return frame;
}

// When the sheet or the style is missing, only the style name is set, so the paragraph still
// refers to its style.
wxRichTextAttr PlaceholderParagraphAttributes(wxRichTextCtrl* control, const wxString& styleName)
{
    wxRichTextStyleSheet* sheet = control->GetBuffer().GetStyleSheet();
    wxRichTextAttr attributes;
    if (wxRichTextParagraphStyleDefinition* style = sheet ? sheet->FindParagraphStyle(styleName) : nullptr)
        attributes = style->GetStyleMergedWithBase(sheet);
    attributes.SetParagraphStyleName(styleName);
    return attributes;
}

bool CanCarryBoxStyle(const wxRichTextObject* object)
{
    // The casts accept derived classes too, so a table, which the toolkit derives from
    // wxRichTextBox, also counts.
    return wxDynamicCast(object, wxRichTextImage) || wxDynamicCast(object, wxRichTextBox) ||
           IsImageField(object);
}

// Whether a picture, picture field or text box of the container lies in the range.
bool RangeHoldsBoxedObject(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range)
{
    for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        // Ranges include both ends: a paragraph at 10..20 is passed over for a range 21..30 but
        // searched for 20..30.
        if (!paragraph || paragraph->GetRange().GetEnd() < range.GetStart() ||
            paragraph->GetRange().GetStart() > range.GetEnd())
            continue;
        // Looks at the direct children only; what lies inside a box is not searched, since the box
        // itself already counts.
        for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext()) {
            wxRichTextObject* object = child->GetData();
            const wxRichTextRange& own = object->GetRange();
            if (own.GetEnd() >= range.GetStart() && own.GetStart() <= range.GetEnd() && CanCarryBoxStyle(object))
                return true;
        }
    }
    return false;
}

} // namespace

// The refusal comes before `box` is touched, so on false a box passed in is unchanged and still
// belongs to the caller.
bool InsertTextBox(wxRichTextCtrl* control, const wxString& boxStyleName, wxRichTextBox* box, bool withoutFrame)
{
    wxRichTextParagraphLayoutBox* container = control ? control->GetFocusObject() : nullptr;
    if (!container)
        return false;
    wxRichTextParagraph* atCaret = container->GetParagraphAtPosition(control->GetInsertionPoint());
    wxString paragraphStyle = atCaret ? atCaret->GetAttributes().GetParagraphStyleName() : wxString();
    if (paragraphStyle.empty())
        paragraphStyle = wxS("Normal");
    const wxRichTextAttr frame = PlainFrame(container->GetAttributes());
    if (!box)
        box = new wxRichTextBox;
    box->DeleteChildren();

    wxRichTextBuffer& buffer = control->GetBuffer();
    const bool hadSelection = control->HasSelection();
    // The batch joins the deletion of the selection and the insertion into one undo step. It has
    // to be closed again, so nothing before EndBatchUndo may return early.
    control->BeginBatchUndo(_("Insert Text Box"));
    if (hadSelection) {
        // The fragment owns its children and is destroyed at the end of this block, so the box
        // receives clones. The copy has to be taken before DeleteSelection removes the originals.
        wxRichTextParagraphLayoutBox fragment;
        container->CopyFragment(control->GetInternalSelectionRange(), fragment);
        for (auto node = fragment.GetChildren().GetFirst(); node; node = node->GetNext()) {
            wxRichTextObject* copy = node->GetData()->Clone();
            copy->SetParent(box);
            box->AppendChild(copy);
        }
        control->DeleteSelection();
    } else {
        wxRichTextAttr attributes = PlaceholderParagraphAttributes(control, paragraphStyle);
        box->AppendChild(new wxRichTextParagraph(_("Text box"), box, &attributes));
    }
    if (!withoutFrame) {
        wxRichTextStyleSheet* sheet = buffer.GetStyleSheet();
        if (boxStyleName.empty())
            box->GetAttributes().Apply(frame);
        else if (wxRichTextBoxStyleDefinition* definition = sheet ? sheet->FindBoxStyle(boxStyleName) : nullptr)
            GiveBoxStyle(box, definition, sheet);
    }
    // The children were appended without positions; this numbers them before the box goes into the
    // document.
    box->UpdateRanges();
    // The insertion point is asked for again here because deleting the selection may have moved
    // it.
    wxRichTextObject* inserted = container->InsertObjectWithUndo(&buffer, control->GetInsertionPoint(), box, control,
                                                                 wxRICHTEXT_INSERT_WITH_PREVIOUS_PARAGRAPH_STYLE);
    control->EndBatchUndo();
    if (auto* placed = wxDynamicCast(inserted, wxRichTextBox)) {
        // The focus goes to the object the insertion hands back, not to `box`. It must change
        // before SelectAll, which selects within the focus object and would otherwise mark the
        // surrounding text.
        control->SetFocusObject(placed);
        if (!hadSelection)
            control->SelectAll();
        control->SetFocus();
    }
    return true;
}

bool ChangeBoxStyle(wxRichTextCtrl* control, wxRichTextBoxStyleDefinition* definition, bool asNewBox)
{
    if (!control || !definition || !control->GetFocusObject())
        return false;
    if (asNewBox)
        return InsertTextBox(control, definition->GetName(), nullptr, false);
    wxRichTextParagraphLayoutBox* focus = control->GetFocusObject();
    // An exact class match: a cast would also accept derived classes such as table cells, and a
    // caret in a cell must not count as being in a text box.
    auto* box = focus->GetClassInfo() == wxCLASSINFO(wxRichTextBox) ? static_cast<wxRichTextBox*>(focus) : nullptr;
    if (box && !control->HasSelection() && box->GetParentContainer()) {
        // The style goes onto a clone, so the old box stays as it was for undo.
        auto* clone = static_cast<wxRichTextBox*>(box->Clone());
        GiveBoxStyle(clone, definition, control->GetBuffer().GetStyleSheet());
        wxRichTextBuffer& buffer = control->GetBuffer();
        auto* action = new wxRichTextAction(nullptr, _("Change Box Style"), wxRICHTEXT_CHANGE_OBJECT, &buffer,
                                            box->GetParentContainer(), control);
        action->SetOldAndNewObjects(box, clone);
        action->SetPosition(box->GetRange().GetStart());
        action->SetRange(box->GetRange());
        // The caret's box is replaced: the control must not keep pointing into it.
        control->SetFocusObject(box->GetParentContainer(), false);
        buffer.SubmitAction(action);
        // Only after the action has run is the clone part of the document and able to hold the
        // caret.
        control->SetFocusObject(clone, false);
        return true;
    }
    // Without a selection this is an empty range at the caret: insertion point 12 gives 12..11.
    const wxRichTextRange selected = control->HasSelection() ? control->GetInternalSelectionRange()
                                                             : wxRichTextRange(control->GetInsertionPoint(),
                                                                               control->GetInsertionPoint() - 1);
    if (!box && (!control->HasSelection() || !RangeHoldsBoxedObject(focus, selected)))
        return InsertTextBox(control, definition->GetName(), nullptr, false);
    // Without a selection, only a text box that has no parent container gets this far, and there
    // is nothing to swap it in.
    if (!control->HasSelection())
        return false;
    wxAutomaticStylesHelper(control).ApplyBoxStyle(definition);
    return true;
}
