#pragma once

// The fields of a comment object and the filter a build uses to decide which comments reach the
// book ("Comments to include").

#include <wx/datetime.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

struct wxRichTextNoteInfo
{
    wxString text;
    wxString author;
    wxString initials;
    wxString tags;
    wxString date;

    // "NoteText", "NoteAuthor", "NoteInitials", "NoteTags" and "NoteDate"; missing ones are empty.
    void ReadFromProperties(const wxRichTextProperties& properties);
    // All five, empty ones included.
    void WriteToProperties(wxRichTextProperties& properties) const;
};

// "Today, 09:05", "Yesterday, 17:30", else the locale's date and the time; "" for an invalid date.
wxString FormatCommentDate(const wxDateTime& date);

// "*" or "all" accept every comment, an empty filter or "none" none (letter case ignored). Any other
// filter is a list of "name: value" parts separated by ";" (text, author, initials, tags), each
// value a comma-separated list of wildcard patterns, all of which must match; a filter without ":"
// is tried against the text, author, initials and each tag.
bool MatchesCommentFilter(const wxRichTextNoteInfo& note, const wxString& filter);
// The whole text matches one of the comma-separated patterns (case-sensitive wildcards).
bool MatchesAnyPattern(const wxString& text, const wxString& patterns);
// One of the note's comma-separated tags matches one of the patterns.
bool TagsMatchAnyPattern(const wxRichTextNoteInfo& note, const wxString& patterns);
