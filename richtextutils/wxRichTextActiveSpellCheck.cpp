/*
 * Runs the spelling marks of rich-text controls: when to check, what to repaint and how the
 * context menu acts on a marked word. A helper turns typing and text updates into an immediate
 * paragraph check or a delayed check of the whole control, which a timer and the idle pass carry
 * out. The checker hands the marking itself to UpdateMarks in a derived class, then merges runs
 * and refreshes the display. Preparing the menu stores the word, its first run and its suggestions
 * in the helper, and ProcessMenuCommand relies on them, so it must follow PrepareContextMenu.
 */
#include "richtextutils/wxRichTextActiveSpellCheck.h"

#include "richtextutils/wxRichTextCtrlEx.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/time.h>
#include <wx/toplevel.h>
#include <wx/translation.h>

wxIMPLEMENT_ABSTRACT_CLASS(wxRichTextActiveSpellCheck, wxObject);

// The latest checker constructed wins. The pointer does not own it.
wxRichTextActiveSpellCheck* wxRichTextActiveSpellCheck::sm_current = nullptr;

namespace {

// Has two uses: as the requested range it means everything, and as the starting value of `changed`
// it means nothing changed yet. That is why callers test for a start of at least 0.
wxRichTextRange WholeRange()
{
    return wxRichTextRange(-1, -1);
}

// Walks depth first and needs a non-null window. Children of a matching control are searched too.
void CollectControls(wxWindow* window, std::vector<wxRichTextCtrlEx*>& controls)
{
    if (auto* control = wxDynamicCast(window, wxRichTextCtrlEx))
        controls.push_back(control);
    for (wxWindow* child : window->GetChildren())
        CollectControls(child, controls);
}

} // namespace

wxRichTextActiveSpellCheck::wxRichTextActiveSpellCheck()
{
    sm_current = this;
}

wxRichTextActiveSpellCheck::~wxRichTextActiveSpellCheck()
{
    m_enabled = false;
    m_mode = ModeImmediate;
    m_suggestionLimit = 10;
    m_delay = 1000;
    // With two checkers, destroying the older one must not unregister the newer. Destroying the
    // current one leaves none; the older one does not return.
    if (sm_current == this)
        sm_current = nullptr;
}

const wxString& wxRichTextActiveSpellCheck::MarkProperty()
{
    static const wxString name(wxS("_spell-markup"));
    return name;
}

const wxString& wxRichTextActiveSpellCheck::NewMarkProperty()
{
    static const wxString name(wxS("_spell-new-markup"));
    return name;
}

// Merging can delete run objects, so a run pointer obtained earlier must not be used afterwards.
void wxRichTextActiveSpellCheck::MergeRuns(wxRichTextBuffer* buffer)
{
    wxRichTextDrawingContext context(buffer);
    buffer->Defragment(context);
}

bool wxRichTextActiveSpellCheck::CheckParagraphAt(wxRichTextCtrl* control, long position, int keyCode)
{
    wxRichTextParagraphLayoutBox* focus = control ? control->GetFocusObject() : nullptr;
    if (!focus)
        return false;
    // After Enter the position already lies in the new paragraph. Stepping back, say from 4 to 3,
    // finds the one just ended, whose last word is now complete.
    wxRichTextParagraph* paragraph = focus->GetParagraphAtPosition(keyCode == 10 ? position - 1 : position);
    if (!paragraph)
        return false;
    wxRichTextRange changed = WholeRange();
    // The focus object is passed as the text to mark as well, so only the box being typed in is
    // checked, for example a single table cell.
    if (!UpdateMarks(focus, focus, position, true, true, paragraph->GetRange(), changed))
        return false;
    MergeRuns(&control->GetBuffer());
    // Only the changed paragraphs are invalidated, which keeps the layout work after a keystroke
    // small.
    if (changed.GetStart() >= 0)
        control->GetBuffer().Invalidate(changed);
    control->Refresh(false);
    return true;
}

// Works without a control: there is no caret word to spare, and laying out and repainting are left
// to the caller.
bool wxRichTextActiveSpellCheck::MarkBuffer(wxRichTextBuffer* buffer)
{
    if (!buffer)
        return false;
    wxRichTextRange changed = WholeRange();
    if (!UpdateMarks(buffer, nullptr, -1, true, true, WholeRange(), changed))
        return false;
    MergeRuns(buffer);
    return true;
}

bool wxRichTextActiveSpellCheck::CheckControl(wxRichTextCtrl* control, long position)
{
    if (!control)
        return false;
    // Without the keyboard focus nobody is in the middle of a word, so -1 lets the word at the
    // caret be marked too.
    const long caret = wxWindow::FindFocus() == control ? position : -1;
    wxRichTextRange changed = WholeRange();
    if (!UpdateMarks(&control->GetBuffer(), control->GetFocusObject(), caret, true, true, WholeRange(),
                     changed))
        return false;
    if (changed.GetStart() >= 0) {
        // Only a change moves runs about: merging and laying out again cost a pass over the buffer.
        MergeRuns(&control->GetBuffer());
        // Layout passes over paragraphs that are still valid, so invalidating has to precede it;
        // merging comes before both because it replaces runs.
        control->GetBuffer().Invalidate(wxRICHTEXT_ALL);
        control->LayoutContent();
        control->Refresh(false);
    }
    return true;
}

bool wxRichTextActiveSpellCheck::ClearMarks(wxRichTextBuffer* buffer)
{
    if (!buffer)
        return false;
    wxRichTextRange changed = WholeRange();
    // With checkWords false the pass only takes marks away. True means that the pass succeeded,
    // not that there were marks.
    if (!UpdateMarks(buffer, nullptr, -1, false, true, WholeRange(), changed))
        return false;
    MergeRuns(buffer);
    return true;
}

void wxRichTextActiveSpellCheck::MarkAllControls(wxRichTextCtrl* except)
{
    // The controls are gathered first, so no window list is being walked while the checks run.
    std::vector<wxRichTextCtrlEx*> controls;
    for (wxWindow* window : wxTopLevelWindows)
        CollectControls(window, controls);
    for (wxRichTextCtrlEx* control : controls) {
        if (control == except || !control->IsSpellingActive())
            continue;
        if (IsEnabled()) {
            CheckControl(control, -1);
        } else if (ClearMarks(&control->GetBuffer())) {
            // ClearMarks touches only the buffer, so the repaint is requested here; CheckControl
            // does its own.
            control->GetBuffer().Invalidate(wxRICHTEXT_ALL);
            control->Refresh(false);
        }
    }
}

bool wxRichTextActiveSpellCheck::OnWordListChanged(wxRichTextCtrl*, const wxString&)
{
    return false;
}

bool wxRichTextActiveSpellCheck::SearchWebForWord(wxRichTextCtrl*, const wxString&)
{
    return false;
}

wxMenu* wxRichTextActiveSpellCheck::CreateSpellingMenu(wxRichTextActiveSpellCheckHelper* helper,
                                                       wxMenu* normalMenu)
{
    auto* menu = new wxMenu;
    const wxArrayString& suggestions = helper->GetSuggestions();
    // Five is the number of ids from ID_SUGGESTION_FIRST to ID_SUGGESTION_LAST, so raising it
    // needs more ids. Eight suggestions with limit 10 give 5 entries, with limit 3 give 3. A
    // negative limit becomes 0 before the cast, which would otherwise make it huge.
    const size_t count = std::min<size_t>(
        {suggestions.size(), static_cast<size_t>(std::max(0, m_suggestionLimit)), static_cast<size_t>(5)});
    for (size_t i = 0; i < count; ++i) {
        wxString label = suggestions[i];
        // A single ampersand would mark a shortcut key: "R&D" is passed as "R&&D" and shows as
        // "R&D".
        label.Replace(wxS("&"), wxS("&&"));
        menu->Append(ID_SUGGESTION_FIRST + static_cast<int>(i), label);
    }
    if (count > 0)
        menu->AppendSeparator();
    menu->Append(ID_ADD, _("&Add"));
    menu->Append(ID_IGNORE, _("&Ignore"));
    menu->Append(ID_WEB, _("&Web"));
    menu->AppendSeparator();
    menu->Append(ID_OPTIONS, _("&Options..."));
    // The new menu takes ownership of normalMenu, so the caller must not delete it separately.
    if (normalMenu)
        menu->AppendSubMenu(normalMenu, _("&More"));
    return menu;
}

bool wxRichTextActiveSpellCheck::ProcessMenuCommand(wxRichTextActiveSpellCheckHelper* helper,
                                                    wxCommandEvent& event)
{
    wxRichTextCtrl* control = helper->GetControl();
    // A copy, since the word is still needed after the text has been changed and checked again.
    const wxString word = helper->GetWord();
    const int id = event.GetId();
    if (id >= ID_SUGGESTION_FIRST && id <= ID_SUGGESTION_LAST) {
        const size_t index = static_cast<size_t>(id - ID_SUGGESTION_FIRST);
        // The id belongs to this menu but has no suggestion behind it, so it counts as handled and
        // nothing happens.
        if (index >= helper->GetSuggestions().size())
            return true;
        const wxString suggestion = helper->GetSuggestions()[index];
        if (wxRichTextObject* object = helper->GetObject()) {
            // The word's start is counted within its own container, so that container must have
            // the focus before the selection is set.
            if (auto* container = wxDynamicCast(object->GetContainer(), wxRichTextParagraphLayoutBox))
                control->SetFocusObject(container, true);
            // The batch makes deletion and insertion one undo step. The selection's end is
            // exclusive: "teh" starting at 12 is selected as 12 to 15.
            control->BeginBatchUndo(_("Replace Word"));
            control->SetSelection(helper->GetWordStart(),
                                  helper->GetWordStart() + static_cast<long>(word.length()));
            control->DeleteSelectedContent();
            control->WriteText(suggestion);
            control->EndBatchUndo();
        }
        // The caret now stands at the new word, which a normal check would spare, so the caret is
        // ignored.
        helper->CheckNow(true);
        OnWordListChanged(control, word);
        return true;
    }
    switch (id) {
    case ID_IGNORE:
    case ID_ADD:
        if (id == ID_IGNORE)
            IgnoreWordFromMenu(control, word);
        else
            AddWordFromMenu(control, word);
        helper->CheckNow(true);
        OnWordListChanged(control, word);
        return true;
    case ID_RECHECK:
        OnRecheckCommand(control, event);
        helper->CheckNow(true);
        return true;
    case ID_OPTIONS:
        // The text is checked again only if the options call reports true.
        if (ShowSpellingOptions(control, event))
            helper->CheckNow(true);
        return true;
    case ID_WEB:
        SearchWebForWord(control, word);
        return true;
    default:
        return false;
    }
}

wxRichTextActiveSpellCheckHelper::wxRichTextActiveSpellCheckHelper(wxRichTextCtrl* control)
    : m_control(control)
{
    // The timer does not check anything itself. It only causes an idle pass, in which OnIdleCheck
    // compares the times.
    m_delayTimer.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxWakeUpIdle(); });
}

void wxRichTextActiveSpellCheckHelper::OnCharTyped(long position, int keyCode)
{
    wxRichTextActiveSpellCheck* checker = wxRichTextActiveSpellCheck::Get();
    if (!checker || !checker->IsEnabled())
        return;
    const int mode = checker->GetMode();
    // In purely delayed mode each key restarts the wait. In immediate mode that happens only if a
    // check is already pending, so the pending check still waits for a pause.
    if (((mode & wxRichTextActiveSpellCheck::ModeDelayed) &&
         !(mode & wxRichTextActiveSpellCheck::ModeImmediate)) ||
        IsCheckPending())
        PutOffCheck();
    if (mode & wxRichTextActiveSpellCheck::ModeImmediate)
        checker->CheckParagraphAt(m_control, position, keyCode);
}

// Returns null before changing any stored field if there is no checker, no focus object or no mark
// at the position. normalMenu then stays untouched with the caller.
wxMenu* wxRichTextActiveSpellCheckHelper::PrepareContextMenu(wxMenu* normalMenu, long position)
{
    wxRichTextActiveSpellCheck* checker = wxRichTextActiveSpellCheck::Get();
    wxRichTextParagraphLayoutBox* focus = m_control ? m_control->GetFocusObject() : nullptr;
    if (!checker || !focus)
        return nullptr;
    wxRichTextObject* object = focus->GetLeafObjectAtPosition(position);
    const wxString& mark = wxRichTextActiveSpellCheck::MarkProperty();
    if (!object || !object->GetProperties().HasProperty(mark))
        return nullptr;
    // The word comes from the mark, because the run under the position may hold only part of it.
    m_word = object->GetProperties().GetPropertyString(mark);
    // A word split into differently formatted runs is one word: go back to its first run.
    auto* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
    if (paragraph) {
        wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().Find(object);
        // If "te" is bold and "h" is plain, both carry the mark "teh"; a click on "h" moves back
        // to "te", and the word start becomes the start of that run. A run with no mark or another
        // word ends the walk.
        while (node && node->GetPrevious()) {
            wxRichTextObject* previous = node->GetPrevious()->GetData();
            if (!previous->GetProperties().HasProperty(mark) ||
                previous->GetProperties().GetPropertyString(mark) != m_word)
                break;
            object = previous;
            node = node->GetPrevious();
        }
    }
    m_object = object;
    m_wordStart = object->GetRange().GetStart();
    m_suggestions = checker->SuggestFor(m_word);
    return checker->CreateSpellingMenu(this, normalMenu);
}

void wxRichTextActiveSpellCheckHelper::OnTextUpdated()
{
    wxRichTextActiveSpellCheck* checker = wxRichTextActiveSpellCheck::Get();
    // With both modes set, typing marks the paragraph at once, and this schedules the check of the
    // whole control.
    if (checker && checker->IsEnabled() && (checker->GetMode() & wxRichTextActiveSpellCheck::ModeDelayed))
        PutOffCheck();
}

void wxRichTextActiveSpellCheckHelper::PutOffCheck()
{
    // Each call overwrites the time and restarts the timer, so the delay counts from the last
    // change. With a delay of 1000 the timer fires after 1005 milliseconds.
    m_pendingTime = wxGetLocalTimeMillis();
    const wxRichTextActiveSpellCheck* checker = wxRichTextActiveSpellCheck::Get();
    // A little past the delay, since the check waits for more than the delay.
    m_delayTimer.StartOnce(std::max(checker ? checker->GetDelay() : 0, 0) + 5);
}

void wxRichTextActiveSpellCheckHelper::OnIdleCheck()
{
    wxRichTextActiveSpellCheck* checker = wxRichTextActiveSpellCheck::Get();
    // Idle passes also come for other reasons, so the time decides: pending since 50000 with delay
    // 1000, the check runs from 51001 on. While checking is disabled the request stays pending.
    if (IsCheckPending() && checker && checker->IsEnabled() &&
        wxGetLocalTimeMillis() > m_pendingTime + checker->GetDelay())
        CheckNowIfPending();
}

void wxRichTextActiveSpellCheckHelper::CheckNowIfPending()
{
    wxRichTextActiveSpellCheck* checker = wxRichTextActiveSpellCheck::Get();
    if (!checker || !IsCheckPending())
        return;
    // Cleared before the check, so a call arriving during it finds nothing pending and does not
    // start a second one.
    m_pendingTime = 0;
    checker->CheckControl(m_control, m_control->GetCaretPosition() + 1);
}

void wxRichTextActiveSpellCheckHelper::CheckNow(bool ignoreCaret)
{
    wxRichTextActiveSpellCheck* checker = wxRichTextActiveSpellCheck::Get();
    if (!checker)
        return;
    // Runs whether or not a check was pending, and drops a pending one because this check covers
    // it.
    m_pendingTime = 0;
    checker->CheckControl(m_control, ignoreCaret ? -1 : m_control->GetCaretPosition() + 1);
}
