/*
 * Answers two questions about a field in a rich-text buffer: which attributes it is drawn with and
 * what label it shows. Both methods first ask IsElementField, so other fields get empty attributes
 * or an empty label. Attributes come from the description of the tag if there is one; otherwise
 * from the project's object of that name, then from the description of its ActualTag.
 */
#include "documents/qbRichTextFieldAttributeProvider.h"

#include "documents/qbRichTextRenderer.h"
#include "project/qbEditorObjectRegistry.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbRichTextFieldAttributeProvider, wxRichTextFieldAttributeProvider);

namespace {

bool IsElementField(const wxRichTextProperties& properties)
{
    return properties.GetPropertyString("FieldType") == "element" && !properties.GetPropertyString("Tag").empty();
}

// A missing registry and an empty tag both give null, so callers need to test just the result.
const wxRichTextHTMLTagDescription* DescriptionOf(const wxString& tag)
{
    wxRichTextHTMLTagDescriptionRegistry* registry = wxRichTextHTMLTagDescriptionRegistry::GetCurrent();
    return registry && !tag.empty() ? registry->FindTag(tag) : nullptr;
}

} // namespace

bool qbRichTextFieldAttributeProvider::GetFieldAttributes(wxRichTextAttr& attributes, wxRichTextField*,
                                                          const wxRichTextProperties& properties,
                                                          wxRichTextBuffer* buffer)
{
    attributes = wxRichTextAttr();
    if (!IsElementField(properties))
        return true;
    const wxString tag = properties.GetPropertyString("Tag");
    if (const wxRichTextHTMLTagDescription* description = DescriptionOf(tag)) {
        attributes = description->GetAttributes();
        return true;
    }
    // The project comes from the windows around the buffer, with no fallback to the current one;
    // without it this step is skipped.
    if (qbProject* project = FindBufferProject(buffer))
        if (const wxRichTextEditorObjectRegistryItem* item = qbEditorObjectRegistry::ForProject(*project).FindItem(tag))
            attributes = item->GetAttributes();
    // Zero flags mean that no attribute is set, which covers no project, no item and an item
    // without a look.
    if (attributes.GetFlags() == 0)
        if (const wxRichTextHTMLTagDescription* actual = DescriptionOf(properties.GetPropertyString("ActualTag")))
            attributes = actual->GetAttributes();
    return true;
}

wxString qbRichTextFieldAttributeProvider::GetFieldDisplayText(wxRichTextField*,
                                                               const wxRichTextProperties& properties)
{
    if (!IsElementField(properties))
        return wxString();
    return FormatElementLabel(properties.GetPropertyString("Tag"),
                              wxRichTextFieldTypeSpecialObject::GetFieldDisplayMode(), properties);
}
