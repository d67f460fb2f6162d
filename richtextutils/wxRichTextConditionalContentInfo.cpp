/*
 * Reads and writes the tags and notes as object properties and tests the tags against patterns.
 */
#include "richtextutils/wxRichTextConditionalContentInfo.h"

#include "foundation/StringHelpers.h"
#include "richtextutils/wxRichTextNoteInfo.h"

void wxRichTextConditionalContentInfo::ReadFromProperties(const wxRichTextProperties& properties)
{
    Tags = properties.GetPropertyString("CondTags");
    Notes = properties.GetPropertyString("CondNotes");
}

void wxRichTextConditionalContentInfo::WriteToProperties(wxRichTextProperties& properties) const
{
    properties.SetProperty("CondTags", Tags);
    properties.SetProperty("CondNotes", Notes);
}

// Each tag is trimmed before it is compared, so "draft, web" offers "draft" and "web", and the
// pattern "w*" matches the second. The first match ends the search.
bool wxRichTextConditionalContentInfo::MatchesTags(const wxString& patterns) const
{
    for (const wxString& tag : TokenizeTrimmed(Tags, ","))
        if (MatchesAnyPattern(tag, patterns))
            return true;
    return false;
}
