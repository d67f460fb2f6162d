#pragma once

// The tags and notes of a stretch of conditional content, as its start object carries them ("CondTags",
// "CondNotes"). A build keeps the content only when the tags suit its configuration.

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

struct wxRichTextConditionalContentInfo
{
    // Comma-separated.
    wxString Tags;
    wxString Notes;

    // Missing properties read as empty.
    void ReadFromProperties(const wxRichTextProperties& properties);
    // Both, also when empty.
    void WriteToProperties(wxRichTextProperties& properties) const;
    // One of the tags matches one of the comma-separated wildcard patterns, letter case significant;
    // false when either list is empty.
    bool MatchesTags(const wxString& patterns) const;

    bool operator==(const wxRichTextConditionalContentInfo& other) const
    {
        return Tags == other.Tags && Notes == other.Notes;
    }
    bool operator!=(const wxRichTextConditionalContentInfo& other) const { return !(*this == other); }
};
