/*
 * Swaps keywords in a text for their values, taken from one of two sources. The base provider
 * walks the name and pointer pairs given to it and reads each string at the moment of use; the
 * book provider walks a fixed table that ties each keyword to a getter, called on its metadata
 * object. Replacing edits the text in place and returns true even when nothing matched.
 */
#include "project/wxKeywordProvider.h"

#include "project/ebBasicInfo.h"

namespace {

using Getter = wxString (ebBasicInfo::*)() const;

struct BookKeyword
{
    const char* keyword;
    Getter value;
};

// In the order the provider lists them; replacing goes in this order too.
const BookKeyword kBookKeywords[] = {
    {"%TITLE%", &ebBasicInfo::GetTitle},
    {"%ID%", &ebBasicInfo::GetIdentifier},
    {"%LANGUAGE%", &ebBasicInfo::GetLanguage},
    {"%AUTHOR%", &ebBasicInfo::GetAuthor},
    {"%CONTRIBUTORS%", &ebBasicInfo::GetContributors},
    {"%PUBLISHER%", &ebBasicInfo::GetPublisher},
    {"%URL%", &ebBasicInfo::GetURL},
    {"%SUBJECT%", &ebBasicInfo::GetSubject},
    {"%DESCRIPTION%", &ebBasicInfo::GetDescription},
    {"%DATE%", &ebBasicInfo::GetDate},
    {"%RIGHTS%", &ebBasicInfo::GetRights},
    {"%COVERAGE%", &ebBasicInfo::GetCoverage},
    {"%TYPE%", &ebBasicInfo::GetType},
    {"%FORMAT%", &ebBasicInfo::GetFormat},
    {"%SOURCE%", &ebBasicInfo::GetSource},
    {"%RELATION%", &ebBasicInfo::GetRelation},
};

} // namespace

wxString wxKeywordProvider::GetKeywordValue(const wxString& keyword) const
{
    // The first entry with the name decides, even when its pointer is null: that gives an empty
    // string, just as an unknown name does.
    for (const auto& [name, value] : m_entries)
        if (name == keyword)
            return value ? *value : wxString();
    return wxString();
}

bool wxKeywordProvider::DoReplaceKeywords(wxString& text) const
{
    for (const auto& [name, value] : m_entries)
        if (!name.empty())
            text.Replace(name, value ? *value : wxString());
    return true;
}

void wxKeywordProvider::DoGetKeywords(wxArrayString& keywords) const
{
    keywords.Clear();
    for (const auto& entry : m_entries)
        keywords.Add(entry.first);
    // Sorts only the caller's array; m_entries keeps the order of adding, which replacing follows.
    keywords.Sort();
}

bool ebEpubKeywordProvider::ReplaceKeywords(wxString& text) const
{
    // Table order matters when values hold keywords: with the title "By %AUTHOR%", the text
    // "%TITLE%" becomes "By %AUTHOR%" and then gets the author, whose row comes later. An author
    // holding "%TITLE%" keeps it as it stands.
    const wxArrayString keywords = GetKeywords();
    for (const wxString& keyword : keywords)
        if (text.Contains(keyword))
            text.Replace(keyword, GetKeywordValue(keyword));
    return true;
}

wxArrayString ebEpubKeywordProvider::GetKeywords() const
{
    wxArrayString keywords;
    for (const BookKeyword& entry : kBookKeywords)
        keywords.Add(entry.keyword);
    return keywords;
}

wxString ebEpubKeywordProvider::GetKeywordValue(const wxString& keyword) const
{
    if (!m_info)
        return wxString();
    for (const BookKeyword& entry : kBookKeywords)
        if (keyword == entry.keyword)
            return (m_info->*entry.value)();
    return wxString();
}
