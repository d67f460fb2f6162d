#pragma once

// The calls that rich-text documents and projects make into the editor windows that show them and
// into passes that are built elsewhere. Until those exist, each answers as if no editor showed the
// document and there were nothing to convert; tests and the later classes install the real calls.

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

class tsView;
class wxRichTextSpecialObjectTemplates;

namespace tsRichTextLink {

struct Functions
{
    // The view is a rich-text document view.
    bool (*isRichTextView)(tsView* view) = nullptr;
    // The buffer of a rich-text document view's editor control; null for other views or before the
    // control is made.
    wxRichTextBuffer* (*getEditorBuffer)(tsView* view) = nullptr;
    // The view's container merges a copy of the sheet's automatic styles into the document's sheet.
    bool (*mergeAutomaticStyles)(tsView* view, wxRichTextStyleSheet* sheet) = nullptr;
    // The view's editor applies the sheet.
    void (*applyStyleSheet)(tsView* view, wxRichTextStyleSheet* sheet) = nullptr;
    // Moves special objects of the older generation to the current form; answers how many.
    int (*convertLegacySpecialObjects)(wxRichTextParagraphLayoutBox* container,
                                       wxRichTextSpecialObjectTemplates* registry) = nullptr;
    // Brings the sheet's automatic styles up to date for the content of the container.
    void (*updateAutomaticStyles)(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet) =
        nullptr;
};

// Installs the calls; members left null keep their stand-in answers.
void SetFunctions(const Functions& functions);
const Functions& GetFunctions();

bool IsRichTextView(tsView* view);
wxRichTextBuffer* GetEditorBuffer(tsView* view);
bool MergeAutomaticStyles(tsView* view, wxRichTextStyleSheet* sheet);
void ApplyStyleSheet(tsView* view, wxRichTextStyleSheet* sheet);
int ConvertLegacySpecialObjects(wxRichTextParagraphLayoutBox* container,
                                wxRichTextSpecialObjectTemplates* registry);
void UpdateAutomaticStyles(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet);

} // namespace tsRichTextLink
