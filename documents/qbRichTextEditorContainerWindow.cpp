/*
 * Carries out the insert, paste and style commands of the window around a rich text editor, and
 * decides when each is enabled. The event table leads a menu id to its handler, which tests
 * CanInsert or the project's read-only state, may run a dialog, and then passes the work to an
 * object template, an object palette or a project editing function. Because a dialog can outlast
 * the document, handlers that go on after one fetch the control again instead of keeping a
 * pointer. Most update handlers repeat the test of their command, so the two should be changed
 * together.
 */
#include "documents/qbRichTextEditorContainerWindow.h"
#include "documents/qbSpeechPalette.h"
#include "documents/StylesPageSelection.h"

#include "documents/ClipboardHTML.h"
#include "documents/InsertDocument.h"
#include "documents/ProjectStyleEditing.h"
#include "documents/fields/qbCaptionDialog.h"
#include "documents/qbObjectPalette.h"
#include "documents/qbPasteSpecialDialog.h"
#include "documents/qbRichTextEditorCtrl.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectAppServices.h"
#include "project/qbEditorObjectRegistry.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"
#include "richtextutils/templates/wxRichTextHRuleInfo.h"
#include "richtextutils/templates/wxRichTextMediaObjectTemplate.h"
#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"
#include "richtextutils/wxRichTextHRuleDialog.h"
#include "richtextutils/wxRichTextHTMLPropertiesDialog.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/dataobj.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <algorithm>

wxIMPLEMENT_ABSTRACT_CLASS(qbRichTextEditorContainerWindow, tsRichTextDocumentContainerWindow);

namespace {

// Some of these values are bound as ranges in the event table: 4290 to 4293, 4294 to 4297 and
// 14050 to 14053. The members of a range must stay next to each other, and a new id must not fall
// inside one by accident.
enum
{
    ID_PASTE_SPECIAL = 1254,
    ID_INSERT_INDEX_ENTRY = 7025,
    ID_INSERT_FOOTNOTE = 7026,
    ID_INSERT_SPEECH_OBJECT = 14100,
    ID_INSERT_PAUSE_OBJECT = 14101,
    ID_INSERT_PRONUNCIATION = 14102,
    ID_INSERT_HORIZONTAL_RULE = 7027,
    ID_INSERT_HTML_OBJECT = 7032,
    ID_INSERT_MEDIA_OBJECT = 7028,
    ID_INSERT_DRAWING = 4692,
    ID_INSERT_NON_BREAKING_SPACE = 7029,
    ID_INSERT_NON_BREAKING_HYPHEN = 7030,
    ID_OBJECT_PROPERTIES = 7037,
    ID_INSERT_URL = 7021,
    ID_INSERT_PAGE_LINK = 7022,
    ID_INSERT_BOOKMARK = 7023,
    ID_REMOVE_BOX = 4635,
    ID_DROP_CAPS = 15615,
    ID_LOWER_CASE = 14050,
    ID_UPPER_CASE = 14051,
    ID_TITLE_CASE = 14052,
    ID_SENTENCE_CASE = 14053,
    ID_DELISTIFY = 7084,
    ID_LISTIFY = 7083,
    ID_FORMAT_CODE = 4708,
    ID_INSERT_WORD_BREAK = 7033,
    ID_INSERT_OBJECT = 4687,
    ID_INSERT_FIELD = 4691,
    ID_INSERT_CAPTION = 15607,
    ID_INSERT_CAPTION_FOR_OBJECT = 4636,
    ID_INSERT_DOCUMENT = 4686,
    ID_FAVOURITES = 7052,
    ID_EDIT_FAVOURITES = 1278,
    ID_CUSTOMISE_SHORTCUTS = 15710,
    // Paragraph, character, list and box styles, in that order.
    ID_EDIT_PARAGRAPH_STYLES = 4290,
    ID_EDIT_BOX_STYLES = 4293,
    ID_EDIT_LINK_STYLES = 4294,
    ID_EDIT_SEQUENCES = 4295,
    ID_EDIT_OUTLINE_STYLE = 4296,
    ID_EDIT_PAGE_STYLES = 4297
};

// The field and marker commands and the tag name of the project object each inserts.
struct FieldCommand
{
    int id;
    const char* key;
};

// These ids have no names, and the event table repeats them as numbers: 7031, 7034, 4689 and 4695
// singly and 15608 to 15614 as a range. A new row here needs a menu entry and an update entry
// there as well.
const FieldCommand kFieldCommands[] = {
    {7031, "soft-hyphen"},   {7034, "bib-ref"},    {15613, "sequence"}, {15614, "page"},
    {15609, "date"},         {15610, "cross-ref"}, {15608, "ref"},      {15611, "variable-set"},
    {15612, "variable-get"}, {4689, "comment"},    {4695, "condition"},
};

// For example 15609 gives "date". An id that is not in the table gives an empty string, which
// InsertProjectObject takes as nothing to insert.
wxString FieldCommandKey(int id)
{
    for (const FieldCommand& command : kFieldCommands) {
        if (command.id == id)
            return command.key;
    }
    return wxString();
}

// The definition the word-break command inserts, looked up by its name.
const char* const kWordBreakName = "wbr";

} // namespace

// The general container binds its plain link command when it is made; bound later, this one is asked
// first.
qbRichTextEditorContainerWindow::qbRichTextEditorContainerWindow()
{
    Bind(wxEVT_MENU, &qbRichTextEditorContainerWindow::OnInsertURL, this, ID_INSERT_URL);
    Bind(wxEVT_MENU, &qbRichTextEditorContainerWindow::OnInsertPageLink, this, ID_INSERT_PAGE_LINK);
}

// The project manager's configuration comes before the global one. The false keeps wxWidgets from
// creating a configuration on demand, so the result can be null.
wxConfigBase* qbRichTextEditorContainerWindow::GetConfig()
{
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        if (wxConfigBase* config = manager->GetConfig())
            return config;
    }
    return wxConfigBase::Get(false);
}

// Applies the program's look settings to the window around the text; the control passed in is not
// used. When no look is supplied, the window keeps what it has.
void qbRichTextEditorContainerWindow::ConfigureEditorCtrl(wxRichTextCtrl*)
{
    qbEditorWindowLook look;
    if (!qbProjectAppServices::Get().GetEditorWindowLook(look))
        return;
    SetFullWidth(!look.m_restrictWidth);
    // A stored width below the minimum is raised to it, so a small or zero setting cannot squeeze
    // the page.
    SetMaxPageWidth(std::max(look.m_maxWidth, static_cast<int>(MinRestrictedWidth)));
    SetUseBackgroundColour(!look.m_fillWithBitmap);
    if (look.m_fillColour.IsOk())
        SetPageBackgroundColour(look.m_fillColour);
    // The picture is read only when its path differs from the one read last. The path is
    // remembered before loading, so a file that cannot be read is not tried again at each call
    // either.
    if (look.m_fillWithBitmap && look.m_fillBitmapPath != m_fillBitmapPath) {
        m_fillBitmapPath = look.m_fillBitmapPath;
        wxBitmap tile;
        if (wxFileExists(m_fillBitmapPath)) {
            // Keeps wxWidgets from reporting an unreadable picture to the user; the colour takes
            // over further down.
            wxLogNull quiet;
            wxImage image(m_fillBitmapPath);
            // A huge picture is not tiled: the colour fills instead.
            if (image.IsOk() && image.GetWidth() <= 4096 && image.GetHeight() <= 4096)
                tile = wxBitmap(image);
        }
        // Set even when loading failed: the empty bitmap then replaces the tile of the former
        // path.
        SetBackgroundBitmap(tile);
    }
    // Puts back the colour that was switched off above when a bitmap was asked for but none could
    // be had.
    if (look.m_fillWithBitmap && !GetBackgroundBitmap().IsOk())
        SetUseBackgroundColour(true);
    LayoutWindows();
    Refresh();
}

// The common condition of the insert commands: there is a control, the window allows editing and
// the control itself is editable. Handlers that have passed it use GetRichTextCtrl() without a
// null test until a dialog comes between.
bool qbRichTextEditorContainerWindow::CanInsert() const
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    return ctrl && IsEditingEnabled() && ctrl->IsEditable();
}

void qbRichTextEditorContainerWindow::OnInsertFootnote(wxCommandEvent& WXUNUSED(event))
{
    // The permission for notes is tested here as well as in the update handler, so the command is
    // held back even when it arrives without its menu item having been updated.
    if (CanInsert() && m_notesAllowed)
        InsertObjectByTemplateName(wxRichTextSpecialObjectTemplates::GetCurrent(), GetRichTextCtrl(),
                                   wxS("footnote"));
}

void qbRichTextEditorContainerWindow::OnInsertIndexEntry(wxCommandEvent& WXUNUSED(event))
{
    if (CanInsert())
        InsertObjectByTemplateName(wxRichTextSpecialObjectTemplates::GetCurrent(), GetRichTextCtrl(),
                                   wxS("index-entry"));
}

void qbRichTextEditorContainerWindow::OnInsertNonBreakingSpace(wxCommandEvent& WXUNUSED(event))
{
    // U+00A0 is an ordinary character of the text, so unlike the hyphen below it needs no object
    // template.
    if (CanInsert())
        GetRichTextCtrl()->WriteText(wxString(wxUniChar(0x00A0)));
}

void qbRichTextEditorContainerWindow::OnInsertNonBreakingHyphen(wxCommandEvent& WXUNUSED(event))
{
    if (!CanInsert())
        return;
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* hyphen =
        registry ? registry->FindTemplate(wxS("nonbreakinghyphen")) : nullptr;
    // Without a registry, or without this template in it, the command does nothing.
    if (!hyphen)
        return;
    wxRichTextSpecialObject special(hyphen);
    const long position = GetRichTextCtrl()->GetInsertionPoint();
    // Start and end of the range are both the insertion point; the selection is not consulted.
    hyphen->InsertIntoControl(GetRichTextCtrl(), wxRichTextRange(position, position), special);
}

void qbRichTextEditorContainerWindow::OnInsertHorizontalRule(wxCommandEvent& WXUNUSED(event))
{
    if (!CanInsert() || !GetProject())
        return;
    // The dialog starts from a rule with default settings, and cancelling it leaves the text
    // untouched.
    wxRichTextHRuleInfo rule;
    wxWindow* top = wxGetTopLevelParent(this);
    if (!EditHRuleInDialog(top ? top : this, rule))
        return;
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* kind = registry ? registry->FindTemplate(wxS("hrule")) : nullptr;
    // The dialog may have taken the text away from under the command (a closed document).
    if (!kind || !CanInsert())
        return;
    wxRichTextSpecialObject special(kind);
    // The settings must be in the special object before the insertion, which takes them from
    // there.
    rule.WriteToObject(special);
    const long position = GetRichTextCtrl()->GetInsertionPoint();
    kind->InsertIntoControl(GetRichTextCtrl(), wxRichTextRange(position, position), special);
}

void qbRichTextEditorContainerWindow::OnInsertMediaObject(wxCommandEvent& WXUNUSED(event))
{
    if (!CanInsert())
        return;
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    // The cast gives null for a missing registry, a missing template and a template of another
    // class alike, so one test covers all three.
    if (auto* media = wxDynamicCast(registry ? registry->FindTemplate(wxS("media-object")) : nullptr,
                                    wxRichTextMediaObjectTemplate))
        media->InsertMediaObject(GetRichTextCtrl());
    // The control is fetched and tested again, because the insertion may have run a dialog during
    // which the text was closed.
    if (GetRichTextCtrl())
        GetRichTextCtrl()->SetFocus();
}

namespace {

// Used by the command and by its update handler, so the menu item is enabled exactly when the
// command would find its template. Null when the registry is missing, has no such template or has
// one of another class.
wxRichTextDrawingObjectTemplate* DrawingTemplate()
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    return wxDynamicCast(registry ? registry->FindTemplate(wxS("drawing-object")) : nullptr,
                         wxRichTextDrawingObjectTemplate);
}

} // namespace

void qbRichTextEditorContainerWindow::OnInsertDrawing(wxCommandEvent& WXUNUSED(event))
{
    if (!CanInsert())
        return;
    if (wxRichTextDrawingObjectTemplate* drawing = DrawingTemplate())
        drawing->InsertDrawing(GetRichTextCtrl());
    if (GetRichTextCtrl())
        GetRichTextCtrl()->SetFocus();
}

void qbRichTextEditorContainerWindow::OnUpdateInsertDrawing(wxUpdateUIEvent& event)
{
    event.Enable(CanInsert() && DrawingTemplate() != nullptr);
}

void qbRichTextEditorContainerWindow::OnInsertHTMLObject(wxCommandEvent& WXUNUSED(event))
{
    if (!CanInsert())
        return;
    // Lives outside the dialog's block: the dialog works on its own copy and is gone by the time
    // the object is inserted.
    wxRichTextHTMLInfo info;
    {
        wxRichTextHTMLPropertiesDialog dialog;
        dialog.m_readOnly = !GetRichTextCtrl()->IsEditable();
        wxWindow* top = wxGetTopLevelParent(this);
        dialog.Create(top ? top : this, wxRichTextHTMLPropertiesDialog::ID_HTML_DIALOG,
                      _("HTML Object Properties"), wxDefaultPosition, wxSize(267, 185),
                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        dialog.m_htmlInfo.Copy(info);
        const bool confirmed = dialog.ShowModal() == wxID_OK;
        // Copied back before the answer is looked at, but a cancelled dialog returns below and the
        // values are dropped.
        info.Copy(dialog.m_htmlInfo);
        if (!confirmed) {
            if (GetRichTextCtrl())
                GetRichTextCtrl()->SetFocus();
            return;
        }
    }
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* kind = registry ? registry->FindTemplate(wxS("html-object")) : nullptr;
    // The dialog may have taken the text away from under the command (a closed document).
    if (kind && CanInsert()) {
        wxRichTextSpecialObject special(kind);
        // Writes the edited values into the special object, which is what the template inserts.
        info.WriteToObject(special);
        const long position = GetRichTextCtrl()->GetInsertionPoint();
        kind->InsertIntoControl(GetRichTextCtrl(), wxRichTextRange(position, position), special);
    }
    if (GetRichTextCtrl())
        GetRichTextCtrl()->SetFocus();
}

// The way in for all commands that insert an object of the project by its key. Nothing happens
// without a qbProject, without an editable text or with the empty key of an unknown command id.
void qbRichTextEditorContainerWindow::InsertProjectObject(const wxString& key)
{
    qbProject* project = wxDynamicCast(GetProject(), qbProject);
    if (CanInsert() && project && !key.empty())
        qbObjectPalettePanel::InsertObjectByKey(GetRichTextCtrl(), key, project);
}

void qbRichTextEditorContainerWindow::OnInsertFieldOfType(wxCommandEvent& event)
{
    // One handler serves all the field commands; the id of the event picks the object.
    InsertProjectObject(FieldCommandKey(event.GetId()));
}

void qbRichTextEditorContainerWindow::OnInsertField(wxCommandEvent& WXUNUSED(event))
{
    if (CanInsert())
        InsertMultiPurposeField(GetRichTextCtrl(), _("New Field"), wxString());
}

namespace {

// The category chosen last, offered first the next time.
wxString& LastCaptionCategory()
{
    // A function-local static shared by all editor windows and kept until the program ends; it is
    // not written to the configuration. The caller assigns through the returned reference.
    static wxString category = "Illustration";
    return category;
}

} // namespace

// Asks for category, text, name and position, then inserts the caption as a paragraph. False means
// that nothing was inserted because there is no project or editable text, the dialog was cancelled
// or the category has no sequence definition.
bool qbRichTextEditorContainerWindow::InsertCaption()
{
    qbProject* project = wxDynamicCast(GetProject(), qbProject);
    if (!project || !CanInsert())
        return false;
    // A reference into the project's data and not a copy, so the lookup after the dialog sees
    // sequences that were edited while it was open.
    const wxRichTextSequenceDefinitionList& definitions = project->GetProjectData().m_sequenceDefinitions;
    qbCaptionDialog dialog(wxGetTopLevelParent(this), GetSequenceNames(definitions), LastCaptionCategory());
    // Lets the dialog edit the project's sequences without being closed. The names are read again
    // from the project afterwards, and true is returned whether or not anything was changed. The
    // captured reference to the dialog is valid only as long as this function runs.
    dialog.SetSequenceEditor([project, &dialog](wxArrayString& categories, wxString& category) {
        EditProjectSequences(*project, SequencesDialogAsker(&dialog, &category));
        categories = GetSequenceNames(project->GetProjectData().m_sequenceDefinitions);
        return true;
    });
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Remembered on every OK, even if the category then turns out to have no definition.
    LastCaptionCategory() = dialog.GetCategory();
    const int index = FindSequenceDefinition(definitions, dialog.GetCategory());
    if (index < 0)
        return false;
    const bool done =
        InsertCaptionParagraph(GetRichTextCtrl(), definitions.Item(index), dialog.GetCaptionText(),
                               dialog.GetCaptionName(), dialog.GetPosition());
    GetRichTextCtrl()->SetFocus();
    return done;
}

void qbRichTextEditorContainerWindow::OnInsertCaption(wxCommandEvent& WXUNUSED(event))
{
    InsertCaption();
}

// Moves the caret to the first object of the context menu that can have a caption, then goes the
// usual way through InsertCaption. If none of the objects qualifies, the caption goes to the caret
// as it stands.
void qbRichTextEditorContainerWindow::OnInsertCaptionForObject(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl || !IsEditingEnabled())
        return;
    for (wxRichTextObject* object : ctrl->GetContextMenuPropertiesInfo().m_objects) {
        if (!qbRichTextEditorCtrl::IsCaptionableObject(object))
            continue;
        // The caption goes by the object, wherever the caret was.
        wxRichTextObject* holder = wxDynamicCast(object, wxRichTextTable) ? object : object->GetParent();
        // For a table its own parent is tried as the container, for any other object the parent of
        // its parent. An image in a table cell, for instance, lies in a paragraph, and the
        // paragraph's parent is the cell.
        auto* container = holder ? wxDynamicCast(holder->GetParent(), wxRichTextParagraphLayoutBox) : nullptr;
        // Positions count within the focus object, so the focus must move to the container before
        // the insertion point is set; the other way round the position would be applied to the
        // wrong text.
        if (container && container != ctrl->GetFocusObject())
            ctrl->SetFocusObject(container, false);
        ctrl->SetInsertionPoint(object->GetRange().GetStart());
        break;
    }
    InsertCaption();
}

void qbRichTextEditorContainerWindow::OnUpdateInsertCaption(wxUpdateUIEvent& event)
{
    event.Enable(CanInsert() && wxDynamicCast(GetProject(), qbProject) != nullptr);
}

// A command whose object the project cannot make is greyed rather than offered to do nothing.
void qbRichTextEditorContainerWindow::OnUpdateInsertFieldOfType(wxUpdateUIEvent& event)
{
    event.Enable(CanInsert() && qbObjectPalettePanel::CanInsertByKey(wxDynamicCast(GetProject(), qbProject),
                                                                     FieldCommandKey(event.GetId())));
}

void qbRichTextEditorContainerWindow::OnInsertWordBreak(wxCommandEvent& WXUNUSED(event))
{
    qbProject* project = wxDynamicCast(GetProject(), qbProject);
    if (!project || !CanInsert())
        return;
    qbEditorObjectRegistry& registry = qbEditorObjectRegistry::ForProject(*project);
    // The standard objects are added only if the word break is not there yet, and the lookup is
    // then repeated. If it still fails, nothing is inserted.
    if (!registry.FindItem(kWordBreakName))
        registry.AddStandardObjects();
    if (const wxRichTextEditorObjectRegistryItem* item = registry.FindItem(kWordBreakName))
        qbObjectPalettePanel::InsertObject(GetRichTextCtrl(), wxRichTextEditorObjectRegistryItem(*item), true,
                                           true);
}

void qbRichTextEditorContainerWindow::OnUpdateInsertWordBreak(wxUpdateUIEvent& event)
{
    qbProject* project = wxDynamicCast(GetProject(), qbProject);
    // This handler adds nothing to the registry. The second test covers a word break that is not
    // registered yet but that the palette could insert by its key.
    event.Enable(CanInsert() && project &&
                 (qbEditorObjectRegistry::ForProject(*project).FindItem(kWordBreakName) ||
                  qbObjectPalettePanel::CanInsertByKey(project, kWordBreakName)));
}

void qbRichTextEditorContainerWindow::OnInsertObject(wxCommandEvent& WXUNUSED(event))
{
    qbProject* project = wxDynamicCast(GetProject(), qbProject);
    if (!CanInsert() || !project)
        return;
    qbEditorObjectRegistry& registry = qbEditorObjectRegistry::ForProject(*project);
    // Done before the dialog gets the registry, so that the standard objects are among the
    // choices.
    registry.AddStandardObjects();
    // A copy that outlives the dialog: the selection is a pointer obtained from the dialog, which
    // is destroyed at the end of the block.
    wxRichTextEditorObjectRegistryItem chosen;
    bool confirmed = false;
    {
        wxWindow* top = wxGetTopLevelParent(this);
        qbRichTextObjectSelectionDialog dialog(top ? top : this, wxID_ANY, _("Objects"), wxDefaultPosition,
                                               wxSize(400, 450),
                                               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
        dialog.SetRegistry(&registry);
        // OK without a selected object counts as a cancel.
        confirmed = dialog.ShowModal() == wxID_OK && dialog.GetSelection();
        if (confirmed)
            chosen = *dialog.GetSelection();
    }
    // The dialog may have taken the text away from under the command (a closed document).
    wxRichTextCtrl* ctrl = GetRichTextCtrl();
    if (!ctrl)
        return;
    // A note cannot be made from an editor that is itself inside a dialog (a note's own editor).
    const bool inDialog = wxDynamicCast(wxGetTopLevelParent(this), wxDialog) != nullptr;
    // Either the tag name or the item's own name is enough to recognise a footnote.
    const bool footnote = chosen.GetTagName() == "footnote" || chosen.GetName() == "footnote";
    if (confirmed && CanInsert() && !(inDialog && footnote))
        qbObjectPalettePanel::InsertObject(ctrl, chosen, true, true);
    if (GetRichTextCtrl())
        GetRichTextCtrl()->SetFocus();
}

void qbRichTextEditorContainerWindow::OnPasteSpecial(wxCommandEvent& WXUNUSED(event))
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl || !ctrl->IsEditable() || !ctrl->CanPaste())
        return;
    // Filled through the dialog but kept outside it, as the chosen format is pasted only after the
    // dialog has gone.
    qbPasteSpecialFormats formats;
    wxString chosen;
    {
        wxWindow* top = wxGetTopLevelParent(this);
        qbPasteSpecialDialog dialog(top ? top : this);
        dialog.FillFormats(formats);
        if (dialog.ShowModal() != wxID_OK)
            return;
        chosen = dialog.GetSelectedFormat();
    }
    // The dialog may have taken the text away from under the command (a closed document).
    ctrl = GetRichTextCtrl();
    // The clipboard is opened last in this chain, so an earlier condition that ends the command
    // leaves no open clipboard behind. A successful open is matched by the Close at the end.
    if (chosen.empty() || !ctrl || !ctrl->IsEditable() || !wxTheClipboard->Open())
        return;
    // Puts the removal of the selected content and the paste into one batch, so that a single undo
    // takes back both.
    ctrl->BeginBatchUndo(_("Paste"));
    long position = ctrl->GetCaretPosition();
    // Read before the content is deleted, since afterwards the selection could no longer tell
    // whether there had been one.
    int flags = ctrl->GetSelection().IsValid() ? int(wxRichTextCtrlEx::PasteHadSelection) : 0;
    int adjustFlags = 0;
    // Takes the address of the position and may change it, so the paste below must use the
    // variable and not the caret position read earlier. What it puts into adjustFlags is joined to
    // the paste flags.
    ctrl->DeleteSelectedTableContent(&position, adjustFlags);
    formats.PasteAs(chosen, ctrl, position, flags | adjustFlags);
    ctrl->EndBatchUndo();
    wxTheClipboard->Close();
}

void qbRichTextEditorContainerWindow::OnUpdatePasteSpecial(wxUpdateUIEvent& event)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    // Only a menu being opened may wait for the clipboard's answer (see the control's own Paste).
    const bool menu = wxDynamicCast(event.GetEventObject(), wxMenu) != nullptr;
    event.Enable(ctrl && ctrl->IsEditable() && (menu ? ctrl->CanPaste() : ctrl->CanPasteAtCaret()));
}

// Reading or changing an object's properties is allowed in a read-only window too: the template's
// dialog decides what may change.
void qbRichTextEditorContainerWindow::OnObjectProperties(wxCommandEvent& WXUNUSED(event))
{
    // Works on the object the control names as the context object, not on the caret or selection.
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    wxRichTextObject* object = ctrl ? ctrl->GetContextObject() : nullptr;
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    if (!object || !registry)
        return;
    wxRichTextSpecialObject special;
    wxRichTextSpecialObjectTemplate* kind = nullptr;
    // A special object names its own template, so it is read first and the template looked up by
    // that name. An empty name leaves no template, and the command ends without a dialog.
    if (IsSpecialObject(object)) {
        special.ReadFromObject(object);
        if (!special.GetTemplateName().empty())
            kind = registry->FindTemplate(special.GetTemplateName());
    } else if (wxDynamicCast(object, wxRichTextImage)) {
        // An image that is not a special object carries no template name, so the one for image
        // properties is used by its fixed name.
        kind = registry->FindTemplate(wxS("image-properties"));
        if (kind)
            special.ReadFromObject(object);
    }
    if (!kind)
        return;
    // Comes after the template is known, whichever of the two branches found it.
    special.InitFromTemplate(kind);
    kind->EditProperties(ctrl, special, object->GetRange(), object);
}

void qbRichTextEditorContainerWindow::OnUpdateObjectProperties(wxUpdateUIEvent& event)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    // Enables the item for images only; read-only windows are not excluded, in line with the
    // command itself.
    event.Enable(ctrl && wxDynamicCast(ctrl->GetContextObject(), wxRichTextImage));
}

void qbRichTextEditorContainerWindow::OnUpdateInsertWithProject(wxUpdateUIEvent& event)
{
    // Any project will do here, whereas handlers that read project data also require it to be a
    // qbProject.
    event.Enable(CanInsert() && GetProject());
}

// Opens the project's properties on the page for styles, with the style at the caret chosen
// beforehand. The selection has to be set before the dialog is shown. A read-only project is
// refused.
bool qbRichTextEditorContainerWindow::EditStylesOfKind(int kind)
{
    qbProject* project = wxDynamicCast(GetProject(), qbProject);
    if (!project || project->IsReadOnly())
        return false;
    // Without a style of the kind at the caret the page shows the list as it is.
    qbStylesPageSelection::Set(kind, StyleNameAtCaret(GetEditorCtrl(), kind));
    // The page is named by an untranslated string, so it must not be wrapped in a translation
    // call.
    return project->ShowPropertiesDialog(wxGetTopLevelParent(this), project->GetCurrentConfiguration(),
                                         wxT("Styles"), wxString());
}

void qbRichTextEditorContainerWindow::OnEditStyles(wxCommandEvent& event)
{
    // Turns the id into a style kind by its distance from the first id: 4290 gives Paragraph, 4291
    // the kind one above it and 4293 the kind three above it. This holds only while the kinds are
    // numbered in the same order as the ids.
    EditStylesOfKind(event.GetId() - ID_EDIT_PARAGRAPH_STYLES + qbStylesPageSelection::Paragraph);
}

// Hands each id to the editing function for that data and passes on its answer. An id outside the
// four cases gives false, as does a read-only project.
bool qbRichTextEditorContainerWindow::EditProjectStyleData(int id)
{
    qbProject* project = wxDynamicCast(GetProject(), qbProject);
    if (!project || project->IsReadOnly())
        return false;
    wxWindow* parent = wxGetTopLevelParent(this);
    switch (id) {
    case ID_EDIT_LINK_STYLES:
        return EditProjectLinkStyles(*project, GetDocument(), LinkStylesDialogAsker(parent));
    case ID_EDIT_OUTLINE_STYLE:
        return EditProjectOutlineStyle(*project, OutlineStyleDialogAsker(parent));
    case ID_EDIT_SEQUENCES:
        return EditProjectSequences(*project, SequencesDialogAsker(parent));
    case ID_EDIT_PAGE_STYLES:
        return qbPageStyleEditingServices::Get().EditPageStyles(*project, parent);
    default:
        return false;
    }
}

void qbRichTextEditorContainerWindow::OnEditProjectStyleData(wxCommandEvent& event)
{
    EditProjectStyleData(event.GetId());
}

void qbRichTextEditorContainerWindow::OnUpdateEditStyles(wxUpdateUIEvent& event)
{
    const qbProject* project = wxDynamicCast(GetProject(), qbProject);
    const wxRichTextCtrl* control = GetEditorCtrl();
    // Asks for a visible editor and a writable project, not for an editable text, because these
    // commands change the project. Page styles additionally depend on a service that may not be
    // available.
    event.Enable(project && !project->IsReadOnly() && control && control->IsShown() &&
                 (event.GetId() != ID_EDIT_PAGE_STYLES || qbPageStyleEditingServices::Get().IsAvailable()));
}

void qbRichTextEditorContainerWindow::OnInsertSpeechMarkup(wxCommandEvent& event)
{
    if (!CanInsert())
        return;
    if (event.GetId() == ID_INSERT_SPEECH_OBJECT)
        qbSpeechPalettePanel::InsertSpeechObjectIn(GetRichTextCtrl());
    else if (event.GetId() == ID_INSERT_PAUSE_OBJECT)
        qbSpeechPalettePanel::InsertPauseObjectIn(GetRichTextCtrl());
    else
        qbSpeechPalettePanel::AddPronunciationIn(GetRichTextCtrl());
}

void qbRichTextEditorContainerWindow::OnUpdateInsertPronunciation(wxUpdateUIEvent& event)
{
    // Asks about the project manager's current project, not the one this window's document belongs
    // to, and needs it to be writable.
    tsProjectManager* manager = tsProjectManager::Get();
    const tsProject* project = manager ? manager->GetCurrentProject() : nullptr;
    event.Enable(project && !project->IsReadOnly() && CanInsert());
}

void qbRichTextEditorContainerWindow::OnUpdateInsertFootnote(wxUpdateUIEvent& event)
{
    // The same two conditions that OnInsertFootnote tests.
    event.Enable(CanInsert() && m_notesAllowed);
}

void qbRichTextEditorContainerWindow::OnUpdateInsert(wxUpdateUIEvent& event)
{
    event.Enable(CanInsert());
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbRichTextEditorContainerWindow, tsRichTextDocumentContainerWindow)
    EVT_MENU(ID_INSERT_FOOTNOTE, qbRichTextEditorContainerWindow::OnInsertFootnote)
    EVT_MENU(ID_INSERT_SPEECH_OBJECT, qbRichTextEditorContainerWindow::OnInsertSpeechMarkup)
    EVT_MENU(ID_INSERT_PAUSE_OBJECT, qbRichTextEditorContainerWindow::OnInsertSpeechMarkup)
    EVT_MENU(ID_INSERT_PRONUNCIATION, qbRichTextEditorContainerWindow::OnInsertSpeechMarkup)
    EVT_UPDATE_UI(ID_INSERT_PRONUNCIATION, qbRichTextEditorContainerWindow::OnUpdateInsertPronunciation)
    EVT_MENU(ID_INSERT_INDEX_ENTRY, qbRichTextEditorContainerWindow::OnInsertIndexEntry)
    EVT_MENU(ID_INSERT_NON_BREAKING_SPACE, qbRichTextEditorContainerWindow::OnInsertNonBreakingSpace)
    EVT_MENU(ID_INSERT_NON_BREAKING_HYPHEN, qbRichTextEditorContainerWindow::OnInsertNonBreakingHyphen)
    EVT_MENU(ID_INSERT_HORIZONTAL_RULE, qbRichTextEditorContainerWindow::OnInsertHorizontalRule)
    EVT_MENU(ID_INSERT_HTML_OBJECT, qbRichTextEditorContainerWindow::OnInsertHTMLObject)
    EVT_MENU(ID_INSERT_MEDIA_OBJECT, qbRichTextEditorContainerWindow::OnInsertMediaObject)
    EVT_MENU(ID_INSERT_DRAWING, qbRichTextEditorContainerWindow::OnInsertDrawing)
    EVT_UPDATE_UI(ID_INSERT_DRAWING, qbRichTextEditorContainerWindow::OnUpdateInsertDrawing)
    EVT_MENU(ID_PASTE_SPECIAL, qbRichTextEditorContainerWindow::OnPasteSpecial)
    EVT_MENU(7031, qbRichTextEditorContainerWindow::OnInsertFieldOfType)
    EVT_MENU(7034, qbRichTextEditorContainerWindow::OnInsertFieldOfType)
    EVT_MENU_RANGE(15608, 15614, qbRichTextEditorContainerWindow::OnInsertFieldOfType)
    EVT_MENU(4689, qbRichTextEditorContainerWindow::OnInsertFieldOfType)
    EVT_MENU(4695, qbRichTextEditorContainerWindow::OnInsertFieldOfType)
    EVT_MENU(ID_INSERT_FIELD, qbRichTextEditorContainerWindow::OnInsertField)
    EVT_UPDATE_UI(ID_INSERT_FIELD, qbRichTextEditorContainerWindow::OnUpdateInsert)
    EVT_MENU(ID_INSERT_DOCUMENT, qbRichTextEditorContainerWindow::OnInsertDocument)
    EVT_UPDATE_UI(ID_INSERT_DOCUMENT, qbRichTextEditorContainerWindow::OnUpdateInsert)
    EVT_MENU(ID_INSERT_CAPTION, qbRichTextEditorContainerWindow::OnInsertCaption)
    EVT_MENU(ID_INSERT_CAPTION_FOR_OBJECT, qbRichTextEditorContainerWindow::OnInsertCaptionForObject)
    EVT_UPDATE_UI(ID_INSERT_CAPTION_FOR_OBJECT, qbRichTextEditorContainerWindow::OnUpdateEditable)
    EVT_UPDATE_UI(ID_INSERT_CAPTION, qbRichTextEditorContainerWindow::OnUpdateInsertCaption)
    EVT_MENU(ID_INSERT_WORD_BREAK, qbRichTextEditorContainerWindow::OnInsertWordBreak)
    EVT_MENU(ID_INSERT_OBJECT, qbRichTextEditorContainerWindow::OnInsertObject)
    EVT_UPDATE_UI(7031, qbRichTextEditorContainerWindow::OnUpdateInsertFieldOfType)
    EVT_UPDATE_UI(7034, qbRichTextEditorContainerWindow::OnUpdateInsertFieldOfType)
    EVT_UPDATE_UI_RANGE(15608, 15614, qbRichTextEditorContainerWindow::OnUpdateInsertFieldOfType)
    EVT_UPDATE_UI(4689, qbRichTextEditorContainerWindow::OnUpdateInsertFieldOfType)
    EVT_UPDATE_UI(4695, qbRichTextEditorContainerWindow::OnUpdateInsertFieldOfType)
    EVT_UPDATE_UI(ID_INSERT_WORD_BREAK, qbRichTextEditorContainerWindow::OnUpdateInsertWordBreak)
    EVT_UPDATE_UI(ID_INSERT_OBJECT, qbRichTextEditorContainerWindow::OnUpdateInsertWithProject)
    EVT_UPDATE_UI(ID_INSERT_PAGE_LINK, qbRichTextEditorContainerWindow::OnUpdateInsertWithProject)
    EVT_MENU_RANGE(ID_EDIT_PARAGRAPH_STYLES, ID_EDIT_BOX_STYLES, qbRichTextEditorContainerWindow::OnEditStyles)
    EVT_MENU_RANGE(ID_EDIT_LINK_STYLES, ID_EDIT_PAGE_STYLES, qbRichTextEditorContainerWindow::OnEditProjectStyleData)
    EVT_UPDATE_UI_RANGE(ID_EDIT_LINK_STYLES, ID_EDIT_PAGE_STYLES, qbRichTextEditorContainerWindow::OnUpdateEditStyles)
    EVT_UPDATE_UI_RANGE(ID_EDIT_PARAGRAPH_STYLES, ID_EDIT_BOX_STYLES,
                        qbRichTextEditorContainerWindow::OnUpdateEditStyles)
    EVT_MENU(ID_OBJECT_PROPERTIES, qbRichTextEditorContainerWindow::OnObjectProperties)
    EVT_UPDATE_UI(ID_OBJECT_PROPERTIES, qbRichTextEditorContainerWindow::OnUpdateObjectProperties)
    EVT_UPDATE_UI(ID_PASTE_SPECIAL, qbRichTextEditorContainerWindow::OnUpdatePasteSpecial)
    EVT_UPDATE_UI(ID_INSERT_FOOTNOTE, qbRichTextEditorContainerWindow::OnUpdateInsertFootnote)
    EVT_UPDATE_UI(ID_INSERT_SPEECH_OBJECT, qbRichTextEditorContainerWindow::OnUpdateInsert)
    EVT_UPDATE_UI(ID_INSERT_PAUSE_OBJECT, qbRichTextEditorContainerWindow::OnUpdateInsert)
    EVT_UPDATE_UI(ID_INSERT_HORIZONTAL_RULE, qbRichTextEditorContainerWindow::OnUpdateInsertWithProject)
    EVT_UPDATE_UI(ID_INSERT_INDEX_ENTRY, qbRichTextEditorContainerWindow::OnUpdateInsert)
    EVT_UPDATE_UI(ID_INSERT_HTML_OBJECT, qbRichTextEditorContainerWindow::OnUpdateInsert)
    EVT_UPDATE_UI(ID_INSERT_MEDIA_OBJECT, qbRichTextEditorContainerWindow::OnUpdateInsert)
    EVT_UPDATE_UI(ID_INSERT_NON_BREAKING_SPACE, qbRichTextEditorContainerWindow::OnUpdateInsert)
    EVT_UPDATE_UI(ID_INSERT_NON_BREAKING_HYPHEN, qbRichTextEditorContainerWindow::OnUpdateInsert)
    EVT_MENU(ID_INSERT_BOOKMARK, qbRichTextEditorContainerWindow::OnInsertBookmark)
    EVT_UPDATE_UI(ID_INSERT_BOOKMARK, qbRichTextEditorContainerWindow::OnUpdateInsertBookmark)
    EVT_MENU(ID_LOWER_CASE, qbRichTextEditorContainerWindow::OnLowerCase)
    EVT_MENU(ID_UPPER_CASE, qbRichTextEditorContainerWindow::OnUpperCase)
    EVT_MENU(ID_TITLE_CASE, qbRichTextEditorContainerWindow::OnTitleCase)
    EVT_MENU(ID_SENTENCE_CASE, qbRichTextEditorContainerWindow::OnSentenceCase)
    EVT_UPDATE_UI_RANGE(ID_LOWER_CASE, ID_SENTENCE_CASE, qbRichTextEditorContainerWindow::OnUpdateChangeCase)
    EVT_MENU(ID_REMOVE_BOX, qbRichTextEditorContainerWindow::OnRemoveBox)
    EVT_UPDATE_UI(ID_REMOVE_BOX, qbRichTextEditorContainerWindow::OnUpdateEditable)
    EVT_MENU(ID_DELISTIFY, qbRichTextEditorContainerWindow::OnDelistify)
    EVT_UPDATE_UI(ID_DELISTIFY, qbRichTextEditorContainerWindow::OnUpdateEditable)
    EVT_MENU(ID_FORMAT_CODE, qbRichTextEditorContainerWindow::OnFormatCode)
    EVT_UPDATE_UI(ID_FORMAT_CODE, qbRichTextEditorContainerWindow::OnUpdateFormatCode)
    EVT_MENU(ID_LISTIFY, qbRichTextEditorContainerWindow::OnListify)
    EVT_UPDATE_UI(ID_LISTIFY, qbRichTextEditorContainerWindow::OnUpdateEditable)
    EVT_MENU(ID_DROP_CAPS, qbRichTextEditorContainerWindow::OnDropCaps)
    EVT_UPDATE_UI(ID_DROP_CAPS, qbRichTextEditorContainerWindow::OnUpdateDropCaps)
    EVT_MENU(ID_FAVOURITES, qbRichTextEditorContainerWindow::OnFavourites)
    EVT_UPDATE_UI(ID_FAVOURITES, qbRichTextEditorContainerWindow::OnUpdateFavourites)
    EVT_MENU(ID_EDIT_FAVOURITES, qbRichTextEditorContainerWindow::OnEditFavourites)
    EVT_MENU(ID_CUSTOMISE_SHORTCUTS, qbRichTextEditorContainerWindow::OnCustomiseShortcuts)
    // Last: the window's own commands are matched first.
    EVT_MENU(wxID_ANY, qbRichTextEditorContainerWindow::OnShortcutCommand)
wxEND_EVENT_TABLE()
    // clang-format on

void qbRichTextEditorContainerWindow::AddClipboardFormats(wxDataObjectComposite* dataObject, wxRichTextObject* object,
                                                          wxRichTextStyleSheet* styleSheet, wxRichTextCtrl*)
{
    auto* copied = wxDynamicCast(object, wxRichTextParagraphLayoutBox);
    // The HTML copy can be switched off in the advanced settings and is on when the setting is
    // absent. Objects other than a paragraph layout box get no HTML format.
    if (!dataObject || !copied || !qbProjectAppServices::Get().GetAdvancedSettingBool(wxT("Copy HTML"), true))
        return;
    const wxString html = MakeClipboardHTML(*copied, styleSheet, wxDynamicCast(GetProject(), qbProject));
    if (html.empty())
        return;
    // The text goes through "%s" because percent signs in the HTML would otherwise be read as
    // format codes.
    wxLogDebug(wxT("%s"), html);
    // The composite takes over the new data object. The false means that HTML is not made the
    // preferred format, so it is only one more choice for the receiving program.
    dataObject->Add(new wxHTMLDataObject(html), false);
}

void qbRichTextEditorContainerWindow::PrepareForPaste(wxRichTextParagraphLayoutBox* pasted, wxRichTextCtrl*)
{
    // Links are resolved against the id of the document pasted into, so without a document the
    // pasted content stays as it is.
    if (pasted && GetDocument())
        ResolvePastedLinks(*pasted, GetDocument()->GetId());
}

void qbRichTextEditorContainerWindow::OnInsertDocument(wxCommandEvent& WXUNUSED(event))
{
    // CanInsert guarantees the control that is dereferenced here; the document and the project are
    // passed on as pointers without a test.
    if (CanInsert())
        InsertDocumentAtCaret(*GetRichTextCtrl(), GetDocument(), wxDynamicCast(GetProject(), qbProject));
}
