/*
 * Defines how "marker" objects answer the editor and the exporters. Nearly all overrides return a
 * constant without looking at their arguments; the exception is GetContentAttributes, which
 * searches the object's paragraph for the marker start in force. Init gives the template its name,
 * properties and field type.
 */
#include "richtextutils/templates/wxRichTextMarkerTemplate.h"

#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"

wxIMPLEMENT_CLASS(wxRichTextMarkerTemplate, wxRichTextHTMLElementTemplate);

namespace {

// Used both as the template's name and as the "object-name" value that GetContentAttributes looks
// for, so the two have to stay the same.
const char* const kMarkerTemplate = "marker";

wxColour MarkerColour()
{
    return wxColour(253, 251, 204);
}

} // namespace

wxRichTextMarkerTemplate::wxRichTextMarkerTemplate()
{
    // Only this constructor runs Init. The copy constructor behind Clone takes its state from the
    // base class copy and doesn't register the field type again.
    Init();
}

void wxRichTextMarkerTemplate::Init()
{
    for (const char* name : {"MarkerName", "MarkerType", "MarkerAttr"})
        AddProperty(name, wxString(), wxString());
    SetName(kMarkerTemplate);
    SetDisplayName("Marker");
    RegisterSpecialObjectFieldType(this, kMarkerTemplate, "marker", wxNullBitmap);
}

wxRichTextAttr wxRichTextMarkerTemplate::GetTagDescriptionAttributes()
{
    // A local copy, so the background colour set next doesn't alter the shared defaults.
    wxRichTextAttr attributes = GetSharedDefaultAttributes();
    attributes.SetBackgroundColour(MarkerColour());
    return attributes;
}

bool wxRichTextMarkerTemplate::EditProperties(wxRichTextCtrl*, wxRichTextSpecialObject&,
                                              const wxRichTextRange&, wxRichTextObject*)
{
    return false;
}

bool wxRichTextMarkerTemplate::CanEditProperties(wxRichTextObject*) const
{
    return false;
}

bool wxRichTextMarkerTemplate::EditOnInsert(wxRichTextObject*) const
{
    return true;
}

bool wxRichTextMarkerTemplate::HasTooltip(wxRichTextObject*) const
{
    return false;
}

bool wxRichTextMarkerTemplate::HighlightsContent(wxRichTextObject*) const
{
    return true;
}

wxRichTextAttr wxRichTextMarkerTemplate::GetContentAttributes(wxRichTextObject* object) const
{
    // A null object, or one whose parent isn't a paragraph, gets empty attributes.
    auto* paragraph = object ? wxDynamicCast(object->GetParent(), wxRichTextParagraph) : nullptr;
    if (!paragraph)
        return wxRichTextAttr();
    wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().Find(object);
    if (!node)
        return wxRichTextAttr();
    // Begins at the sibling before the object, so a marker start never finds itself. Going
    // backwards makes the nearest start win: with starts A and then B before the object, B's
    // attributes are returned. The search ends at the paragraph's first child.
    for (node = node->GetPrevious(); node; node = node->GetPrevious()) {
        const wxRichTextProperties& properties = node->GetData()->GetProperties();
        if (properties.GetPropertyString("object-name") == kMarkerTemplate &&
            properties.GetPropertyString("StartTag") == "yes")
            return node->GetData()->GetAttributes();
    }
    return wxRichTextAttr();
}

bool wxRichTextMarkerTemplate::IsVisible(wxRichTextObject*) const
{
    return false;
}

int wxRichTextMarkerTemplate::GetExportFlags(const wxRichTextSpecialObject&, wxRichTextObject*, int) const
{
    return 0x119;
}

bool wxRichTextMarkerTemplate::CanExportHTML(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

bool wxRichTextMarkerTemplate::CanExportODT(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

bool wxRichTextMarkerTemplate::CanExportText(const wxRichTextSpecialObject&, wxRichTextObject*) const
{
    return false;
}

wxColour wxRichTextMarkerTemplate::GetBackgroundColour() const
{
    return MarkerColour();
}
