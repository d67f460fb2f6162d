/*
 * Turns a named mark into output text and lets the user rename or remove it. The name is kept in
 * the start object's "Id" and copied to the label property of both objects, so code handling the
 * end object first finds its start. EditProperties runs the dialog and replaces the objects with
 * edited clones, while the HTML and ODT methods read the name back when exporting and write it in
 * XML-safe form. The remaining methods give fixed answers or keep the label in step with the name.
 */
#include "richtextutils/templates/wxRichTextRefTemplate.h"

#include "richtextutils/MarkupNames.h"
#include "richtextutils/templates/ElementKindSupport.h"
#include "richtextutils/wxRichTextBookmarkDialog.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

wxIMPLEMENT_CLASS(wxRichTextRefTemplate, wxRichTextHTMLElementTemplate);

namespace {

const char* const kRefTemplate = "ref";
// Key of the text shown for the mark. EditProperties, UpdateValue and UpdateLabel write the same
// key, so the label does not depend on which of them ran last.
const char* const kLabel = "FieldValueLabel";

// One source for the tag description and GetBackgroundColour, so that the two cannot drift apart.
wxColour RefColour()
{
    return wxColour(255, 255, 168);
}

// The mark's name as written: safe for XML, "" when it has none.
wxString WrittenName(const wxString& id)
{
    wxString name = id;
    MakeXMLSafeName(name);
    return name;
}

} // namespace

wxRichTextRefTemplate::wxRichTextRefTemplate()
{
    Init();
}

// Runs from the default constructor only. Clone goes through the copy constructor, so cloning does
// not register the field type again.
void wxRichTextRefTemplate::Init()
{
    SetName(kRefTemplate);
    SetDisplayName("Reference mark");
    RegisterSpecialObjectFieldType(this, kRefTemplate, "ref", wxNullBitmap);
}

wxRichTextAttr wxRichTextRefTemplate::GetTagDescriptionAttributes()
{
    wxRichTextAttr attributes = GetSharedDefaultAttributes();
    attributes.SetBackgroundColour(RefColour());
    return attributes;
}

bool wxRichTextRefTemplate::EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                                           const wxRichTextRange&, wxRichTextObject* object)
{
    if (!control)
        return false;
    wxRichTextObject* start = object;
    // An end object does not carry the name to edit, so the work moves to its start object.
    // Without a matching start there is nothing to rename and the edit is refused.
    if (special.GetProperty("EndTag") == "yes") {
        start = wxDynamicCast(object, wxRichTextField) ? FindStartTagById(object) : nullptr;
        if (!start)
            return false;
        // The start may lie in another container than the one being edited. Focus moves there
        // before the replacement, and the selection is dropped.
        if (start->GetParentContainer() != control->GetFocusObject())
            control->SetFocusObject(start->GetParentContainer());
        control->SelectNone();
    }
    const wxString oldName =
        start ? start->GetProperties().GetPropertyString("Id") : special.GetProperty("Id");

    wxRichTextBookmarkDialog dialog(wxGetTopLevelParent(control), wxID_ANY, _("Reference Mark"),
                                    wxDefaultPosition, wxSize(267, 185),
                                    wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    // Removal is offered only for a mark that already has a name.
    dialog.ShowRemoveButton(!oldName.empty());
    dialog.SetBookmarkText(oldName);
    const int result = dialog.ShowModal();
    if (result == wxRichTextBookmarkDialog::ID_REMOVE_BOOKMARK) {
        if (start)
            DeleteElement(control, start);
        return false;
    }
    if (result != wxID_OK)
        return false;
    const wxString newName = dialog.GetBookmarkText();
    // An unchanged name still counts as success, but leaves no entry in the undo history.
    if (newName == oldName || !start)
        return true;

    // Looked up from start before the call that replaces start.
    wxRichTextField* end = FindEndTagById(start);
    // The new name goes onto a clone, which is given the original's parent, and start itself stays
    // unedited for the undoable replacement.
    wxRichTextObject* startCopy = start->Clone();
    startCopy->SetParent(start->GetParent());
    startCopy->GetProperties().SetProperty("Id", newName);
    startCopy->GetProperties().SetProperty(kLabel, newName);
    // Groups both replacements, so one undo restores the pair. Keep returns out of the stretch up
    // to EndBatchUndo, or the batch stays open.
    control->BeginBatchUndo(_("Change Object Properties"));
    ReplaceObjectWithUndo(control, start, startCopy, _("Change Object Properties"));
    if (end) {
        wxRichTextObject* endCopy = end->Clone();
        endCopy->SetParent(end->GetParent());
        // Only the label changes here, because the name itself is read from the start object.
        endCopy->GetProperties().SetProperty(kLabel, newName);
        ReplaceObjectWithUndo(control, end, endCopy, _("Change Object Properties"));
    }
    control->EndBatchUndo();
    return true;
}

bool wxRichTextRefTemplate::CanEditProperties(wxRichTextObject*) const
{
    return true;
}

bool wxRichTextRefTemplate::EditOnInsert(wxRichTextObject*) const
{
    return true;
}

bool wxRichTextRefTemplate::HasTooltip(wxRichTextObject*) const
{
    return false;
}

wxString wxRichTextRefTemplate::GetTooltipHTML(wxRichTextObject*, const wxColour&, const wxColour&) const
{
    return wxString();
}

wxRichTextAttr wxRichTextRefTemplate::GetContentAttributes(wxRichTextObject*) const
{
    return GetContentHighlightAttributes();
}

int wxRichTextRefTemplate::GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject*,
                                          int) const
{
    // The flags follow from the special object alone; the object and the requested formats play no
    // part.
    return ElementKindExportFlags(special);
}

wxString wxRichTextRefTemplate::GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject*, int,
                                             wxRichTextParagraphLayoutBox*, wxRichTextHTMLAdvHandler*)
{
    const wxString id = special.GetProperty("Id");
    if (id.empty())
        return wxString();
    // The anchor is closed at once, so it marks the place where the content begins and GetHTMLEnd
    // has nothing left to close.
    return "<a id=\"" + WrittenName(id) + "\"></a>";
}

wxString wxRichTextRefTemplate::GetHTMLEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    return wxString();
}

wxString wxRichTextRefTemplate::GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                                            int, wxRichTextParagraphLayoutBox*, wxRichTextODTHandler*)
{
    // Serves both objects of the pair: "StartTag" set to "yes" gives the start element, and other
    // objects give the end element.
    if (special.GetProperty("StartTag") == "yes") {
        wxString name = WrittenName(special.GetProperty("Id"));
        if (name.empty())
            name = "unknown";
        return "<text:reference-mark-start text:name=\"" + name + "\"/>";
    }
    wxString name;
    // The name comes from the start object, so a named pair is written with the same spelling at
    // both ends.
    if (wxDynamicCast(object, wxRichTextField))
        if (wxRichTextField* start = FindStartTagById(object))
            name = WrittenName(start->GetProperties().GetPropertyString("Id"));
    wxString odt = "<text:reference-mark-end";
    if (!name.empty())
        odt += " text:name=\"" + name + "\"";
    return odt + "/>";
}

wxString wxRichTextRefTemplate::GetODTEnd(const wxRichTextSpecialObject&, wxRichTextObject*, int)
{
    // Both ODT elements are self-closing and already complete in GetODTStart.
    return wxString();
}

bool wxRichTextRefTemplate::GetBookmarks(const wxRichTextSpecialObject&, wxArrayString&) const
{
    return false;
}

wxString wxRichTextRefTemplate::GetMenuLabel() const
{
    return _("&Reference Mark");
}

bool wxRichTextRefTemplate::UpdateValue(const wxString&, tlProperties& properties)
{
    const wxString id = properties.GetString("Id");
    // An empty name leaves the present label alone. UpdateLabel follows the same rule for a
    // special object.
    if (!id.empty())
        properties.SetString(kLabel, id);
    return true;
}

wxColour wxRichTextRefTemplate::GetBackgroundColour() const
{
    return RefColour();
}

void wxRichTextRefTemplate::UpdateLabel(wxRichTextSpecialObject& special)
{
    const wxString id = special.GetProperty("Id");
    if (!id.empty())
        special.SetProperty(kLabel, id);
}
