/*
 * Moves a comment's fields between the struct and an object's properties, puts its date into
 * words, and decides whether a filter lets the comment through. MatchesCommentFilter deals with
 * the fixed words first, has ParseFilterParts split the rest into name and pattern pairs, and
 * tests each pair with the pattern helpers. A filter that can't be parsed accepts no comment.
 */
#include "richtextutils/wxRichTextNoteInfo.h"

#include "foundation/StringHelpers.h"

#include <utility>
#include <vector>

void wxRichTextNoteInfo::ReadFromProperties(const wxRichTextProperties& properties)
{
    text = properties.GetPropertyString("NoteText");
    author = properties.GetPropertyString("NoteAuthor");
    initials = properties.GetPropertyString("NoteInitials");
    tags = properties.GetPropertyString("NoteTags");
    date = properties.GetPropertyString("NoteDate");
}

void wxRichTextNoteInfo::WriteToProperties(wxRichTextProperties& properties) const
{
    properties.SetProperty("NoteText", text);
    properties.SetProperty("NoteAuthor", author);
    properties.SetProperty("NoteInitials", initials);
    properties.SetProperty("NoteTags", tags);
    properties.SetProperty("NoteDate", date);
}

wxString FormatCommentDate(const wxDateTime& date)
{
    if (!date.IsValid())
        return wxString();
    const wxDateTime today = wxDateTime::Today();
    // Both sides are cut to midnight, so calendar days count and not hours: a comment from 23:50
    // reads "Yesterday" ten minutes later.
    const wxDateTime day = date.GetDateOnly();
    wxString text;
    if (day == today)
        text = "Today";
    else if (day == today - wxDateSpan::Day())
        text = "Yesterday";
    else
        text = date.Format("%x");
    return text + ", " + date.Format("%H:%M");
}

bool MatchesAnyPattern(const wxString& text, const wxString& patterns)
{
    // Passing false lets a leading wildcard match a text that starts with a dot too.
    for (const wxString& pattern : TokenizeTrimmed(patterns, ","))
        if (wxMatchWild(pattern, text, false))
            return true;
    return false;
}

bool TagsMatchAnyPattern(const wxRichTextNoteInfo& note, const wxString& patterns)
{
    // Tags are tried one by one: the pattern "draft" fits the tags "draft, urgent", though it
    // would not match that whole string.
    for (const wxString& tag : TokenizeTrimmed(note.tags, ","))
        if (MatchesAnyPattern(tag, patterns))
            return true;
    return false;
}

namespace {

// "name: value" parts separated by ";" outside double quotes; a value may be quoted. Text without
// any ":" is the single part "value". False for an unterminated quote or a part without a name.
bool ParseFilterParts(const wxString& filter, std::vector<std::pair<wxString, wxString>>& parts)
{
    if (!filter.Contains(":")) {
        parts.emplace_back("value", filter.Strip(wxString::both));
        return true;
    }
    wxArrayString pieces;
    wxString piece;
    bool quoted = false;
    for (wxUniChar c : filter) {
        // The quotes stay in the piece and are taken off later; here they only keep a ";" from
        // splitting, so text: "a;b"; author: X gives two pieces.
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            pieces.Add(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (quoted)
        return false;
    pieces.Add(piece);
    for (const wxString& item : pieces) {
        // Blank pieces, such as the one after a closing ";", are no error.
        if (item.Strip(wxString::both).empty())
            continue;
        // Only the first colon separates: "text: 10:30" gives the name "text" and the value
        // "10:30".
        const int colon = item.Find(':');
        if (colon == wxNOT_FOUND)
            return false;
        const wxString name = item.Left(colon).Strip(wxString::both).Lower();
        wxString value = item.Mid(colon + 1).Strip(wxString::both);
        if (name.empty())
            return false;
        if (value.length() >= 2 && value.StartsWith("\"") && value.EndsWith("\""))
            value = value.Mid(1, value.length() - 2);
        parts.emplace_back(name, value);
    }
    return !parts.empty();
}

} // namespace

bool MatchesCommentFilter(const wxRichTextNoteInfo& note, const wxString& filter)
{
    const wxString trimmed = filter.Strip(wxString::both);
    // These words have to be tested before parsing, which would take them for patterns.
    if (trimmed == "*" || trimmed.IsSameAs("all", false))
        return true;
    if (trimmed.empty() || trimmed.IsSameAs("none", false))
        return false;
    std::vector<std::pair<wxString, wxString>> parts;
    if (!ParseFilterParts(trimmed, parts))
        return false;
    if (parts.size() == 1 && parts[0].first == "value") {
        const wxString& patterns = parts[0].second;
        return MatchesAnyPattern(note.text, patterns) || MatchesAnyPattern(note.author, patterns) ||
               MatchesAnyPattern(note.initials, patterns) || TagsMatchAnyPattern(note, patterns);
    }
    size_t matched = 0;
    for (const auto& [name, patterns] : parts) {
        // An unknown name never raises the count, so it makes the whole filter fail, as does
        // "value" beside other parts.
        if ((name == "text" && MatchesAnyPattern(note.text, patterns)) ||
            (name == "author" && MatchesAnyPattern(note.author, patterns)) ||
            (name == "initials" && MatchesAnyPattern(note.initials, patterns)) ||
            (name == "tags" && TagsMatchAnyPattern(note, patterns)))
            ++matched;
    }
    return matched == parts.size();
}
