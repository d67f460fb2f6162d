// The editor window's commands that change the text in place: case, text boxes, drop capitals.
#include "documents/qbRichTextEditorContainerWindow.h"

#include "foundation/StringHelpers.h"
#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextInsertDropCapsDialog.h"

#include <wx/richtext/richtextstyles.h>

namespace {

// The commands here rewrite text in place: they change case, dissolve a text box into paragraphs,
// work on lists and set drop capitals. Each checks that editing is enabled and works on positions
// within the focus object. Two range forms are in use, the control's with an exclusive end and the
// buffer's with an inclusive one, and ToInternal() and FromInternal() convert between them. Case
// changes and box removal group their edits into one undo step and mark the document as modified
// themselves.
enum
{
    ID_LOWER_CASE = 14050,
    ID_UPPER_CASE = 14051,
    ID_TITLE_CASE = 14052,
    ID_SENTENCE_CASE = 14053
};

bool IsUpperCaseLetter(const wxString& character)
{
    // The emptiness test must come first, since the first character is read right after it.
    return !character.empty() && wxIsupper(character[0]);
}

// The selection or, without one, the caret's paragraph, in the buffer's own form (end inclusive).
bool GetParagraphsRange(wxRichTextCtrl* ctrl, wxRichTextRange& range)
{
    if (ctrl->HasSelection()) {
        // A selection of 5 to 9 becomes 5 to 8 here, the same inclusive form that a paragraph's
        // own range has.
        range = ctrl->GetSelectionRange().ToInternal();
        return true;
    }
    // The caret position lies one below the character it stands before, and the true argument
    // tells the lookup to allow for that. Without it, a caret at the start of a paragraph would
    // find the paragraph before.
    wxRichTextParagraph* paragraph =
        ctrl->GetFocusObject()->GetParagraphAtPosition(ctrl->GetCaretPosition(), true);
    if (!paragraph)
        return false;
    range = paragraph->GetRange();
    return true;
}

} // namespace

void qbRichTextEditorContainerWindow::ChangeCase(wxCommandEvent& event)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    // The selection has to lie in the focus object, because its positions are used to look up text
    // in that container.
    if (!IsEditingEnabled() || !ctrl || !ctrl->HasSelection() ||
        ctrl->GetSelection().GetContainer() != ctrl->GetFocusObject())
        return;
    wxRichTextParagraphLayoutBox* container = ctrl->GetFocusObject();
    ctrl->Freeze();
    ctrl->BeginBatchUndo(_("Change Case"));
    const wxRichTextRange selection = ctrl->GetSelectionRange();
    const long start = selection.GetStart();
    const long end = selection.GetEnd();
    wxRichTextParagraph* first = container->GetParagraphAtPosition(start);
    // Paragraph start is worked out once, for the paragraph in which the selection begins. The -1
    // matches no position in the loop.
    const long paragraphStart = first ? first->GetRange().GetStart() : -1;
    const int variant = event.GetId();
    auto rewrite = [ctrl, container](long position, const wxString& text) {
        // The character keeps its own formatting: the caret's typing style would be its neighbour's.
        wxRichTextAttr own;
        // The attributes are copied before the character is deleted, since the object holding them
        // may go with it.
        if (wxRichTextObject* object = container->GetLeafObjectAtPosition(position))
            own = object->GetAttributes();
        // The typing style is saved and put back, so that the caret doesn't keep the formatting of
        // the last character rewritten.
        const wxRichTextAttr typing = ctrl->GetDefaultStyleEx();
        // The control's range has an exclusive end, so position to position + 1 is a single
        // character.
        ctrl->Delete(wxRichTextRange(position, position + 1));
        ctrl->SetInsertionPoint(position);
        ctrl->SetDefaultStyle(own);
        ctrl->WriteText(text);
        ctrl->SetDefaultStyle(typing);
    };
    // The bounds are fixed beforehand. That works because each rewrite puts back one character for
    // the one it takes, so later positions don't shift.
    for (long i = start; i < end; ++i) {
        // This lookup takes an inclusive range, so i to i is one position. Positions that yield no
        // text, such as a picture, are passed over.
        const wxString character = container->GetTextForRange(wxRichTextRange(i, i));
        if (character.empty())
            continue;
        if (variant == ID_LOWER_CASE) {
            rewrite(i, character.Lower());
        } else if (variant == ID_UPPER_CASE) {
            rewrite(i, character.Upper());
        } else if (variant == ID_TITLE_CASE || variant == ID_SENTENCE_CASE) {
            // In "hello big world", selected from the start of its paragraph, title case raises h,
            // b and w, the last two because a space precedes them. Sentence case raises only the
            // h.
            bool wordStart = i == paragraphStart;
            if (!wordStart && variant == ID_TITLE_CASE && paragraphStart < i && i > 0) {
                const wxString previous = container->GetTextForRange(wxRichTextRange(i - 1, i - 1));
                wordStart = !previous.empty() && IsSpaceCharacter(previous[0]);
            }
            // A word start is raised in any case, while other characters are rewritten only if
            // they are capitals. Letters that are already small therefore cause no edit.
            if (wordStart)
                rewrite(i, character.Upper());
            else if (!IsSpaceCharacter(character[0]) && IsUpperCaseLetter(character))
                rewrite(i, character.Lower());
        }
    }
    ctrl->EndBatchUndo();
    ctrl->Thaw();
    // The text stays selected, so that another case can follow.
    ctrl->SetSelection(start, end);
    if (GetDocument())
        GetDocument()->SetModified(true);
}

void qbRichTextEditorContainerWindow::OnUpdateChangeCase(wxUpdateUIEvent& event)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    // The same conditions as in ChangeCase, so that the command is offered just when it would act.
    event.Enable(IsEditingEnabled() && ctrl && ctrl->HasSelection() &&
                 ctrl->GetSelection().GetContainer() == ctrl->GetFocusObject());
}

void qbRichTextEditorContainerWindow::OnRemoveBox(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!IsEditingEnabled() || !ctrl)
        return;
    wxRichTextBox* box = nullptr;
    for (wxRichTextObject* object : ctrl->GetContextMenuPropertiesInfo().m_objects) {
        // The class is compared exactly, since a cast would also accept classes derived from the
        // box, such as tables.
        if (object && object->GetClassInfo() == wxCLASSINFO(wxRichTextBox)) {
            box = static_cast<wxRichTextBox*>(object);
            break;
        }
    }
    auto* paragraph = box ? wxDynamicCast(box->GetParent(), wxRichTextParagraph) : nullptr;
    auto* container =
        paragraph ? wxDynamicCast(paragraph->GetParent(), wxRichTextParagraphLayoutBox) : nullptr;
    // The container is null when no box was found, or when the box isn't inside a paragraph of a
    // layout box. This one test covers all those cases.
    if (!container)
        return;
    // The paragraph's range counts within its own container, so that container has to have the
    // focus before the edits.
    if (container != ctrl->GetFocusObject())
        ctrl->SetFocusObject(container, false);

    // Both halves of the split paragraph get a copy of its attributes, so text before and after
    // the box keeps its alignment and spacing.
    wxRichTextAttr paragraphAttributes = paragraph->GetAttributes();
    auto* before = new wxRichTextParagraph(nullptr, &paragraphAttributes);
    auto* after = new wxRichTextParagraph(nullptr, &paragraphAttributes);
    bool afterBox = false;
    for (auto node = paragraph->GetChildren().GetFirst(); node; node = node->GetNext()) {
        wxRichTextObject* child = node->GetData();
        if (child == box) {
            // The box itself is not copied. It only marks the point where children start going to
            // the second half.
            afterBox = true;
            continue;
        }
        // The empty run a paragraph always has is not content of its own.
        auto* text = wxDynamicCast(child, wxRichTextPlainText);
        if (text && text->GetText().empty())
            continue;
        (afterBox ? after : before)->AppendChild(child->Clone());
    }
    wxRichTextParagraphLayoutBox content;
    content.DeleteChildren();
    // A half with children passes to the content, which then owns it, and an empty one is deleted
    // here. Text, a box of two paragraphs and more text give four paragraphs, but a box at the
    // start of its paragraph gives three.
    auto keep = [&content](wxRichTextParagraph* made) {
        if (made->GetChildCount() > 0)
            content.AppendChild(made);
        else
            delete made;
    };
    keep(before);
    // The box's paragraphs are cloned because the originals still belong to the box. They go in
    // between the two halves, which keeps the reading order.
    for (auto node = box->GetChildren().GetFirst(); node; node = node->GetNext()) {
        if (wxDynamicCast(node->GetData(), wxRichTextParagraph))
            content.AppendChild(node->GetData()->Clone());
    }
    keep(after);
    // The assembled paragraphs need positions of their own before they can be inserted.
    content.UpdateRanges();

    // The range is read while the paragraph is still in the container, and its start serves as the
    // insertion point after the deletion.
    const wxRichTextRange range = paragraph->GetRange();
    // The selection could refer to text that is about to be deleted.
    ctrl->SelectNone();
    ctrl->Freeze();
    ctrl->BeginBatchUndo(_("Remove Box"));
    container->DeleteRangeWithUndo(range, ctrl, &ctrl->GetBuffer());
    container->InsertParagraphsWithUndo(&ctrl->GetBuffer(), range.GetStart(), content, ctrl, 0);
    ctrl->EndBatchUndo();
    ctrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    ctrl->Thaw();
    if (GetDocument())
        GetDocument()->SetModified(true);
}

void qbRichTextEditorContainerWindow::OnDelistify(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    wxRichTextRange range;
    if (!IsEditingEnabled() || !ctrl || !ctrl->GetFocusObject() || !GetParagraphsRange(ctrl, range))
        return;
    // The range is already in the internal form, so it goes to the helper without conversion. The
    // document counts as modified only if Listify returns true.
    wxAutomaticStylesHelper helper(ctrl);
    if (helper.Listify(range, wxS("Numbered List 1"), wxS("Bullet List 1"), wxRICHTEXT_SETSTYLE_WITH_UNDO,
                       false) &&
        GetDocument())
        GetDocument()->SetModified(true);
}

void qbRichTextEditorContainerWindow::OnUpdateEditable(wxUpdateUIEvent& event)
{
    event.Enable(IsEditingEnabled());
}

void qbRichTextEditorContainerWindow::OnDropCaps(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!IsEditingEnabled() || !ctrl || !ctrl->GetFocusObject())
        return;
    wxRichTextRange range;
    if (!GetParagraphsRange(ctrl, range))
        return;
    RichTextAttributeRecord record;
    // If the attributes of the range can't be read, the command ends before a dialog is shown.
    if (!GetAdvancedAttributesForRange(ctrl->GetFocusObject(), range, record))
        return;
    wxRichTextAttr paragraphStyle;
    GetParagraphStyleForRange(ctrl->GetFocusObject(), range, paragraphStyle);

    int result = wxID_CANCEL;
    wxRichTextDropCapsValues values;
    {
        wxRichTextInsertDropCapsDialog dialog;
        dialog.m_hasDropCaps = record.HasDropCaps();
        dialog.m_locked = !ctrl->IsEditable();
        const wxString styleName = paragraphStyle.GetParagraphStyleName();
        // Only a named style is shown in the dialog. Automatic style names are kept back.
        if (dialog.m_hasDropCaps && !styleName.empty() && !IsAutomaticStyleName(styleName))
            dialog.m_styleName = styleName;
        if (dialog.m_hasDropCaps) {
            // Existing drop capitals are loaded for editing. Otherwise the dialog starts with them
            // switched on, one character two lines high.
            dialog.m_values.FromStyleApplyInfo(record);
        } else {
            dialog.m_values.m_enabled = true;
            dialog.m_values.m_mode = 0;
            dialog.m_values.m_wordCount = 0;
            dialog.m_values.m_lineCount = 2;
            dialog.m_values.m_charCount = 1;
        }
        wxArrayString names;
        if (wxRichTextStyleSheet* sheet =
                ctrl->GetStyleSheet() ? ctrl->GetStyleSheet() : ctrl->GetBuffer().GetStyleSheet())
            for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
                names.Add(sheet->GetCharacterStyle(i)->GetName());
        names.Sort();
        // The names are set on the class and not on this dialog, and before Create() builds the
        // controls.
        wxRichTextInsertDropCapsDialog::SetCharacterStyleNames(names);
        wxWindow* top = wxGetTopLevelParent(this);
        dialog.Create(top ? top : this, wxRichTextInsertDropCapsDialog::ID_DROP_CAPS_DIALOG, _("Drop Caps"),
                      wxDefaultPosition, wxSize(267, 185),
                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        result = dialog.ShowModal();
        values = dialog.m_values;
    }
    // The dialog may have taken the text away from under the command (a closed document).
    ctrl = GetRichTextCtrl();
    if (!ctrl || !ctrl->IsEditable())
        return;
    RichTextAttributeRecord change;
    if (result == wxRichTextInsertDropCapsDialog::ID_REMOVE_DROP_CAPS) {
        // The flag marks the drop capitals as the part of the record that counts, while the zeros
        // clear mode, words, lines and characters.
        change.m_flags = RichTextAttributeRecord::kDropCaps;
        change.m_dropCapsEnabled = true;
        change.m_dropCapsMode = 0;
        change.m_dropCapsWordCount = 0;
        change.m_dropCapsLineCount = 0;
        change.m_dropCapsCharCount = 0;
        // FromInternal() restores the exclusive end that is passed here, so 5 to 8 becomes 5 to 9.
        ApplyStyleToRange(range.FromInternal(), wxRichTextAttr(), change, true, true);
    } else if (result == wxID_OK) {
        // Switched off, the record still says so, so that the paragraphs lose what they had.
        values.ToStyleApplyInfo(change);
        // The flag is added with |= so that whatever ToStyleApplyInfo has set stays in the record.
        change.m_flags |= RichTextAttributeRecord::kDropCaps;
        ApplyStyleToRange(range.FromInternal(), wxRichTextAttr(), change, false, true);
    }
    ctrl->SetFocus();
}

void qbRichTextEditorContainerWindow::OnUpdateDropCaps(wxUpdateUIEvent& event)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    event.Enable(IsEditingEnabled());
    bool has = false;
    wxRichTextRange range;
    // Without a control or a paragraph the item is simply left unchecked. Enabling depends on the
    // editing state alone.
    if (IsEditingEnabled() && ctrl && ctrl->GetFocusObject() && GetParagraphsRange(ctrl, range)) {
        RichTextAttributeRecord record;
        // A record can carry drop capitals that are switched off, so both tests are needed for the
        // check mark.
        has = GetAdvancedAttributesForRange(ctrl->GetFocusObject(), range, record) && record.HasDropCaps() &&
              record.m_dropCapsEnabled;
    }
    event.Check(has);
}
