#pragma once

// Keywords such as "%TITLE%" in texts that end up in books (the texts of a cover design): a
// provider knows a set of keywords, gives each one's value and replaces them all in a text.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

#include <utility>
#include <vector>

class ebBasicInfo;

// Keywords bound to strings that live elsewhere; each value is read when it is used.
class wxKeywordProvider : public wxObject
{
public:
    wxKeywordProvider() = default;

    virtual bool ReplaceKeywords(wxString& text) const { return DoReplaceKeywords(text); }
    virtual wxArrayString GetKeywords() const
    {
        wxArrayString keywords;
        DoGetKeywords(keywords);
        return keywords;
    }
    virtual wxString GetKeywordValue(const wxString& keyword) const;
    void AddKeyword(const wxString& name, const wxString* value) { m_entries.emplace_back(name, value); }

protected:
    bool DoReplaceKeywords(wxString& text) const;
    void DoGetKeywords(wxArrayString& keywords) const;

private:
    std::vector<std::pair<wxString, const wxString*>> m_entries;
};

// The sixteen metadata keywords of a book, valued from its metadata (empty without it).
class ebEpubKeywordProvider : public wxKeywordProvider
{
public:
    explicit ebEpubKeywordProvider(const ebBasicInfo* info) : m_info(info) {}

    bool ReplaceKeywords(wxString& text) const override;
    wxArrayString GetKeywords() const override;
    wxString GetKeywordValue(const wxString& keyword) const override;

private:
    const ebBasicInfo* m_info;
};
