#include "richtextutils/RichTextDocumentLinks.h"

namespace tsRichTextLink {

namespace {

Functions& Installed()
{
    static Functions functions;
    return functions;
}

} // namespace

void SetFunctions(const Functions& functions)
{
    Installed() = functions;
}

const Functions& GetFunctions()
{
    return Installed();
}

bool IsRichTextView(tsView* view)
{
    return view && Installed().isRichTextView && Installed().isRichTextView(view);
}

wxRichTextBuffer* GetEditorBuffer(tsView* view)
{
    if (!IsRichTextView(view) || !Installed().getEditorBuffer)
        return nullptr;
    return Installed().getEditorBuffer(view);
}

bool MergeAutomaticStyles(tsView* view, wxRichTextStyleSheet* sheet)
{
    if (!IsRichTextView(view) || !Installed().mergeAutomaticStyles)
        return false;
    return Installed().mergeAutomaticStyles(view, sheet);
}

void ApplyStyleSheet(tsView* view, wxRichTextStyleSheet* sheet)
{
    if (IsRichTextView(view) && Installed().applyStyleSheet)
        Installed().applyStyleSheet(view, sheet);
}

int ConvertLegacySpecialObjects(wxRichTextParagraphLayoutBox* container,
                                wxRichTextSpecialObjectTemplates* registry)
{
    if (!container || !Installed().convertLegacySpecialObjects)
        return 0;
    return Installed().convertLegacySpecialObjects(container, registry);
}

void UpdateAutomaticStyles(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet)
{
    if (container && sheet && Installed().updateAutomaticStyles)
        Installed().updateAutomaticStyles(container, sheet);
}

} // namespace tsRichTextLink
