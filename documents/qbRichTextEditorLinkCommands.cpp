// The editor window's link and bookmark commands.
#include "documents/RichTextLinks.h"
#include "documents/qbBookmarkSelectorDialog.h"
#include "documents/qbRichTextEditorContainerWindow.h"

#include "foundation/StringHelpers.h"
#include "framework/tsProjectManager.h"
#include "project/ebNavMap.h"
#include "project/qbProject.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxInsertURLDialog.h"
#include "richtextutils/wxRichTextBookmarkDialog.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/msgdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/utils.h>

namespace {

// These handlers put web links, links to project documents and bookmarks into the text of the
// editor window. Each one reads the character attributes of the selection, fills a modal dialog
// from them, and then fetches the control again before it writes anything. All three kinds are
// stored through the URL attribute or property, with wxRichTextLinkSpec packing target, bookmark,
// style and epub type into one string. With a selection the attribute is changed on existing text,
// and without one new text or a bookmark object is inserted at the caret. The style last chosen is
// kept in CurrentLinkStyleName(), which both link dialogs read and update.
wxWindow* DialogParent(wxWindow* window)
{
    wxWindow* top = wxGetTopLevelParent(window);
    return top ? top : window;
}

// The control's own sheet wins and the buffer's is the fallback. The result can still be null, so
// WriteLinkedText tests it before looking up a style.
wxRichTextStyleSheet* SheetOf(wxRichTextCtrl* ctrl)
{
    return ctrl->GetStyleSheet() ? ctrl->GetStyleSheet() : ctrl->GetBuffer().GetStyleSheet();
}

// The link text an attribute set carries, an "object:" reference resolved to its object's own link.
wxString ResolvedURL(const wxRichTextAttr& attributes)
{
    // Without a URL attribute the result is empty, which callers take as "no link here yet".
    if (!attributes.HasURL())
        return wxString();
    const wxString url = attributes.GetURL();
    return url.StartsWith(wxS("object:")) ? GetSpecialObjectURL(url) : url;
}

// A new bookmark on a selection spanning several runs covers only the first run's part of it.
wxRichTextRange BookmarkRange(wxRichTextCtrl* ctrl, const wxRichTextRange& selection)
{
    // Positions count within the focus object, so the runs must be looked up in that container and
    // not in the buffer as a whole.
    wxRichTextParagraphLayoutBox* container = ctrl->GetFocusObject();
    wxRichTextObject* first = container->GetLeafObjectAtPosition(selection.GetStart());
    // The selection's end is exclusive, so the last selected character sits one position before
    // it.
    wxRichTextObject* last = container->GetLeafObjectAtPosition(selection.GetEnd() - 1);
    // The run's own range has an inclusive end, hence the + 1. With a selection of 5 to 12 and a
    // first run covering 3 to 7, the result is 5 to 8, which marks characters 5, 6 and 7. A
    // selection inside a single run is returned as it is.
    if (first && last && first != last)
        return wxRichTextRange(selection.GetStart(), first->GetRange().GetEnd() + 1);
    return selection;
}

// Writes the text at the caret as a link in the chosen character style (the link style when that
// style is gone); no style for "(none)" and "(existing)".
void WriteLinkedText(wxRichTextCtrl* ctrl, const wxString& url, const wxString& text, const wxString& chosenStyle)
{
    wxRichTextAttr style;
    // The address is parsed into a link spec first, so that a style name can be added to it before
    // Format() turns it back into the stored string.
    wxRichTextLinkSpec link(url);
    wxRichTextStyleSheet* sheet = SheetOf(ctrl);
    if (sheet && !chosenStyle.empty() && chosenStyle != wxS("(none)") && chosenStyle != wxS("(existing)")) {
        // A style missing from the sheet falls back to "URL" and then to "Internet link". If none
        // of the three exists, the text is written with an empty style and still becomes a link.
        wxRichTextCharacterStyleDefinition* found = sheet->FindCharacterStyle(chosenStyle);
        if (!found)
            found = sheet->FindCharacterStyle(wxS("URL"));
        if (!found)
            found = sheet->FindCharacterStyle(wxS("Internet link"));
        if (found) {
            // The merged attributes give the text its look, while the style name set after them
            // ties it to the named style. The link spec records the same name, so both places
            // agree.
            style = found->GetStyleMergedWithBase(sheet);
            style.SetCharacterStyleName(found->GetName());
            link.SetCharacterStyle(found->GetName());
        }
    }
    // The style and the URL are pushed onto the buffer's style stack and must be popped in reverse
    // order: EndURL before EndStyle. Leaving one out would let the link run on into text typed
    // later.
    ctrl->BeginStyle(style);
    ctrl->GetBuffer().BeginURL(link.Format(), wxString());
    ctrl->WriteText(text);
    ctrl->GetBuffer().EndURL();
    ctrl->EndStyle();
}

} // namespace

void qbRichTextEditorContainerWindow::OnInsertURL(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl || !IsEditingEnabled() || !ctrl->IsEditable())
        return;
    const bool selection = ctrl->HasSelection();
    const wxRichTextRange range = ctrl->GetSelectionRange();
    wxRichTextAttr attributes;
    wxString selectedText;
    if (selection) {
        // The attribute helpers work on the buffer's inclusive ranges, while the control hands out
        // exclusive ones. ToInternal() converts, so 5 to 8 becomes 5 to 7.
        GetCharacterStyleForRange(ctrl->GetFocusObject(), range.ToInternal(), attributes);
        selectedText = ctrl->GetStringSelection();
    }
    wxString context = selectedText;
    // Only the dialog title uses this shortened text. A selection of 26 characters is shown as its
    // first 20 plus three dots.
    if (context.length() > 20)
        context = context.Left(20) + wxS("...");

    wxString target;
    const wxString existing = ResolvedURL(attributes);
    if (!existing.empty())
        target = wxRichTextLinkSpec(existing).GetTarget();
    // Noted before the guess below can fill in the target, so that selected text which merely
    // looks like an address still gets the "Insert URL" title.
    const bool hadTarget = !target.empty();
    if (target.empty() && selection) {
        wxString text = selectedText;
        text.Trim(true).Trim(false);
        if (text.Contains(wxS("http://")) || text.Contains(wxS("https://")))
            target = text;
        else if (text.StartsWith(wxS("www.")))
            target = wxS("http://") + text;
    }
    wxString title = hadTarget ? _("Edit URL") : _("Insert URL");
    if (!context.empty())
        title += wxS(": ") + context;

    wxString address;
    wxString chosenStyle;
    int result = wxID_CANCEL;
    {
        wxInsertURLDialog dialog;
        // The dialog is default-constructed so that its extra style, sheet and style name are in
        // place before Create() builds the window.
        dialog.SetExtraStyle(dialog.GetExtraStyle() | wxINSERT_URL_EX_SHOW_REMOVE |
                             wxINSERT_URL_EX_SHOW_OPEN | wxINSERT_URL_EX_SHOW_STYLE);
        dialog.m_styleSheet = SheetOf(ctrl);
        dialog.m_alwaysUse = AlwaysUseLinkStyle();
        dialog.SetStyleName(ChooseLinkStyleName(attributes, CurrentLinkStyleName(), SheetOf(ctrl),
                                                AlwaysUseLinkStyle(), true));
        dialog.Create(DialogParent(this), wxInsertURLDialog::ID_INSERT_URL_DIALOG, title, wxDefaultPosition,
                      wxSize(267, 185),
                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        if (!target.empty())
            dialog.SetURL(target);
        result = dialog.ShowModal();
        address = dialog.GetURL();
        RemoveGroupSeparators(address);
        chosenStyle = dialog.m_styleName;
        // Every result except Cancel updates the remembered style, Remove included, so the next
        // link dialog starts from it.
        if (result != wxID_CANCEL) {
            CurrentLinkStyleName() = dialog.m_styleName;
            AlwaysUseLinkStyle() = dialog.m_alwaysUse;
        }
    }
    // The dialog may have taken the text away from under the command (a closed document).
    ctrl = GetRichTextCtrl();
    if (!ctrl || !ctrl->IsEditable())
        return;
    if (result == wxID_OK || result == wxInsertURLDialog::ID_INSERT_URL_OPEN) {
        // An empty address changes nothing in the text. Taking a link off is done by the Remove
        // result further down.
        if (address.empty()) {
            ctrl->SetFocus();
            return;
        }
        if (selection) {
            // With a selection the words stay and only gain the link. Without one the address
            // itself is written as the visible text.
            ApplyLinkToRange(ctrl, range, address, chosenStyle);
        } else {
            WriteLinkedText(ctrl, address, address, chosenStyle);
        }
        // Open does all that OK does and then launches the browser, so the link is already in the
        // text by that time.
        if (result == wxInsertURLDialog::ID_INSERT_URL_OPEN)
            wxLaunchDefaultBrowser(address);
    } else if (result == wxInsertURLDialog::ID_INSERT_URL_REMOVE && selection) {
        RemoveLinkFromRange(ctrl, range);
    }
    ctrl->SetFocus();
}

void qbRichTextEditorContainerWindow::OnInsertBookmark(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl || !IsEditingEnabled() || !ctrl->IsEditable())
        return;
    const bool selection = ctrl->HasSelection();
    const wxRichTextRange range = ctrl->GetSelectionRange();
    wxRichTextAttr attributes;
    if (selection)
        GetCharacterStyleForRange(ctrl->GetFocusObject(), range.ToInternal(), attributes);

    // An existing bookmark on the selection's link is renamed or taken off.
    if (selection && attributes.HasURL() && !wxRichTextLinkSpec(attributes.GetURL()).GetBookmark().empty()) {
        // The whole link is parsed and only its bookmark part replaced, so that a target stored in
        // the same URL survives the renaming.
        wxRichTextLinkSpec link(attributes.GetURL());
        wxString name;
        int result = wxID_CANCEL;
        {
            wxRichTextBookmarkDialog dialog(DialogParent(this), wxRichTextBookmarkDialog::ID_BOOKMARK_DIALOG,
                                            _("Edit Bookmark"), wxDefaultPosition, wxSize(267, 185));
            dialog.SetBookmarkText(link.GetBookmark());
            dialog.ShowRemoveButton(true);
            result = dialog.ShowModal();
            name = dialog.GetBookmarkText();
            RemoveGroupSeparators(name);
        }
        ctrl = GetRichTextCtrl();
        if (!ctrl || !ctrl->IsEditable())
            return;
        if (result == wxID_OK) {
            // An unchanged name returns before any style is set, which keeps an empty step out of
            // the undo history.
            if (name == link.GetBookmark())
                return;
            link.SetBookmark(name);
            wxRichTextAttr change;
            change.SetURL(link.Format());
            // The change carries only the URL attribute, so the fonts and colours of the range are
            // untouched. SetStyleEx takes the control's exclusive range, unlike the helper in the
            // removal branch, which is given the internal form.
            ctrl->SetStyleEx(range, change,
                             wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
        } else if (result == wxRichTextBookmarkDialog::ID_REMOVE_BOOKMARK) {
            wxRichTextAttr change;
            // SetURL raises the URL flag whatever string it is given. Together with the REMOVE
            // flag below, that flag names the attribute to take off.
            change.SetURL(wxString());
            wxAutomaticStylesHelper helper(ctrl);
            helper.ApplyStyleToRange(range.ToInternal(), change,
                                     wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY |
                                         wxRICHTEXT_SETSTYLE_REMOVE | wxRICHTEXT_SETSTYLE_KEEP_URL);
        }
        ctrl->SetFocus();
        return;
    }

    wxString name;
    int result = wxID_CANCEL;
    {
        wxRichTextBookmarkDialog dialog(DialogParent(this), wxRichTextBookmarkDialog::ID_BOOKMARK_DIALOG,
                                        _("New Bookmark"), wxDefaultPosition, wxSize(267, 185));
        dialog.ShowRemoveButton(false);
        // A name is suggested only when there is selected text to derive it from and the
        // preference allows it.
        if (selection && GetSuggestNewBookmarkNames())
            dialog.SetBookmarkText(SuggestBookmarkName(ctrl->GetStringSelection()));
        result = dialog.ShowModal();
        name = dialog.GetBookmarkText();
    }
    ctrl = GetRichTextCtrl();
    // Cancel, an empty name and a control that is gone or read-only all end here. The control may
    // be null in this branch, so it is tested before it gets the focus.
    if (result != wxID_OK || name.empty() || !ctrl || !ctrl->IsEditable()) {
        if (ctrl)
            ctrl->SetFocus();
        return;
    }
    wxString message;
    if (!IsValidBookmarkName(name, message)) {
        wxMessageBox(message + _("\n\nOnly alphanumeric characters, plus - and _ are allowed."),
                     _("Invalid Bookmark"), wxOK | wxICON_WARNING, DialogParent(this));
        ctrl->SetFocus();
        return;
    }
    RemoveGroupSeparators(name);
    if (selection) {
        // From here on the narrowed range replaces the selection, both for reading the current
        // link and for writing the new one.
        const wxRichTextRange bookmarkRange = BookmarkRange(ctrl, range);
        wxRichTextAttr current;
        // The attributes are read again because those fetched earlier describe the whole
        // selection, and the bookmark must build on the link of the first run alone.
        GetCharacterStyleForRange(ctrl->GetFocusObject(), bookmarkRange.ToInternal(), current);
        wxRichTextLinkSpec link;
        // A link already on the run is parsed so that adding a bookmark keeps its target. An
        // "object:" reference is not parsed, and the link then starts out blank.
        if (current.HasURL() && !current.GetURL().StartsWith(wxS("object:")))
            link.Parse(current.GetURL());
        link.SetBookmark(name);
        wxRichTextAttr change;
        change.SetURL(link.Format());
        ctrl->SetStyleEx(bookmarkRange, change,
                         wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    } else {
        // With no text to carry the attribute, the bookmark becomes a special object of its own.
        // The name "intro" is stored as the URL property "bookmark:intro". If the registry or the
        // template is missing, nothing is inserted.
        wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
        wxRichTextSpecialObjectTemplate* kind = registry ? registry->FindTemplate(wxS("bookmark")) : nullptr;
        if (kind) {
            wxRichTextSpecialObject special(kind);
            special.SetProperty(wxS("URL"), wxS("bookmark:") + name);
            const long position = ctrl->GetInsertionPoint();
            // Start and end are the same caret position, so the range covers no text that could be
            // replaced.
            kind->InsertIntoControl(ctrl, wxRichTextRange(position, position), special);
        }
    }
    ctrl->SetFocus();
}

void qbRichTextEditorContainerWindow::OnUpdateInsertBookmark(wxUpdateUIEvent& event)
{
    event.Enable(CanInsert());
}

void qbRichTextEditorContainerWindow::OnInsertPageLink(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    qbProject* project = wxDynamicCast(GetProject(), qbProject);
    if (!ctrl || !project || !IsEditingEnabled() || !ctrl->IsEditable())
        return;
    const bool selection = ctrl->HasSelection();
    const wxRichTextRange range = ctrl->GetSelectionRange();
    wxRichTextAttr attributes;
    wxString selectedText;
    if (selection) {
        GetCharacterStyleForRange(ctrl->GetFocusObject(), range.ToInternal(), attributes);
        selectedText = ctrl->GetStringSelection();
    }
    const wxRichTextLinkSpec existing(ResolvedURL(attributes));
    long documentId = -1;
    wxString bookmark;
    // The parse runs only when the "doc:" prefix is there, and is given what follows the first
    // colon. A web link on the selection therefore counts as a new page link and not as one being
    // edited.
    const bool editing = existing.GetTarget().StartsWith(wxS("doc:")) &&
                         ParseDocumentLinkTarget(existing.GetTarget().AfterFirst(':'), documentId, bookmark);
    wxString context = selectedText.length() > 20 ? selectedText.Left(20) + wxS("...") : selectedText;
    context.Trim(true).Trim(false);
    wxString caption = editing ? _("Edit Link") : _("Insert Link");
    if (!context.empty())
        caption += wxS(": ") + context;

    tsDocument* content = qbBookmarkSelectorRoot(project);
    int result = wxID_CANCEL;
    tsDocument* target = nullptr;
    wxString chosenBookmark;
    wxString epubType;
    wxString chosenStyle;
    {
        qbBookmarkSelectorDialog2 dialog;
        dialog.SetStyleSheet(SheetOf(ctrl));
        dialog.SetStyleToApply(ChooseLinkStyleName(attributes, CurrentLinkStyleName(), SheetOf(ctrl),
                                                   AlwaysUseLinkStyle(), true));
        // Searching for the selected words helps to find a target for a new link. An existing link
        // already has one, which is set after Create().
        if (!editing && LinkDialogSearchForSelection())
            dialog.SetInitialSearchText(selectedText.Strip(wxString::both));
        dialog.Create(content, DialogParent(this), wxID_ANY, caption, wxDefaultPosition,
                      wxDefaultSize,
                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                          (editing ? 0 : qbBOOKMARK_SELECTOR_NEW_LINK));
        if (editing)
            dialog.SetLinkTarget(project->FindDocumentById(static_cast<int>(documentId)), bookmark,
                                 existing.GetEpubType());
        result = dialog.ShowModal();
        target = dialog.GetDocument();
        chosenBookmark = dialog.GetBookmark();
        epubType = dialog.GetEpubType();
        chosenStyle = dialog.GetStyleToApply();
        // The dialog's choices are copied into locals within this block because the dialog is
        // destroyed at its end, before the text is changed.
        if (result != wxID_CANCEL)
            CurrentLinkStyleName() = chosenStyle;
    }
    // The dialog may have taken the text away from under the command (a closed document).
    ctrl = GetRichTextCtrl();
    if (!ctrl || !ctrl->IsEditable())
        return;
    // OK or Open without a chosen document falls through and leaves the text alone.
    if ((result == wxID_OK || result == qbBookmarkSelectorDialog2::ID_OPEN) && target) {
        wxRichTextLinkSpec link;
        // The same "doc:" prefix is tested for above when the link is opened for editing again, so
        // the two must stay in step.
        link.SetTarget(wxS("doc:") + FormatDocumentLinkTarget(target->GetId(), chosenBookmark));
        link.SetEpubType(epubType);
        if (selection)
            ApplyLinkToRange(ctrl, range, link.Format(), chosenStyle);
        else
            WriteLinkedText(ctrl, link.Format(), target->GetTitle(), chosenStyle);
        if (result == qbBookmarkSelectorDialog2::ID_OPEN)
            if (tsProjectManager* manager = tsProjectManager::Get())
                manager->ShowDocumentInMainFrame(target, true);
    } else if (result == qbBookmarkSelectorDialog2::ID_REMOVE && selection) {
        // Removal needs a range to work on, so at a bare caret the Remove result has no effect.
        RemoveLinkFromRange(ctrl, range);
    }
    if (ctrl)
        ctrl->SetFocus();
}
