/*
 * Carries two sets of attributes, the toolkit's and the advanced record, between the dialog's
 * pages and what is being edited: a style definition, a range of text or a single object. For a
 * style definition the two transfer methods copy both sets in and out of the dialog's clone. For
 * text or an object, GetStyle or the setters fill the sets and one of the ApplyStyle methods
 * writes them back. Pages reach the advanced record by climbing from their own window to the
 * dialog.
 */
#include "richtextutils/wxRichTextFormattingDialogEx.h"

#include "richtextutils/wxAutomaticStylesHelper.h"

#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>

wxIMPLEMENT_CLASS(wxRichTextFormattingDialogEx, wxRichTextFormattingDialog);

void wxRichTextFormattingDialogEx::InitEx()
{
    m_advancedAttributes.Init();
    m_readOnly = false;
}

bool wxRichTextFormattingDialogEx::SetStyle(const wxRichTextAttr& style, const RichTextAttributeRecord& advanced,
                                            bool update)
{
    GetAttributes() = style;
    m_advancedAttributes = advanced;
    if (update)
        UpdateDisplay();
    return true;
}

bool wxRichTextFormattingDialogEx::SetAdvancedAttributes(const RichTextAttributeRecord& advanced, bool update)
{
    m_advancedAttributes = advanced;
    if (update)
        UpdateDisplay();
    return true;
}

bool wxRichTextFormattingDialogEx::SetStyleDefinition(const wxRichTextStyleDefinition& styleDef,
                                                      wxRichTextStyleSheet* sheet, bool update)
{
    m_styleSheet = sheet;
    // The dialog works on its own clone, so the caller's definition stays as it was, and the clone
    // of an earlier call is freed here.
    delete m_styleDefinition;
    m_styleDefinition = styleDef.Clone();
    return SetStyle(m_styleDefinition->GetStyle(), ReadStyleAdvancedAttributes(&styleDef), update);
}

bool wxRichTextFormattingDialogEx::TransferDataToWindow()
{
    if (m_styleDefinition) {
        // Both sets have to be filled before the base call, in which the pages load their controls
        // from them.
        GetAttributes() = m_styleDefinition->GetStyle();
        m_advancedAttributes = ReadStyleAdvancedAttributes(m_styleDefinition);
    }
    return wxPropertySheetDialog::TransferDataToWindow();
}

bool wxRichTextFormattingDialogEx::TransferDataFromWindow()
{
    // The pages go first, since they fill the attributes; if one refuses, the definition stays
    // unchanged.
    if (!wxPropertySheetDialog::TransferDataFromWindow())
        return false;
    if (m_styleDefinition) {
        m_styleDefinition->GetStyle() = GetAttributes();
        WriteStyleAdvancedAttributes(m_styleDefinition, m_advancedAttributes);
    }
    return true;
}

bool wxRichTextFormattingDialogEx::GetStyle(wxRichTextCtrl* ctrl, const wxRichTextRange& range)
{
    if (!ctrl || !ctrl->GetFocusObject())
        return false;
    // The range comes with its end one past the last position, while the lookup is given the last
    // position itself: 5 to 10 becomes 5 to 9.
    const wxRichTextRange internal(range.GetStart(), range.GetEnd() - 1);
    if (!GetAdvancedAttributesForRange(ctrl->GetFocusObject(), internal, m_advancedAttributes))
        return false;
    return UpdateDisplay();
}

bool wxRichTextFormattingDialogEx::ApplyStyle(wxRichTextCtrl* ctrl, const wxRichTextRange& range, int flags)
{
    if (!ctrl)
        return false;
    wxAutomaticStylesHelper helper(ctrl);
    return helper.ApplyStyleToRange(range, GetAttributes(), m_advancedAttributes, flags);
}

bool wxRichTextFormattingDialogEx::ApplyStyle(wxRichTextCtrl* ctrl, int flags)
{
    wxRichTextObject* object = GetObject();
    if (!ctrl || !object)
        return false;
    // The control's own styling is handed only the ordinary attributes, so it serves only while
    // the advanced ones are unchanged.
    if (ReadObjectAdvancedAttributes(object) == m_advancedAttributes) {
        ctrl->SetStyle(object, GetAttributes(), flags);
        return true;
    }
    wxRichTextParagraphLayoutBox* container = object->GetParentContainer();
    if (!container)
        return false;
    // The change is made on a clone because undo needs the old object intact; the clone takes the
    // old one's parent, as it will stand in its place.
    wxRichTextObject* replacement = object->Clone();
    replacement->SetParent(object->GetParent());
    replacement->GetAttributes() = GetAttributes();
    WriteObjectAdvancedAttributes(replacement, m_advancedAttributes);
    wxRichTextBuffer& buffer = ctrl->GetBuffer();
    auto* action = new wxRichTextAction(nullptr, _("Change Object Properties"), wxRICHTEXT_CHANGE_OBJECT, &buffer,
                                        container, ctrl);
    // The action's range ends one past the object: an object at position 12 alone gives 12 to 13.
    const wxRichTextRange range(object->GetRange().GetStart(), object->GetRange().GetEnd() + 1);
    action->SetOldAndNewObjects(object, replacement);
    action->SetRange(range);
    action->SetPosition(range.GetStart());
    buffer.SubmitAction(action);
    return true;
}

wxRichTextFormattingDialogEx* wxRichTextFormattingDialogEx::GetDialog(wxWindow* window)
{
    for (wxWindow* above = window ? window->GetParent() : nullptr; above; above = above->GetParent())
        if (auto* dialog = wxDynamicCast(above, wxRichTextFormattingDialogEx))
            return dialog;
    return nullptr;
}

RichTextAttributeRecord* wxRichTextFormattingDialogEx::GetDialogAdvancedAttributes(wxWindow* window)
{
    wxRichTextFormattingDialogEx* dialog = GetDialog(window);
    // Null outside such a dialog, so a page must test the result before using it.
    return dialog ? &dialog->GetAdvancedAttributes() : nullptr;
}
