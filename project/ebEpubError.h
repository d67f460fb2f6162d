#pragma once

// One build message and the lists a build collects them in.

#include <wx/string.h>

#include <vector>

class ebEpubError
{
public:
    enum
    {
        Error = 1,
        Warning = 2,
        Tip = 3,
        Custom = 4
    };

    ebEpubError() = default;
    ebEpubError(int severity, const wxString& text) : m_severity(severity), m_text(text) {}

    int GetSeverity() const { return m_severity; }
    void SetSeverity(int severity) { m_severity = severity; }
    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text) { m_text = text; }
    // The character range within the message's paragraph; -1 when unknown.
    long GetStart() const { return m_start; }
    long GetEnd() const { return m_end; }
    void SetRange(long start, long end)
    {
        m_start = start;
        m_end = end;
    }

    bool operator==(const ebEpubError& other) const
    {
        return m_severity == other.m_severity && m_text == other.m_text && m_start == other.m_start &&
               m_end == other.m_end;
    }

private:
    int m_severity = Error;
    wxString m_text;
    long m_start = -1;
    long m_end = -1;
};

// Holds copies of the messages added.
class ebEpubErrors
{
public:
    void Add(const ebEpubError& error) { m_items.push_back(error); }
    // An index outside the list does nothing.
    void RemoveAt(size_t index)
    {
        if (index < m_items.size())
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void Clear() { m_items.clear(); }
    size_t GetCount() const { return m_items.size(); }
    const ebEpubError& Item(size_t index) const { return m_items[index]; }
    ebEpubError& Item(size_t index) { return m_items[index]; }

private:
    std::vector<ebEpubError> m_items;
};
