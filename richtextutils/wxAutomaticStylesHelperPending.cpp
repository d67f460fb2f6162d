/*
 * Gives the style helper's box-style, conversion, style-sheet and merge operations bodies that use
 * none of their arguments, change nothing and return false.
 */
#include "richtextutils/wxAutomaticStylesHelper.h"

// Operations not built yet answer that nothing was done.

bool wxAutomaticStylesHelper::SetBoxStyle(const wxRichTextRange&, wxRichTextBoxStyleDefinition*, int)
{
    return false;
}
bool wxAutomaticStylesHelper::ApplyBoxStyle(wxRichTextBoxStyleDefinition*)
{
    return false;
}
// The two bool references stay as the caller set them, so they mean something afterwards only if
// the caller initialised them.
bool wxAutomaticStylesHelper::DoConvertToAutomaticStyles(wxRichTextStyleSheet*, wxRichTextParagraphLayoutBox*,
                                                         bool&, bool&)
{
    return false;
}
bool wxAutomaticStylesHelper::ConvertToAutomaticStyles()
{
    return false;
}
// The int reference is not written either; a caller that reads it afterwards gets back its own
// starting value.
bool wxAutomaticStylesHelper::DoApplyStyleSheet(wxRichTextStyleSheet*, wxRichTextParagraphLayoutBox*,
                                                wxRichTextFastStyleSheet&, int&)
{
    return false;
}
bool wxAutomaticStylesHelper::ApplyStyleSheet(wxRichTextStyleSheet*)
{
    return false;
}
bool wxAutomaticStylesHelper::DoMergeAutomaticStyles(wxRichTextParagraphLayoutBox*, wxArrayString&,
                                                     wxArrayString&, wxArrayString&, wxArrayString&,
                                                     wxRichTextFastStyleSheet&, wxRichTextFastStyleSheet&)
{
    return false;
}
bool wxAutomaticStylesHelper::MergeAutomaticStyles(wxRichTextStyleSheet*)
{
    return false;
}
