// The field kinds that open a dialog of their own instead of the generic field dialog.
#include "documents/fields/qbCrossReferenceDialog.h"
#include "documents/fields/qbDateFormatDialog.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "richtextutils/tlProperties.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/toplevel.h>

// Runs a field's own dialog through run, which edits the properties in place and returns the
// dialog's answer, then writes the field at the caret on OK. Cancelling gives false, as nothing
// was inserted; EditWithOwnDialog answers true in that case.
bool qbRichTextMultiPurposeFieldTemplate::InsertWithOwnDialog(wxRichTextCtrl* control, const wxString& caption,
                                                              tlProperties& properties,
                                                              const std::function<int(tlProperties&)>& run)
{
    if (!control)
        return false;
    const int answer = run(properties);
    // The user asked for the generic dialog instead. The qualified call goes straight to the base
    // class; a virtual call would come back to the override that opened this dialog. Values chosen
    // so far are not passed on.
    if (answer == qbCrossReferenceDialog::ID_PROPERTY_VIEW)
        return wxRichTextMultiPurposeFieldTemplate::InsertFieldInteractively(control, caption);
    if (answer != wxID_OK)
        return false;
    UpdateObjectName(properties);
    return WriteFieldAtCaret(control, properties);
}

// Works on a copy of the properties, so a cancelled dialog leaves the field as it was. The copy
// comes from the object in the document when there is one, else from the special object, and goes
// back to the same place after OK.
bool qbRichTextMultiPurposeFieldTemplate::EditWithOwnDialog(wxRichTextCtrl* control,
                                                            wxRichTextSpecialObject& special,
                                                            const wxRichTextRange& range, wxRichTextObject* object,
                                                            const std::function<int(tlProperties&)>& run)
{
    if (!special.IsValid())
        return false;
    tlProperties properties = object ? ReadFieldProperties(object) : special.GetProperties();
    const int answer = run(properties);
    if (answer == qbCrossReferenceDialog::ID_PROPERTY_VIEW)
        return wxRichTextMultiPurposeFieldTemplate::EditProperties(control, special, range, object);
    // Cancelling still counts as handled; false comes only from an invalid special object or from
    // the generic dialog.
    if (answer != wxID_OK)
        return true;
    // Done before the write, so that the name is updated along with the values just chosen.
    UpdateObjectName(properties);
    if (object)
        ChangeFieldProperties(control, object, properties);
    else
        special.GetProperties() = properties;
    return true;
}

// Cross-reference.

bool qbRichTextCrossRefFieldTemplate::InsertFieldInteractively(wxRichTextCtrl* control, const wxString& caption)
{
    // The dialog is given these starting values: a hyperlinked bookmark reference shown as text,
    // with no target yet. Whatever the user leaves alone is written to the field with the rest
    // after OK.
    tlProperties properties;
    properties.SetString("object-name", "cross-ref");
    properties.SetString("FieldType", "cross-ref");
    properties.SetString("Field-Format", "Text");
    properties.SetString("Field-Type", "Bookmark");
    properties.SetString("Field-Link", wxString());
    properties.SetString("Field-Value", wxString());
    properties.SetString("Field-Page number", wxString());
    properties.SetBool("Field-Hyperlink", true);
    return InsertWithOwnDialog(control, caption, properties,
                               [control](tlProperties& chosen) { return RunCrossReferenceDialog(control, chosen); });
}

bool qbRichTextCrossRefFieldTemplate::EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                                                     const wxRichTextRange& range, wxRichTextObject* object)
{
    return EditWithOwnDialog(control, special, range, object,
                             [control](tlProperties& chosen) { return RunCrossReferenceDialog(control, chosen); });
}

// Date.

namespace {

// Copies the dialog's values into the properties only on OK, so after any other answer the callers
// have nothing to undo.
int RunDateFormatDialog(wxRichTextCtrl* control, tlProperties& properties)
{
    qbDateFormatDialog dialog;
    // Loaded before Create, so the dialog already has the values when its window is made.
    dialog.LoadFromProperties(properties);
    dialog.Create(control ? wxGetTopLevelParent(control) : nullptr, wxID_ANY, _("Date Format"));
    const int answer = dialog.ShowModal();
    if (answer == wxID_OK)
        dialog.SaveToProperties(properties);
    return answer;
}

} // namespace

bool qbRichTextDateFieldTemplate::InsertFieldInteractively(wxRichTextCtrl* control, const wxString& caption)
{
    tlProperties properties;
    properties.SetString("object-name", "date");
    // Unlike the cross-reference, a date sets only its object name here and passes the properties
    // through PrepareInsertion; if that fails, no dialog is shown.
    if (!PrepareInsertion(control, caption, properties))
        return false;
    return InsertWithOwnDialog(control, caption, properties,
                               [control](tlProperties& chosen) { return RunDateFormatDialog(control, chosen); });
}

bool qbRichTextDateFieldTemplate::EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                                                 const wxRichTextRange& range, wxRichTextObject* object)
{
    return EditWithOwnDialog(control, special, range, object,
                             [control](tlProperties& chosen) { return RunDateFormatDialog(control, chosen); });
}
