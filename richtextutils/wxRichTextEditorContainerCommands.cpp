// The formatting commands of the editor container: every menu item, format-bar tool and key of
// character, paragraph and list formatting arrives here as a command event and goes through the
// container's attribute-application road, so that each command is one undo step and direct
// formatting becomes automatic styles.
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/SortedStyleNames.h"
#include "richtextutils/wxRichTextDropCapsPage.h"
#include "richtextutils/wxRichTextFormattingDialogEx.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "richtextutils/wxRichTextHTMLPropertyData.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "richtextutils/templates/ElementKindSupport.h"

#include <wx/colordlg.h>
#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/richtext/richtextformatdlg.h>

namespace {

// The character and paragraph flags the formatting dialogs edit.
constexpr long kCharacterFlags = 0x1EA0007F;

// Left indents in wxRichText are in tenths of a millimetre, so one step of ChangeIndent is 100
// tenths, which is one centimetre.
constexpr int kIndentStep = 100;
// The formatting dialog's page of drop capitals.

bool Meets(const wxRichTextRange& own, const wxRichTextRange& range)
{
    // Both ranges include their last position, so 0 to 4 meets 4 to 9 but not 5 to 9. A range
    // given with its end one past the last character would also meet the object that follows.
    return own.GetStart() <= range.GetEnd() && own.GetEnd() >= range.GetStart();
}

// Merges one record into the collected one the way the toolkit collects a common style: a value
// that differs between objects becomes a clash and is left out.
void Collect(wxRichTextAttr& collected, const wxRichTextAttr& own, wxRichTextAttr& clashes,
             wxRichTextAttr& absent)
{
    // The clash and absent records are the memory of the walk: they keep a value already found to
    // differ, or to be missing somewhere, from being put back by a later object. One pair must
    // therefore serve every call of a walk and start out empty.
    collected.CollectCommonAttributes(own, clashes, absent);
}

// The ids of the range this file answers; the others of the range are left to other handlers.
bool IsFormatCommand(int id)
{
    using W = wxRichTextEditorContainerWindow;
    // Both event handlers ask this list first and skip any id that is not in it. A new command
    // needs an entry here as well as a case in OnFormatCommand, or its event never reaches that
    // case.
    switch (id) {
    case W::ID_ALIGN_LEFT:
    case W::ID_ALIGN_CENTRE:
    case W::ID_ALIGN_RIGHT:
    case W::ID_ALIGN_JUSTIFY:
    case W::ID_TEXT_COLOUR:
    case W::ID_FORMAT_CHARACTER:
    case W::ID_FORMAT_PARAGRAPH:
    case W::ID_BOLD:
    case W::ID_ITALIC:
    case W::ID_UNDERLINE:
    case W::ID_NUMBERED_LIST:
    case W::ID_BULLETED_LIST:
    case W::ID_CLEAR_LIST:
    case W::ID_PAGE_BREAK:
    case W::ID_STYLE_MANAGER:
    case W::ID_INDENT_MORE:
    case W::ID_INDENT_LESS:
    case W::ID_LINE_SPACING_SINGLE:
    case W::ID_LINE_SPACING_HALF:
    case W::ID_LINE_SPACING_DOUBLE:
    case W::ID_PROMOTE_LIST:
    case W::ID_DEMOTE_LIST:
    case W::ID_RENUMBER_LIST:
    case W::ID_SUPERSCRIPT:
    case W::ID_SUBSCRIPT:
    case W::ID_STRIKETHROUGH:
    case W::ID_DEFAULT_STYLE:
    case W::ID_CLEAR_FORMATTING:
    case W::ID_CAPITALS:
    case W::ID_SMALL_CAPITALS:
    case W::ID_FONT_SMALLER:
    case W::ID_FONT_LARGER:
    case W::ID_FONT_MORE:
        return true;
    default:
        return false;
    }
}

// Hands out one set of colour data by reference, shared by all editor windows of the process. What
// ChooseTextColour writes back, the last colour and the dialog's custom colours included, is there
// the next time it opens.
wxColourData& TextColourData()
{
    // The lambda runs once, at the first call. Later calls return the same object with whatever
    // has been stored in it since.
    static wxColourData data = [] {
        wxColourData initial;
        initial.SetChooseFull(true);
        return initial;
    }();
    return data;
}

} // namespace

// Collects what the text objects in the range have in common, from each object's own attributes
// and not from its paragraph or named styles. Any former content of attr is dropped first. False
// means that there was no container; a range that meets no object still returns true, with an
// empty attr.
bool GetCharacterStyleForRange(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range,
                               wxRichTextAttr& attr)
{
    attr = wxRichTextAttr();
    if (!container)
        return false;
    wxRichTextAttr clashes;
    wxRichTextAttr absent;
    for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph || !Meets(paragraph->GetRange(), range))
            continue;
        // An object counts as a whole even if the range covers a part of it, since one object has
        // one set of attributes.
        for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext()) {
            auto* object = child->GetData();
            if (Meets(object->GetRange(), range))
                Collect(attr, object->GetAttributes(), clashes, absent);
        }
    }
    return true;
}

// The paragraph counterpart of GetCharacterStyleForRange, reading the attributes of the paragraphs
// themselves. If one paragraph in the range is left-aligned and the next centred, alignment is
// missing from the result, and a dialog filled from it shows no choice there.
bool GetParagraphStyleForRange(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range,
                               wxRichTextAttr& attr)
{
    attr = wxRichTextAttr();
    if (!container)
        return false;
    wxRichTextAttr clashes;
    wxRichTextAttr absent;
    for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (paragraph && Meets(paragraph->GetRange(), range))
            Collect(attr, paragraph->GetAttributes(), clashes, absent);
    }
    return true;
}

// Formats what is typed next at the caret and leaves existing text alone. The toggles come here
// when nothing is selected.
bool wxRichTextEditorContainerWindow::SetCaretDefaultStyle(const wxRichTextAttr& attr)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl)
        return false;
    // With automatic styles on, the formatting has to go through the helper, as it does for a
    // selection. Setting it directly would leave the typed text with plain direct formatting.
    if (m_useAutomaticStyles)
        wxAutomaticStylesHelper(ctrl).ApplyToDefaultStyle(attr);
    else
        ctrl->SetDefaultStyle(attr);
    // The typing style shows, and answers the toggles' queries, until the caret moves.
    ctrl->SetCaretPositionForDefaultStyle(ctrl->GetCaretPosition());
    return true;
}

// Without a selection this reads the style at the caret. The caret position names the character
// before the caret, so at the start of a paragraph it still belongs to the text before; the
// adjustment moves it into the paragraph where the caret is seen. Without a control the result is
// an empty record, which callers can query as usual.
wxRichTextAttr wxRichTextEditorContainerWindow::GetSelectionOrParagraphStyle()
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    wxRichTextAttr attr;
    if (!ctrl)
        return attr;
    if (ctrl->HasSelection())
        ctrl->GetStyleForRange(ctrl->GetSelectionRange(), attr);
    else
        ctrl->GetStyle(ctrl->GetAdjustedCaretPosition(ctrl->GetCaretPosition()), attr);
    return attr;
}

// Runs the test on the style of each paragraph that the selection touches, or on the caret's
// paragraph, and stops at the first one that fails. True needs at least one paragraph, and all of
// them must pass.
bool wxRichTextEditorContainerWindow::EveryParagraphStyle(
    const std::function<bool(const wxRichTextAttr&)>& test)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl || !ctrl->GetFocusObject())
        return false;
    // Each paragraph's style as shown, its named and automatic styles included.
    const wxRichTextRange range = GetSelectionOrParagraphRange();
    // Without this flag a range that meets no paragraph would count as passing, and a list tool
    // would show as ticked with nothing behind it.
    bool any = false;
    for (auto node = ctrl->GetFocusObject()->GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph || !Meets(paragraph->GetRange(), range))
            continue;
        wxRichTextAttr attr;
        ctrl->GetStyle(paragraph->GetRange().GetStart(), attr);
        if (!test(attr))
            return false;
        any = true;
    }
    return any;
}

// One plain or numbered paragraph in the selection is enough for false. ToggleList then makes the
// whole selection a bulleted list instead of clearing it.
bool wxRichTextEditorContainerWindow::IsSelectionBulleted()
{
    // Bullet styles are combined bits, where the kind of bullet can stand beside others such as
    // punctuation or alignment. The kind is therefore tested with a mask, not by equality.
    return EveryParagraphStyle([](const wxRichTextAttr& attr) {
        return attr.HasBulletStyle() &&
               (attr.GetBulletStyle() & (wxTEXT_ATTR_BULLET_STYLE_SYMBOL | wxTEXT_ATTR_BULLET_STYLE_BITMAP |
                                         wxTEXT_ATTR_BULLET_STYLE_STANDARD)) != 0;
    });
}

bool wxRichTextEditorContainerWindow::IsSelectionNumbered()
{
    // Any one of the five number or letter kinds is enough. A numbered item with a full stop has
    // the Arabic bit and the period bit together, and the mask still finds it.
    return EveryParagraphStyle([](const wxRichTextAttr& attr) {
        return attr.HasBulletStyle() &&
               (attr.GetBulletStyle() &
                (wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER |
                 wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER |
                 wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER)) != 0;
    });
}

// Decides whether Clear List is enabled. It asks for a list style's name, not for a bullet, so a
// paragraph with a bullet but no list style gives false.
bool wxRichTextEditorContainerWindow::IsSelectionInListStyle()
{
    const wxRichTextAttr attr = GetSelectionOrParagraphStyle();
    if (attr.HasListStyleName() && !attr.GetListStyleName().empty())
        return true;
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    // The style asked for above may lack the name, for instance when the selected paragraphs
    // differ. The caret's own paragraph then decides, read from its attributes directly.
    wxRichTextParagraph* paragraph =
        ctrl ? wxRichTextCtrlEx::GetParagraphAtPosition(ctrl, ctrl->GetCaretPosition(), true) : nullptr;
    return paragraph && !paragraph->GetAttributes().GetListStyleName().empty();
}

// The update handler's general condition: editing is on and there is a control. OnFormatCommand
// makes the two tests itself, because some commands need only the second.
bool wxRichTextEditorContainerWindow::CanFormat() const
{
    return m_editingEnabled && m_richTextCtrl;
}

// The caller has already worked out the new value, such as normal weight for bold text; this only
// chooses between the selection and the typing style. It needs a control, which OnFormatCommand
// has checked before any command gets here.
void wxRichTextEditorContainerWindow::ToggleCharacterAttribute(const wxRichTextAttr& attr)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (ctrl->HasSelection())
        ApplyStyleToSelection(attr, false, false);
    else
        SetCaretDefaultStyle(attr);
}

// Switches one effect on or off. An effect record has two parts: the effect flags say which
// effects it speaks about, the effects say which of those are on. Removal from a selection names
// the effect in both parts and asks for it to be taken off, while at the caret the effect stays
// named but its value is zero.
void wxRichTextEditorContainerWindow::ToggleTextEffect(int effect)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    auto effectAttr = [](int which) {
        wxRichTextAttr attr;
        attr.SetFlags(wxTEXT_ATTR_EFFECTS);
        attr.SetTextEffects(which);
        attr.SetTextEffectFlags(which);
        return attr;
    };
    wxRichTextAttr attr = effectAttr(effect);
    const bool selection = ctrl->HasSelection();
    if (ctrl->HasTextEffect(effect)) {
        if (selection) {
            ApplyStyleToSelection(attr, true, false);
        } else {
            // The flag set by effectAttr stays, so the typing style says outright that this effect
            // is off. With the flag cleared too, the record would say nothing about the effect.
            attr.SetTextEffects(0);
            SetCaretDefaultStyle(attr);
        }
        return;
    }
    if (!selection) {
        SetCaretDefaultStyle(attr);
        return;
    }
    // Superscript and subscript exclude each other.
    const int opposite = effect == wxTEXT_ATTR_EFFECT_SUPERSCRIPT ? wxTEXT_ATTR_EFFECT_SUBSCRIPT
                         : effect == wxTEXT_ATTR_EFFECT_SUBSCRIPT ? wxTEXT_ATTR_EFFECT_SUPERSCRIPT
                                                                  : 0;
    // The opposite effect is taken off before the new one is applied, and the loop below leaves it
    // out of the kept ones. Otherwise it would be written straight back.
    if (opposite && ctrl->HasTextEffect(opposite))
        ApplyStyleToSelection(effectAttr(opposite), true, false);
    // The effects the whole selection has already are kept beside the new one.
    int kept = 0;
    for (int other :
         {wxTEXT_ATTR_EFFECT_CAPITALS, wxTEXT_ATTR_EFFECT_SMALL_CAPITALS, wxTEXT_ATTR_EFFECT_STRIKETHROUGH,
          wxTEXT_ATTR_EFFECT_SUPERSCRIPT, wxTEXT_ATTR_EFFECT_SUBSCRIPT}) {
        if (other != effect && other != opposite && ctrl->HasTextEffect(other))
            kept |= other;
    }
    // If struck-through text is made superscript, kept holds strikethrough, and both parts of the
    // record carry strikethrough and superscript together.
    attr.SetTextEffects(effect | kept);
    attr.SetTextEffectFlags(effect | kept);
    ApplyStyleToSelection(attr, false, false);
}

// Moves list items by levels: 1 promotes them to an outer level and -1 demotes them to an inner
// one. The numbers are brought up to date afterwards, because a changed level alters the counting
// of the items around it.
void wxRichTextEditorContainerWindow::PromoteListItems(int promotion)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    wxAutomaticStylesHelper helper(ctrl);
    const wxRichTextRange range = helper.GetRangeToFormat();
    helper.PromoteList(promotion, range, wxString(), wxRICHTEXT_SETSTYLE_WITH_UNDO, -1);
    bool hasNumber = false;
    // The list is looked up after the promotion, from the start of the formatted range. It can
    // reach beyond the selected items, and the whole of it is renumbered from 1.
    const wxRichTextRange list = helper.GetListRange(range.GetStart(), hasNumber);
    // Lists without numbers have nothing to count, and a negative start means that no list was
    // found. In both cases the promotion stands alone.
    if (hasNumber && list.GetStart() >= 0)
        helper.NumberList(list, wxString(), wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_RENUMBER, 1,
                          -1);
}

// Inside a list, more indent means one level deeper, hence the reversed sign: more calls
// PromoteListItems with -1. Elsewhere one new indent is worked out from the caret's paragraph and
// given to the whole selection, so paragraphs with different indents end up with the same one.
void wxRichTextEditorContainerWindow::ChangeIndent(bool more)
{
    if (IsSelectionInList()) {
        PromoteListItems(more ? -1 : 1);
        return;
    }
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    wxRichTextParagraph* paragraph =
        wxRichTextCtrlEx::GetParagraphAtPosition(ctrl, ctrl->GetCaretPosition(), true);
    if (!paragraph)
        return;
    const wxRichTextAttr& own = paragraph->GetAttributes();
    // The paragraph's own indent is the starting value and remains so if there is no style sheet,
    // no style name or no definition of that name.
    long base = own.GetLeftIndent();
    wxRichTextStyleSheet* sheet = ctrl->GetBuffer().GetStyleSheet();
    // Direct formatting is turned into automatic styles, so the indent in force may stand in the
    // style rather than in the paragraph. The definition is merged with the styles it is based on,
    // to include an indent it inherits.
    if (sheet && own.HasParagraphStyleName() && !own.GetParagraphStyleName().empty()) {
        if (wxRichTextParagraphStyleDefinition* def = sheet->FindParagraphStyle(own.GetParagraphStyleName()))
            base = def->GetStyleMergedWithBase(sheet).GetLeftIndent();
    }
    // From a base of 250, more gives 350 and less gives 150. From 60, less stops at 0 instead of
    // going to -40. At 0, less returns before anything is applied, so no undo step arises.
    long indent = 0;
    if (more)
        indent = base + kIndentStep;
    else if (base > 0)
        indent = std::max(base - kIndentStep, 0L);
    else
        return;
    wxRichTextAttr attr;
    // The second argument is the sub-indent of the lines after the first. It has no flag of its
    // own but travels with the left indent, so a hanging indent is reset to 0.
    attr.SetLeftIndent(indent, 0);
    attr.SetFlags(wxTEXT_ATTR_LEFT_INDENT);
    ApplyStyleToSelection(attr, false, false);
}

// Turns the list off only when every paragraph touched already has that kind of bullet. Otherwise
// the named list style is set on all of them, counting from 1, so the numbered tool turns a
// bulleted list into a numbered one in one click.
void wxRichTextEditorContainerWindow::ToggleList(bool numbered)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    const wxRichTextRange range = GetSelectionOrParagraphRange();
    wxAutomaticStylesHelper helper(ctrl);
    if (numbered ? IsSelectionNumbered() : IsSelectionBulleted())
        helper.ClearListStyle(range, wxRICHTEXT_SETSTYLE_WITH_UNDO);
    else
        helper.SetListStyle(range, numbered ? wxS("Numbered List 1") : wxS("Bullet List 1"),
                            wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_RENUMBER, 1, -1);
}

// Works on a single paragraph: the one where the selection starts, or the one at the insertion
// point. Adding a break needs no question, while taking one away is confirmed first.
void wxRichTextEditorContainerWindow::TogglePageBreak()
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    const long position =
        ctrl->HasSelection() ? ctrl->GetSelectionRange().GetStart() : ctrl->GetInsertionPoint();
    wxRichTextParagraph* paragraph =
        position == -1 ? nullptr : ctrl->GetFocusObject()->GetParagraphAtPosition(position);
    if (!paragraph)
        return;
    wxRichTextAttr attr;
    // A page break has no value beside its flag; the flag alone is the attribute. The same record
    // therefore serves for adding it and, with the remove option, for taking it off.
    attr.SetFlags(wxTEXT_ATTR_PAGE_BREAK);
    const wxString caption = _("Keep or Remove Page Break");
    wxAutomaticStylesHelper helper(ctrl);
    if (paragraph->GetAttributes().HasPageBreak()) {
        const wxString name = paragraph->GetAttributes().GetParagraphStyleName();
        // The style's name decides whether the break can be removed here. Without a plus sign in
        // the name the break is treated as part of the style, and the writer is sent to edit that
        // style, since a change to this paragraph would not alter it.
        if (!name.Contains(wxS("+"))) {
            wxMessageBox(wxString::Format(_("Please edit style %s to remove the page break."), name), caption,
                         wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
            return;
        }
        if (wxMessageBox(_("Remove existing page break?"), caption, wxYES_NO | wxICON_QUESTION,
                         wxGetTopLevelParent(this)) == wxYES)
            helper.ApplyStyleToRange(paragraph->GetRange(), attr,
                                     wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY |
                                         wxRICHTEXT_SETSTYLE_REMOVE);
        return;
    }
    // The paragraphs-only option puts the break on the paragraph and keeps it off the text runs
    // inside.
    helper.ApplyStyleToRange(paragraph->GetRange(), attr,
                             wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
}

// Needs a selection, which OnFormatCommand tests before the call. The range is read before the
// dialog opens, and that same range is coloured afterwards.
void wxRichTextEditorContainerWindow::ChooseTextColour()
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    const wxRichTextRange range = ctrl->GetSelection().GetRange();
    wxColourData& data = TextColourData();
    wxRichTextAttr common;
    // If the selected text has one colour in common, the dialog opens on it. With mixed colours
    // the record has none, and the dialog opens on the colour chosen last.
    GetCharacterStyleForRange(ctrl->GetFocusObject(), range, common);
    if (common.HasTextColour() && common.GetTextColour().IsOk())
        data.SetColour(common.GetTextColour());
    wxColourDialog dialog(wxGetTopLevelParent(this), &data);
    dialog.SetTitle(_("Choose the text colour"));
    if (dialog.ShowModal() == wxID_OK) {
        // The dialog works on its own copy of the data. Without this assignment the shared set
        // would forget the chosen colour and the custom colours.
        data = dialog.GetColourData();
        const wxColour colour = data.GetColour();
        if (colour.IsOk()) {
            wxRichTextAttr attr;
            attr.SetTextColour(colour);
            wxAutomaticStylesHelper(ctrl).ApplyStyleToRange(
                range, attr, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
        }
    }
    ctrl->SetFocus();
}

namespace {

// The text run whose HTML attributes the character dialog edits: the one a selection in the focused
// text lies within. None for a selection reaching past its run or starting on a picture.
wxRichTextPlainText* RunEditedAlone(wxRichTextCtrlEx* ctrl)
{
    // Positions count within their container, so a selection made in another one, such as a table
    // cell, cannot be looked up in the focused text. The containers are compared before any
    // position is used.
    wxRichTextParagraphLayoutBox* focus = ctrl->GetFocusObject();
    if (!focus || !ctrl->HasSelection() || ctrl->GetSelection().GetContainer() != focus)
        return nullptr;
    const wxRichTextRange selected = ctrl->GetSelection().GetRange();
    auto* run = wxDynamicCast(focus->GetLeafObjectAtPosition(selected.GetStart()), wxRichTextPlainText);
    // Ends are inclusive. For a run from 10 to 19, a selection of 12 to 15 or 12 to 19 gives the
    // run, and 12 to 20 gives none. The cast has already turned a picture into null.
    return run && run->GetRange().GetEnd() >= selected.GetEnd() ? run : nullptr;
}

// The dialog's Advanced page showing the object's HTML attributes; none when the dialog has no such page.
wxRichTextObjectPropertiesPage* LoadAttributesPage(wxRichTextFormattingDialog& dialog, wxRichTextObject* object,
                                                   wxRichTextCtrl* ctrl, bool readOnly,
                                                   wxRichTextHTMLPropertyData& loaded)
{
    // The object is tested first, so without one the page is not even looked for. When null is
    // returned, loaded keeps what the caller had in it.
    auto* page = object ? FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog) : nullptr;
    if (!page)
        return nullptr;
    page->LoadFromObject(object, GetObjectAttributeCategories(), ctrl);
    page->SetReadOnly(readOnly);
    // The state for comparison is read back from the page, not from the object. Both sides of the
    // later comparison then come from the page, and a difference means an edit by the writer.
    loaded = page->GetPropertyData();
    return page;
}

// Gives the selected text the attributes the writer changed on the Advanced page. A selection that is
// only part of its run must not lend them to the rest of the run: its paragraph is swapped for a copy
// in which the selected text is a run of its own.
void ReplaceRunAttributes(wxRichTextCtrl* ctrl, const wxRichTextRange& selected,
                          const wxRichTextHTMLPropertyData& edited, const wxRichTextHTMLPropertyData& before)
{
    // The font changes just applied may have split or replaced the run: it is found again at its place.
    auto* run =
        wxDynamicCast(ctrl->GetFocusObject()->GetLeafObjectAtPosition(selected.GetStart()), wxRichTextPlainText);
    auto* paragraph = run ? wxDynamicCast(run->GetParent(), wxRichTextParagraph) : nullptr;
    // If the selection now spans several runs there is no single run to give the attributes to,
    // and the text stays as it is.
    if (!paragraph || run->GetRange().GetEnd() < selected.GetEnd())
        return;
    // The swap moves the caret; the writer's stays where it was, in the selection.
    const long caret = ctrl->GetCaretPosition();
    // The selection is exactly the run, so the run alone is copied and swapped. The changes go
    // into the copy, which leaves the original unaltered for undo.
    if (run->GetRange() == selected) {
        wxRichTextObject* replacement = run->Clone();
        edited.ApplyChangesToObject(replacement, before);
        ReplaceObjectWithUndo(ctrl, run, replacement, _("Change Object Properties"));
    } else {
        auto* replacement = static_cast<wxRichTextParagraph*>(paragraph->Clone());
        // For a run from 10 to 19 and a selection of 12 to 15, the first split at 16 leaves 10 to
        // 15 and 16 to 19. The second at 12 then returns the piece from 12 to 15, exactly the
        // selected text. If the selection reaches the end of the run, the first split is not
        // needed.
        if (selected.GetEnd() < run->GetRange().GetEnd())
            replacement->SplitAt(selected.GetEnd() + 1);
        wxRichTextObject* part = replacement->SplitAt(selected.GetStart());
        // The copy has not been handed over yet, so it still belongs to this function and has to
        // be deleted here.
        if (!part) {
            delete replacement;
            return;
        }
        edited.ApplyChangesToObject(part, before);
        ReplaceObjectWithUndo(ctrl, paragraph, replacement, _("Change Object Properties"), selected.GetStart());
    }
    ctrl->SetCaretPosition(caret);
}

} // namespace

// Takes the values the selection has in common, shows them, and applies the differences when the
// dialog is accepted. The font changes go first and the HTML attributes second, both within one
// undo batch if there are attribute changes.
void wxRichTextEditorContainerWindow::EditCharacterFormatting()
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl->HasSelection()) {
        const long position = ctrl->GetInsertionPoint();
        auto* run =
            wxDynamicCast(ctrl->GetFocusObject()->GetLeafObjectAtPosition(position), wxRichTextPlainText);
        if (!run)
            return;
        // SetSelection takes an end one past the last character, while a run's range includes its
        // last. A run from 10 to 19 is selected with 10 and 20.
        ctrl->SetSelection(run->GetRange().GetStart(), run->GetRange().GetEnd() + 1);
    }
    if (!ctrl->HasSelection())
        return;
    const wxRichTextRange range = ctrl->GetSelection().GetRange();
    wxRichTextAttr start;
    GetCharacterStyleForRange(ctrl->GetFocusObject(), range, start);
    // Flags the dialog does not edit are dropped from the starting values. Left in, they would be
    // missing from the dialog's answer and look as if the writer had cleared them.
    start.SetFlags(start.GetFlags() & kCharacterFlags);

    // Asked after the selection above has been made, so a run picked by the caret also gets its
    // Advanced page. The pointer is good only until the font changes are applied, which is why
    // ReplaceRunAttributes takes the range and not the run.
    wxRichTextPlainText* alone = RunEditedAlone(ctrl);
    long pages = wxRICHTEXT_FORMAT_FONT;
    if (alone)
        pages |= wxRichTextEnhancedFormattingDialogFactory::ObjectPropertiesPageId;
    wxRichTextFormattingDialogEx dialog(pages, wxGetTopLevelParent(this), _("Formatting"));
    // A control that cannot be edited gets a dialog that only shows its values.
    const bool readOnly = !m_editingEnabled || !ctrl->IsEditable();
    dialog.SetReadOnly(readOnly);
    dialog.SetAttributes(start);
    wxRichTextHTMLPropertyData attributesBefore;
    wxRichTextObjectPropertiesPage* attributesPage =
        LoadAttributesPage(dialog, alone, ctrl, readOnly, attributesBefore);
    if (dialog.ShowModal() == wxID_OK && !readOnly) {
        // Without an Advanced page this is false, and the test of the page comes first so that a
        // null page is not asked for its data.
        const bool attributesChanged = attributesPage && attributesPage->GetPropertyData() != attributesBefore;
        // The font changes and the attributes are one step for the writer to undo; a batch without a
        // change would still leave a step.
        if (attributesChanged)
            ctrl->BeginBatchUndo(_("Change Object Properties"));
        // The character style's name is masked out, so this dialog neither applies nor removes a
        // named character style.
        ApplyDialogChanges(start, dialog.GetAttributes(), kCharacterFlags & ~wxTEXT_ATTR_CHARACTER_STYLE_NAME,
                           false);
        if (attributesChanged) {
            ReplaceRunAttributes(ctrl, range, attributesPage->GetPropertyData(), attributesBefore);
            ctrl->EndBatchUndo();
        }
    }
    ctrl->SetFocus();
}

namespace {

// The paragraph whose HTML attributes the paragraph dialog edits: the caret's, or the one a selection
// in the focused text lies within. None for a selection over several paragraphs or in other text.
wxRichTextParagraph* ParagraphEditedAlone(wxRichTextCtrlEx* ctrl)
{
    wxRichTextParagraphLayoutBox* focus = ctrl->GetFocusObject();
    if (!focus)
        return nullptr;
    // The caret's paragraph is taken with the caret's own lookup, since the caret position names
    // the character before it.
    if (!ctrl->HasSelection())
        return wxRichTextCtrlEx::GetParagraphAtPosition(ctrl, ctrl->GetCaretPosition(), true);
    if (ctrl->GetSelection().GetContainer() != focus)
        return nullptr;
    const wxRichTextRange selected = ctrl->GetSelection().GetRange();
    wxRichTextParagraph* paragraph = focus->GetParagraphAtPosition(selected.GetStart());
    // A selection that reaches the paragraph's last position still lies within it. For a paragraph
    // from 0 to 20, a selection of 5 to 20 gives the paragraph and 5 to 21 gives none.
    return paragraph && selected.GetEnd() <= paragraph->GetRange().GetEnd() ? paragraph : nullptr;
}

// Swaps the paragraph for a copy carrying the rows the writer changed on the Advanced page.
void ReplaceParagraphAttributes(wxRichTextCtrl* ctrl, wxRichTextParagraph* paragraph,
                                const wxRichTextHTMLPropertyData& edited, const wxRichTextHTMLPropertyData& before)
{
    wxRichTextObject* replacement = paragraph->Clone();
    // Only what changed: the drop capitals just applied live in the same property list.
    edited.ApplyChangesToObject(replacement, before);
    ReplaceObjectWithUndo(ctrl, paragraph, replacement, _("Change Object Properties"));
}

} // namespace

// Up to three kinds of change leave this dialog, and they are applied in a fixed order: ordinary
// attributes, drop capitals, then HTML attributes. Each later step works on the paragraph as the
// earlier ones left it, so the paragraph is looked up again by position and the pointer from
// before the dialog is not used again.
void wxRichTextEditorContainerWindow::EditParagraphFormatting()
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    const wxRichTextRange range = GetSelectionOrParagraphRange();
    wxRichTextAttr start;
    GetParagraphStyleForRange(ctrl->GetFocusObject(), range, start);
    long pages = wxRICHTEXT_FORMAT_FONT | wxRICHTEXT_FORMAT_TABS | wxRICHTEXT_FORMAT_INDENTS_SPACING |
                 wxRICHTEXT_FORMAT_DROP_CAPS;
    wxRichTextParagraph* alone = ParagraphEditedAlone(ctrl);
    if (alone)
        pages |= wxRichTextEnhancedFormattingDialogFactory::ObjectPropertiesPageId;
    // The Drop Caps page offers this text's character styles for the capitals.
    wxRichTextDropCapsPage::SetCharacterStyleNames(SortedStyleNames(
        ctrl->GetStyleSheet() ? ctrl->GetStyleSheet() : ctrl->GetBuffer().GetStyleSheet(), qbSheetStyleKind::Character));
    wxRichTextFormattingDialogEx dialog(pages, wxGetTopLevelParent(this), _("Formatting"));
    // A control that cannot be edited gets a dialog that only shows its values.
    const bool readOnly = !m_editingEnabled || !ctrl->IsEditable();
    dialog.SetReadOnly(readOnly);
    // False puts off the refresh of the pages, as the values read from the control on the next
    // line still have to be added.
    dialog.SetStyle(start, false);
    // The drop capitals and other paragraph formatting of our own that the range shares.
    dialog.GetStyle(ctrl, range);
    // This copy has to be taken after the dialog has read the range and before it is shown. Any
    // earlier, drop capitals already in the text would count as a change by the writer.
    const RichTextAttributeRecord advancedBefore = dialog.GetAdvancedAttributes();
    wxRichTextHTMLPropertyData attributesBefore;
    wxRichTextObjectPropertiesPage* attributesPage =
        LoadAttributesPage(dialog, alone, ctrl, readOnly, attributesBefore);
    if (dialog.ShowModal() == wxID_OK && !readOnly) {
        wxRichTextAttr chosen = dialog.GetAttributes();
        // With automatic styles the name the dialog returns is left out, as the style's name then
        // comes from the applied formatting. The flag is removed after the name is set, because
        // setting the name raises it.
        if (m_useAutomaticStyles) {
            chosen.SetParagraphStyleName(wxString());
            chosen.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME);
        }
        // Every kind of change is one step for the writer to undo; a batch without a change would
        // still leave a step.
        const bool dropCapsChanged = dialog.GetAdvancedAttributes() != advancedBefore;
        const bool attributesChanged = attributesPage && attributesPage->GetPropertyData() != attributesBefore;
        const bool batch = dropCapsChanged || attributesChanged;
        if (batch)
            ctrl->BeginBatchUndo(_("Change Style"));
        // All flags but the paragraph style's name take part, and the last argument keeps the
        // changes on the paragraphs instead of their text.
        ApplyDialogChanges(start, chosen, ~wxTEXT_ATTR_PARAGRAPH_STYLE_NAME, true);
        if (dropCapsChanged) {
            wxAutomaticStylesHelper helper(ctrl);
            // The ordinary record is empty because those changes have just been applied. Only the
            // drop-capitals record has something to say here.
            helper.ApplyStyleToRange(range, wxRichTextAttr(), dialog.GetAdvancedAttributes(),
                                     wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
        }
        // The paragraph may have been replaced meanwhile: it is found again at its place.
        wxRichTextParagraph* now =
            attributesChanged ? ctrl->GetFocusObject()->GetParagraphAtPosition(range.GetStart()) : nullptr;
        if (now)
            ReplaceParagraphAttributes(ctrl, now, attributesPage->GetPropertyData(), attributesBefore);
        if (batch)
            ctrl->EndBatchUndo();
    }
    ctrl->SetFocus();
}

// Compares the values before and after the dialog and makes at most two changes: one for what was
// set and one for what was cleared. If text starts out bold and red and comes back only bold,
// nothing is applied and the colour is removed. The mask limits both to the flags the caller's
// dialog is responsible for.
void wxRichTextEditorContainerWindow::ApplyDialogChanges(const wxRichTextAttr& start,
                                                         const wxRichTextAttr& chosen, long mask,
                                                         bool paragraphsOnly)
{
    // A copy, so that chosen keeps its full flags for working out the cleared ones below. In the
    // comparison that follows, a value that start lacks counts as a difference, so setting
    // something the text did not have in common is applied.
    wxRichTextAttr applied(chosen);
    applied.SetFlags(chosen.GetFlags() & mask);
    // Values the text already has in common would only leave an undo step that changes nothing.
    if (applied.GetFlags() != 0 && !start.EqPartial(applied, false))
        ApplyStyleToSelection(applied, false, paragraphsOnly);
    // What the dialog cleared is taken off the text, so that it comes from the style again.
    wxRichTextAttr removal;
    // A flag counts as cleared when start had it, chosen lacks it and the mask allows it. A value
    // that differed within the range was never in start, so leaving it blank in the dialog removes
    // nothing.
    long cleared = start.GetFlags() & ~chosen.GetFlags() & mask;
    // All text effects share one attribute flag, so the line above cannot see a single effect go.
    // If capitals and strikethrough become strikethrough alone, the shared flag is on both sides;
    // comparing the effects' own flags finds capitals, and the shared flag is then added by hand.
    const int effects = start.GetTextEffectFlags() & ~chosen.GetTextEffectFlags();
    if (effects) {
        removal.SetTextEffectFlags(effects);
        removal.SetTextEffects(effects);
        cleared |= wxTEXT_ATTR_EFFECTS;
    }
    // Set last, because the effect setters raise flags themselves. This assignment leaves exactly
    // the flags to be taken off.
    removal.SetFlags(cleared);
    // If the character style's name is the only thing cleared, there is nothing to remove and no
    // undo step is made.
    if (cleared & ~wxTEXT_ATTR_CHARACTER_STYLE_NAME)
        ApplyStyleToSelection(removal, true, paragraphsOnly);
}

// Passes on events it does not answer, handles the display font and the editing check, then sends
// each command to its method. The methods called from here rely on the control having been tested
// and do not all test it again.
void wxRichTextEditorContainerWindow::OnFormatCommand(wxCommandEvent& event)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    const int id = event.GetId();
    if (!IsFormatCommand(id) || !ctrl) {
        event.Skip();
        return;
    }
    // The display font belongs to the window, not the text.
    if (id == ID_FONT_SMALLER || id == ID_FONT_LARGER || id == ID_FONT_MORE) {
        // The step is -1 for smaller and 1 for larger; the third command passes 0, which stands
        // for no step in either direction.
        ChangeFontSize(id == ID_FONT_SMALLER ? -1 : id == ID_FONT_LARGER ? 1 : 0);
        return;
    }
    // The page break asks only for a control; everything else also for editing.
    if (!m_editingEnabled && id != ID_PAGE_BREAK)
        return;
    wxRichTextAttr attr;
    switch (id) {
    case ID_ALIGN_LEFT:
    case ID_ALIGN_CENTRE:
    case ID_ALIGN_RIGHT:
    case ID_ALIGN_JUSTIFY:
        // The alignment comes from the distance between ids, so the four ids must stay consecutive
        // and in the toolkit's order of left, centre, right, justified. ID_ALIGN_RIGHT lies two
        // after ID_ALIGN_LEFT and gives the value two after left. OnUpdateFormatCommand counts the
        // same way.
        attr.SetAlignment(static_cast<wxTextAttrAlignment>(id - ID_ALIGN_LEFT + wxTEXT_ALIGNMENT_LEFT));
        ApplyStyleToSelection(attr, false, false);
        break;
    case ID_LINE_SPACING_SINGLE:
    case ID_LINE_SPACING_HALF:
    case ID_LINE_SPACING_DOUBLE:
        // Line spacing is in tenths of a line. The ids must be consecutive in the order single,
        // half, double, which gives 10, 15 and 20.
        attr.SetLineSpacing(10 + 5 * (id - ID_LINE_SPACING_SINGLE));
        ApplyStyleToSelection(attr, false, false);
        break;
    case ID_BOLD:
        // The new value is the opposite of what the control reports now, the same query that ticks
        // the tool. The italic and underline cases work alike.
        attr.SetFontWeight(ctrl->IsSelectionBold() ? wxFONTWEIGHT_NORMAL : wxFONTWEIGHT_BOLD);
        ToggleCharacterAttribute(attr);
        break;
    case ID_ITALIC:
        attr.SetFontStyle(ctrl->IsSelectionItalics() ? wxFONTSTYLE_NORMAL : wxFONTSTYLE_ITALIC);
        ToggleCharacterAttribute(attr);
        break;
    case ID_UNDERLINE:
        attr.SetFontUnderlined(!ctrl->IsSelectionUnderlined());
        ToggleCharacterAttribute(attr);
        break;
    case ID_SUPERSCRIPT:
        ToggleTextEffect(wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
        break;
    case ID_SUBSCRIPT:
        ToggleTextEffect(wxTEXT_ATTR_EFFECT_SUBSCRIPT);
        break;
    case ID_STRIKETHROUGH:
        ToggleTextEffect(wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
        break;
    case ID_CAPITALS:
        ToggleTextEffect(wxTEXT_ATTR_EFFECT_CAPITALS);
        break;
    case ID_SMALL_CAPITALS:
        ToggleTextEffect(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
        break;
    case ID_INDENT_MORE:
    case ID_INDENT_LESS:
        ChangeIndent(id == ID_INDENT_MORE);
        break;
    case ID_NUMBERED_LIST:
    case ID_BULLETED_LIST:
        ToggleList(id == ID_NUMBERED_LIST);
        break;
    case ID_CLEAR_LIST:
        wxAutomaticStylesHelper(ctrl).ClearListStyle(GetSelectionOrParagraphRange(),
                                                     wxRICHTEXT_SETSTYLE_WITH_UNDO);
        break;
    case ID_PROMOTE_LIST:
    case ID_DEMOTE_LIST:
        PromoteListItems(id == ID_PROMOTE_LIST ? 1 : -1);
        break;
    case ID_RENUMBER_LIST: {
        // Cancelling returns -1. The lowest number allowed is 1, so that result cannot be mistaken
        // for an entry.
        const long number = wxGetNumberFromUser(_("Enter the number of the first item."), _("Start number:"),
                                                _("Renumber List"), 1, 1, 100000, wxGetTopLevelParent(this));
        if (number != -1) {
            wxAutomaticStylesHelper helper(ctrl);
            // Numbers the range to be formatted, starting from the number entered, unlike
            // PromoteListItems, which looks up the whole list and counts from 1.
            helper.NumberList(helper.GetRangeToFormat(), wxString(),
                              wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_RENUMBER, int(number), -1);
        }
        break;
    }
    case ID_PAGE_BREAK:
        TogglePageBreak();
        break;
    case ID_TEXT_COLOUR:
        if (ctrl->HasSelection())
            ChooseTextColour();
        break;
    case ID_FORMAT_CHARACTER:
        EditCharacterFormatting();
        break;
    case ID_FORMAT_PARAGRAPH:
        EditParagraphFormatting();
        break;
    case ID_STYLE_MANAGER:
        ShowStyleManager();
        break;
    case ID_DEFAULT_STYLE:
        ctrl->ClearFormatting(true, false);
        break;
    case ID_CLEAR_FORMATTING:
        ctrl->ClearFormatting(false, true);
        break;
    default:
        // Reached only by an id that IsFormatCommand lists but that has no case above; the event
        // is passed on as if it were not listed.
        event.Skip();
        return;
    }
    // A click on a tool or a closed dialog can take the focus away; giving it back lets the writer
    // go on typing.
    ctrl->SetFocus();
}

// Sets the state of menu items and tools in two passes. The first switch deals with commands that
// have an enabling rule of their own and no tick, and returns. The others share the general rule,
// and the second switch ticks those that show a state.
void wxRichTextEditorContainerWindow::OnUpdateFormatCommand(wxUpdateUIEvent& event)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    const bool editable = CanFormat();
    const int id = event.GetId();
    if (!IsFormatCommand(id)) {
        event.Skip();
        return;
    }
    switch (id) {
    case ID_TEXT_COLOUR:
        event.Enable(editable && ctrl->HasSelection());
        return;
    case ID_CLEAR_LIST:
        event.Enable(editable && IsSelectionInListStyle());
        return;
    case ID_PAGE_BREAK:
        event.Enable(ctrl != nullptr);
        return;
    case ID_FONT_SMALLER:
    case ID_FONT_LARGER:
    case ID_FONT_MORE:
        event.Enable(ctrl && ctrl->IsEnabled());
        return;
    default:
        break;
    }
    // Enabling comes before the test of the control, so without one the commands are still greyed
    // out and only the ticks are left alone.
    event.Enable(editable);
    if (!ctrl)
        return;
    switch (id) {
    case ID_ALIGN_LEFT:
    case ID_ALIGN_CENTRE:
    case ID_ALIGN_RIGHT:
    case ID_ALIGN_JUSTIFY:
        event.Check(ctrl->IsSelectionAligned(
            static_cast<wxTextAttrAlignment>(id - ID_ALIGN_LEFT + wxTEXT_ALIGNMENT_LEFT)));
        break;
    case ID_BOLD:
        event.Check(ctrl->IsSelectionBold());
        break;
    case ID_ITALIC:
        event.Check(ctrl->IsSelectionItalics());
        break;
    case ID_UNDERLINE:
        event.Check(ctrl->IsSelectionUnderlined());
        break;
    case ID_SUPERSCRIPT:
        event.Check(ctrl->HasTextEffect(wxTEXT_ATTR_EFFECT_SUPERSCRIPT));
        break;
    case ID_SUBSCRIPT:
        event.Check(ctrl->HasTextEffect(wxTEXT_ATTR_EFFECT_SUBSCRIPT));
        break;
    case ID_STRIKETHROUGH:
        event.Check(ctrl->HasTextEffect(wxTEXT_ATTR_EFFECT_STRIKETHROUGH));
        break;
    case ID_CAPITALS:
        event.Check(ctrl->HasTextEffect(wxTEXT_ATTR_EFFECT_CAPITALS));
        break;
    case ID_SMALL_CAPITALS:
        event.Check(ctrl->HasTextEffect(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS));
        break;
    case ID_NUMBERED_LIST:
        // The same test decides in ToggleList, so a ticked tool is one whose click clears the
        // list. It walks the paragraphs of the selection at each update, up to the first that
        // fails.
        event.Check(IsSelectionNumbered());
        break;
    case ID_BULLETED_LIST:
        event.Check(IsSelectionBulleted());
        break;
    case ID_LINE_SPACING_SINGLE:
    case ID_LINE_SPACING_HALF:
    case ID_LINE_SPACING_DOUBLE: {
        const wxRichTextAttr attr = GetSelectionOrParagraphStyle();
        // Zero stands for a style that sets no line spacing. Such text is shown as single, so 0
        // and 10 both tick the single item, while 15 and 20 tick the other two. A spacing of 12
        // ticks none of them.
        const int spacing = attr.HasLineSpacing() ? attr.GetLineSpacing() : 0;
        if (id == ID_LINE_SPACING_SINGLE)
            event.Check(spacing == 10 || spacing == 0);
        else
            event.Check(attr.HasLineSpacing() && spacing == (id == ID_LINE_SPACING_HALF ? 15 : 20));
        break;
    }
    default:
        break;
    }
}
