/*
 * Keeps the highlight definitions and the special object kinds in step, matching them by display
 * name. One function creates a definition for each highlighted kind that lacks one, taking the
 * kind's defaults; the other pushes the definitions, possibly edited since, back to the field
 * types and templates. Applying skips kinds without a definition, so adding has to come first for
 * a new kind to take part.
 */
#include "richtextutils/TemplateHighlightDefinitions.h"

#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"

namespace {

// The field type of a kind that takes part in symbol highlighting, else null.
wxRichTextFieldTypeSpecialObject* HighlightedFieldType(const wxRichTextSpecialObjectTemplate* objectTemplate)
{
    if (!objectTemplate || !objectTemplate->UsesSymbolHighlighting())
        return nullptr;
    // The result is passed on as it is, so callers need just one null test for both a kind that
    // takes no part and one without a field type.
    return objectTemplate->GetFieldType();
}

} // namespace

void AddTemplateHighlightDefinitions(wxRichTextSymbolHighlightManager* manager,
                                     wxRichTextSpecialObjectTemplates* registry)
{
    if (!manager || !registry)
        return;
    for (size_t i = 0; i < registry->GetCount(); ++i) {
        wxRichTextSpecialObjectTemplate* objectTemplate = registry->GetTemplate(i);
        wxRichTextFieldTypeSpecialObject* fieldType = HighlightedFieldType(objectTemplate);
        // An existing definition is left alone, so repeated calls add no duplicates and do not
        // reset a changed look to the defaults.
        if (!fieldType || manager->FindIndexByName(objectTemplate->GetDisplayName()) != -1)
            continue;
        const wxRichTextAttr look = objectTemplate->GetDefaultAttributes();
        fieldType->SetAttributes(look);
        // Locked: the name ties the definition to its kind.
        wxRichTextSymbolHighlightDefinition definition(objectTemplate->GetDisplayName(),
                                                       fieldType->GetLabel(), look, wxEmptyString, true);
        definition.SetReplacementSymbol(fieldType->GetLabelOverride());
        // Content attributes are filled in just for kinds that highlight their content; the null
        // argument asks about the kind, with no particular object given.
        if (objectTemplate->HighlightsContent(nullptr)) {
            definition.SetContentAttributesEnabled(true);
            definition.SetContentAttributes(objectTemplate->GetDefaultContentAttributes());
        }
        manager->AddDefinition(definition);
    }
}

void ApplyHighlightDefinitions(wxRichTextSymbolHighlightManager* manager,
                               wxRichTextSpecialObjectTemplates* registry)
{
    if (!manager || !registry)
        return;
    for (size_t i = 0; i < registry->GetCount(); ++i) {
        wxRichTextSpecialObjectTemplate* objectTemplate = registry->GetTemplate(i);
        wxRichTextFieldTypeSpecialObject* fieldType = HighlightedFieldType(objectTemplate);
        if (!fieldType)
            continue;
        // The lookup gives -1 for an unknown name, so the sign is tested before the conversion to
        // an unsigned index, which would turn it into a huge number.
        const int index = manager->FindIndexByName(objectTemplate->GetDisplayName());
        wxRichTextSymbolHighlightDefinition* definition =
            index < 0 ? nullptr : manager->GetDefinition(static_cast<size_t>(index));
        if (!definition)
            continue;
        // Taken from the template on each call, so this switch follows the kind and not what the
        // definition held before.
        definition->SetContentAttributesEnabled(objectTemplate->HighlightsContent(nullptr));
        // Fields draw themselves; the drawing handler has no virtual attributes to change for them.
        definition->SetCanModifyVirtualAttributes(false);
        // Icons need both the global display mode and a valid bitmap. A kind without a bitmap is
        // drawn as a rectangle even in icon mode, so it still shows its label.
        const bool icons = wxRichTextFieldTypeSpecialObject::GetFieldDisplayMode() ==
                               wxRichTextFieldTypeSpecialObject::DisplayIcons &&
                           fieldType->GetBitmap().IsOk();
        fieldType->SetDisplayStyle(icons ? wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_NO_BORDER
                                         : wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_RECTANGLE);
        // From here the definition is the source: its look and replacement symbol overwrite what
        // the field type held, and the template receives the content look.
        fieldType->SetAttributes(definition->GetAttributes());
        fieldType->SetLabelOverride(definition->GetReplacementSymbol());
        objectTemplate->SetContentHighlightAttributes(definition->GetContentAttributes());
    }
}
