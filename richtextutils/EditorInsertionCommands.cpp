/*
 * Connects six menu commands of the editor container to functions that ask the user something in a
 * dialog and then change the document. BindEditorInsertionCommands walks one table and gives each
 * command a menu handler and an update handler that greys it out. EditableEditorCtrl decides for
 * most commands whether the document may be changed, and the two style commands check again after
 * their dialog closes. The container owns the control and remembers the picture folder between
 * uses.
 */
#include "richtextutils/EditorInsertionCommands.h"

#include "foundation/wxImageBlock.h"
#include "richtextutils/RichTextControlUtils.h"
#include "richtextutils/SymbolPickerServices.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"

#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/richtext/richtextstyledlg.h>
#include <wx/textdlg.h>

namespace {

// The menu handler and the update handler of a command share its number, and a menu item must
// carry the same one to reach them.
enum
{
    ID_BULLETS_AND_NUMBERING = 7011,
    ID_INSERT_SYMBOL = 7018,
    ID_INSERT_PICTURE = 7020,
    ID_INSERT_LINK = 7021,
    ID_TEXT_STYLE = 7035,
    ID_INSERT_TEXT_BOX = 7059
};

const long kDialogStyle = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER;
// The organiser's "Remove list formatting" box; the toolkit's own organiser has no such box and ignores
// the bit.
const int kRemoveListFormattingBox = 0x0080;

wxWindow* DialogParent(wxRichTextEditorContainerWindow* container)
{
    return EditorDialogParent(container);
}

wxRichTextCtrlEx* EditableCtrl(wxRichTextEditorContainerWindow* container)
{
    return EditableEditorCtrl(container);
}

void InsertSymbol(wxRichTextEditorContainerWindow* container)
{
    wxRichTextCtrlEx* ctrl = EditableCtrl(container);
    if (!ctrl)
        return;
    // The face at the caret is handed to the picker, and is compared with the chosen one further
    // down.
    wxRichTextAttr attr;
    attr.SetFlags(wxTEXT_ATTR_FONT);
    ctrl->GetStyle(ctrl->GetInsertionPoint(), attr);
    wxString face;
    if (attr.HasFont() && attr.GetFont().IsOk())
        face = attr.GetFont().GetFaceName();
    wxString symbol;
    wxString chosenFont;
    if (qbSymbolPickerServices::Get().ChooseSymbol(DialogParent(container), wxS("*"), face, face, symbol,
                                                   chosenFont) &&
        !symbol.empty()) {
        // Noted before writing, because WriteText moves the caret on.
        const long position = ctrl->GetInsertionPoint();
        ctrl->WriteText(symbol);
        // The face is set only when it differs from the one at the caret, so an ordinary symbol
        // gets no font formatting of its own.
        if (!chosenFont.empty() && chosenFont != face) {
            wxRichTextAttr font;
            font.SetFontFaceName(chosenFont);
            container->ApplyStyleToRange(wxRichTextRange(position, position + 1), font, false, false);
        }
    }
    ctrl->SetFocus();
}

void InsertLink(wxRichTextEditorContainerWindow* container)
{
    wxRichTextCtrlEx* ctrl = EditableCtrl(container);
    if (!ctrl)
        return;
    // Taken now: the dialog takes the focus, and the control keeps a selection without focus apart.
    const bool selection = ControlHasAnySelection(ctrl);
    // The control's range ends one past the last character, and the internal one ends on it: 5 to
    // 8 becomes 5 to 7. Without a selection the value is not used.
    const wxRichTextRange range = ctrl->GetSelectionRange().ToInternal();
    wxString initial;
    // A selection that is already a link opens the dialog with its address, so that it can be
    // edited.
    if (selection) {
        wxRichTextAttr current;
        if (GetCharacterStyleForRange(ctrl->GetFocusObject(), range, current) && current.HasURL())
            initial = current.GetURL();
    }
    wxTextEntryDialog dialog(DialogParent(container), _("&URL:"), _("Insert Link"), initial,
                             wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString url = CleanLinkURL(dialog.GetValue());
    // An empty address changes nothing, so clearing the box does not take an existing link away.
    if (url.empty())
        return;
    wxRichTextAttr link;
    link.SetTextColour(*wxBLUE);
    link.SetFontUnderlined(true);
    // Selected text keeps its words and gets the link as one undoable change. Without a selection
    // the address itself is written as the link's text.
    if (selection) {
        link.SetURL(url);
        ctrl->SetStyleEx(range, link, wxRICHTEXT_SETSTYLE_WITH_UNDO);
    } else {
        // Begin and End work as a stack, so the address opened last is closed first. Leaving one
        // open would carry the look or the link over to text typed afterwards.
        ctrl->BeginStyle(link);
        ctrl->BeginURL(url);
        ctrl->WriteText(url);
        ctrl->EndURL();
        ctrl->EndStyle();
    }
    ctrl->SetFocus();
}

void InsertPictures(wxRichTextEditorContainerWindow* container)
{
    if (!EditableCtrl(container))
        return;
    // The filter alternates descriptions and patterns with a bar between them, so a translated
    // description must not contain a bar.
    wxFileDialog dialog(
        DialogParent(container), _("Insert Picture"), container->GetImageBrowserFolder(), wxString(),
        _("Pictures") + wxS(" (*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.tif;*.tiff;*.svg)|") +
            wxS("*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.tif;*.tiff;*.svg|") + _("All files") + wxS(" (*)|*"),
        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    const int result = dialog.ShowModal();
    // The folder is kept even when the dialog is cancelled, so the next one opens where the user
    // had got to.
    container->SetImageBrowserFolder(dialog.GetDirectory());
    if (result == wxID_OK) {
        wxArrayString paths;
        dialog.GetPaths(paths);
        // Each picture that cannot be inserted is told by the insertion itself.
        for (const wxString& path : paths)
            container->InsertImageFile(path);
    }
    // The control is fetched again after the dialog and the insertions, and is tested before it
    // gets the focus.
    if (wxRichTextCtrlEx* ctrl = container->GetRichTextCtrl())
        ctrl->SetFocus();
}

void ApplyTextStyle(wxRichTextEditorContainerWindow* container)
{
    wxRichTextCtrlEx* ctrl = container->GetRichTextCtrl();
    // A null sheet also covers a missing control, so ctrl can be used freely after the test below.
    wxRichTextStyleSheet* sheet = ctrl ? ctrl->GetBuffer().GetStyleSheet() : nullptr;
    if (!sheet)
        return;
    wxRichTextStyleOrganiserDialog dialog(wxRICHTEXT_ORGANISER_APPLY_STYLES | wxRICHTEXT_ORGANISER_OK_CANCEL |
                                              wxRICHTEXT_ORGANISER_SHOW_ALL,
                                          sheet, ctrl, DialogParent(container), wxID_ANY, _("Text Style"),
                                          wxDefaultPosition, wxSize(400, 300), kDialogStyle);
    // Editing is tested after the dialog, since the update handler only speaks for the moment the
    // command was chosen. Without a selected style there is nothing to apply.
    if (dialog.ShowModal() == wxID_OK && container->IsEditingEnabled() && dialog.GetSelectedStyleDefinition())
        dialog.ApplyStyle(ctrl);
    ctrl->SetFocus();
}

void BulletsAndNumbering(wxRichTextEditorContainerWindow* container)
{
    wxRichTextCtrlEx* ctrl = container->GetRichTextCtrl();
    wxRichTextStyleSheet* sheet = ctrl ? ctrl->GetBuffer().GetStyleSheet() : nullptr;
    if (!sheet)
        return;
    wxRichTextStyleOrganiserDialog dialog(wxRICHTEXT_ORGANISER_SHOW_LIST | kRemoveListFormattingBox |
                                              wxRICHTEXT_ORGANISER_RENUMBER | wxRICHTEXT_ORGANISER_OK_CANCEL,
                                          sheet, ctrl, DialogParent(container), wxID_ANY,
                                          _("Bullets and Numbering"), wxDefaultPosition, wxSize(400, 300),
                                          kDialogStyle);
    // OK alone is not enough: the control must still be editable once the dialog has closed.
    if (dialog.ShowModal() == wxID_OK && EditableCtrl(container))
        dialog.ApplyStyle(ctrl);
    ctrl->SetFocus();
}

// A new box made in the box dialog, from the focus container's default attributes, written at the caret
// as one undo step.
void InsertTextBox(wxRichTextEditorContainerWindow* container)
{
    wxRichTextCtrlEx* ctrl = container->GetRichTextCtrl();
    if (!ctrl || !ctrl->IsEditable() || !ctrl->GetFocusObject())
        return;
    // A copy, so what happens in the dialog does not alter the container's default style.
    const wxRichTextAttr attributes = ctrl->GetFocusObject()->GetDefaultStyle();
    wxRichTextBox* box = ctrl->ShowBoxPropertiesDialog(nullptr, attributes, DialogParent(container));
    if (!box)
        return;
    // A box holds at least one paragraph, or there is nowhere to type into it.
    if (box->GetChildCount() == 0) {
        // The new box is not in the document yet. It has the buffer as its parent only while the
        // paragraph is added, and is detached again before the insertion gives it its real place.
        box->SetParent(&ctrl->GetBuffer());
        box->AddParagraph(wxString());
        box->SetParent(nullptr);
    }
    ctrl->GetFocusObject()->InsertObjectWithUndo(&ctrl->GetBuffer(), ctrl->GetInsertionPoint(), box, ctrl,
                                                 wxRICHTEXT_INSERT_WITH_PREVIOUS_PARAGRAPH_STYLE);
    ctrl->SetFocus();
}

} // namespace

// Falls back to the container itself when it has no top-level window.
wxWindow* EditorDialogParent(wxRichTextEditorContainerWindow* container)
{
    wxWindow* top = wxGetTopLevelParent(container);
    return top ? top : container;
}

// The container must not be null. The result is null when there is no control, when the container
// has editing switched off or when the control is read-only.
wxRichTextCtrlEx* EditableEditorCtrl(wxRichTextEditorContainerWindow* container)
{
    wxRichTextCtrlEx* ctrl = container->GetRichTextCtrl();
    return ctrl && container->IsEditingEnabled() && ctrl->IsEditable() ? ctrl : nullptr;
}

// Only the character 0x1D is removed, wherever it stands. Spaces and everything else stay as
// typed.
wxString CleanLinkURL(const wxString& url)
{
    wxString clean = url;
    clean.Replace(wxString(wxUniChar(0x1D)), wxString());
    return clean;
}

void BindEditorInsertionCommands(wxRichTextEditorContainerWindow* container)
{
    if (!container)
        return;
    // needsSheet is true for the two commands that return at once without a style sheet, so their
    // menu items are greyed in that case.
    const struct
    {
        int id;
        void (*run)(wxRichTextEditorContainerWindow*);
        bool needsSheet;
    } commands[] = {{ID_INSERT_SYMBOL, &InsertSymbol, false},
                    {ID_INSERT_LINK, &InsertLink, false},
                    {ID_INSERT_PICTURE, &InsertPictures, false},
                    {ID_TEXT_STYLE, &ApplyTextStyle, true},
                    {ID_BULLETS_AND_NUMBERING, &BulletsAndNumbering, true},
                    {ID_INSERT_TEXT_BOX, &InsertTextBox, false}};
    for (const auto& command : commands) {
        // The handler runs long after this function has returned, so it captures a copy of the
        // pointer and not a reference into the local table.
        auto run = command.run;
        container->Bind(
            wxEVT_MENU, [container, run](wxCommandEvent&) { run(container); }, command.id);
        const bool needsSheet = command.needsSheet;
        container->Bind(
            wxEVT_UPDATE_UI,
            [container, needsSheet](wxUpdateUIEvent& event) {
                wxRichTextCtrlEx* ctrl = EditableCtrl(container);
                // The control and its sheet are looked up each time, so the menu follows a change
                // of either without further notice.
                event.Enable(ctrl && (!needsSheet || ctrl->GetBuffer().GetStyleSheet()));
            },
            command.id);
    }
}
