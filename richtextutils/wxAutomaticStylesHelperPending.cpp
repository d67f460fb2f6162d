#include "richtextutils/wxAutomaticStylesHelper.h"

// Operations not built yet answer that nothing was done.

bool wxAutomaticStylesHelper::SetListStyle(const wxRichTextRange&, const wxString&, int, int, int)
{
    return false;
}
bool wxAutomaticStylesHelper::SetListStyle(const wxRichTextRange&, wxRichTextListStyleDefinition*, int, int,
                                           int)
{
    return false;
}
bool wxAutomaticStylesHelper::ClearListStyle(const wxRichTextRange&, int)
{
    return false;
}
bool wxAutomaticStylesHelper::NumberList(const wxRichTextRange&, const wxString&, int, int, int)
{
    return false;
}
bool wxAutomaticStylesHelper::NumberList(const wxRichTextRange&, wxRichTextListStyleDefinition*, int, int,
                                         int)
{
    return false;
}
bool wxAutomaticStylesHelper::PromoteList(int, const wxRichTextRange&, const wxString&, int, int)
{
    return false;
}
bool wxAutomaticStylesHelper::PromoteList(int, const wxRichTextRange&, wxRichTextListStyleDefinition*, int,
                                          int)
{
    return false;
}
bool wxAutomaticStylesHelper::DoNumberList(const wxRichTextRange&, const wxRichTextRange&, int,
                                           wxRichTextListStyleDefinition*, int, int, int)
{
    return false;
}
bool wxAutomaticStylesHelper::DoListify(const wxRichTextRange&, const wxString&, const wxString&, int, bool)
{
    return false;
}
bool wxAutomaticStylesHelper::Listify(const wxRichTextRange&, const wxString&, const wxString&, int, bool)
{
    return false;
}
bool wxAutomaticStylesHelper::SetBoxStyle(const wxRichTextRange&, wxRichTextBoxStyleDefinition*, int)
{
    return false;
}
bool wxAutomaticStylesHelper::ApplyBoxStyle(wxRichTextBoxStyleDefinition*)
{
    return false;
}
bool wxAutomaticStylesHelper::DoConvertToAutomaticStyles(wxRichTextStyleSheet*, wxRichTextParagraphLayoutBox*,
                                                         bool&, bool&)
{
    return false;
}
bool wxAutomaticStylesHelper::ConvertToAutomaticStyles()
{
    return false;
}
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
