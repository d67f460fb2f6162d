#pragma once

// The project's keyword index for compiled help: keywords, each leading to one or more topics of
// the book, every topic a title and a target ("<document id>" or "<document id>,<bookmark>"). It is
// kept with the project's compiled-help settings and stored in the project properties.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <vector>

class qbKeywordDef : public wxObject
{
public:
    explicit qbKeywordDef(const wxString& name = wxString()) : m_name(name) {}
    qbKeywordDef(const qbKeywordDef& other) = default;
    qbKeywordDef& operator=(const qbKeywordDef& other) = default;

    bool operator==(const qbKeywordDef& other) const;
    bool operator!=(const qbKeywordDef& other) const { return !(*this == other); }

    // A title already among the topics is ignored with its target: the first target given wins.
    void AddTopic(const wxString& title, const wxString& target);

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxArrayString& GetTitles() const { return m_titles; }
    wxArrayString& GetTitles() { return m_titles; }
    const wxArrayString& GetTargets() const { return m_targets; }
    wxArrayString& GetTargets() { return m_targets; }

private:
    wxString m_name;
    wxArrayString m_targets;
    wxArrayString m_titles;
};

class qbHtmlHelpIndex : public wxObject
{
public:
    qbHtmlHelpIndex() = default;
    qbHtmlHelpIndex(const qbHtmlHelpIndex& other) = default;
    qbHtmlHelpIndex& operator=(const qbHtmlHelpIndex& other) = default;

    void Copy(const qbHtmlHelpIndex& other) { *this = other; }
    void Clear() { m_keywords.clear(); }
    // Same keywords with the same topics; each keyword is matched by name without regard to case.
    bool operator==(const qbHtmlHelpIndex& other) const;
    bool operator!=(const qbHtmlHelpIndex& other) const { return !(*this == other); }

    size_t GetCount() const { return m_keywords.size(); }
    const qbKeywordDef& GetKeyword(size_t index) const { return m_keywords[index]; }
    qbKeywordDef& GetKeyword(size_t index) { return m_keywords[index]; }
    void AddKeyword(const qbKeywordDef& keyword) { m_keywords.push_back(keyword); }
    // An index at or past the end is ignored.
    void RemoveKeyword(size_t index);
    // Names without regard to case; -1 when none.
    int FindKeywordIndex(const wxString& name) const;
    const qbKeywordDef* FindKeyword(const wxString& name) const;

    // The keyword count and an end record, then per keyword its name, topic count and an end
    // record followed by each topic's title and target as bare strings.
    bool Write(wxOutputStream& stream) const;
    // Never fails on a damaged block: what could be read is kept, and a count that runs past the
    // end of the stream makes nothing more.
    bool Read(wxInputStream& stream);
    // The keywords of an index file's lists (nested lists add to the same flat index). False, with
    // the index empty, when the file cannot be read or is too large to be one.
    bool LoadHHK(const wxString& path, const wxString& encoding);

    // The index as an HTML Help index file: the names, titles and targets as they are, in the
    // named character set (UTF-8, with a logged error, when the text cannot be written in it).
    // False, after telling the user, when the file cannot be opened.
    bool WriteHHK(const wxString& path, const wxString& encoding, int characterSet) const;
    // The file's text before it is converted, with line feeds.
    wxString MakeHHKText(int characterSet) const;

    // "<id>" or "<id>,<bookmark>" into its parts; false when the id is no unsigned number.
    static bool ParseTarget(const wxString& target, long& documentId, wxString& bookmark);

private:
    std::vector<qbKeywordDef> m_keywords;

    wxDECLARE_DYNAMIC_CLASS(qbHtmlHelpIndex);
};
