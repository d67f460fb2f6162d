/*
 * Defines the template for condition markers, which come as a start and an end object around
 * ordinary text. The constructor registers the field type and the highlight that the editor shows.
 * Editing turns the start object's properties into a tags-and-notes record, lets the dialog change
 * it and hands the result to the shared code for paired objects. The tooltip reads the same
 * record, while the HTML and OpenDocument methods answer with empty text.
 */
#include "richtextutils/templates/wxRichTextConditionalContentTemplate.h"

#include "richtextutils/templates/ElementKindSupport.h"
#include "richtextutils/wxRichTextConditionalContentDialog.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

// This form gives the class run-time type information but no creation by name; copies come from
// Clone.
wxIMPLEMENT_CLASS(wxRichTextConditionalContentTemplate, wxRichTextHTMLElementTemplate);

namespace {

const char* const kConditionTemplate = "condition";

wxColour ConditionColour()
{
    return wxColour(255, 125, 125);
}

wxRichTextAttr EnclosedTextAttributes()
{
    wxRichTextAttr attributes;
    attributes.SetBackgroundColour(wxColour("#FFA4A4"));
    return attributes;
}

} // namespace

wxRichTextConditionalContentTemplate::wxRichTextConditionalContentTemplate()
{
    Init();
}

void wxRichTextConditionalContentTemplate::Init()
{
    SetName(kConditionTemplate);
    SetDisplayName("Conditional content");
    wxRichTextFieldTypeSpecialObject* fieldType =
        RegisterSpecialObjectFieldType(this, kConditionTemplate, "condition", wxNullBitmap);
    // The label is changed only when registration hands back a field type, so the rest of the
    // set-up goes on without one.
    if (fieldType)
        fieldType->SetLabelOverride("?");
    // Starts the adjustable highlight with the same look that GetDefaultContentAttributes gives;
    // that method builds its value afresh, so it keeps answering with the built-in look.
    SetContentHighlightAttributes(EnclosedTextAttributes());
}

wxRichTextAttr wxRichTextConditionalContentTemplate::GetTagDescriptionAttributes()
{
    // Works on a local copy, so the colour set here does not reach the shared defaults.
    wxRichTextAttr attributes = GetSharedDefaultAttributes();
    attributes.SetBackgroundColour(ConditionColour());
    return attributes;
}

bool wxRichTextConditionalContentTemplate::EditProperties(wxRichTextCtrl* control,
                                                          wxRichTextSpecialObject& special,
                                                          const wxRichTextRange&, wxRichTextObject* object)
{
    // The tags belong to the start object, so an end object has nothing to edit. The control is
    // tested for null before it is asked whether it is editable.
    if (!control || !control->IsEditable() || special.GetProperty("EndTag") == "yes")
        return false;
    // This list starts with what the special object writes and later takes the dialog's values on
    // top, so entries that the tags-and-notes record does not touch reach the result too.
    wxRichTextProperties properties;
    special.WriteToProperties(properties);
    wxRichTextConditionalContentInfo info;
    info.ReadFromProperties(properties);

    wxRichTextConditionalContentDialog dialog;
    // The record goes in before Create, so it is already there when the window is made.
    dialog.SetInfo(info);
    dialog.Create(wxGetTopLevelParent(control), wxRichTextConditionalContentDialog::ID_CONDITION_DIALOG,
                  _("Conditional Content"), wxDefaultPosition, wxSize(267, 185),
                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    const int result = dialog.ShowModal();
    // One undo step even when nothing changed: the confirmation shows in the history.
    dialog.GetInfo().WriteToProperties(properties);
    // The dialog's result code is passed on as it is, and the shared function decides what each
    // button means. The true returned afterwards says that the dialog was shown, not that anything
    // changed.
    ApplyTaggedObjectDialogResult(this, control, special, object, result, properties);
    return true;
}

bool wxRichTextConditionalContentTemplate::CanEditProperties(wxRichTextObject*) const
{
    return true;
}

bool wxRichTextConditionalContentTemplate::EditOnInsert(wxRichTextObject*) const
{
    return true;
}

bool wxRichTextConditionalContentTemplate::HasTooltip(wxRichTextObject* object) const
{
    return IsElementStart(object);
}

wxString wxRichTextConditionalContentTemplate::GetTooltipHTML(wxRichTextObject* object,
                                                              const wxColour& background,
                                                              const wxColour& text) const
{
    wxRichTextConditionalContentInfo info;
    // Without an object the record keeps its initial values and the tooltip is still a complete
    // page.
    if (object)
        info.ReadFromProperties(object->GetProperties());
    const wxString tags = info.Tags.empty() ? _("(no tags)") : info.Tags;
    wxString html = GetHTMLPageStart(background, text);
    // Tags and notes are free text, so both are escaped; a "less than" sign typed in a note would
    // otherwise be read as the start of an element.
    html += "<b>" + EscapedXml(tags) + "</b> ";
    if (!info.Notes.empty())
        html += EscapedXml(info.Notes);
    html += "</body></html>";
    return html;
}

bool wxRichTextConditionalContentTemplate::HighlightsContent(wxRichTextObject*) const
{
    return true;
}

wxRichTextAttr wxRichTextConditionalContentTemplate::GetContentAttributes(wxRichTextObject*) const
{
    return GetContentHighlightAttributes();
}

wxRichTextAttr wxRichTextConditionalContentTemplate::GetDefaultContentAttributes() const
{
    return EnclosedTextAttributes();
}

int wxRichTextConditionalContentTemplate::GetExportFlags(const wxRichTextSpecialObject& special,
                                                         wxRichTextObject*, int) const
{
    return ElementKindExportFlags(special);
}

wxString wxRichTextConditionalContentTemplate::GetHTMLStart(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                            int, wxRichTextParagraphLayoutBox*,
                                                            wxRichTextHTMLAdvHandler*)
{
    // Empty for every context and container, so the marker adds no element of its own around the
    // text; the other three fragment methods do the same.
    return wxString();
}

wxString wxRichTextConditionalContentTemplate::GetHTMLEnd(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                          int)
{
    return wxString();
}

wxString wxRichTextConditionalContentTemplate::GetODTStart(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                           int, wxRichTextParagraphLayoutBox*,
                                                           wxRichTextODTHandler*)
{
    return wxString();
}

wxString wxRichTextConditionalContentTemplate::GetODTEnd(const wxRichTextSpecialObject&, wxRichTextObject*,
                                                         int)
{
    return wxString();
}

wxString wxRichTextConditionalContentTemplate::GetMenuLabel() const
{
    // The ampersand marks the menu's keyboard letter, here C; a translation can place it before
    // another letter.
    return _("&Condition");
}

wxColour wxRichTextConditionalContentTemplate::GetBackgroundColour() const
{
    return ConditionColour();
}
