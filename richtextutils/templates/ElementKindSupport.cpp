/*
 * Gives element templates their export flags, XML text escaping and undoable object replacement. A
 * dialog result flows through ApplyTaggedObjectDialogResult, which copies the object with its
 * edited properties and hands the copy to ReplaceObjectWithUndo, which owns it from then on.
 */
#include "richtextutils/templates/ElementKindSupport.h"

#include "foundation/TextConversions.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/richtext/richtextctrl.h>

int ElementKindExportFlags(const wxRichTextSpecialObject& special)
{
    const int inlineFlags = 0x19;
    wxRichTextHTMLTagDescriptionRegistry* registry = wxRichTextHTMLTagDescriptionRegistry::GetCurrent();
    const wxString tag = special.GetProperty("ActualTag");
    // A missing registry, an empty tag and an unknown tag all leave the description null and so
    // count as inline.
    const wxRichTextHTMLTagDescription* description =
        registry && !tag.empty() ? registry->FindTag(tag) : nullptr;
    if (!description || !description->IsBlockLevel())
        return inlineFlags;
    return special.GetProperty("StartTag") == "yes" ? 0x99 : 0x219;
}

wxRichTextObject* CopyObjectWithProperties(wxRichTextObject* object, const wxRichTextSpecialObject& special)
{
    if (!object)
        return nullptr;
    // The object in the document is left untouched, so it can serve as the old state for undo. The
    // caller owns the clone.
    wxRichTextObject* copy = object->Clone();
    copy->SetParent(object->GetParent());
    special.WriteToProperties(copy->GetProperties());
    return copy;
}

bool ReplaceObjectWithUndo(wxRichTextCtrl* control, wxRichTextObject* object, wxRichTextObject* replacement,
                           const wxString& actionName)
{
    // A null object gets position 0 just so that the call can go ahead; the other overload rejects
    // it and deletes the replacement.
    return ReplaceObjectWithUndo(control, object, replacement, actionName,
                                 object ? object->GetRange().GetStart() : 0);
}

bool ReplaceObjectWithUndo(wxRichTextCtrl* control, wxRichTextObject* object, wxRichTextObject* replacement,
                           const wxString& actionName, long caretPosition)
{
    wxRichTextParagraphLayoutBox* container = object ? object->GetParentContainer() : nullptr;
    // Ownership passes in on failure too, so callers must not use or delete the replacement after
    // a false result.
    if (!control || !container || !replacement) {
        delete replacement;
        return false;
    }
    // The replacement stands where the object stood, under its parent.
    replacement->SetParent(object->GetParent());
    wxRichTextBuffer& buffer = control->GetBuffer();
    auto* action =
        new wxRichTextAction(nullptr, actionName, wxRICHTEXT_CHANGE_OBJECT, &buffer, container, control);
    action->SetPosition(caretPosition);
    action->SetRange(object->GetRange());
    action->SetOldAndNewObjects(object, replacement);
    // SubmitAction takes over the action and carries it out. Afterwards the replacement stands in
    // the document, so callers should no longer treat the old object as part of it.
    buffer.SubmitAction(action);
    return true;
}

wxString EscapeODTText(const wxString& text)
{
    wxString plain(text);
    // Both replacements come before the escaping, which then works on the final text: "a",
    // vertical tab, "b" becomes "ab".
    plain.Replace("\v", wxString());
    plain.Replace(wxString(wxUniChar(19)), " ");
    return EscapeXmlAttribute(plain);
}

wxString EscapedXml(wxString text)
{
    EscapeXml(text);
    return text;
}

bool ApplyTaggedObjectDialogResult(wxRichTextSpecialObjectTemplate* objectTemplate, wxRichTextCtrl* control,
                                   const wxRichTextSpecialObject& special, wxRichTextObject* object,
                                   int result, const wxRichTextProperties& edited)
{
    if (!object)
        return false;
    if (result == wxID_NO)
        return DeleteElement(control, object);
    // Any other way of closing the dialog, such as Cancel, changes nothing.
    if (result != wxID_OK)
        return false;
    wxRichTextSpecialObject changed(special);
    changed.ReadProperties(edited);
    // The label must be updated before the copy is made, because the copy takes its properties
    // from "changed". The template pointer must not be null here.
    objectTemplate->UpdateLabel(changed);
    return ReplaceObjectWithUndo(control, object, CopyObjectWithProperties(object, changed),
                                 _("Change Object Properties"));
}
