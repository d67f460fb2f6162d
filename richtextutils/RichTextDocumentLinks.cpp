/*
 * Routes calls about rich-text views and automatic styles to a table of installed function
 * pointers. Where a pointer is null, the view functions fall back to the library's own document
 * view, while the two container functions do nothing. The view functions first ask IsRichTextView,
 * so an installed check also decides whether the others act at all.
 */
#include "richtextutils/RichTextDocumentLinks.h"

#include "richtextutils/tsRichTextDocumentView.h"

namespace tsRichTextLink {

namespace {

// Created on first use, so calls can be installed even while other static objects are being
// initialised.
Functions& Installed()
{
    static Functions functions;
    return functions;
}

} // namespace

// Replaces the whole table: a member left null also drops a call installed earlier.
void SetFunctions(const Functions& functions)
{
    Installed() = functions;
}

const Functions& GetFunctions()
{
    return Installed();
}

// Installed calls take precedence; without them the library's own rich-text document view answers.
bool IsRichTextView(tsView* view)
{
    if (!view)
        return false;
    if (Installed().isRichTextView)
        return Installed().isRichTextView(view);
    return wxDynamicCast(view, tsRichTextDocumentView) != nullptr;
}

wxRichTextBuffer* GetEditorBuffer(tsView* view)
{
    if (!IsRichTextView(view))
        return nullptr;
    if (Installed().getEditorBuffer)
        return Installed().getEditorBuffer(view);
    // An installed isRichTextView may accept a view of another class, so the cast can still give
    // null here.
    auto* richView = wxDynamicCast(view, tsRichTextDocumentView);
    tsRichTextEditorCtrl* ctrl = richView ? richView->GetEditorCtrl() : nullptr;
    return ctrl ? &ctrl->GetBuffer() : nullptr;
}

bool MergeAutomaticStyles(tsView* view, wxRichTextStyleSheet* sheet)
{
    if (!IsRichTextView(view))
        return false;
    if (Installed().mergeAutomaticStyles)
        return Installed().mergeAutomaticStyles(view, sheet);
    auto* richView = wxDynamicCast(view, tsRichTextDocumentView);
    tsRichTextDocumentContainerWindow* container = richView ? richView->GetContainerWindow() : nullptr;
    // False also when the view has no container window.
    return container && container->MergeAutomaticStylesIntoDocument(sheet);
}

void ApplyStyleSheet(tsView* view, wxRichTextStyleSheet* sheet)
{
    if (!IsRichTextView(view))
        return;
    if (Installed().applyStyleSheet) {
        Installed().applyStyleSheet(view, sheet);
        return;
    }
    auto* richView = wxDynamicCast(view, tsRichTextDocumentView);
    if (tsRichTextDocumentContainerWindow* container = richView ? richView->GetContainerWindow() : nullptr)
        container->ApplyStyleSheet(sheet);
}

int ConvertLegacySpecialObjects(wxRichTextParagraphLayoutBox* container,
                                wxRichTextSpecialObjectTemplates* registry)
{
    // There is no fallback here: without an installed call, 0 objects count as converted.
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
