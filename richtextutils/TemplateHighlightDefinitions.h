#pragma once

// The highlight definitions of the special-object kinds: one per kind that shows as a field, named by the
// kind's display name. The user edits them like any other definition; the kinds' field types then draw
// with the edited look and label.

class wxRichTextSpecialObjectTemplates;
class wxRichTextSymbolHighlightManager;

// Adds a locked definition for each kind that has none yet, from the kind's own look. At start-up,
// before the user's definitions are applied.
void AddTemplateHighlightDefinitions(wxRichTextSymbolHighlightManager* manager,
                                     wxRichTextSpecialObjectTemplates* registry);
// Hands each kind's definition to its field type (look, label, border) and to the kind (content look).
// After loading and whenever the definitions change.
void ApplyHighlightDefinitions(wxRichTextSymbolHighlightManager* manager,
                               wxRichTextSpecialObjectTemplates* registry);
