/*
 * Gives objects in a rich text one way to read and change how they are displayed, though the
 * attributes live in different places. Image fields and media objects keep them in their own
 * stored data, other objects directly in their attributes, and reading and writing choose between
 * these in the same order. Two further functions count a container's visual children and open a
 * template's property editor for the object at the caret.
 */
#include "richtextutils/ObjectDisplay.h"

#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/templates/wxRichTextMediaInfo.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/richtext/richtextctrl.h>

namespace {

const wxChar* const kMediaObject = wxS("media-object");

bool IsMediaObject(wxRichTextObject* object)
{
    return IsSpecialObject(object) &&
           object->GetProperties().GetPropertyString(wxS("object-name")) == kMediaObject;
}

} // namespace

// The result is a copy, so changes to it have no effect until they are passed to
// SetObjectDisplayAttributes. A null object gives empty attributes.
wxRichTextAttr GetObjectDisplayAttributes(wxRichTextObject* object)
{
    if (!object)
        return wxRichTextAttr();
    if (wxDynamicCast(object, wxRichTextImageField))
        return wxRichTextImageField::GetAttributes(object);
    if (IsMediaObject(object)) {
        wxRichTextSpecialObject special;
        special.ReadFromObject(object);
        return wxRichTextMediaInfo(special).m_attributes;
    }
    return object->GetAttributes();
}

bool SetObjectDisplayAttributes(wxRichTextObject* object, const wxRichTextAttr& attributes)
{
    if (!object)
        return true;
    // Starts from the current attributes so that whatever the caller does not control survives.
    // The box attributes are replaced as a whole, and the background is taken over only when it is
    // set and valid; otherwise any existing background is taken off.
    wxRichTextAttr display = GetObjectDisplayAttributes(object);
    display.GetTextBoxAttr() = attributes.GetTextBoxAttr();
    if (attributes.HasBackgroundColour() && attributes.GetBackgroundColour().IsOk())
        display.SetBackgroundColour(attributes.GetBackgroundColour());
    else
        display.RemoveFlag(wxTEXT_ATTR_BACKGROUND_COLOUR);

    if (wxDynamicCast(object, wxRichTextImageField)) {
        SetObjectAttributesForImage(object, display);
    } else if (IsMediaObject(object)) {
        wxRichTextSpecialObject special;
        special.ReadFromObject(object);
        wxRichTextMediaInfo media(special);
        media.m_attributes = display;
        // The data passes through two layers: the media information writes into the special
        // object, which is then stored in the real one. Leaving out the second step would lose the
        // change.
        media.WriteToObject(special);
        special.StoreInObject(object, true);
    } else {
        object->SetAttributes(display);
    }
    return true;
}

// Looks at direct children only, so a picture inside a table cell is not counted but the table is.
// An object that is not a composite gives 0.
int CountVisualObjects(wxRichTextObject* object)
{
    auto* composite = wxDynamicCast(object, wxRichTextCompositeObject);
    if (!composite)
        return 0;
    int count = 0;
    for (wxRichTextObject* child : composite->GetChildren()) {
        // An empty kind means an ordinary object. A special object of any other kind is skipped
        // even if it is held in an image, so a table, a footnote picture and a decorative image
        // together count as 1.
        const wxString kind = IsSpecialObject(child) ? child->GetProperties().GetPropertyString(wxS("object-name"))
                                                     : wxString();
        if (kind == kMediaObject || kind == wxS("drawing-object"))
            ++count;
        else if (!kind.empty())
            continue;
        else if (wxDynamicCast(child, wxRichTextTable))
            ++count;
        // A picture that is only decoration is not content a reader is told of.
        else if ((wxDynamicCast(child, wxRichTextImage) || IsImageField(child)) &&
                 child->GetProperties().GetPropertyString(wxS("Role")) != wxS("presentation"))
            ++count;
    }
    return count;
}

bool EditSpecialObjectAtCaret(wxRichTextSpecialObjectTemplates* registry, wxRichTextCtrl* control,
                              const wxString& templateName)
{
    wxRichTextSpecialObjectTemplate* objectTemplate = registry ? registry->FindTemplate(templateName) : nullptr;
    if (!objectTemplate || !control)
        return false;
    // Without a selection, both ends of the range are the caret position.
    const wxRichTextRange range = control->HasSelection()
                                      ? control->GetSelectionRange()
                                      : wxRichTextRange(control->GetInsertionPoint(), control->GetInsertionPoint());
    wxRichTextSpecialObject special;
    special.InitFromTemplate(objectTemplate);
    special.SetNew(true);
    wxRichTextAttr style;
    // Starts out as a new object made from the template. If the text at the start of the range
    // carries a special object in its URL, those values are read over the template's and the
    // object is marked as existing before the editor opens.
    if (control->GetStyle(range.GetStart(), style) && style.HasURL() && IsSpecialObjectFieldType(style.GetURL())) {
        special.ParseFieldTypeSpec(style.GetURL());
        special.SetNew(false);
    }
    return objectTemplate->EditProperties(control, special, range, nullptr);
}
